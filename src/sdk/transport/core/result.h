// How the service side reports outcomes: a Result that holds data or an error for the callers of a feature,
// and the ApiException that a service client raises, whose ErrorResponse comes from the service or, for a
// failure that never reached it, is made up from the local failure's kind.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ordered_map.h"
#include "engine/core/task.h"
#include "engine/reflect/described.h"

namespace sdk {

using engine::Task;

// The values of ErrorResponse::Error that the client itself knows.
ENGINE_ENUM(CommonErrorCodes, SUCCESS = 0, INVALID_INPUT = 1, NOT_FOUND = 2, ALREADY_EXISTS = 3,
            TEMPORARY_UNAVAILABLE = 4, CLOSED = 5, NETWORK_UNREACHABLE = 30, NETWORK_TIMEOUT = 31,
            NETWORK_UNTRUSTED = 32, RATE_LIMITED = 33, OVERLOAD = 34, INTERNAL_ERROR = 100);

// A header name and the list of its values, compared exactly.
using HeaderMap = engine::OrderedMap<std::string, std::vector<std::string>>;

// The services' error body. Members without a value are left out when it is written.
struct ErrorResponse {
  ENGINE_RECORD(ErrorResponse)

  int Error = 0;  // May be missing; null fails the read.
  std::optional<std::string> Msg;
  std::optional<engine::OrderedMap<std::string, std::string>> Errordetails;
  std::exception_ptr Exception;  // Only in a body made up on the client.
};

// Raised by the core family of service clients. StatusCode is the HTTP status, -100 without a network,
// -1 when the request failed on the client (the inner error tells why).
class ApiException : public std::runtime_error, public engine::QuotesReply {
 public:
  static constexpr int kNoNetwork = -100;
  static constexpr int kLocalFailure = -1;

  // With the body that the service sent; its details gain "TraceId".
  ApiException(const std::string& message, int statusCode, std::optional<std::string> response,
               std::optional<HeaderMap> headers, ErrorResponse body, std::exception_ptr inner);
  // Without one: the body is made up from the status and the inner error.
  ApiException(const std::string& message, int statusCode, std::optional<std::string> response,
               std::optional<HeaderMap> headers, std::exception_ptr inner);

  // "HTTP Response: " with the body and the exception's own text.
  std::string ToString() const;
  // The status and the code: the message quotes the reply, which may hold a token.
  std::string LogSummary() const override;
  // A refusal that the service itself sent, as opposed to a body made up for a failure that never reached it.
  bool IsServiceRefusal() const { return StatusCode > 0 && !Result.Exception; }

  int StatusCode;
  std::optional<std::string> Response;
  std::optional<HeaderMap> Headers;
  ErrorResponse Result;
  std::exception_ptr InnerException;

 private:
  void RecognizeLocalException(std::exception_ptr inner);
};

// The headline, the status and the first 512 characters of the response: both families' message text.
std::string ComposeApiMessage(const std::string& message, int statusCode,
                              const std::optional<std::string>& response);
// The first value of "x-trace-id", or the empty text.
std::string GetTraceId(const std::optional<HeaderMap>& headers);

// A failed feature call: a code of the caller's enumeration or a record of its own, and what went wrong.
template <class E>
struct Failure {
  E Error{};
  std::string Description;
  engine::OrderedMap<std::string, std::string> Details;
  std::exception_ptr Exception;

  // The failure's type, ": " and the error, then the exception's text when there is one.
  std::string ToString() const;
};

// Data or an error. The error of an enumeration prints as the member's name.
template <class T, class TE>
class Result {
 public:
  // Raised by Unwrap of a failed result.
  class ResultException : public std::runtime_error {
   public:
    explicit ResultException(TE error) : std::runtime_error(TextOf(error)), Error(std::move(error)) {}
    TE Error;
  };

  static Result Ok(T data) {
    Result result;
    result.ok = true;
    result.Data = std::move(data);
    return result;
  }
  static Result Err(TE error) {
    Result result;
    result.Error = std::move(error);
    return result;
  }

  bool IsOk() const { return ok; }
  T UnwrapOr(T fallback) const { return ok ? Data : std::move(fallback); }
  const T& Unwrap() const {
    if (!ok) throw ResultException(Error);
    return Data;
  }
  // The function runs only for data; an error is carried over.
  template <class Function>
  auto Map(Function&& function) const -> Result<std::invoke_result_t<Function, const T&>, TE> {
    using U = std::invoke_result_t<Function, const T&>;
    if (!ok) return Result<U, TE>::Err(Error);
    return Result<U, TE>::Ok(std::invoke(function, Data));
  }

  TE Error{};
  T Data{};

 private:
  template <class, class>
  friend class Result;

  static std::string TextOf(const TE& error);

  bool ok = false;
};

// Awaits the request: its value becomes Ok, an error of kind TE becomes Err, any other error passes on.
template <class T, class TE>
Task<Result<T, TE>> FromHttpRequest(Task<T> request) {
  try {
    co_return Result<T, TE>::Ok(co_await request);
  } catch (const TE& error) {
    co_return Result<T, TE>::Err(error);
  }
}

namespace detail {
std::string ErrorText(std::exception_ptr error);
template <class E>
std::string TextOfError(const E& error) {
  if constexpr (requires { engine::EnumText(error); }) {
    return std::string(engine::EnumText(error));
  } else if constexpr (requires { std::string(error); }) {
    return std::string(error);
  } else if constexpr (requires { error.ToString(); }) {
    return error.ToString();
  } else if constexpr (requires { error.what(); }) {
    return error.what();
  } else {
    return fmt::format("{}", error);
  }
}
}  // namespace detail

template <class T, class TE>
std::string Result<T, TE>::TextOf(const TE& error) {
  return detail::TextOfError(error);
}

template <class E>
std::string Failure<E>::ToString() const {
  std::string text = "Failure: " + detail::TextOfError(Error) + "\r\n";
  if (Exception) text += detail::ErrorText(Exception) + "\r\n";
  return text;
}

}  // namespace sdk
