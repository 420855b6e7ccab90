// The client that the game's services send through: its settings, the clients shared by address, and the
// errors a request ends in. The transfers themselves run on the worker thread (http_worker.cpp).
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

Task<HttpResponse> AwaitOutcome(Task<HttpOutcome> outcome) {
  HttpOutcome result = co_await outcome;
  if (result.error) throw std::move(*result.error);
  co_return std::move(*result.response);
}

struct SharedClients {
  std::mutex lock;
  std::unordered_map<std::string, std::shared_ptr<HttpClient>> byAddress;
};

std::atomic<uint64_t> requestsSent{0};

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
  ++net::transfersInFlight;
  net::StartTransfer(std::move(transfer));
}

int HttpClient::TransfersInFlight() { return net::transfersInFlight; }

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
