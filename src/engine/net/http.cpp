// One worker thread drives every transfer through libcurl's multi interface. Everything curl touches
// stays on that thread; the other threads hand it requests and answers of connect steps through a locked
// queue, and it hands outcomes back, to the main thread through its post queue.
#include "engine/net/http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/core/crypto.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/strings.h"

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

namespace {

constexpr std::string_view kLogTag = "[net] ";
constexpr auto kLongestPoll = std::chrono::milliseconds(20);
constexpr auto kIdlePoll = std::chrono::milliseconds(1000);
constexpr long kMostRedirects = 20;
constexpr int kHttpsPort = 443;
constexpr int kHttpPort = 80;

// Sent and not yet ended, whatever thread sent them.
std::atomic<int> transfersInFlight = 0;

using SteadyClock = std::chrono::steady_clock;

// The spelling that readers look for, whatever case the server used. Others keep the server's.
constexpr std::array kWellKnownHeaders = {
    "Accept-Ranges",
    "Age",
    "Allow",
    "Cache-Control",
    "Connection",
    "Content-Disposition",
    "Content-Encoding",
    "Content-Language",
    "Content-Length",
    "Content-Location",
    "Content-Range",
    "Content-Type",
    "Date",
    "ETag",
    "Expires",
    "Last-Modified",
    "Location",
    "Pragma",
    "Retry-After",
    "Server",
    "Set-Cookie",
    "Transfer-Encoding",
    "Vary",
    "WWW-Authenticate",
};

std::string WellKnownSpelling(std::string_view name) {
  for (const char* known : kWellKnownHeaders) {
    if (name.size() == std::strlen(known) &&
        std::ranges::equal(name, std::string_view(known), [](char a, char b) {
          return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b));
        })) {
      return known;
    }
  }
  return std::string(name);
}

bool SameAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
           return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
         });
}

// Hosts compare in ASCII lower case, with one trailing dot dropped, as DNS reads them.
bool SameHost(std::string_view a, std::string_view b) {
  if (a.ends_with('.')) a.remove_suffix(1);
  if (b.ends_with('.')) b.remove_suffix(1);
  return SameAscii(a, b);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && std::isspace(uint8_t(text.back()))) text.remove_suffix(1);
  return text;
}

bool IsIpLiteral(std::string_view host) {
  const std::string text(host.starts_with('[') && host.ends_with(']') ? host.substr(1, host.size() - 2)
                                                                      : host);
  std::array<uint8_t, 16> address{};
  return inet_pton(AF_INET, text.c_str(), address.data()) == 1 ||
         inet_pton(AF_INET6, text.c_str(), address.data()) == 1;
}

std::string Bracketed(std::string_view address) {
  if (address.find(':') != address.npos && !address.starts_with('[')) return fmt::format("[{}]", address);
  return std::string(address);
}

struct UrlParts {
  std::string url;
  std::string scheme;
  std::string host;
  int port = 0;
};

// A relative address is read against the base, as a browser reads a link.
std::optional<UrlParts> ResolveUrl(const std::string& base, const std::string& url) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (!base.empty() && curl_url_set(parsed.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return {};
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  UrlParts parts;
  const auto get = [&](CURLUPart part, std::string& into, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(parsed.get(), part, &text, flags) != CURLUE_OK) return false;
    into = text;
    curl_free(text);
    return true;
  };
  std::string port;
  if (!get(CURLUPART_URL, parts.url) || !get(CURLUPART_SCHEME, parts.scheme) ||
      !get(CURLUPART_HOST, parts.host) || !get(CURLUPART_PORT, port, CURLU_DEFAULT_PORT)) {
    return {};
  }
  if (parts.scheme != "http" && parts.scheme != "https") return {};
  parts.port = ParseInt(port).value_or(parts.scheme == "https" ? kHttpsPort : kHttpPort);
  return parts;
}

std::chrono::system_clock::time_point TimeOf(const ASN1_TIME* time) {
  struct tm parts{};
  if (!time || ASN1_TIME_to_tm(time, &parts) != 1) return {};
  return std::chrono::system_clock::from_time_t(timegm(&parts));
}

std::string NameText(const X509_NAME* name) {
  BIO* out = BIO_new(BIO_s_mem());
  X509_NAME_print_ex(out, name, 0, XN_FLAG_RFC2253);
  char* data = nullptr;
  const long size = BIO_get_mem_data(out, &data);
  std::string text(data, size);
  BIO_free(out);
  return text;
}

