// The client that the game's services send through: its settings, the clients shared by address, and the
// errors a request ends in. The transfers themselves run where they are driven (http_transfers.cpp).
#include "engine/net/http.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/strings.h"
#include "engine/net/http_internal.h"

namespace engine {
namespace {

using net::kLogTag;
using net::Transfer;

// Turns an outcome that carries its error as a value into a task that throws it. The error is
// looked at first; without one the response is dereferenced unchecked, so whoever completes an
// outcome must set one of the two.
Task<HttpResponse> AwaitOutcome(Task<HttpOutcome> outcome) {
  HttpOutcome result = co_await std::move(outcome).Take();
  if (result.error) throw std::move(*result.error);
  co_return std::move(*result.response);
}

struct SharedClients {
  std::mutex lock;
  std::unordered_map<std::string, std::shared_ptr<HttpClient>> byAddress;
};

std::atomic<uint64_t> requestsSent{0};
std::atomic<uint64_t> requestsAnswered{0};

}  // namespace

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
  // Reached only by a value outside the enumeration, since each kind above returns.
  return "error";
}

// The kind's name leads the text that what() gives: EnsureSuccess on a 404 makes "status: the
// server answered 404".
HttpError::HttpError(HttpErrorKind kind, const std::string& message, std::optional<HttpResponse> response)
    : std::runtime_error(fmt::format("{}: {}", NameOf(kind), message)),
      kind(kind),
      response(std::move(response)) {}

HttpResponse EnsureSuccess(HttpResponse response) {
  if (response.IsSuccess()) return response;
  const std::string message = fmt::format("the server answered {}", response.status);
  throw HttpError(HttpErrorKind::Status, message, std::move(response));
}

HttpClient::HttpClient(std::string baseAddress)
    : baseAddress(std::move(baseAddress)), settings(std::make_shared<Settings>()) {
  // The address is read through `this`, since the parameter of the same name has already been
  // moved from.
  auto values = std::make_shared<net::ClientValues>();
  values->baseAddress = this->baseAddress;
  values->base = net::ResolveUrl(nullptr, this->baseAddress);
  settings->values = std::move(values);
}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpClient> HttpClient::Shared(std::string_view baseAddress) {
  static SharedClients clients;
  const std::scoped_lock locked(clients.lock);
  std::shared_ptr<HttpClient>& client = clients.byAddress[std::string(baseAddress)];
  if (!client) client = std::make_shared<HttpClient>(std::string(baseAddress));
  return client;
}

namespace {

// Settings change seldom and requests go often: a change copies the values, a request only shares them.
template <class Change>
void ChangeValues(HttpClient::Settings& settings, Change change) {
  // Held from the copy to the swap, so that two changes at once cannot lose one another. Published
  // values are not edited in place: a request that holds the old set goes on with it unchanged.
  const std::scoped_lock locked(settings.lock);
  auto changed = std::make_shared<net::ClientValues>(*settings.values);
  change(*changed);
  // Made anew on every change, even one that leaves the defaults alone, so that the lines and the
  // headers they come from agree within one set of values.
  changed->lines = std::make_shared<const net::DefaultLines>(changed->defaults);
  settings.values = std::move(changed);
}

std::shared_ptr<const net::ClientValues> ValuesOf(const HttpClient::Settings& settings) {
  // The lock covers only the copying of the pointer. The caller then reads its own share without
  // it, and sees one consistent set however the settings change meanwhile.
  const std::scoped_lock locked(settings.lock);
  return settings.values;
}

struct ProcessWide {
  std::mutex lock;
  // Starts as a default-made set, not as null, so that ChangeProcessValues can copy it and
  // SetUpTls can read it without a test.
  std::shared_ptr<const net::ProcessValues> values = std::make_shared<net::ProcessValues>();
};

ProcessWide& TheProcessWide() {
  static auto* wide = new ProcessWide;  // Requests may still be sent as statics go.
  return *wide;
}

template <class Change>
void ChangeProcessValues(Change change) {
  ProcessWide& wide = TheProcessWide();
  // This mutex is not recursive: a `change` that called CurrentProcessValues or another
  // process-wide setter would lock up here.
  const std::scoped_lock locked(wide.lock);
  auto changed = std::make_shared<net::ProcessValues>(*wide.values);
  change(*changed);
  wide.values = std::move(changed);
}

}  // namespace

