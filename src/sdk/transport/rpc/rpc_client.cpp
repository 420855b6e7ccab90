#include "sdk/transport/rpc/rpc_client.h"

#include <arpa/inet.h>

#include <charconv>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/rpc/safe_dns.h"

namespace sdk {

namespace {

constexpr int kNoDeadline = -1;
constexpr int kInfiniteDeadline = 2147483647;
constexpr uint16_t kHttpsPortShift = 10000;

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
    pieces.push_back(text.substr(start, end - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

std::optional<uint16_t> ParsePort(std::string_view text) {
  uint16_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return port;
}

// The host part of a URL such as "https://game.example:17233/x".
std::string HostOf(std::string_view url) {
  if (const auto scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  url = url.substr(0, url.find_first_of("/?#"));
  if (const auto at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
  return std::string(url.substr(0, url.rfind(':') == std::string_view::npos ? url.size() : url.rfind(':')));
}

// Every status the platform's status enumeration names; any other is its number.
std::string StatusName(int status) {
  static const engine::OrderedMap<int, std::string_view> names{{100, "Continue"},
                                                               {101, "SwitchingProtocols"},
                                                               {102, "Processing"},
                                                               {103, "EarlyHints"},
                                                               {200, "OK"},
                                                               {201, "Created"},
                                                               {202, "Accepted"},
                                                               {203, "NonAuthoritativeInformation"},
                                                               {204, "NoContent"},
                                                               {205, "ResetContent"},
                                                               {206, "PartialContent"},
                                                               {207, "MultiStatus"},
                                                               {208, "AlreadyReported"},
                                                               {226, "IMUsed"},
                                                               {300, "MultipleChoices"},
                                                               {301, "MovedPermanently"},
                                                               {302, "Redirect"},
                                                               {303, "RedirectMethod"},
                                                               {304, "NotModified"},
                                                               {305, "UseProxy"},
                                                               {306, "Unused"},
                                                               {307, "RedirectKeepVerb"},
                                                               {308, "PermanentRedirect"},
                                                               {400, "BadRequest"},
                                                               {401, "Unauthorized"},
                                                               {402, "PaymentRequired"},
                                                               {403, "Forbidden"},
                                                               {404, "NotFound"},
                                                               {405, "MethodNotAllowed"},
                                                               {406, "NotAcceptable"},
                                                               {407, "ProxyAuthenticationRequired"},
                                                               {408, "RequestTimeout"},
                                                               {409, "Conflict"},
                                                               {410, "Gone"},
                                                               {411, "LengthRequired"},
                                                               {412, "PreconditionFailed"},
                                                               {413, "RequestEntityTooLarge"},
                                                               {414, "RequestUriTooLong"},
                                                               {415, "UnsupportedMediaType"},
                                                               {416, "RequestedRangeNotSatisfiable"},
                                                               {417, "ExpectationFailed"},
                                                               {421, "MisdirectedRequest"},
                                                               {422, "UnprocessableEntity"},
                                                               {423, "Locked"},
                                                               {424, "FailedDependency"},
                                                               {426, "UpgradeRequired"},
                                                               {428, "PreconditionRequired"},
                                                               {429, "TooManyRequests"},
                                                               {431, "RequestHeaderFieldsTooLarge"},
                                                               {451, "UnavailableForLegalReasons"},
                                                               {500, "InternalServerError"},
                                                               {501, "NotImplemented"},
                                                               {502, "BadGateway"},
                                                               {503, "ServiceUnavailable"},
                                                               {504, "GatewayTimeout"},
                                                               {505, "HttpVersionNotSupported"},
                                                               {506, "VariantAlsoNegotiates"},
                                                               {507, "InsufficientStorage"},
                                                               {508, "LoopDetected"},
                                                               {510, "NotExtended"},
                                                               {511, "NetworkAuthenticationRequired"}};
  const auto found = names.find(status);
  return found != names.end() ? std::string(found->second) : std::to_string(status);
}

// One generator for every connection, which the thread driving the transfers and the resolver's
// worker both reach.
std::mt19937& dnsPickerRand() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
std::mutex dnsPickerLock;

size_t PickIndex(size_t count) {
  const std::scoped_lock locked(dnsPickerLock);
  return std::uniform_int_distribution<size_t>(0, count - 1)(dnsPickerRand());
}

std::mutex settingsLock;
std::shared_ptr<const TransportSettings> installedSettings = std::make_shared<TransportSettings>();

std::shared_ptr<const TransportSettings> CurrentSettings() {
  const std::scoped_lock locked(settingsLock);
  return installedSettings;
}

}  // namespace

std::string HttpStatusName(int status) { return StatusName(status); }

ENGINE_DESCRIBE(TransportSettings) {
  ENGINE_FIELDS(endpoint, TrustedRootCertHashes, TrustedIntermediateCertCertHashes,
                ExpiredTrustedRootCertX3Hashes, makerDomain, echoHost, DefaultResolveURL);
  type.Property(
      "connectRedirects",
      [](const TransportSettings& settings) {
        std::vector<std::string> texts;
        for (const auto& redirect : settings.connectRedirects)
          texts.push_back(fmt::format("{}:{}:{}:{}", redirect.host,
                                      redirect.port ? std::to_string(redirect.port) : "", redirect.toHost,
                                      redirect.toPort ? std::to_string(redirect.toPort) : ""));
        return texts;
      },
      [](TransportSettings& settings, std::vector<std::string> texts) {
        settings.connectRedirects.clear();
        for (const std::string& text : texts) {
          const auto redirect = engine::ParseConnectRedirect(text);
          if (!redirect) throw engine::DataError("a connect redirect reads \"host:port:toHost:toPort\"");
          settings.connectRedirects.push_back(*redirect);
        }
      });
}

std::optional<TransportSettings> TransportSettings::ReadFrom(const engine::Path& file) {
  const auto text = engine::ReadTextFile(file);
  if (!text) {
    engine::LogWarning("No service settings in {}", file.string());
    return std::nullopt;
  }
  try {
    TransportSettings settings;
    // The same file carries the real-name deployment, which the service start-up reads on its own.
    engine::FromJson(*text, settings, {.source = file.string(), .allowUnknownMembers = true});
    return settings;
  } catch (const engine::DataError& error) {
    engine::LogError("The service settings do not read: {}", error.what());
    return std::nullopt;
  }
}

const TransportSettings& TransportSettings::Current() { return *CurrentSettings(); }

void TransportSettings::Install(TransportSettings settings) {
  // Where the maker's hosts are reached holds for every client of the program, the kit's own among them.
  engine::HttpClient::SetProcessConnectRedirects(settings.connectRedirects);
  const std::scoped_lock locked(settingsLock);
  installedSettings = std::make_shared<const TransportSettings>(std::move(settings));
}

RPCHttpRequestException::RPCHttpRequestException(int statusCode, std::string data)
    : std::runtime_error(StatusName(statusCode)), StatusCode(statusCode), Data(std::move(data)) {}

std::optional<std::string> RPCClient::GlobalProxy;

HttpRPCTransport::HttpRPCTransport(std::string url, std::optional<std::string> proxy, bool useCustomDNS,
                                   CertificateValidationPolicy certPolicy)
    : serverURL(std::move(url)), InternalClient(std::make_shared<engine::HttpClient>(serverURL)) {
  if (!proxy) proxy = RPCClient::GlobalProxy;
  if (proxy) InternalClient->SetProxy(std::move(proxy));
  // The strict check applies to both handlers; only the connect step needs the host's name resolution.
  if (certPolicy == CertificateValidationPolicy::ValidateVelkaroHosts)
    InternalClient->SetCertificateCheck(RPCClient::GetStrictVelkaroCertificateValidationCallback());
  if (!SafeDNSResolver::IsOSSupported()) {
    LogHelper::Instance().Log("Turning off custom resolver due to compatibility issues");
    return;
  }
  if (useCustomDNS) InternalClient->SetConnectStep(&HttpRPCTransport::SocketConnectCallback);
}

void HttpRPCTransport::SetCustomHeaders(const engine::OrderedMap<std::string, std::string>& headers) {
  InternalClient->ClearDefaultHeaders();
  for (const auto& [name, value] : headers) InternalClient->SetDefaultHeader(name, value);
}

Task<std::string> HttpRPCTransport::Call(std::string path, std::string payload, int timeoutMS) {
  return Call(std::move(path), "application/json", std::move(payload), timeoutMS);
}

Task<std::string> HttpRPCTransport::Call(std::string path, std::string contentType, std::string payload,
                                         int timeoutMS) {
  if (timeoutMS < 1) {
    std::optional<std::string> reply =
        co_await realCall(std::move(path), std::move(contentType), std::move(payload), {});
    if (!reply) throw RPCTimeoutException();
    co_return std::move(*reply);
  }
  engine::CancellationSource deadline;
  deadline.CancelAfter(std::chrono::milliseconds(timeoutMS));
  std::optional<std::string> reply =
      co_await realCall(std::move(path), std::move(contentType), std::move(payload), deadline.Token());
  if (!reply) throw RPCTimeoutException();
  co_return std::move(*reply);
}

Task<std::optional<std::string>> HttpRPCTransport::realCall(std::string path, std::string contentType,
                                                            std::string payload,
                                                            engine::CancellationToken token) {
  engine::HttpRequest request{
      .method = "POST", .url = std::move(path), .body = std::move(payload), .cancel = token};
  request.headers.Add("Content-Type", std::move(contentType));
  if (!Trim(OverrideHost).empty()) request.headers.Add("Host", OverrideHost);
  std::optional<engine::HttpResponse> response;
  try {
    response = co_await InternalClient->Send(std::move(request));
  } catch (const engine::HttpError&) {
    if (!token.IsCancelled()) throw;
  }
  if (!response) co_return std::nullopt;
  if (!response->IsSuccess()) throw RPCHttpRequestException(response->status, std::move(response->body));
  co_return std::move(response->body);
}

void HttpRPCTransport::SocketConnectCallback(std::string host, engine::CancellationToken ended,
                                             engine::ConnectAnswer answer) {
  if (host.empty() || SafeDNSResolver::IsIPv4Address(host) || host.find(':') != std::string::npos) {
    answer({});
    return;
  }
  // The lookup answers on the resolver's worker; once the request has ended the answer is ignored, so a
  // host call that never returns costs that one request its time-out and nothing more.
  SafeDNSResolver::Resolve(std::move(host),
                           [ended, answer](std::optional<std::vector<std::string>> addresses) {
                             if (ended.IsCancelled()) return;
                             if (!addresses || addresses->empty()) return answer({});
                             answer({(*addresses)[PickIndex(addresses->size())]});
                           });
}

std::shared_ptr<RPCTransport> RPCClient::Transport() const {
  if (!transport.IsCompleted() || transport.IsFaulted()) return nullptr;
  return transport.Result();
}

std::shared_ptr<engine::HttpClient> RPCClient::AsHttpClient() const {
  const auto http = std::dynamic_pointer_cast<HttpRPCTransport>(Transport());
  if (!http) throw NoTransportError();
  return http->InternalClient;
}

int RPCClient::DeadlineOf(std::chrono::milliseconds timeout) {
  if (timeout == std::chrono::milliseconds::max()) return kInfiniteDeadline;
  if (timeout.count() == 0) return kNoDeadline;
  return static_cast<int>(std::min<int64_t>(timeout.count() - 1, kInfiniteDeadline));
}

Task<std::string> RPCClient::CallText(std::shared_ptr<RPCTransport> transport, std::string api,
                                      std::string payload, int deadline) {
  co_return co_await transport->Call(std::move(api), std::move(payload), deadline);
}

engine::CertificateCheck RPCClient::GetStrictVelkaroCertificateValidationCallback() {
  // It runs on whichever thread drives the transfers, and keeps the settings it was made with.
  return [settings = CurrentSettings()](const engine::PresentedChain& presented) {
    return CheckErrorCodes(*settings, presented) && CheckCertHashTrusted(*settings, presented);
  };
}

void RPCClient::InstallGlobalStrictVelkaroCertificateValidation() {
  engine::HttpClient::SetProcessCertificateCheck(GetStrictVelkaroCertificateValidationCallback());
}

RPCClient RPCClient::Builder::Build() const { return RPCClient(MakeTransport(*this)); }

Task<std::shared_ptr<RPCTransport>> RPCClient::Builder::MakeTransport(Builder builder) {
  std::optional<std::string> address = builder.serverOverride;
  const std::string lookup = builder.resolveURL.value_or(TransportSettings::Current().DefaultResolveURL);
  if (!address) address = co_await ResolveServerAddress(lookup, builder.game, builder.transportType);
  if (!address || Trim(*address).empty()) co_return nullptr;
  const bool https = builder.transportType == TransportType::Https;
  auto transport =
      std::make_shared<HttpRPCTransport>((https ? "https://" : "http://") + *address + "/", builder.proxy,
                                         builder.useSafeDNS, builder.certificateValidationPolicy);
  transport->SetCustomHeaders(builder.customHeaders);
  if (https && IsValidIPv4Endpoint(*address)) transport->OverrideHost = HostOf(lookup);
  co_return transport;
}

Task<std::optional<std::string>> RPCClient::Builder::ResolveServerAddress(std::string resolveURL,
                                                                          std::string game,
                                                                          TransportType transportType) {
  std::string body;
  try {
    auto client = engine::HttpClient::Shared(resolveURL);
    body = engine::EnsureSuccess(co_await client->Send({.url = resolveURL + "/addr?game=" + game})).body;
  } catch (const std::exception& error) {
    LogHelper::Instance().LogWarning(fmt::format("server address lookup failed: {}", engine::LogText(error)));
    co_return std::nullopt;
  }
  co_return ParseResolvedAddress(body, transportType);
}

std::optional<std::string> RPCClient::Builder::ParseResolvedAddress(std::string_view reply,
                                                                    TransportType transportType) {
  if (transportType == TransportType::Http) return std::string(reply);
  if (Trim(reply).empty() || reply.find(':') == std::string_view::npos) return std::nullopt;
  const auto pieces = Split(reply, ':');
  const auto port = ParsePort(pieces[1]);
  if (!port) return std::nullopt;
  return fmt::format("{0}:{1}", pieces[0], static_cast<uint16_t>(*port + kHttpsPortShift));
}

bool RPCClient::Builder::IsValidIPv4Endpoint(std::string_view text) {
  if (Trim(text).empty()) return false;
  const auto pieces = Split(text, ':');
  if (pieces.size() > 2) return false;
  if (pieces.size() == 2 && !ParsePort(pieces[1])) return false;
  return SafeDNSResolver::IsIPv4Address(pieces[0]);
}

}  // namespace sdk