Certificate Describe(X509* x509) {
  Certificate certificate;
  const int size = i2d_X509(x509, nullptr);
  certificate.der.resize(std::max(size, 0));
  unsigned char* into = certificate.der.data();
  if (size > 0) i2d_X509(x509, &into);
  certificate.subject = NameText(X509_get_subject_name(x509));
  certificate.issuer = NameText(X509_get_issuer_name(x509));
  certificate.notBefore = TimeOf(X509_get0_notBefore(x509));
  certificate.notAfter = TimeOf(X509_get0_notAfter(x509));
  certificate.sha1Thumbprint = ToHex(Sha1(certificate.der), /*upperCase=*/true);
  return certificate;
}

struct X509Deleter {
  void operator()(X509* x509) const { X509_free(x509); }
};
using X509Pointer = std::unique_ptr<X509, X509Deleter>;

X509Pointer Parse(const Certificate& certificate) {
  const unsigned char* from = certificate.der.data();
  return X509Pointer(d2i_X509(nullptr, &from, static_cast<long>(certificate.der.size())));
}

std::string SystemRootsFile() {
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> probe(curl_easy_init(), curl_easy_cleanup);
  char* path = nullptr;
  curl_easy_getinfo(probe.get(), CURLINFO_CAINFO, &path);
  return path ? path : "/etc/ssl/certs/ca-certificates.crt";
}

// The system's roots and the client's own, for every connection of the client until its roots change.
X509_STORE* TrustedRoots(HttpClient::Settings& settings, uint64_t version, const std::string& extraPem) {
  if (settings.store && settings.storeVersion == version) return settings.store;
  if (settings.store) X509_STORE_free(settings.store);
  X509_STORE* store = settings.store = X509_STORE_new();
  settings.storeVersion = version;
  static const std::string systemRoots = SystemRootsFile();
  if (X509_STORE_load_file(store, systemRoots.c_str()) != 1) {
    LogWarning("{}Could not read the system's roots in {}", kLogTag, systemRoots);
  }
  BIO* pem = BIO_new_mem_buf(extraPem.data(), static_cast<int>(extraPem.size()));
  while (X509* root = PEM_read_bio_X509(pem, nullptr, nullptr, nullptr)) {
    X509_STORE_add_cert(store, root);
    X509_free(root);
  }
  BIO_free(pem);
  return store;
}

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

// The errors that curl met while it checked a chain, for the callback that follows; the check runs whole on
// the worker, inside one call.
thread_local std::vector<int>* chainErrors = nullptr;

int RecordChainError(int passed, X509_STORE_CTX* context) {
  if (!passed && chainErrors) {
    const int error = X509_STORE_CTX_get_error(context);
    if (std::ranges::find(*chainErrors, error) == chainErrors->end()) chainErrors->push_back(error);
  }
  return 1;  // Go on, so that every problem of the chain is seen.
}

// Replaces OpenSSL's chain check on connections of a client that has a certificate check: runs the
// standard check to learn what it thinks, then lets the client's check decide.
int VerifyChain(X509_STORE_CTX* context, void* argument) {
  Transfer& transfer = *static_cast<Transfer*>(argument);
  PresentedChain presented;
  // The worker follows redirects itself, so the target is always the host of this connection.
  presented.host = transfer.target.host;
  presented.checkedAt = std::chrono::system_clock::now();

  X509* leaf = X509_STORE_CTX_get0_cert(context);
  STACK_OF(X509)* sent = X509_STORE_CTX_get0_untrusted(context);
  for (int i = 0; sent && i < sk_X509_num(sent); ++i)
    presented.chain.push_back(Describe(sk_X509_value(sent, i)));
  if (presented.chain.empty() && leaf) presented.chain.push_back(Describe(leaf));

  std::vector<int> errors;
  chainErrors = &errors;
  X509_STORE_CTX_set_verify_cb(context, RecordChainError);
  X509_verify_cert(context);
  chainErrors = nullptr;
  presented.verifyErrors = errors;
  presented.verifyResult = errors.empty() ? X509_V_OK : errors.front();
  std::string bareHost(presented.host.starts_with('[') ? presented.host.substr(1, presented.host.size() - 2)
                                                       : presented.host);
  // "host." is the same name as "host", written out in full; certificates name the short form.
  if (bareHost.ends_with('.')) bareHost.pop_back();
  presented.hostMatches =
      leaf && (IsIpLiteral(bareHost) ? X509_check_ip_asc(leaf, bareHost.c_str(), 0) == 1
                                     : X509_check_host(leaf, bareHost.c_str(), 0, 0, nullptr) == 1);

  bool accepted = false;
  try {
    accepted = transfer.check(presented);
  } catch (const std::exception& error) {
    transfer.checkFailure = error.what();
  }
  if (accepted) {
    X509_STORE_CTX_set_error(context, X509_V_OK);
    return 1;
  }
  transfer.refusedByCheck = true;
  X509_STORE_CTX_set_error(context, X509_V_ERR_APPLICATION_VERIFICATION);
  return 0;
}

