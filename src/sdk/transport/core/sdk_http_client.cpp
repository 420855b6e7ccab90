#include "sdk/transport/core/sdk_http_client.h"

#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk {

namespace {

// The function reply's error body with a number for its code, whatever the caller's enumeration.
struct FunctionError {
  ENGINE_RECORD(FunctionError)

  int errorCode = VelkaroSdkHttpClient::kUnexpectedError;
  std::string message;
  bool ok = false;
};

}  // namespace

ENGINE_DESCRIBE(FunctionError) { ENGINE_FIELDS(errorCode, message, ok); }

VelkaroSdkHttpClient::VelkaroSdkHttpClient(const std::string& endpoint, bool enableCustomDNSResolver,
                                           CertificateValidationPolicy policy)
    : Client(BuildClient(endpoint, enableCustomDNSResolver, policy)) {}

RPCClient VelkaroSdkHttpClient::BuildClient(const std::string& endpoint, bool enableCustomDNSResolver,
                                            CertificateValidationPolicy policy) {
  std::string_view rest = endpoint;
  const auto scheme = rest.find("://");
  const std::string schemeName(scheme == std::string_view::npos ? "" : rest.substr(0, scheme));
  if (scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto colon = rest.rfind(':'); colon != std::string_view::npos && rest.front() != '[')
    rest = rest.substr(0, colon);
  RPCClient::Builder builder;
  builder.WithServerOverride(std::string(rest));
  if (schemeName == "https") builder.WithHttpsTransport();
  builder.WithCertificateValidationPolicy(policy);
  if (enableCustomDNSResolver) builder.WithSafeDNSResolver(true);
  return builder.Build();
}

VelkaroSdkHttpClient::HttpError<int> VelkaroSdkHttpClient::HandleWebException(
    const RPCHttpRequestException& exception) {
  try {
    if (exception.Data.find_first_not_of(" \t\r\n") != std::string::npos) {
      FunctionError body;
      engine::FromJson(exception.Data, body, engine::ServiceJsonOptions("a function's error body"));
      return {.errorCode = body.errorCode, .message = body.message, .ok = body.ok};
    }
    LogHelper::Instance().LogError("HandleWebException: the error body is empty");
  } catch (const std::exception& error) {
    LogHelper::Instance().LogError(fmt::format("HandleWebException: {}", engine::LogText(error)));
  }
  return {.errorCode = kUnexpectedError, .message = "unexpected error", .ok = false};
}

}  // namespace sdk