std::shared_ptr<const net::ProcessValues> net::CurrentProcessValues() {
  ProcessWide& wide = TheProcessWide();
  const std::scoped_lock locked(wide.lock);
  return wide.values;
}

void HttpClient::SetProcessCertificateCheck(CertificateCheck check) {
  ChangeProcessValues([&](net::ProcessValues& values) {
    values.check = std::move(check);
    // Raised in the same change as the check, so that no snapshot pairs a new check with an old
    // number.
    ++values.checkVersion;
  });
}

void HttpClient::SetProcessConnectRedirects(std::vector<ConnectRedirect> redirects) {
  ChangeProcessValues([&](net::ProcessValues& values) { values.redirects = std::move(redirects); });
}

bool HttpClient::SetDefaultHeader(std::string_view name, std::string_view value) {
  return SetDefaultHeader(name, std::vector<std::string>{std::string(value)});
}

bool HttpClient::SetDefaultHeader(std::string_view name, const std::vector<std::string>& values) {
  const bool safe =
      std::ranges::all_of(values, [&](const std::string& value) { return IsSafeHeader(name, value); });
  // An empty list passes all_of, so it needs a test of its own: it would otherwise remove the
  // header and set nothing in its place.
  if (!safe || values.empty()) {
    // The name is shown only when it is itself printable; the value never, since it may be a token.
    LogError("{}Refused the default header \"{}\": it holds a line break, a NUL or nothing at all", kLogTag,
             IsSafeHeader(name, "") ? name : "(unprintable)");
    return false;
  }
  // Removing and adding in one change means that no request is sent in between without the header.
  // Remove ignores case, so setting "accept" takes the place of an earlier "Accept".
  ChangeValues(*settings, [&](net::ClientValues& changed) {
    changed.defaults.Remove(name);
    for (const std::string& value : values) changed.defaults.Add(std::string(name), value);
  });
  return true;
}

void HttpClient::RemoveDefaultHeader(std::string_view name) {
  ChangeValues(*settings, [&](net::ClientValues& changed) { changed.defaults.Remove(name); });
}

void HttpClient::ClearDefaultHeaders() {
  ChangeValues(*settings, [](net::ClientValues& changed) { changed.defaults = {}; });
}

HttpHeaders HttpClient::DefaultHeaders() const { return ValuesOf(*settings)->defaults; }

std::optional<std::string> HttpClient::DefaultHeader(std::string_view name) const {
  const std::string* value = ValuesOf(*settings)->defaults.Find(name);
  return value ? std::optional(*value) : std::nullopt;
}

void HttpClient::SetTimeout(std::chrono::milliseconds timeout) {
  ChangeValues(*settings, [&](net::ClientValues& changed) {
    // Zero and negative times become 1 ms, so 0 cannot be used to ask for no limit.
    changed.timeout = std::max(timeout, std::chrono::milliseconds(1));
  });
}

std::chrono::milliseconds HttpClient::Timeout() const { return ValuesOf(*settings)->timeout; }

void HttpClient::SetDeadline(std::chrono::milliseconds deadline) {
  ChangeValues(*settings, [&](net::ClientValues& changed) {
    // Held to at least 1 ms as the time-out is. The two are not compared, so a deadline shorter
    // than the time-out stands as given.
    changed.deadline = std::max(deadline, std::chrono::milliseconds(1));
  });
}

std::chrono::milliseconds HttpClient::Deadline() const { return ValuesOf(*settings)->deadline; }

void HttpClient::SetMostBodyBytes(size_t bytes) {
  ChangeValues(*settings, [&](net::ClientValues& changed) { changed.mostBodyBytes = bytes; });
}

size_t HttpClient::MostBodyBytes() const { return ValuesOf(*settings)->mostBodyBytes; }