CURLcode SetUpTls(CURL*, void* sslContext, void* argument) {
  Transfer& transfer = *static_cast<Transfer*>(argument);
  auto* context = static_cast<SSL_CTX*>(sslContext);
  SSL_CTX_set1_cert_store(context, TrustedRoots(*transfer.settings, transfer.rootsVersion, transfer.roots));
  if (transfer.check) SSL_CTX_set_cert_verify_callback(context, VerifyChain, argument);
  return CURLE_OK;
}

size_t TakeHeader(char* data, size_t size, size_t count, void* argument) {
  Transfer& transfer = *static_cast<Transfer*>(argument);
  const std::string_view line(data, size * count);
  transfer.lastData = SteadyClock::now();
  if (line.starts_with("HTTP/")) {
    // Each response of a redirect or an interim 100 starts afresh.
    transfer.response.headers = {};
    transfer.headersIn = false;
  } else if (TrimBlanks(line).empty()) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const bool followed = status >= 300 && status < 400 && transfer.response.headers.Has("Location");
    if (status >= 200 && !followed) transfer.headersIn = true;
  } else if (const size_t colon = line.find(':'); colon != line.npos) {
    transfer.response.headers.Add(WellKnownSpelling(TrimBlanks(line.substr(0, colon))),
                                  std::string(TrimBlanks(line.substr(colon + 1))));
  }
  return size * count;
}

size_t TakeBody(char* data, size_t size, size_t count, void* argument) {
  Transfer& transfer = *static_cast<Transfer*>(argument);
  transfer.lastData = SteadyClock::now();
  transfer.headersIn = true;
  transfer.response.body.append(data, size * count);
  return size * count;
}

HttpErrorKind KindOf(CURLcode code, const Transfer& transfer) {
  if (transfer.refusedByCheck) return HttpErrorKind::Trust;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpErrorKind::Name;
    case CURLE_COULDNT_CONNECT: return HttpErrorKind::Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ISSUER_ERROR: return HttpErrorKind::Trust;
    // Addresses are read before curl sees them, so an unsupported protocol is what the server spoke.
    case CURLE_URL_MALFORMAT:
    case CURLE_BAD_FUNCTION_ARGUMENT: return HttpErrorKind::Refused;
    case CURLE_ABORTED_BY_CALLBACK: return HttpErrorKind::Cancelled;
    default: return HttpErrorKind::Transfer;
  }
}

class Worker {
 public:
  static Worker& Get() {
    static Worker worker;
    return worker;
  }

  void Add(std::unique_ptr<Transfer> transfer) {
    const std::scoped_lock locked(inbox->lock);
    transfer->id = ++inbox->lastId;
    inbox->arriving.push_back(std::move(transfer));
    inbox->Wake();
  }

  // An answer may come from any thread at any time, even as the program ends: it holds the inbox, which
  // outlives the worker.
  ConnectAnswer AnswerFor(uint64_t id) {
    return [inbox = inbox, id](std::vector<std::string> addresses) {
      const std::scoped_lock locked(inbox->lock);
      inbox->answers.emplace_back(id, std::move(addresses));
      inbox->Wake();
    };
  }

 private:
  // What other threads hand to the worker, under its lock.
  struct Inbox {
    void Wake() {
      if (multi) curl_multi_wakeup(multi);
    }

    std::mutex lock;
    std::vector<std::unique_ptr<Transfer>> arriving;
    std::vector<std::pair<uint64_t, std::vector<std::string>>> answers;
    uint64_t lastId = 0;
    CURLM* multi = nullptr;  // Null once the worker has stopped.
  };

