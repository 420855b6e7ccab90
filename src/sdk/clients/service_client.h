// The frame of every typed service client. A client is thin: one request per call on the shared HTTP
// client, whose default headers carry the identity and the session token, and a reply that is either the
// typed record or an exception. It keeps no state between calls and never retries.
//
// Two families share the frame. The core family refuses to send without a network, turns a failed send
// into ApiException "Error making api request", and raises sdk::ApiException; the game-side family sends
// anyway, lets a failed send through as the HTTP client raised it, and raises sdk::tamsett::ApiException.
// A failure after the reply's headers (a body that stalls or breaks off) passes through unchanged in both.
//
// A client is a record described once and an endpoint in a few lines:
//
//   Task<UtcNowResponse> TimeClient::UtcNowAsync(engine::CancellationToken token) {
//     return Call<UtcNowResponse>({.method = "GET", .path = "/Time/UtcNow"}, token);
//   }
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cancellation.h"
#include "engine/core/task.h"
#include "engine/net/http.h"
#include "engine/reflect/json.h"
#include "sdk/clients/game_side_errors.h"
#include "sdk/transport/core/result.h"

namespace sdk {

enum class ClientFamily { Core, GameSide };

// One endpoint as its client's table gives it.
struct Endpoint {
  std::string_view method = "GET";
  std::string_view path;  // Begins with "/"; ends with "?" when it has query values.
  bool hasReply = true;   // False: a 200 completes the call without reading the body.
  // Sent even when the device says it is offline; a send that then fails is "Network Unreachable".
  bool sendWhenOffline = false;
  // In declaration order; a value that is absent is left out.
  std::vector<std::pair<std::string_view, std::optional<std::string>>> query{};
  // The Authorization line to send in place of the client's own, for a call that speaks for a session
  // which has left the client by the time it goes out.
  std::optional<std::string> authorization{};
  // When set, a 404 carries the service's error record and fails with these words, as a 400 does.
  std::string_view notFound{};
};

// What the reader made of a body. Text is always empty: bodies are read as records, never kept as text.
template <class T>
struct ObjectResponseResult {
  ObjectResponseResult(std::optional<T> responseObject, std::string responseText)
      : Object(std::move(responseObject)), Text(std::move(responseText)) {}

  std::optional<T> Object;
  std::string Text;  // The reader keeps no text of the body: always empty.
};

// The implementation's full name of a reply type, such as "sdk::UtcNowResponse".
template <class T>
std::string FullTypeName() {
  std::string_view name = __PRETTY_FUNCTION__;
  name.remove_prefix(name.find("T = ") + 4);
  return std::string(name.substr(0, name.find_first_of("];")));
}

class ServiceClient {
 public:
  // Bodies of this many UTF-16 units or more go out compressed when EnableRequestCompression is on.
  static constexpr size_t kCompressionThreshold = 800;

  ServiceClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient,
                ClientFamily family);
  virtual ~ServiceClient() = default;

  const std::string& BaseUrl() const { return baseUrl; }
  const std::shared_ptr<engine::HttpClient>& HttpClient() const { return httpClient; }
  void SetBaseUrl(std::optional<std::string> url) { baseUrl = url.value_or(""); }
  // The JSON rules of every request body and reply of this client, made on first use.
  const engine::JsonOptions& JsonSerializerSettings();
  const engine::JsonWriteOptions& JsonWriteSettings();

  bool EnableRequestCompression = false;

  // The words of the status ladder's failures; a service that has its own sets them at construction.
  struct StatusWords {
    std::string_view badRequest = "Bad Request";
    std::string_view unauthorized = "Unauthorized";
    std::string_view serverError = "Server Error";
  };

  // The text of a query value in the invariant form.
  static std::string ConvertToString(bool value);
  static std::string ConvertToString(std::string_view value);
  static std::string ConvertToString(int64_t value);
  static std::string ConvertToString(const std::vector<uint8_t>& bytes);  // Base64
  template <engine::NamedEnum E>
  static std::string ConvertToString(E value) {
    return std::to_string(static_cast<int>(value));
  }
  template <class E>
  static std::string ConvertToString(const std::vector<E>& values);
  // A value that is absent is the empty text.
  static std::string ConvertToString(std::nullopt_t) { return ""; }
  template <class V>
  static std::string ConvertToString(const std::optional<V>& value) {
    return value ? ConvertToString(*value) : std::string();
  }

  static std::vector<uint8_t> Compress(std::string_view uncompressedString);
  static bool ContentIsGzipEncoded(const HeaderMap& headers);
  // The base URL without its trailing "/", the path, and the query values that are present, escaped.
  std::string BuildUrl(const Endpoint& endpoint) const;

 protected:
  // The reply as it came, before the status ladder.
  struct Exchange {
    int status = 0;
    engine::HttpHeaders received;
    std::optional<std::string> body;  // None when the reply had no content.

