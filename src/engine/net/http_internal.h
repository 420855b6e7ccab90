// What the pieces of the HTTP client share among themselves: the client's settings, one transfer as the
// thread that drives it sees it, and the reading of addresses and header names. Nothing outside engine/net
// includes this, beside its tests.
#pragma once

#include <curl/curl.h>
#include <openssl/x509.h>
#include <sys/eventfd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/net/http.h"

namespace engine {

namespace net {

struct UrlParts {
  std::string scheme;
  std::string host;
  int port = 0;
  // The address as curl reads it, handed to curl as it is so that the text is never read again.
  std::shared_ptr<CURLU> parsed;
};

// Names and values as they go out: several values of one name in one line, as HTTP reads them anyway.
using HeaderLineList = std::vector<std::pair<std::string, std::string>>;
// Joins the value to the line of the same name, ignoring case, or adds a line.
void AddJoined(HeaderLineList& lines, const HttpHeaders::Entry& header);

// The default headers as they go out, made once for each change of them, in a list of curl's that every
// request to the client's own host shares.
struct DefaultLines {
  explicit DefaultLines(const HttpHeaders& defaults);
  ~DefaultLines() { curl_slist_free_all(list); }
  DefaultLines(const DefaultLines&) = delete;
  DefaultLines& operator=(const DefaultLines&) = delete;

  HeaderLineList merged;
  curl_slist* list = nullptr;
};

// The addresses that a client's requests named, each read once against the base: a client sends the same few
// again and again. Any thread reads and fills it; the parts it hands out are only ever read.
class ResolvedUrls {
 public:
  std::optional<UrlParts> Resolve(const UrlParts* base, const std::string& url);

 private:
  static constexpr size_t kMostKept = 64;  // Queries with changing values would grow it without end.
  std::mutex lock;
  std::unordered_map<std::string, UrlParts> kept;
};

// A client's settings as one value, replaced whole by each change, so that a request takes them with one
// shared pointer and nothing is copied per request.
struct ClientValues {
  std::string baseAddress;
  std::optional<UrlParts> base;                                               // The base address, read once.
  std::shared_ptr<ResolvedUrls> resolved = std::make_shared<ResolvedUrls>();  // Against `base`, which stays.
  HttpHeaders defaults;
  std::shared_ptr<const DefaultLines> lines = std::make_shared<const DefaultLines>(HttpHeaders{});
  std::chrono::milliseconds timeout = HttpClient::kDefaultTimeout;
  std::chrono::milliseconds deadline = HttpClient::kDefaultDeadline;
  size_t mostBodyBytes = HttpClient::kDefaultMostBodyBytes;
  CertificateCheck check;
  ConnectStep connectStep;
  std::vector<ConnectRedirect> redirects;
  std::string roots;  // PEM of the roots trusted beside the system's.
  uint64_t rootsVersion = 0;
  std::optional<std::string> proxy;
};

// What holds for every client of the program: the check that each connection passes beside the client's
// own, and where connections to a host go when the client's own redirects do not say.
struct ProcessValues {
  CertificateCheck check;
  uint64_t checkVersion = 0;  // Each new check; connections made before it are not used again.
  std::vector<ConnectRedirect> redirects;
};

std::shared_ptr<const ProcessValues> CurrentProcessValues();

}  // namespace net

struct HttpClient::Settings {
  mutable std::mutex lock;
  std::shared_ptr<const net::ClientValues> values;

  // The client's own pool of connections and TLS sessions, and its trusted roots read once: OpenSSL takes
  // tens of milliseconds to read the system's roots, which every new connection would pay. Made and used
  // under the driving lock alone.
  CURLSH* share = nullptr;
  uint64_t shareCheckVersion = 0;      // The program's check that the pool's connections passed.
  std::vector<CURLSH*> retiredShares;  // Pools that a running transfer may still hold.
  X509_STORE* store = nullptr;
  std::optional<uint64_t> storeVersion;

