// The errors of the game-side clients (the shared and game key-value saves, the game save, the platform
// notices). Unlike the core family's, they make up no body, read no trace id and map no failure to a code:
// Result is only ever a body that the service sent.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/ordered_map.h"
#include "engine/reflect/described.h"
#include "sdk/transport/core/result.h"

namespace sdk::tamsett {

struct ErrorResponse {
  ENGINE_RECORD(ErrorResponse)

  int Error = 0;  // May be missing; null fails the read.
  std::optional<std::string> Msg;
  std::optional<engine::OrderedMap<std::string, std::string>> Errordetails;
};

ENGINE_ENUM(KvSaveErrorCodes, KEY_NOT_ALLOWED = 30000, KEY_NOT_EXIST = 30001);

class ApiException : public std::runtime_error, public engine::QuotesReply {
 public:
  ApiException(const std::string& message, int statusCode, std::optional<std::string> response,
               std::optional<HeaderMap> headers, std::exception_ptr inner = {},
               std::optional<ErrorResponse> result = {});

  std::string ToString() const;
  // The status and the code of the body, when one was read: the message quotes the reply.
  std::string LogSummary() const override;

  int StatusCode;
  std::optional<std::string> Response;
  std::optional<HeaderMap> Headers;
  std::optional<ErrorResponse> Result;  // Set for 400 and 401 with a body that was read.
  std::exception_ptr InnerException;
};

}  // namespace sdk::tamsett