  Worker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = inbox->multi = curl_multi_init();
    thread = std::thread([this] { Run(); });
  }

  // The program is ending: transfers still running are dropped without an answer, since nobody is left
  // to take one.
  ~Worker() {
    {
      const std::scoped_lock locked(inbox->lock);
      stopping = true;
      inbox->Wake();
      inbox->multi = nullptr;
    }
    thread.join();
    running.clear();
    const std::scoped_lock locked(inbox->lock);
    inbox->arriving.clear();
    curl_multi_cleanup(multi);
  }

  void Run() {
    while (!stopping) {
      TakeArrivals();
      int active = 0;
      curl_multi_perform(multi, &active);
      Collect();
      Watch();
      // Tokens and deadlines are polled while anything runs; an idle worker sleeps until it is woken.
      const auto wait = running.empty() ? kIdlePoll : kLongestPoll;
      curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }
    for (auto& [id, transfer] : running) {
      if (transfer->easy) curl_multi_remove_handle(multi, transfer->easy);
    }
  }

  void TakeArrivals() {
    std::vector<std::unique_ptr<Transfer>> taken;
    std::vector<std::pair<uint64_t, std::vector<std::string>>> answered;
    {
      const std::scoped_lock locked(inbox->lock);
      taken = std::exchange(inbox->arriving, {});
      answered = std::exchange(inbox->answers, {});
    }
    for (std::unique_ptr<Transfer>& transfer : taken) Begin(std::move(transfer));
    for (auto& [id, addresses] : answered) {
      const auto found = running.find(id);
      if (found == running.end() || !found->second->resolving) continue;
      found->second->resolving = false;
      found->second->addresses = std::move(addresses);
      Start(*found->second);
    }
  }

  void Begin(std::unique_ptr<Transfer> owned) {
    Transfer& transfer = *owned;
    transfer.started = transfer.lastData = SteadyClock::now();
    running.emplace(transfer.id, std::move(owned));
    const std::optional<UrlParts> target = ResolveUrl(transfer.baseAddress, transfer.request.url);
    if (!target) return Fail(transfer, HttpErrorKind::Refused, "the address does not parse");
    transfer.target = transfer.origin = *target;
    for (const HttpHeaders::Entry& header : transfer.request.headers.Entries()) {
      if (!IsSafeHeader(header.name, header.value)) {
        LogError("{}Refused to send the header \"{}\": it holds a line break or a NUL", kLogTag,
                 IsSafeHeader(header.name, "") ? header.name : "(unprintable)");
        return Fail(transfer, HttpErrorKind::Refused, "a header holds a line break or a NUL");
      }
    }
    Route(transfer);
  }

  // Asks the connect step for the address of the target, or starts at once.
  void Route(Transfer& transfer) {
    const auto [host, port] = ConnectTarget(transfer);
    if (transfer.connectStep && !IsIpLiteral(host)) {
      transfer.resolving = true;
      try {
        transfer.connectStep(host, transfer.ended.Token(), AnswerFor(transfer.id));
      } catch (const std::exception& error) {
        LogWarning("{}The connect step for {} failed ({}); the system resolves it", kLogTag, host,
                   error.what());
        transfer.resolving = false;
      }
      if (transfer.resolving) return;
    }
    Start(transfer);
  }

  static std::pair<std::string, int> ConnectTarget(const Transfer& transfer) {
    for (const ConnectRedirect& redirect : transfer.redirects) {
      if (SameHost(redirect.host, transfer.target.host) &&
          (redirect.port == 0 || redirect.port == transfer.target.port)) {
        return {redirect.toHost.empty() ? transfer.target.host : redirect.toHost,
                redirect.toPort == 0 ? transfer.target.port : redirect.toPort};
      }
    }
    return {transfer.target.host, transfer.target.port};
  }

  void Start(Transfer& transfer);

  void Collect() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      if (!transfer) continue;
      const CURLcode code = message->data.result;
      if (code == CURLE_OK) {
        if (!FollowRedirect(*transfer)) Succeed(*transfer);
      } else {
        const HttpErrorKind kind = KindOf(code, *transfer);
        std::string text = transfer->errorText[0] ? transfer->errorText.data() : curl_easy_strerror(code);
        if (transfer->checkFailure) text = "the certificate check failed: " + *transfer->checkFailure;
        Fail(*transfer, kind, text);
      }
    }
  }

  // Followed here rather than by curl, so that each hop is a request of its own: the defaults go only to the
  // client's own host, and a request's own Authorization only to the host that it was sent to.
  bool FollowRedirect(Transfer& transfer) {
    constexpr std::array kRedirects = {301, 302, 303, 307, 308};
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const std::string* location = transfer.response.headers.Find("Location");
    if (!location || std::ranges::find(kRedirects, status) == kRedirects.end()) return false;
    if (++transfer.redirectsFollowed > kMostRedirects) {
      Fail(transfer, HttpErrorKind::Transfer, "too many redirects");
      return true;
    }
    const std::optional<UrlParts> next = ResolveUrl(transfer.target.url, *location);
    if (!next || (transfer.target.scheme == "https" && next->scheme != "https")) {
      // Never from https down to plain http, where the headers would travel in clear.
      Fail(transfer, HttpErrorKind::Refused, "the redirect leads nowhere that may be followed");
      return true;
    }
    if (!SameHost(next->host, transfer.origin.host) || next->port != transfer.origin.port) {
      transfer.request.headers.Remove("Authorization");
    }
    // As browsers do: a POST that is moved or seen other becomes a GET without its body.
    const bool keepsMethod = status == 307 || status == 308;
    if (!keepsMethod && transfer.request.method != "HEAD" &&
        (transfer.request.method == "POST" || status == 303)) {
      transfer.request.method = "GET";
      transfer.request.body.clear();
      transfer.request.headers.Remove("Content-Type");
      transfer.request.headers.Remove("Content-Encoding");
    }
    curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(std::exchange(transfer.easy, nullptr));
    curl_slist_free_all(std::exchange(transfer.headerList, nullptr));
    curl_slist_free_all(std::exchange(transfer.connectTo, nullptr));
    transfer.target = *next;
    transfer.response = {};
    transfer.headersIn = false;
    transfer.addresses.clear();
    transfer.errorText[0] = '\0';
    Route(transfer);
    return true;
  }

  // Deadlines and tokens, which curl knows nothing of.
  void Watch() {
    const SteadyClock::time_point now = SteadyClock::now();
    std::vector<std::pair<Transfer*, HttpErrorKind>> ending;
    for (auto& [id, transfer] : running) {
      const bool tokenCounts = !(transfer->headersIn && transfer->request.cancelOnlyBeforeHeaders);
      if (tokenCounts && transfer->request.cancel.IsCancelled()) {
        ending.emplace_back(transfer.get(), HttpErrorKind::Cancelled);
      } else if (now - (transfer->headersIn ? transfer->lastData : transfer->started) >= transfer->timeout) {
        ending.emplace_back(transfer.get(), HttpErrorKind::Timeout);
      }
    }
    for (auto [transfer, kind] : ending) {
      Fail(*transfer, kind,
           kind == HttpErrorKind::Cancelled ? "the request was cancelled"
           : transfer->headersIn            ? "the body sent nothing for the time-out"
                                            : "no answer within the time-out");
    }
  }

  void Succeed(Transfer& transfer) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &effective);
    HttpResponse response = std::move(transfer.response);
    response.status = static_cast<int>(status);
    response.url = effective ? effective : transfer.target.url;
    // curl has decoded the body, so its encoding and encoded length no longer describe it.
    if (response.headers.Has("Content-Encoding")) {
      response.headers.Remove("Content-Encoding");
      response.headers.Remove("Content-Length");
    }
    Finish(transfer, {.response = std::move(response)});
  }

  void Fail(Transfer& transfer, HttpErrorKind kind, const std::string& message) {
    std::optional<HttpResponse> partial;
    if (transfer.headersIn && transfer.easy) {
      long status = 0;
      curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
      partial.emplace();
      partial->status = static_cast<int>(status);
      partial->headers = transfer.response.headers;
      partial->url = transfer.target.url;
    }
    Finish(transfer, {.error = HttpError(kind, message, std::move(partial))});
  }

  void Finish(Transfer& transfer, HttpOutcome outcome) {
    if (transfer.easy) curl_multi_remove_handle(multi, transfer.easy);
    const auto found = running.find(transfer.id);
    std::unique_ptr<Transfer> owned = std::move(found->second);
    running.erase(found);
    --transfersInFlight;
    owned->ended.Cancel();
    if (owned->done) {
      try {
        owned->done(std::move(outcome));
      } catch (const std::exception& error) {
        LogError("{}A request's completion failed: {}", kLogTag, error.what());
      }
    }
  }

  std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
  std::atomic<bool> stopping = false;
  CURLM* multi = nullptr;
  std::map<uint64_t, std::unique_ptr<Transfer>> running;
  std::thread thread;
};