  ~Settings() {
    if (share) curl_share_cleanup(share);
    for (CURLSH* retired : retiredShares) curl_share_cleanup(retired);
    if (store) X509_STORE_free(store);
  }
};

namespace net {

inline constexpr std::string_view kLogTag = "[net] ";
using SteadyClock = std::chrono::steady_clock;

// A relative address is read against the base, as a browser reads a link; none reads an absolute address
// alone. Only http and https parse.
std::optional<UrlParts> ResolveUrl(const UrlParts* base, const std::string& url);
// The whole address, as curl writes it.
std::string TextOf(const UrlParts& url);

// A curl header line: an empty Expect, Accept or Content-Type removes curl's own, another empty value is
// sent empty.
std::string HeaderLine(const std::string& name, const std::string& value);

// The spelling that readers look for, whatever case the server used. Others keep the server's.
std::string WellKnownSpelling(std::string_view name);
bool SameAscii(std::string_view a, std::string_view b);
// Hosts compare in ASCII lower case, with one trailing dot dropped, as DNS reads them.
bool SameHost(std::string_view a, std::string_view b);
std::string_view TrimBlanks(std::string_view text);
bool IsIpLiteral(std::string_view host);
// Whether a connection to the host or address leaves out the environment's proxy: always for loopback,
// which no proxy elsewhere reaches, and where the no_proxy list covers it, as curl reads that list.
bool GoesRoundProxy(std::string_view host, std::string_view noProxy);
// An IPv6 address in brackets, as it stands in an address; others as they are.
std::string Bracketed(std::string_view address);

// A request's header lines: its own, then the client's defaults, which it shares and never frees.
struct HeaderLines {
  HeaderLines() = default;
  HeaderLines(const HeaderLines&) = delete;
  HeaderLines& operator=(const HeaderLines&) = delete;
  ~HeaderLines() { Clear(); }

  curl_slist* Head() const { return own ? own : shared ? shared->list : nullptr; }
  void Clear() {
    if (last) last->next = nullptr;  // The shared lines stay.
    curl_slist_free_all(own);
    own = last = nullptr;
    shared.reset();
  }

  curl_slist* own = nullptr;
  curl_slist* last = nullptr;  // Of `own`, linked to the shared lines.
  std::shared_ptr<const DefaultLines> shared;
};

// One request from its sending to its outcome. The sending thread reads its address and makes its header
// lines; the driver takes it from there.
struct Transfer {
  uint64_t id = 0;
  HttpRequest request;
  std::shared_ptr<HttpClient::Settings> settings;
  std::function<void(HttpOutcome)> done;

  // The client's settings as they were when it was sent, and the program's.
  std::shared_ptr<const ClientValues> values;
  std::shared_ptr<const ProcessValues> process;

  UrlParts target;
  UrlParts origin;  // Where the request went first; redirects elsewhere go without the defaults.
  std::optional<std::string> refusal;  // Why it cannot be sent at all.
  int redirectsFollowed = 0;
  bool freshConnection = false;  // Sent again, on a connection of its own, after the kept ones had died.
  CancellationSource ended;      // Tells a connect step that nobody waits for its answer any more.
  bool resolving = false;
  std::vector<std::string> addresses;

  CURL* easy = nullptr;
  HeaderLines headerLines;
  curl_slist* connectTo = nullptr;
  bool connectToMade = false;
  std::array<char, CURL_ERROR_SIZE> errorText{};
  SteadyClock::time_point started;
  SteadyClock::time_point lastData;
  bool headersIn = false;
  bool refusedByCheck = false;
  bool bodyTooLarge = false;  // Stopped by the bound on the decoded body.
  std::optional<std::string> checkFailure;
  HttpResponse response;

  ~Transfer() {
    ended.Cancel();
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(connectTo);
  }
};

// What wakes whichever thread drives the transfers, from any thread. Only the first wake-up since the driver
// last drained it writes the event. A wake-up that comes while the driver drains is taken as seen: the driver
// looks at its inbox after draining. The event is never closed, so that a late answer can still wake it.
class WakeEvent {
 public:
  int Fd() const { return fd; }
  void Wake();
  // `meanwhile` runs between the reading of the event and the clearing of the flag, where tests wake it.
  void Drain(const std::function<void()>& meanwhile = nullptr);

 private:
  int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  std::atomic<bool> woken = false;
};

// Sent and not yet ended, whatever thread sent them.
extern std::atomic<int> transfersInFlight;

// Hands a transfer to whichever thread drives them, which answers through its `done`.
void StartTransfer(std::unique_ptr<Transfer> transfer);
// How often a driver has found connections with something to read or write.
extern std::atomic<uint64_t> workerWakeUps;

// curl's TLS set-up of a connection: the client's trusted roots, and its certificate check in place of
// OpenSSL's when it has one.
CURLcode SetUpTls(CURL* easy, void* sslContext, void* transfer);

}  // namespace net
}  // namespace engine
