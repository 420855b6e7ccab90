// The object through which the service core owns its RPC client, and a call of server functions by name
// whose outcome is never an error but an HttpResult with a code.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/net/device.h"
#include "engine/reflect/json.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk {

template <class T, class E>
struct HttpResult {
  bool Ok = false;
  E ErrorCode{};
  T Data{};
};

// A function's error body of the same form as the client's own; nothing reads it.
template <class E>
struct HttpError {
  E errorCode{};
  std::string message;
  bool ok = false;
};

class VelkaroSdkHttpClient {
 public:
  // The codes the client puts in ErrorCode itself; the caller's enumeration must have these values.
  static constexpr int kUnexpectedError = 10003;
  static constexpr int kNoNetwork = 10005;
  static constexpr int kTimedOut = 10006;
  static constexpr int kServiceUnavailable = 10007;
  static constexpr std::chrono::seconds kDefaultDeadline{15};

  // The error body of a function reply; member names in any case.
  template <class E>
  struct HttpError {
    E errorCode{};
    std::string message;
    bool ok = false;
  };

  // Only the endpoint's host is used, on its scheme's default port; "https" gives an HTTPS transport.
  VelkaroSdkHttpClient(const std::string& endpoint, bool enableCustomDNSResolver,
                       CertificateValidationPolicy policy);

  template <class T, class E, class Args>
  Task<HttpResult<T, E>> CallFunction(std::string name, Args args) {
    return Post<T, E>("/functions/" + name, std::move(args));
  }
  template <class T, class E, class Args>
  Task<HttpResult<T, E>> Post(std::string path, Args args, std::chrono::milliseconds ttl = kDefaultDeadline);

  // The reply's error body, its code a number or a member's name of E; one made up with 10003 and
  // "unexpected error" when it does not read.
  template <class E = int>
  static HttpError<E> HandleWebException(const RPCHttpRequestException& exception);

  RPCClient Client;

 private:
  // The body with its code as the JSON gave it (none when absent); none when the body does not read.
  static std::optional<HttpError<std::optional<engine::Json>>> ReadErrorBody(
      const RPCHttpRequestException& exception);
  static void LogUnreadableErrorBody(const std::exception& error);
  static engine::JsonOptions ErrorBodyOptions();
  static RPCClient BuildClient(const std::string& endpoint, bool enableCustomDNSResolver,
                               CertificateValidationPolicy policy);
};

template <class T, class E, class Args>
Task<HttpResult<T, E>> VelkaroSdkHttpClient::Post(std::string path, Args args,
                                                  std::chrono::milliseconds ttl) {
  HttpResult<T, E> result;
  if (!engine::DeviceFacts::IsNetworkReachable()) {
    result.ErrorCode = static_cast<E>(kNoNetwork);
    co_return result;
  }
  E code = static_cast<E>(kUnexpectedError);
  try {
    result.Data = co_await Client.CallRpc<T>(path.substr(1), std::move(args), ttl);
    result.Ok = true;
    co_return result;
  } catch (const RPCHttpRequestException& error) {
    code = error.StatusCode == 503 ? static_cast<E>(kServiceUnavailable)
                                   : HandleWebException<E>(error).errorCode;
  } catch (const engine::HttpError& error) {
    if (error.Kind() == engine::HttpErrorKind::Cancelled || error.Kind() == engine::HttpErrorKind::Timeout) {
      code = static_cast<E>(kTimedOut);
    } else {
      engine::LogError("SdkClient.Post(): {}", engine::LogText(error));
    }
  } catch (const std::exception& error) {
    engine::LogError("SdkClient.Post(): {}", engine::LogText(error));
  }
  result.ErrorCode = code;
  co_return result;
}

template <class E>
VelkaroSdkHttpClient::HttpError<E> VelkaroSdkHttpClient::HandleWebException(
    const RPCHttpRequestException& exception) {
  if (const auto body = ReadErrorBody(exception)) {
    HttpError<E> error{.message = body->message, .ok = body->ok};
    try {
      if (body->errorCode) engine::ReadJson(*body->errorCode, error.errorCode, ErrorBodyOptions());
      return error;
    } catch (const std::exception& unreadable) {
      LogUnreadableErrorBody(unreadable);
    }
  }
  return {.errorCode = static_cast<E>(kUnexpectedError), .message = "unexpected error", .ok = false};
}

}  // namespace sdk