// Both lists of headers in one, the request's replacing the defaults of the same name. curl adds headers of
// its own unless told not to: an empty "Expect:" and "Content-Type:" remove them.
curl_slist* HeaderList(const Transfer& transfer) {
  // The defaults carry who the player is; they go to the client's own host alone.
  const std::optional<UrlParts> base = ResolveUrl(transfer.baseAddress, transfer.baseAddress);
  const bool ownHost = base && SameHost(base->host, transfer.target.host);
  HttpHeaders all = ownHost ? transfer.defaults : HttpHeaders{};
  for (const HttpHeaders::Entry& header : transfer.request.headers.Entries()) all.Remove(header.name);
  for (const HttpHeaders::Entry& header : transfer.request.headers.Entries())
    all.Add(header.name, header.value);
  curl_slist* list = nullptr;
  // Several values of one name go out as one line, as HTTP reads them anyway.
  std::vector<std::pair<std::string, std::string>> lines;
  for (const HttpHeaders::Entry& header : all.Entries()) {
    const auto same =
        std::ranges::find_if(lines, [&](const auto& line) { return SameAscii(line.first, header.name); });
    if (same == lines.end()) {
      lines.emplace_back(header.name, header.value);
    } else {
      same->second += ", " + header.value;
    }
  }
  if (!all.Has("Expect")) lines.emplace_back("Expect", "");
  // curl would send "Accept: */*" of its own; a request without one sends none.
  if (!std::ranges::any_of(lines, [](const auto& line) { return SameAscii(line.first, "Accept"); }))
    lines.emplace_back("Accept", "");
  const bool hasBody = !transfer.request.body.empty() || transfer.request.method == "POST";
  const bool hasType =
      std::ranges::any_of(lines, [](const auto& line) { return SameAscii(line.first, "Content-Type"); });
  if (hasBody && !hasType) lines.emplace_back("Content-Type", "");
  for (const auto& [name, value] : lines) {
    const bool removes = value.empty() && (name == "Expect" || name == "Content-Type" || name == "Accept");
    const std::string line = removes ? name + ":" : value.empty() ? name + ";" : name + ": " + value;
    list = curl_slist_append(list, line.c_str());
  }
  return list;
}

