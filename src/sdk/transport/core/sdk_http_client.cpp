#include "sdk/transport/core/sdk_http_client.h"

#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk {

namespace {

// A member's JSON as it came, so that the code is read later as the caller's own type.
struct RawJson {
  ENGINE_RECORD(RawJson)

  engine::Json json;
};

ENGINE_DESCRIBE(RawJson) {
  type.ValueRecord()
      .FromJson([](RawJson& raw, const engine::Json& json) {
        raw.json = json;
        return true;
      })
      .ToJson([](const RawJson& raw, engine::Json& json) { json = raw.json; });
}

// The function reply's error body, its code not yet read.
struct FunctionError {
  ENGINE_RECORD(FunctionError)

  std::optional<RawJson> errorCode;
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

std::optional<VelkaroSdkHttpClient::HttpError<std::optional<engine::Json>>>
VelkaroSdkHttpClient::ReadErrorBody(const RPCHttpRequestException& exception) {
  try {
    if (exception.Data.find_first_not_of(" \t\r\n") != std::string::npos) {
      FunctionError body;
      engine::FromJson(exception.Data, body, ErrorBodyOptions());
      return HttpError<std::optional<engine::Json>>{
          .errorCode = body.errorCode ? std::optional(body.errorCode->json) : std::nullopt,
          .message = body.message,
          .ok = body.ok};
    }
    LogHelper::Instance().LogError("HandleWebException: the error body is empty");
  } catch (const std::exception& error) {
    LogUnreadableErrorBody(error);
  }
  return std::nullopt;
}

void VelkaroSdkHttpClient::LogUnreadableErrorBody(const std::exception& error) {
  LogHelper::Instance().LogError(fmt::format("HandleWebException: {}", engine::LogText(error)));
}

engine::JsonOptions VelkaroSdkHttpClient::ErrorBodyOptions() {
  return engine::ServiceJsonOptions("a function's error body");
}

}  // namespace sdk