    // The headers by name, made the first time they are asked for: a reply read without fault never is.
    const HeaderMap& Headers() const;
    mutable std::optional<HeaderMap> headers;  // What Headers made.
  };

  template <class Reply>
  Task<Reply> Call(Endpoint endpoint, engine::CancellationToken token = {});
  template <class Reply, class Body>
  Task<Reply> CallWith(Endpoint endpoint, const Body& body, engine::CancellationToken token = {});

  // Reads the body as T: none for no content, an empty body or null.
  template <class T>
  ObjectResponseResult<T> ReadObjectResponseAsync(const Exchange& reply);

  // For the few clients that add converters, or look at a request or a reply.
  virtual void UpdateJsonSerializerSettings(engine::JsonOptions&, engine::JsonWriteOptions&) {}
  virtual void PrepareRequest(engine::HttpClient&, engine::HttpRequest&, const std::string& /*url*/) {}
  virtual void ProcessResponse(engine::HttpClient&, const Exchange&) {}

  StatusWords statusWords;

 private:
  template <class Reply>
  static Task<Reply> Complete(ServiceClient* client, Task<Exchange> sent, bool hasReply,
                              std::string_view notFound);

  // Sends and gathers the reply's headers; the core family's wrapping and offline refusal happen here.
  // Without a body record, a POST or PUT sends an empty body.
  Task<Exchange> Send(Endpoint endpoint, std::optional<std::string> body, engine::CancellationToken token);
  static Task<Exchange> SendOn(std::shared_ptr<engine::HttpClient> client, engine::HttpRequest request,
                               ClientFamily family, bool offline);
  // A task that has already failed, so that even a refusal reaches the caller through the task.
  static Task<Exchange> Refused(ApiException error);
  // The ladder's failures for a status other than 200.
  [[noreturn]] void ThrowForStatus(const Exchange& reply, std::string_view notFound);
  [[noreturn]] void ThrowNullReply(const Exchange& reply);
  [[noreturn]] void ThrowUnreadable(const Exchange& reply, const std::string& typeName,
                                    std::exception_ptr error);
  // The JSON rules of this client: the service's own, unindented, with the client's converters added.
  std::pair<engine::JsonOptions, engine::JsonWriteOptions> CreateSerializerSettings();
  bool ReadBody(const Exchange& reply, void* value, const engine::ValueInfo& info,
                const std::string& typeName);

  std::string baseUrl;
  std::shared_ptr<engine::HttpClient> httpClient;
  ClientFamily family;
  std::optional<std::pair<engine::JsonOptions, engine::JsonWriteOptions>> settings;
  std::once_flag settingsMade;
};

template <class E>
std::string ServiceClient::ConvertToString(const std::vector<E>& values) {
  std::string text;
  for (const E& value : values) {
    if (!text.empty()) text += ',';
    text += ConvertToString(value);
  }
  return text;
}

template <class T>
ObjectResponseResult<T> ServiceClient::ReadObjectResponseAsync(const Exchange& reply) {
  std::optional<T> object(std::in_place);
  if (!ReadBody(reply, &*object, engine::kValueOf<T>, FullTypeName<T>())) object.reset();
  return ObjectResponseResult<T>(std::move(object), "");
}

template <class Reply>
Task<Reply> ServiceClient::Call(Endpoint endpoint, engine::CancellationToken token) {
  const bool hasReply = endpoint.hasReply;
  const std::string_view notFound = endpoint.notFound;
  return Complete<Reply>(this, Send(std::move(endpoint), std::nullopt, token), hasReply, notFound);
}

template <class Reply, class Body>
Task<Reply> ServiceClient::CallWith(Endpoint endpoint, const Body& body, engine::CancellationToken token) {
  const bool hasReply = endpoint.hasReply;
  const std::string_view notFound = endpoint.notFound;
  return Complete<Reply>(this, Send(std::move(endpoint), engine::ToJson(body, JsonWriteSettings()), token),
                         hasReply, notFound);
}

template <class Reply>
Task<Reply> ServiceClient::Complete(ServiceClient* client, Task<Exchange> sent, bool hasReply,
                                    std::string_view notFound) {
  const Exchange reply = co_await std::move(sent).Take();
  client->ProcessResponse(*client->httpClient, reply);
  if (reply.status != 200) client->ThrowForStatus(reply, notFound);
  if constexpr (std::is_void_v<Reply>) {
    co_return;
  } else {
    if (!hasReply) co_return Reply{};
    ObjectResponseResult<Reply> read = client->ReadObjectResponseAsync<Reply>(reply);
    if (!read.Object) client->ThrowNullReply(reply);
    co_return std::move(*read.Object);
  }
}

}  // namespace sdk
