/*
 * Builds the exception that the game-side clients throw and describes the error body it may carry.
 * It gives two texts: a short one for logs and a full one that includes the reply.
 */
#include "sdk/clients/game_side_errors.h"

#include "engine/reflect/type.h"

namespace sdk::tamsett {

ENGINE_DESCRIBE(ErrorResponse) {
  type.Field("error", &ErrorResponse::Error);
  type.Field("msg", &ErrorResponse::Msg);
  type.Field("errordetails", &ErrorResponse::Errordetails);
}

// The base class is initialised first, so the message is composed from response before the move
// into Response empties it.
ApiException::ApiException(const std::string& message, int statusCode, std::optional<std::string> response,
                           std::optional<HeaderMap> headers, std::exception_ptr inner,
                           std::optional<ErrorResponse> result)
    : std::runtime_error(ComposeApiMessage(message, statusCode, response)),
      StatusCode(statusCode),
      Response(std::move(response)),
      Headers(std::move(headers)),
      Result(std::move(result)),
      InnerException(std::move(inner)) {}

std::string ApiException::LogSummary() const {
  if (!Result) return fmt::format("service error, status {}", StatusCode);
  // A 401 whose body has code 24001 gives "service error, status 401, code 24001".
  return fmt::format("service error, status {}, code {}", StatusCode, Result->Error);
}

std::string ApiException::ToString() const {
  return fmt::format("HTTP Response: \n\n{0}\n\n{1}", Response.value_or(""), what());
}

}  // namespace sdk::tamsett