void HttpClient::SetCertificateCheck(CertificateCheck check) {
  ChangeValues(*settings, [&](net::ClientValues& changed) { changed.check = std::move(check); });
}

void HttpClient::SetConnectStep(ConnectStep step) {
  ChangeValues(*settings, [&](net::ClientValues& changed) { changed.connectStep = std::move(step); });
}

void HttpClient::SetConnectRedirects(std::vector<ConnectRedirect> redirects) {
  ChangeValues(*settings, [&](net::ClientValues& changed) { changed.redirects = std::move(redirects); });
}

void HttpClient::SetProxy(std::optional<std::string> proxy) {
  ChangeValues(*settings, [&](net::ClientValues& changed) { changed.proxy = std::move(proxy); });
}

std::optional<std::string> HttpClient::Proxy() const { return ValuesOf(*settings)->proxy; }

void HttpClient::SetExtraRoots(Path pemFile) {
  // The file is read before the settings are locked, so that a slow disk does not hold up
  // requests. One that cannot be read is logged and still replaces the earlier extra roots with
  // none.
  std::string roots;
  if (!pemFile.empty()) {
    const std::optional<std::string> extra = ReadTextFile(pemFile);
    if (!extra) LogError("{}Could not read the roots in {}", kLogTag, pemFile.string());
    roots = extra.value_or("");
  }
  ChangeValues(*settings, [&](net::ClientValues& changed) {
    changed.roots = std::move(roots);
    // TrustedRoots compares this number with that of the store it keeps, and loads the roots again
    // when they differ. It rises even for the same path, so a file whose content changed is taken
    // up by setting it again.
    ++changed.rootsVersion;
  });
}

uint64_t HttpClient::RequestsSent() { return requestsSent.load(); }

uint64_t HttpClient::RequestsAnswered() { return requestsAnswered.load(); }

uint64_t HttpClient::WorkerWakeUps() { return net::workerWakeUps.load(); }

// Gathers what the transfer needs into the transfer itself, so that the client may be destroyed
// before the reply comes: the settings are shared, and the values are snapshots that later changes
// do not touch.
void HttpClient::SendFromAnyThread(HttpRequest request, std::function<void(HttpOutcome)> done) {
  requestsSent.fetch_add(1);
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->settings = settings;
  transfer->done = [done = std::move(done)](HttpOutcome outcome) {
    // Counted before `done` runs, so that the callback already finds its own reply in
    // RequestsAnswered. A 404 does carry a response but leaves the number alone.
    if (outcome.response && outcome.response->IsSuccess()) requestsAnswered.fetch_add(1);
    done(std::move(outcome));
  };
  transfer->values = ValuesOf(*settings);
  transfer->process = net::CurrentProcessValues();
  // Raised before the hand-over, since the transfer may end on another thread before StartTransfer
  // returns.
  ++net::transfersInFlight;
  net::StartTransfer(std::move(transfer));
}

int HttpClient::TransfersInFlight() { return net::transfersInFlight; }

Task<HttpResponse> HttpClient::Send(HttpRequest request) {
  // The source is completed, and let go of, on the main thread: at once where the main thread drives the
  // transfer itself, as it does while it runs frames, or else through a post.
  const TaskSource<HttpOutcome> source;
  // Taken before the request is handed over, so that the task exists however soon the reply
  // completes the source.
  Task<HttpOutcome> outcome = source.GetTask();
  SendFromAnyThread(std::move(request), [source](HttpOutcome result) mutable {
    if (IsMainThread()) return source.Complete(std::move(result));
    // Moved on, so that the worker never holds the last copy. Taken up where the main thread would have read
    // the reply itself, at a frame's start: the worker carries replies while a frame runs long, and one
    // taken up at that frame's end would open windows after their start hooks had run.
    PostToMainThreadAtFrameStart([source = std::move(source), result = std::move(result)]() mutable {
      source.Complete(std::move(result));
    });
  });
  // The source carries a failure as a plain value; AwaitOutcome makes it an exception for whoever
  // awaits the returned task.
  return AwaitOutcome(std::move(outcome));
}

}  // namespace engine
