// Service work reports its outcome as a value, never as an exception.
#pragma once

#include <variant>

#include "game/prelude.h"

namespace game {

// A success with its data, or an error. Without data, T is std::monostate.
template <class T, class E>
class Result {
 public:
  Result(T data = {}) : outcome(std::in_place_index<0>, std::move(data)) {}
  Result(E error) : outcome(std::in_place_index<1>, std::move(error)) {}
  static Result Ok(T data = {}) { return Result(std::move(data)); }
  static Result Err(E error) { return Result(std::move(error)); }

  bool IsOk() const { return outcome.index() == 0; }
  // Each is null in the other case.
  const T* Data() const { return std::get_if<0>(&outcome); }
  const E* Error() const { return std::get_if<1>(&outcome); }

  T UnwrapOr(T fallback) const { return IsOk() ? *Data() : std::move(fallback); }
  const T& Unwrap() const {
    if (!IsOk()) throw std::logic_error(fmt::format("Unwrap panic! Error: {}", TextOf(*Error())));
    return *Data();
  }

 private:
  static std::string TextOf(const E& error) {
    if constexpr (NamedEnum<E>) {
      return EnumText(error);
    } else {
      return error.ToString();
    }
  }

  std::variant<T, E> outcome;
};

template <NamedEnum TCode>
struct Failure {
  Failure(TCode code, std::string description = {}, std::exception_ptr exception = {})
      : Code(code), Description(std::move(description)), Exception(std::move(exception)) {}

  int GetErrorCode() const { return static_cast<int>(Code); }
  std::string ToString() const { return Description.empty() ? EnumText(Code) : Description; }

  TCode Code;
  std::string Description;
  std::exception_ptr Exception;
};

template <class T, class TCode>
using StdResult = Result<T, Failure<TCode>>;

// Base codes: the number of the underlying failure is added to one.
ENGINE_ENUM(AffairErrorCode, RemoteConfig = 80300, Announcements = 80400);

struct AffairFailure : Failure<AffairErrorCode> {
  using Failure::Failure;

  template <class TCode>
  static AffairFailure Combine(AffairErrorCode base, const Failure<TCode>& cause) {
    return {static_cast<AffairErrorCode>(static_cast<int>(base) + cause.GetErrorCode()), cause.Description,
            cause.Exception};
  }
};

// Why the game service refused something.
// clang-format off
ENGINE_ENUM(VerifyErrorCode,
    None = 0, InterError = 20001, NetworkError = 20004,
    IAP_ItemNotFound = 22001, IAP_PurchaseDuplicated = 22002, IAP_ItemConfigError = 22004,
    IAP_DailyLimitation = 22008, IAP_InsufficientProperty = 22401, IAP_InsufficientDiamond = 22402,
    IAP_InsufficientPremiumDiamond = 22403, IAP_InsufficientCharacterShards = 22405,
    Ad_InvalidTime = 23001, Ad_NotEnoughCount = 23002, Ad_Failed = 23004,
    GameLogin_DevicesLimited = 24001, Unknown = 99999);
// clang-format on

}  // namespace game
