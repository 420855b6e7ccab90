// What the pieces of the HTTP client share among themselves: the client's settings, one transfer as the
// worker thread drives it, and the reading of addresses and header names. Nothing outside engine/net
// includes this.
#pragma once

#include <curl/curl.h>
#include <openssl/x509.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/http.h"

namespace engine {

struct HttpClient::Settings {
  mutable std::mutex lock;
  HttpHeaders defaults;
  std::chrono::milliseconds timeout = kDefaultTimeout;
  CertificateCheck check;
  ConnectStep connectStep;
  std::vector<ConnectRedirect> redirects;
  std::string roots;  // PEM of the roots trusted beside the system's.
  uint64_t rootsVersion = 0;

  // The client's own pool of connections and TLS sessions, and its trusted roots read once: OpenSSL takes
  // tens of milliseconds to read the system's roots, which every new connection would pay. Made and used on
  // the worker alone.
  CURLSH* share = nullptr;
  X509_STORE* store = nullptr;
  std::optional<uint64_t> storeVersion;

  ~Settings() {
    if (share) curl_share_cleanup(share);
    if (store) X509_STORE_free(store);
  }
};

namespace net {

inline constexpr std::string_view kLogTag = "[net] ";
using SteadyClock = std::chrono::steady_clock;

struct UrlParts {
  std::string url;
  std::string scheme;
  std::string host;
  int port = 0;
};

// A relative address is read against the base, as a browser reads a link. Only http and https parse.
std::optional<UrlParts> ResolveUrl(const std::string& base, const std::string& url);

// The spelling that readers look for, whatever case the server used. Others keep the server's.
std::string WellKnownSpelling(std::string_view name);
bool SameAscii(std::string_view a, std::string_view b);
// Hosts compare in ASCII lower case, with one trailing dot dropped, as DNS reads them.
bool SameHost(std::string_view a, std::string_view b);
std::string_view TrimBlanks(std::string_view text);
bool IsIpLiteral(std::string_view host);
// An IPv6 address in brackets, as it stands in an address; others as they are.
std::string Bracketed(std::string_view address);

// One request from the moment the worker takes it to its outcome.
struct Transfer {
  uint64_t id = 0;
  HttpRequest request;
  std::shared_ptr<HttpClient::Settings> settings;
  std::function<void(HttpOutcome)> done;

  // Copies of the client's settings as they were when it was sent.
  std::string baseAddress;
  HttpHeaders defaults;
  std::chrono::milliseconds timeout{};
  CertificateCheck check;
  ConnectStep connectStep;
  std::vector<ConnectRedirect> redirects;
  std::string roots;
  uint64_t rootsVersion = 0;

  UrlParts target;
  UrlParts origin;  // Where the request went first; redirects elsewhere go without the defaults.
  int redirectsFollowed = 0;
  CancellationSource ended;  // Tells a connect step that nobody waits for its answer any more.
  bool resolving = false;
  std::vector<std::string> addresses;

  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  curl_slist* connectTo = nullptr;
  std::array<char, CURL_ERROR_SIZE> errorText{};
  SteadyClock::time_point started;
  SteadyClock::time_point lastData;
  bool headersIn = false;
  bool refusedByCheck = false;
  std::optional<std::string> checkFailure;
  HttpResponse response;

  ~Transfer() {
    ended.Cancel();
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
    curl_slist_free_all(connectTo);
  }
};

// Sent and not yet ended, whatever thread sent them.
extern std::atomic<int> transfersInFlight;

// Hands a transfer to the worker thread, which answers through its `done`.
void StartTransfer(std::unique_ptr<Transfer> transfer);

// curl's TLS set-up of a connection: the client's trusted roots, and its certificate check in place of
// OpenSSL's when it has one.
CURLcode SetUpTls(CURL* easy, void* sslContext, void* transfer);

}  // namespace net
}  // namespace engine