// Where the connection for the target really goes: a redirect of the settings, an address that the connect
// step found, or both. curl matches the host as written and without its trailing dot, so both spellings go
// in.
curl_slist* ConnectToList(const Transfer& transfer, const std::pair<std::string, int>& to) {
  const UrlParts& target = transfer.target;
  if (transfer.addresses.empty() && to == std::pair(target.host, target.port)) return nullptr;
  const std::string address = Bracketed(transfer.addresses.empty() ? to.first : transfer.addresses.front());
  curl_slist* list = nullptr;
  std::string bare = target.host;
  if (bare.ends_with('.')) bare.pop_back();
  for (const std::string& spelling : {target.host, bare}) {
    const std::string line = fmt::format("{}:{}:{}:{}", spelling, target.port, address, to.second);
    list = curl_slist_append(list, line.c_str());
  }
  return list;
}

void Worker::Start(Transfer& transfer) {
  CURL* easy = transfer.easy = curl_easy_init();
  HttpClient::Settings& settings = *transfer.settings;
  if (!settings.share) {
    settings.share = curl_share_init();
    curl_share_setopt(settings.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(settings.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(settings.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
  curl_easy_setopt(easy, CURLOPT_SHARE, settings.share);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(easy, CURLOPT_URL, transfer.target.url.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText.data());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, TakeHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, TakeBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer.timeout.count()));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // curl reads no roots of its own: the client's store, read once, is handed to each connection.
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, SetUpTls);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &transfer);

  const std::string& method = transfer.request.method;
  if (method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    // An empty PUT still says its length, or a server waits for a body that never comes.
    if (method == "POST" || method == "PUT" || !transfer.request.body.empty()) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(transfer.request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.request.body.data());
    }
  }
  transfer.headerList = HeaderList(transfer);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
  transfer.connectTo = ConnectToList(transfer, ConnectTarget(transfer));
  if (transfer.connectTo) curl_easy_setopt(easy, CURLOPT_CONNECT_TO, transfer.connectTo);

  curl_multi_add_handle(multi, easy);
}

Task<HttpResponse> AwaitOutcome(Task<HttpOutcome> outcome) {
  HttpOutcome result = co_await outcome;
  if (result.error) throw std::move(*result.error);
  co_return std::move(*result.response);
}

