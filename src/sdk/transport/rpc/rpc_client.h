// The one HTTP client of the service layer and the transport that owns it. RPCClient's builder decides the
// server address, the scheme, the certificate policy and whether new connections find the service host
// through name resolution over HTTP; the transport hands its client to every service client through
// AsHttpClient, and offers one call of its own: a POST of JSON to a path, with a deadline.
//
// The strict certificate check pins the maker's hosts: a maker host is accepted only when its leaf verifies,
// signature by signature, up to a pinned certificate, each one in date or among the known expired roots.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/core/ordered_map.h"
#include "engine/core/task.h"
#include "engine/net/http.h"
#include "engine/reflect/json.h"

namespace sdk {

using engine::Task;

ENGINE_ENUM(TransportType, Http = 0, Https = 1);
// TrustAll and Loose both mean the standard validation, never none.
ENGINE_ENUM(CertificateValidationPolicy, TrustAll = 0, Loose = 1, ValidateVelkaroHosts = 2);

// The name of an HTTP status as the service logs give it, such as "NotFound"; the number for an unnamed one.
std::string HttpStatusName(int status);

// A reply outside 200-299 to the transport's own call. Its message is the status's name.
class RPCHttpRequestException : public std::runtime_error {
 public:
  RPCHttpRequestException(int statusCode, std::string data);
  int StatusCode;
  std::string Data;
};

// The transport's deadline passed before the reply came.
class RPCTimeoutException : public std::runtime_error {
 public:
  RPCTimeoutException() : std::runtime_error("RPC timeout") {}
};

// A client whose server address could not be found has no transport.
class NoTransportError : public std::runtime_error {
 public:
  NoTransportError() : std::runtime_error("the RPC client has no transport: no server address was found") {}
};

// The pins, the maker's hosts and where their connections go, from the distribution. Thumbprints are 40
// upper-case hexadecimal digits. They are fixed once the first transport is made; the redirects hold for
// every client of the program from their install on.
struct TransportSettings {
  ENGINE_RECORD(TransportSettings)

  // Beside the distribution's configuration in the streaming assets.
  static constexpr std::string_view kFile = "serviceSettings.json";

  std::string endpoint;  // The game service, such as "https://api.example".
  std::vector<std::string> TrustedRootCertHashes;
  std::vector<std::string> TrustedIntermediateCertCertHashes;
  std::vector<std::string> ExpiredTrustedRootCertX3Hashes;
  std::string makerDomain;
  std::string echoHost;
  std::string DefaultResolveURL;  // The maker's game host on port 17233.
  // A maker host pointed at a local peer; none in a build that connects as it is.
  std::vector<engine::ConnectRedirect> connectRedirects;

  // What was installed, or no pins, no maker host and no redirect at all.
  static const TransportSettings& Current();
  // The loader of the distribution installs its settings before the first client is built.
  static void Install(TransportSettings settings);
  // None, having logged why, for a file that is missing or does not read. Redirects are written as
  // "host:port:toHost:toPort".
  static std::optional<TransportSettings> ReadFrom(const engine::Path& file);
};

// The strict check's two halves, public so that a test can name which one refused.
bool IsMakerHost(const TransportSettings& pins, std::string_view host);
bool CheckErrorCodes(const TransportSettings& pins, const engine::PresentedChain& presented);
bool CheckCertHashTrusted(const TransportSettings& pins, const engine::PresentedChain& presented);

class RPCTransport {
 public:
  virtual ~RPCTransport() = default;
  // POSTs the JSON payload to the path; a deadline below 1 ms means none. Yields the reply body.
  virtual Task<std::string> Call(std::string path, std::string payload, int timeoutMS) = 0;
};

class HttpRPCTransport final : public RPCTransport {
 public:
  // Without a proxy of its own the transport takes RPCClient::GlobalProxy, when one is set.
  HttpRPCTransport(std::string url, std::optional<std::string> proxy, bool useCustomDNS,
                   CertificateValidationPolicy certPolicy);

  // Replaces every default request header of the client.
  void SetCustomHeaders(const engine::OrderedMap<std::string, std::string>& headers);

  Task<std::string> Call(std::string path, std::string payload, int timeoutMS) override;
  Task<std::string> Call(std::string path, std::string contentType, std::string payload, int timeoutMS);

