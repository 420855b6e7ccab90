#include "sdk/clients/service_client.h"

#include "engine/core/crypto.h"
#include "engine/core/strings.h"
#include "engine/net/device.h"

namespace sdk {

namespace {

bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

std::string EscapeDataString(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (IsUnreserved(c)) {
      escaped += c;
    } else {
      escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
  }
  return escaped;
}

// A body is only blank space: the reader maps it to nothing, as it does the literal null.
bool IsNothing(std::string_view body) {
  const auto first = body.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return true;
  const auto last = body.find_last_not_of(" \t\r\n");
  return body.substr(first, last - first + 1) == "null";
}

}  // namespace

const HeaderMap& ServiceClient::Exchange::Headers() const {
  if (!headers) {
    headers.emplace();
    for (const engine::HttpHeaders::Entry& entry : received.Entries()) {
      (*headers)[entry.name].push_back(entry.value);
    }
  }
  return *headers;
}

ServiceClient::ServiceClient(std::optional<std::string> baseUrl,
                             std::shared_ptr<engine::HttpClient> httpClient, ClientFamily family)
    : baseUrl(baseUrl.value_or("")), httpClient(std::move(httpClient)), family(family) {}

std::pair<engine::JsonOptions, engine::JsonWriteOptions> ServiceClient::CreateSerializerSettings() {
  std::pair<engine::JsonOptions, engine::JsonWriteOptions> made{
      engine::ServiceJsonOptions("the service reply"), engine::ServiceJsonWriteOptions()};
  made.second.indent = false;
  UpdateJsonSerializerSettings(made.first, made.second);
  return made;
}

// Two calls whose replies arrive together on the HTTP stack's threads may both be the first to ask.
const engine::JsonOptions& ServiceClient::JsonSerializerSettings() {
  std::call_once(settingsMade, [this] { settings.emplace(CreateSerializerSettings()); });
  return settings->first;
}

const engine::JsonWriteOptions& ServiceClient::JsonWriteSettings() {
  JsonSerializerSettings();
  return settings->second;
}

std::string ServiceClient::ConvertToString(bool value) { return value ? "true" : "false"; }
std::string ServiceClient::ConvertToString(std::string_view value) { return std::string(value); }
std::string ServiceClient::ConvertToString(int64_t value) { return std::to_string(value); }
std::string ServiceClient::ConvertToString(const std::vector<uint8_t>& bytes) {
  return engine::Base64Encode(bytes);
}

std::vector<uint8_t> ServiceClient::Compress(std::string_view uncompressedString) {
  return engine::GzipCompress(engine::AsBytes(uncompressedString));
}

bool ServiceClient::ContentIsGzipEncoded(const HeaderMap& headers) {
  auto found = headers.find("Content-Encoding");
  if (found == headers.end()) found = headers.find("content-encoding");
  if (found == headers.end()) return false;
  bool gzip = false;
  for (const std::string& value : found->second) gzip = value == "gzip";
  return gzip;
}

std::string ServiceClient::BuildUrl(const Endpoint& endpoint) const {
  std::string url = baseUrl;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += endpoint.path;
  if (!endpoint.path.ends_with('?')) return url;
  for (const auto& [name, value] : endpoint.query) {
    if (!value) continue;
    url += EscapeDataString(name) + "=" + EscapeDataString(*value) + "&";
  }
  url.pop_back();  // The last "&", or the "?" itself when no value was present.
  return url;
}

Task<ServiceClient::Exchange> ServiceClient::Send(Endpoint endpoint, std::optional<std::string> body,
                                                  engine::CancellationToken token) {
  engine::HttpRequest request;
  request.method = std::string(endpoint.method);
  request.url = BuildUrl(endpoint);
  if (body) {
    if (EnableRequestCompression && engine::Utf16Length(*body) >= kCompressionThreshold) {
      request.body = engine::AsText(Compress(*body));
      request.headers.Add("Content-Encoding", "gzip");
    } else {
      request.body = std::move(*body);
    }
    request.headers.Add("Content-Type", "application/json");
  } else if (endpoint.method != "GET") {
    request.headers.Add("Content-Type", "application/json; charset=utf-8");
  }
  if (endpoint.hasReply) request.headers.Add("Accept", "application/json");
  request.headers.Add("Accept-Encoding", "gzip");
  if (endpoint.authorization) request.headers.Set("Authorization", *endpoint.authorization);
  request.cancel = std::move(token);
  // The token stops the wait for the reply's headers; the body is read to its end or to the time-out.
  request.cancelOnlyBeforeHeaders = true;
  PrepareRequest(*httpClient, request, request.url);
  const bool offline = family == ClientFamily::Core && !engine::DeviceFacts::IsNetworkReachable();
  if (offline && !endpoint.sendWhenOffline)
    return Refused(
        ApiException("Network Unreachable", ApiException::kNoNetwork, std::nullopt, std::nullopt, nullptr));
  return SendOn(httpClient, std::move(request), family, offline);
}

Task<ServiceClient::Exchange> ServiceClient::Refused(ApiException error) {
  throw error;
  co_return {};  // Makes it a coroutine, whose failure the task carries.
}

Task<ServiceClient::Exchange> ServiceClient::SendOn(std::shared_ptr<engine::HttpClient> client,
                                                    engine::HttpRequest request, ClientFamily family,
                                                    bool offline) {
  std::optional<engine::HttpResponse> response;
  try {
    response = co_await client->Send(std::move(request)).Take();
  } catch (const engine::HttpError& error) {
    // Also what broke while the body was read, once the headers had come: a cut, the time-out, the bound.
    if (family == ClientFamily::GameSide) throw;
    // The device said so before the send; its own failure tells nothing more.
    if (offline)
      throw ApiException("Network Unreachable", ApiException::kNoNetwork, std::nullopt, std::nullopt,
                         nullptr);
    throw ApiException("Error making api request", ApiException::kLocalFailure, std::nullopt, std::nullopt,
                       std::current_exception());
  }
  Exchange exchange{.status = response->status, .received = std::move(response->headers)};
  if (!response->body.empty()) exchange.body = std::move(response->body);
  co_return exchange;
}

bool ServiceClient::ReadBody(const Exchange& reply, void* value, const engine::ValueInfo& info,
                             const std::string& typeName) {
  if (!reply.body) return false;
  std::string_view text = *reply.body;
  std::string decompressed;
  const bool marked = reply.received.Has("Content-Encoding") || reply.received.Has("content-encoding");
  if (marked && ContentIsGzipEncoded(reply.Headers())) {
    // The HTTP client decodes what it can and drops the header, so this is a body encoded twice over.
    const auto decoded = engine::GzipDecompress(engine::AsBytes(text));
    if (!decoded) throw std::runtime_error("the reply's gzip body does not decompress");
    text = decompressed = engine::AsText(*decoded);
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (IsNothing(text)) return false;
  try {
    engine::ReadJsonText(text, value, info, JsonSerializerSettings());
  } catch (const engine::DataError&) {
    ThrowUnreadable(reply, typeName, std::current_exception());
  }
  return true;
}

void ServiceClient::ThrowUnreadable(const Exchange& reply, const std::string& typeName,
                                    std::exception_ptr error) {
  const std::string message = "Could not deserialize the response body stream as " + typeName + ".";
  if (family == ClientFamily::GameSide)
    throw tamsett::ApiException(message, reply.status, "", reply.Headers(), error);
  throw ApiException(message, reply.status, "", reply.Headers(), error);
}

void ServiceClient::ThrowNullReply(const Exchange& reply) {
  const std::string message = "Response was null which was not expected.";
  if (family == ClientFamily::GameSide)
    throw tamsett::ApiException(message, reply.status, "", reply.Headers());
  throw ApiException(message, reply.status, "", reply.Headers(), nullptr);
}

void ServiceClient::ThrowForStatus(const Exchange& reply, std::string_view notFound) {
  const int status = reply.status;
  const bool core = family == ClientFamily::Core;
  if (status == 400 || status == 401 || (status == 404 && !notFound.empty())) {
    const std::string message(status == 400   ? statusWords.badRequest
                              : status == 401 ? statusWords.unauthorized
                                              : notFound);
    if (core) {
      ObjectResponseResult<ErrorResponse> body = ReadObjectResponseAsync<ErrorResponse>(reply);
      if (!body.Object) ThrowNullReply(reply);
      throw ApiException(message, status, "", reply.Headers(), std::move(*body.Object), nullptr);
    }
    ObjectResponseResult<tamsett::ErrorResponse> body =
        ReadObjectResponseAsync<tamsett::ErrorResponse>(reply);
    if (!body.Object) ThrowNullReply(reply);
    throw tamsett::ApiException(message, status, "", reply.Headers(), nullptr, std::move(body.Object));
  }
  std::string message(statusWords.serverError);
  std::optional<std::string> text = reply.body;
  if (status == 500) {
    text = reply.body.value_or("");
  } else {
    message = "The HTTP status code of the response was not expected (" + std::to_string(status) + ").";
  }
  if (core) throw ApiException(message, status, text, reply.Headers(), nullptr);
  throw tamsett::ApiException(message, status, text, reply.Headers());
}

}  // namespace sdk