struct SharedClients {
  std::mutex lock;
  std::unordered_map<std::string, std::shared_ptr<HttpClient>> byAddress;
};

}  // namespace

void HttpHeaders::Add(std::string name, std::string value) {
  entries.push_back({std::move(name), std::move(value)});
}

void HttpHeaders::Set(std::string_view name, std::string value) {
  Remove(name);
  Add(std::string(name), std::move(value));
}

void HttpHeaders::Remove(std::string_view name) {
  std::erase_if(entries, [&](const Entry& entry) { return SameAscii(entry.name, name); });
}

const std::string* HttpHeaders::Find(std::string_view name) const {
  const auto found = std::ranges::find(entries, name, &Entry::name);
  return found == entries.end() ? nullptr : &found->value;
}

std::vector<std::string> HttpHeaders::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const Entry& entry : entries) {
    if (entry.name == name) values.push_back(entry.value);
  }
  return values;
}

bool IsSafeHeader(std::string_view name, std::string_view value) {
  const auto breaks = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
  const auto unfit = [&](char c) {
    return breaks(c) || c == ':' || c == ' ' || c == '\t' || uint8_t(c) < 0x20;
  };
  return !name.empty() && std::ranges::none_of(name, unfit) && std::ranges::none_of(value, breaks);
}

std::string_view NameOf(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::Timeout: return "time-out";
    case HttpErrorKind::Trust: return "untrusted server";
    case HttpErrorKind::Connect: return "no connection";
    case HttpErrorKind::Name: return "unknown host";
    case HttpErrorKind::Cancelled: return "cancelled";
    case HttpErrorKind::Status: return "status";
    case HttpErrorKind::Transfer: return "broken transfer";
    case HttpErrorKind::Refused: return "refused request";
  }
  return "error";
}

HttpError::HttpError(HttpErrorKind kind, const std::string& message, std::optional<HttpResponse> response)
    : std::runtime_error(fmt::format("{}: {}", NameOf(kind), message)),
      kind(kind),
      response(std::move(response)) {}

HttpResponse EnsureSuccess(HttpResponse response) {
  if (response.IsSuccess()) return response;
  const std::string message = fmt::format("the server answered {}", response.status);
  throw HttpError(HttpErrorKind::Status, message, std::move(response));
}

std::string VerifyErrorText(int verifyResult) { return X509_verify_cert_error_string(verifyResult); }

bool IsValidityError(int verifyResult) {
  return verifyResult == X509_V_ERR_CERT_HAS_EXPIRED || verifyResult == X509_V_ERR_CERT_NOT_YET_VALID;
}

bool IsSignedBy(const Certificate& certificate, const Certificate& issuer) {
  const X509Pointer subject = Parse(certificate);
  const X509Pointer signer = Parse(issuer);
  if (!subject || !signer) return false;
  if (X509_NAME_cmp(X509_get_issuer_name(subject.get()), X509_get_subject_name(signer.get())) != 0)
    return false;
  EVP_PKEY* key = X509_get0_pubkey(signer.get());
  return key && X509_verify(subject.get(), key) == 1;
}

