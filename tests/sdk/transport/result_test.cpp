// Results and the errors that the clients make up on the client side.
#include "sdk/transport/core/result.h"

#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "engine/net/http.h"
#include "sdk/clients/game_side_errors.h"

namespace sdk {
namespace {

// Unwrap on a failed result throws ResultException, whose text is the name of the enumeration
// member, while UnwrapOr hands back its fallback, here 7.
TEST(Result, UnwrapOfAnErrorNamesItsMember) {
  const auto failed = Result<int, CommonErrorCodes>::Err(CommonErrorCodes::RATE_LIMITED);
  EXPECT_EQ(failed.UnwrapOr(7), 7);
  try {
    failed.Unwrap();
    // Reached when Unwrap returns instead of throwing, so a missing exception fails the test too.
    ADD_FAILURE();
  } catch (const Result<int, CommonErrorCodes>::ResultException& error) {
    EXPECT_STREQ(error.what(), "RATE_LIMITED");
  }
  // Counting the calls shows that Map leaves its function alone on a failed result and carries the
  // error code over to the new value type.
  int calls = 0;
  const auto mapped = failed.Map([&](int value) { return ++calls, value * 2.0; });
  EXPECT_FALSE(mapped.IsOk());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(mapped.Error, CommonErrorCodes::RATE_LIMITED);
  // Map may change the value type: the int 4 becomes the double 8.0.
  const auto doubled = Result<int, CommonErrorCodes>::Ok(4).Map([](int value) { return value * 2.0; });
  EXPECT_EQ(doubled.Unwrap(), 8.0);
}

TEST(ApiException, TheMessageShowsTheFirst512CharactersOfTheResponse) {
  // The response has 600 characters, so the last 88 must be missing from the message.
  const ApiException longer("Server Error", 500, std::string(600, 'r'), std::nullopt, nullptr);
  EXPECT_EQ(std::string(longer.what()), "Server Error\n\nStatus: 500\nResponse: \n" + std::string(512, 'r'));
  // An absent response prints as (null) in the message. Status -100 stands for no reply at all and
  // maps to NETWORK_UNREACHABLE.
  const ApiException none("Network Unreachable", -100, std::nullopt, std::nullopt, nullptr);
  EXPECT_THAT(none.what(), testing::EndsWith("Response: \n(null)"));
  EXPECT_EQ(none.Result.Error, int(CommonErrorCodes::NETWORK_UNREACHABLE));
  // A 503 without a parsed error gets INTERNAL_ERROR, and its number survives in Msg alone.
  // TraceId is present in the details though there are no headers, so at() does not throw.
  const ApiException unavailable("x", 503, std::nullopt, std::nullopt, nullptr);
  EXPECT_EQ(unavailable.Result.Error, int(CommonErrorCodes::INTERNAL_ERROR));
  EXPECT_EQ(unavailable.Result.Msg, "Internal server error, status code: 503");
  EXPECT_EQ(unavailable.Result.Errordetails->at("TraceId"), "");
}

engine::Task<int> Refused(std::exception_ptr error) {
  // The co_return below is not reached, but it makes this function a coroutine, so the exception
  // ends up in the task and is not thrown at the caller. The pointer is taken by value and thus
  // lives in the coroutine's frame.
  std::rethrow_exception(error);
  co_return 0;
}

// A reply can carry a session token; an error that quotes it reaches the log by its status and code alone,
// also when it is the failure of a task that nobody read.
TEST(ApiException, TheLogShowsAServiceErrorByItsStatusAndCodeAlone) {
  const std::string body = R"({"error":40101,"msg":"session token-7f3a is over"})";
  // The two ApiException types take the parsed error in a different position. The third entry has
  // none, so its summary leaves out the code.
  const std::pair<std::exception_ptr, std::string> errors[] = {
      {std::make_exception_ptr(
           ApiException("Unauthorized", 401, body, std::nullopt, ErrorResponse{.Error = 40101}, nullptr)),
       "service error, status 401, code 40101"},
      {std::make_exception_ptr(tamsett::ApiException("Unauthorized", 401, body, std::nullopt, nullptr,
                                                     tamsett::ErrorResponse{.Error = 40101})),
       "service error, status 401, code 40101"},
      {std::make_exception_ptr(tamsett::ApiException("Server Error", 500, body, std::nullopt)),
       "service error, status 500"},
  };
  std::vector<std::string> logged;
  const engine::ListenerId listening = engine::OnLog().Subscribe(
      [&](engine::LogLevel, std::string_view message) { logged.emplace_back(message); });
  for (const auto& [error, summary] : errors) {
    // Cleared per case, so that the size check below counts the lines of this error alone.
    logged.clear();
    EXPECT_EQ(engine::LogText(error), summary);
    {
      // The inner block destroys the task while its failure is still unread, and that is what
      // writes the line with the "task: " prefix.
      const engine::Task<int> unread = Refused(error);
    }
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front(), "task: " + summary);
  }
  // The listener holds a reference to the local vector, which ends with this test.
  engine::OnLog().Unsubscribe(listening);
  // An exception of another kind is logged with its own message.
  EXPECT_EQ(engine::LogText(std::make_exception_ptr(std::runtime_error("plain"))), "plain");
}

TEST(ApiException, ALocalFailureIsClassifiedByItsKind) {
  // Several kinds share a code: a cancelled request counts as a time-out, and a failed name lookup
  // as an unreachable network.
  const struct {
    engine::HttpErrorKind kind;
    CommonErrorCodes code;
  } cases[] = {{engine::HttpErrorKind::Trust, CommonErrorCodes::NETWORK_UNTRUSTED},
               {engine::HttpErrorKind::Timeout, CommonErrorCodes::NETWORK_TIMEOUT},
               {engine::HttpErrorKind::Cancelled, CommonErrorCodes::NETWORK_TIMEOUT},
               {engine::HttpErrorKind::Connect, CommonErrorCodes::NETWORK_UNREACHABLE},
               {engine::HttpErrorKind::Name, CommonErrorCodes::NETWORK_UNREACHABLE}};
  for (const auto& [kind, code] : cases) {
    // Status -1 says nothing about the cause, so the code has to come from the HttpError inside
    // the exception.
    const ApiException error("Error making api request", -1, std::nullopt, std::nullopt,
                             std::make_exception_ptr(engine::HttpError(kind, "failed")));
    EXPECT_EQ(error.Result.Error, int(code)) << engine::NameOf(kind);
  }
  // An inner exception that is no HttpError has no kind to go by and falls back to INTERNAL_ERROR.
  const ApiException other("Error making api request", -1, std::nullopt, std::nullopt,
                           std::make_exception_ptr(std::runtime_error("else")));
  EXPECT_EQ(other.Result.Error, int(CommonErrorCodes::INTERNAL_ERROR));
}

TEST(ApiException, RetryAfterTakesTheLastValue) {
  // The header holds the values 5 and 30, and the details keep the 30.
  const ApiException error("x", 429, "", HeaderMap{{"Retry-After", {"5", "30"}}}, nullptr);
  EXPECT_EQ(error.Result.Errordetails->at("Retry-After"), "30");
  // With a 429 whose headers lack Retry-After, the detail is still there, with the default of 10.
  const ApiException missing("x", 429, "", HeaderMap{}, nullptr);
  EXPECT_EQ(missing.Result.Errordetails->at("Retry-After"), "10");
}

}  // namespace
}  // namespace sdk
