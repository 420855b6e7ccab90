// How every sign-in and every session renewal ends: the live account state on success, or a login code with
// a text for the player, the service's error details and the cause. Also the translation of the services'
// error codes into login codes, the default text of each code, and the ban details a refusal carries.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/ordered_map.h"
#include "engine/reflect/described.h"
#include "sdk/transport/core/result.h"

namespace sdk::accounts {

struct SdkState;
struct User;

ENGINE_ENUM(LoginErrorCode, UserNotExists = 0, Ok = 200, InvalidArgument = 10000, Unauthenticated = 10001,
            FunctionNotFound = 10002, UnExpectError = 10003, PlayerHasBeenBanned = 10004,
            NetworkUnavailable = 10005, Timeout = 10006, ServiceUnavailable = 10007,
            NativeClientError = 10008, LoginAttemptThrottled = 10009, PlayerBetaAccessNotAvailable = 10010,
            PlayerBetaAccessExpired = 10011, PlayerBetaAccessNotStarted = 10012, CloseServices = 10013,
            Cancelled = 100014, InternalError = 100015, DistroLoginNotAllowed = 10016,
            DistroNewPlayerNotAllowed = 10017, AccountDeactivating = 10018);

using LoginFailure = Failure<LoginErrorCode>;

// On success the account state manager's own state, which lives as long as the manager, so that a caller
// sees later changes to it.
class LoginGenericResult : public Result<SdkState*, LoginFailure> {
 public:
  using Base = Result<SdkState*, LoginFailure>;
  LoginGenericResult() = default;
  LoginGenericResult(Base result) : Base(std::move(result)) {}
  static LoginGenericResult Ok(SdkState* state) { return Base::Ok(state); }
  static LoginGenericResult Err(LoginFailure failure) { return Base::Err(std::move(failure)); }
};

// A renewal attempt that asks to be tried again.
class AutoRenewRetryError : public std::runtime_error {
 public:
  AutoRenewRetryError() : std::runtime_error("AutoRenewRetryError") {}
};

ENGINE_ENUM(GatewayErrorCode, InvalidArgument = 10000, Unauthenticated = 10001, FunctionNotFound = 10002,
            UnExpectError = 10003, PlayerHasBeenBanned = 10004, NetworkUnavailable = 10005, Timeout = 10006,
            AlreadyExists = 10007, PlayerBetaAccessNotAvailable = 10010, PlayerBetaAccessExpired = 10011,
            PlayerBetaAccessNotStarted = 10012);

// The package's gateway error body; a plain record, not an exception.
struct GatewayException {
  ENGINE_RECORD(GatewayException)
  bool Ok = false;
  GatewayErrorCode ErrorCode{};
  std::optional<std::string> Message;

  // Throws the reader's error for a malformed text.
  static GatewayException FromJson(const std::string& json);
  // False, leaving `record` alone, when the text cannot be read for any reason.
  static bool TryParse(const std::string& json, std::optional<GatewayException>& record);
};

class LoginErrorCodeExtension {
 public:
  // The player's text of a code, from the term table with its built-in default.
  static std::string Localize(LoginErrorCode code);
};

// The service's error number as a login code.
LoginErrorCode ToLoginErrorCode(int serviceCode);

}  // namespace sdk::accounts