std::optional<ConnectRedirect> ParseConnectRedirect(std::string_view text) {
  // An address of IPv6 stands in brackets, so its colons are no separators.
  std::vector<std::string> fields;
  std::string field;
  bool bracketed = false;
  for (const char c : text) {
    if (c == '[') bracketed = true;
    if (c == ']') bracketed = false;
    if (c == ':' && !bracketed) {
      fields.push_back(std::exchange(field, {}));
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  if (fields.size() != 4 || fields[0].empty()) return std::nullopt;
  const auto port = [](const std::string& value) -> std::optional<int> {
    if (value.empty()) return 0;
    const std::optional<int> number = ParseInt(value);
    return number && *number > 0 && *number < 65536 ? number : std::nullopt;
  };
  const std::optional<int> from = port(fields[1]);
  const std::optional<int> to = port(fields[3]);
  if (!from || !to) return std::nullopt;
  std::string toHost = fields[2];
  if (toHost.starts_with('[') && toHost.ends_with(']')) toHost = toHost.substr(1, toHost.size() - 2);
  return ConnectRedirect{.host = fields[0], .port = *from, .toHost = toHost, .toPort = *to};
}

HttpClient::HttpClient(std::string baseAddress)
    : baseAddress(std::move(baseAddress)), settings(std::make_shared<Settings>()) {}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpClient> HttpClient::Shared(std::string_view baseAddress) {
  static SharedClients clients;
  const std::scoped_lock locked(clients.lock);
  std::shared_ptr<HttpClient>& client = clients.byAddress[std::string(baseAddress)];
  if (!client) client = std::make_shared<HttpClient>(std::string(baseAddress));
  return client;
}

bool HttpClient::SetDefaultHeader(std::string_view name, std::string_view value) {
  return SetDefaultHeader(name, std::vector<std::string>{std::string(value)});
}

bool HttpClient::SetDefaultHeader(std::string_view name, const std::vector<std::string>& values) {
  const bool safe =
      std::ranges::all_of(values, [&](const std::string& value) { return IsSafeHeader(name, value); });
  if (!safe || values.empty()) {
    // The name is shown only when it is itself printable; the value never, since it may be a token.
    LogError("{}Refused the default header \"{}\": it holds a line break, a NUL or nothing at all", kLogTag,
             IsSafeHeader(name, "") ? name : "(unprintable)");
    return false;
  }
  const std::scoped_lock locked(settings->lock);
  settings->defaults.Remove(name);
  for (const std::string& value : values) settings->defaults.Add(std::string(name), value);
  return true;
}

void HttpClient::RemoveDefaultHeader(std::string_view name) {
  const std::scoped_lock locked(settings->lock);
  settings->defaults.Remove(name);
}

void HttpClient::ClearDefaultHeaders() {
  const std::scoped_lock locked(settings->lock);
  settings->defaults = {};
}

HttpHeaders HttpClient::DefaultHeaders() const {
  const std::scoped_lock locked(settings->lock);
  return settings->defaults;
}

void HttpClient::SetTimeout(std::chrono::milliseconds timeout) {
  const std::scoped_lock locked(settings->lock);
  settings->timeout = std::max(timeout, std::chrono::milliseconds(1));
}

std::chrono::milliseconds HttpClient::Timeout() const {
  const std::scoped_lock locked(settings->lock);
  return settings->timeout;
}

void HttpClient::SetCertificateCheck(CertificateCheck check) {
  const std::scoped_lock locked(settings->lock);
  settings->check = std::move(check);
}

void HttpClient::SetConnectStep(ConnectStep step) {
  const std::scoped_lock locked(settings->lock);
  settings->connectStep = std::move(step);
}

void HttpClient::SetConnectRedirects(std::vector<ConnectRedirect> redirects) {
  const std::scoped_lock locked(settings->lock);
  settings->redirects = std::move(redirects);
}

void HttpClient::SetExtraRoots(Path pemFile) {
  std::string roots;
  if (!pemFile.empty()) {
    const std::optional<std::string> extra = ReadTextFile(pemFile);
    if (!extra) LogError("{}Could not read the roots in {}", kLogTag, pemFile.string());
    roots = extra.value_or("");
  }
  const std::scoped_lock locked(settings->lock);
  settings->roots = std::move(roots);
  ++settings->rootsVersion;
}

namespace {
std::atomic<uint64_t> requestsSent{0};
}  // namespace

uint64_t HttpClient::RequestsSent() { return requestsSent.load(); }

void HttpClient::SendFromAnyThread(HttpRequest request, std::function<void(HttpOutcome)> done) {
  requestsSent.fetch_add(1);
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->settings = settings;
  transfer->done = std::move(done);
  transfer->baseAddress = baseAddress;
  {
    const std::scoped_lock locked(settings->lock);
    transfer->defaults = settings->defaults;
    transfer->timeout = settings->timeout;
    transfer->check = settings->check;
    transfer->connectStep = settings->connectStep;
    transfer->redirects = settings->redirects;
    transfer->roots = settings->roots;
    transfer->rootsVersion = settings->rootsVersion;
  }
  ++transfersInFlight;
  Worker::Get().Add(std::move(transfer));
}

int HttpClient::TransfersInFlight() { return transfersInFlight; }

Task<HttpResponse> HttpClient::Send(HttpRequest request) {
  // The worker only posts the outcome: the source is completed, and let go of, on the main thread.
  const TaskSource<HttpOutcome> source;
  Task<HttpOutcome> outcome = source.GetTask();
  SendFromAnyThread(std::move(request), [source](HttpOutcome result) mutable {
    // Moved on, so that the worker never holds the last copy.
    PostToMainThread([source = std::move(source), result = std::move(result)]() mutable {
      source.Complete(std::move(result));
    });
  });
  return AwaitOutcome(std::move(outcome));
}

}  // namespace engine
