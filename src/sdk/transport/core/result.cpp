/*
 * Builds the exception that service clients raise, along with its message text and its error body.
 * One constructor keeps the body the service sent and adds the trace id; the other makes a body
 * up, starting from INTERNAL_ERROR and refining the code by status. For a failure on the client,
 * it looks at the type of the inner error to choose the code.
 */
#include "sdk/transport/core/result.h"

#include <charconv>

#include "engine/net/http.h"
#include "engine/reflect/type.h"

namespace sdk {

// Exception has no entry here, so it is not among the described fields of the body.
ENGINE_DESCRIBE(ErrorResponse) {
  type.Field("error", &ErrorResponse::Error);
  type.Field("msg", &ErrorResponse::Msg);
  type.Field("errordetails", &ErrorResponse::Errordetails);
}

namespace {

constexpr size_t kResponseShown = 512;
// Used when the header is missing or has no values, unlike a value that is present but not a whole
// number.
constexpr int kDefaultRetryDelay = 10;

// The last "Retry-After" as whole seconds; a date or any other text gives 0.
int RetryDelay(const std::optional<HeaderMap>& headers) {
  if (!headers) return kDefaultRetryDelay;
  const auto found = headers->find("Retry-After");
  if (found == headers->end() || found->second.empty()) return kDefaultRetryDelay;
  const std::string& text = found->second.back();
  int delay = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), delay);
  // Both checks matter: "15s" parses as 15 but stops before the end, and a number too large for
  // int sets the error. Either gives 0, while "15" gives 15.
  return error == std::errc() && end == text.data() + text.size() ? delay : 0;
}

}  // namespace

std::string ComposeApiMessage(const std::string& message, int statusCode,
                              const std::optional<std::string>& response) {
  // A missing response shows as "(null)", an empty one as nothing, so the two can be told apart in
  // the message.
  const std::string shown = response ? response->substr(0, kResponseShown) : "(null)";
  return message + "\n\nStatus: " + std::to_string(statusCode) + "\nResponse: \n" + shown;
}

std::string GetTraceId(const std::optional<HeaderMap>& headers) {
  if (!headers) return "";
  const auto found = headers->find("x-trace-id");
  if (found == headers->end() || found->second.empty()) return "";
  return found->second.front();
}

// The base is initialised before the members, so the message is composed while the response is
// still intact; only then is it moved into Response.
ApiException::ApiException(const std::string& message, int statusCode, std::optional<std::string> response,
                           std::optional<HeaderMap> headers, ErrorResponse body, std::exception_ptr inner)
    : std::runtime_error(ComposeApiMessage(message, statusCode, response)),
      StatusCode(statusCode),
      Response(std::move(response)),
      Headers(std::move(headers)),
      Result(std::move(body)),
      InnerException(std::move(inner)) {
  // The service may leave the details out, so the map is created before it is written to. A
  // "TraceId" sent in the body is replaced by the header's value.
  if (!Result.Errordetails) Result.Errordetails.emplace();
  (*Result.Errordetails)["TraceId"] = GetTraceId(Headers);
}

ApiException::ApiException(const std::string& message, int statusCode, std::optional<std::string> response,
                           std::optional<HeaderMap> headers, std::exception_ptr inner)
    : std::runtime_error(ComposeApiMessage(message, statusCode, response)),
      StatusCode(statusCode),
      Response(std::move(response)),
      Headers(std::move(headers)),
      InnerException(inner) {
  // These are the defaults that the status checks below override: a 503 keeps code 100, while a
  // 429 becomes 33 but keeps this message text.
  Result.Error = static_cast<int>(CommonErrorCodes::INTERNAL_ERROR);
  Result.Msg = "Internal server error, status code: " + std::to_string(statusCode);
  Result.Exception = inner;
  auto& details = Result.Errordetails.emplace();
  // A missing response text is kept as the empty text: the details map holds texts only.
  details["Response"] = Response.value_or("");
  details["TraceId"] = GetTraceId(Headers);
  if (statusCode == 429) {
    Result.Error = static_cast<int>(CommonErrorCodes::RATE_LIMITED);
    // Stored as text: without the header, a 429 carries "10" here.
    details["Retry-After"] = std::to_string(RetryDelay(Headers));
  } else if (statusCode == kNoNetwork) {
    Result.Error = static_cast<int>(CommonErrorCodes::NETWORK_UNREACHABLE);
  } else if (statusCode == kLocalFailure) {
    RecognizeLocalException(inner);
  }
}

void ApiException::RecognizeLocalException(std::exception_ptr inner) {
  // Rethrowing a null exception_ptr is undefined, so without an inner error the code stays
  // INTERNAL_ERROR.
  if (!inner) return;
  try {
    // An exception_ptr cannot be inspected directly; throwing it again lets the catch clauses pick
    // by type.
    std::rethrow_exception(inner);
  } catch (const engine::HttpError& error) {
    switch (error.Kind()) {
      case engine::HttpErrorKind::Trust: Result.Error = int(CommonErrorCodes::NETWORK_UNTRUSTED); break;
      // A cancelled request counts as timed out, as a cancelled task does.
      case engine::HttpErrorKind::Timeout:
      case engine::HttpErrorKind::Cancelled: Result.Error = int(CommonErrorCodes::NETWORK_TIMEOUT); break;
      default: Result.Error = int(CommonErrorCodes::NETWORK_UNREACHABLE); break;
    }
  } catch (...) {
    // Any other error keeps INTERNAL_ERROR.
  }
}

std::string ApiException::LogSummary() const {
  return fmt::format("service error, status {}, code {}", StatusCode, Result.Error);
}

std::string ApiException::ToString() const {
  // The response appears here in full, then once more inside what(), cut to its first 512 bytes.
  return fmt::format("HTTP Response: \n\n{0}\n\n{1}", Response.value_or(""), what());
}

namespace detail {
// The pointer must not be null; Failure::ToString checks that before calling.
std::string ErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return caught.what();
  } catch (...) {
    return "unknown error";
  }
}
}  // namespace detail

}  // namespace sdk