  // The connect step of name resolution over HTTP: finds the host's addresses on the resolver's worker and
  // picks one. A lookup that never answers is ended by the request's own end, its time-out included.
  static void SocketConnectCallback(std::string host, engine::CancellationToken ended,
                                    engine::ConnectAnswer answer);

  const std::string serverURL;
  const std::shared_ptr<engine::HttpClient> InternalClient;
  std::string OverrideHost;  // The Host header of every call when set.

 private:
  // Nothing when the token fired before the reply.
  Task<std::optional<std::string>> realCall(std::string path, std::string contentType, std::string payload,
                                            engine::CancellationToken token);
};

class RPCClient {
 public:
  class Builder;

  // Waits for nothing: without a transport it throws NoTransportError. A transport from a server-address
  // lookup exists once the lookup has answered; every client of this game is built with an override.
  std::shared_ptr<engine::HttpClient> AsHttpClient() const;
  std::shared_ptr<RPCTransport> Transport() const;
  Task<std::shared_ptr<RPCTransport>> PendingTransport() const { return transport; }

  // POSTs the request as JSON to `api` (no leading "/") and reads the reply as Response.
  template <class Response, class Request>
  Task<Response> CallRpc(std::string api, Request requestObject, std::chrono::milliseconds timeout);

  // 2147483647 for an infinite duration, else its whole milliseconds less one; zero gives -1, no deadline.
  static int DeadlineOf(std::chrono::milliseconds timeout);

  // The proxy of every transport that is given none, such as "http://127.0.0.1:3128"; none by default.
  static std::optional<std::string> GlobalProxy;

  static engine::CertificateCheck GetStrictVelkaroCertificateValidationCallback();
  // Makes the strict check one that every request of the program passes, whichever client sends it: the
  // kit's transfers and the agreement pages reach the maker's hosts pinned, as the transports do.
  static void InstallGlobalStrictVelkaroCertificateValidation();

 private:
  explicit RPCClient(Task<std::shared_ptr<RPCTransport>> transport) : transport(std::move(transport)) {}
  static Task<std::string> CallText(std::shared_ptr<RPCTransport> transport, std::string api,
                                    std::string payload, int deadline);

  Task<std::shared_ptr<RPCTransport>> transport;
};

class RPCClient::Builder {
 public:
  Builder& WithServerOverride(std::string address) { return serverOverride = std::move(address), *this; }
  Builder& WithHttpsTransport() { return transportType = TransportType::Https, *this; }
  Builder& WithCertificateValidationPolicy(CertificateValidationPolicy policy) {
    return certificateValidationPolicy = policy, *this;
  }
  Builder& WithSafeDNSResolver(bool on) { return useSafeDNS = on, *this; }
  Builder& WithResolveURL(std::string url) { return resolveURL = std::move(url), *this; }
  Builder& WithGame(std::string name) { return game = std::move(name), *this; }
  Builder& WithCustomHeaders(engine::OrderedMap<std::string, std::string> headers) {
    return customHeaders = std::move(headers), *this;
  }

  // Starts making the transport and returns at once.
  RPCClient Build() const;

  // "address:port", or none; the HTTPS port of the reply is moved up by 10000, kept to 16 bits.
  static Task<std::optional<std::string>> ResolveServerAddress(std::string resolveURL, std::string game,
                                                               TransportType transportType);
  // The address that a lookup's reply names.
  static std::optional<std::string> ParseResolvedAddress(std::string_view reply, TransportType transportType);
  static bool IsValidIPv4Endpoint(std::string_view text);

  std::optional<std::string> resolveURL;
  std::string game;
  std::optional<std::string> serverOverride;
  TransportType transportType = TransportType::Http;
  engine::OrderedMap<std::string, std::string> customHeaders;
  std::optional<std::string> proxy;
  CertificateValidationPolicy certificateValidationPolicy = CertificateValidationPolicy::Loose;
  bool useSafeDNS = false;

 private:
  static Task<std::shared_ptr<RPCTransport>> MakeTransport(Builder builder);
};

template <class Response, class Request>
Task<Response> RPCClient::CallRpc(std::string api, Request requestObject, std::chrono::milliseconds timeout) {
  const std::shared_ptr<RPCTransport> ready = co_await transport;
  if (!ready) throw NoTransportError();
  const std::string reply =
      co_await CallText(ready, std::move(api), engine::ToJson(requestObject), DeadlineOf(timeout));
  co_return engine::FromJson<Response>(reply, engine::ServiceJsonOptions("the RPC reply"));
}

}  // namespace sdk
