// Service work reports its outcome as a value, never as an exception.
#pragma once

#include <optional>
#include <stdexcept>
#include <variant>

#include "game/prelude.h"

namespace sdk {
template <class T, class TE>
class Result;
template <class E>
struct Failure;
}  // namespace sdk

namespace game {

// What every outcome answers, with or without data: whether it succeeded, then its data or its error, each
// null in the other case. The retry dialog takes any of them.
template <class T, class E>
class IResult {
 public:
  using DataType = T;
  using ErrorType = E;

  virtual ~IResult() = default;
  virtual bool IsOk() const = 0;
  virtual const T* Data() const = 0;
  virtual const E* Error() const = 0;
};

namespace detail {
template <class E>
std::string ErrorText(const E& error) {
  if constexpr (NamedEnum<E>) {
    return EnumText(error);
  } else {
    return error.ToString();
  }
}
}  // namespace detail

// Result<T, E>: a success with its data, or an error. Result<E>: a success without data, or an error.
template <class... Args>
class Result;

template <class T, class E>
class Result<T, E> : public IResult<T, E> {
 public:
  Result(T data = {}) : outcome(std::in_place_index<0>, std::move(data)) {}
  Result(E error) : outcome(std::in_place_index<1>, std::move(error)) {}
  static Result Ok(T data = {}) { return Result(std::move(data)); }
  static Result Err(E error) { return Result(std::move(error)); }

  bool IsOk() const override { return outcome.index() == 0; }
  const T* Data() const override { return std::get_if<0>(&outcome); }
  const E* Error() const override { return std::get_if<1>(&outcome); }

  T UnwrapOr(T fallback) const { return IsOk() ? *Data() : std::move(fallback); }
  // Only for a success: a failure here is a fault of the caller.
  const T& Unwrap() const {
    if (!IsOk()) throw std::logic_error(fmt::format("Unwrap panic! Error: {}", detail::ErrorText(*Error())));
    return *Data();
  }
  // The same outcome in the service side's own terms.
  sdk::Result<T, E> ToQVResult() const {
    return IsOk() ? sdk::Result<T, E>::Ok(*Data()) : sdk::Result<T, E>::Err(*Error());
  }

 private:
  std::variant<T, E> outcome;
};

template <class E>
class Result<E> : public IResult<std::monostate, E> {
 public:
  Result() = default;
  Result(E error) : error(std::move(error)) {}
  static Result Ok() { return Result(); }
  static Result Err(E error) { return Result(std::move(error)); }

  bool IsOk() const override { return !error; }
  // There is never any data.
  const std::monostate* Data() const override { return nullptr; }
  const E* Error() const override { return error ? &*error : nullptr; }

 private:
  std::optional<E> error;
};

// A failure of a kind named by a code, with what is known of its cause.
template <NamedEnum TCode>
struct Failure {
  Failure(TCode code) : Code(code) {}
  Failure(TCode code, std::exception_ptr exception) : Code(code), Exception(std::move(exception)) {}
  Failure(TCode code, std::optional<std::string> description, std::exception_ptr exception)
      : Code(code), Description(std::move(description)), Exception(std::move(exception)) {}

  int GetErrorCode() const { return static_cast<int>(Code); }
  std::string ToString() const { return Description ? *Description : EnumText(Code); }

  TCode Code;
  std::optional<std::string> Description;
  std::exception_ptr Exception;
};

template <class... Args>
class StdResult;
template <class T, class C>
class StdResult<T, C> : public Result<T, Failure<C>> {
 public:
  using Result<T, Failure<C>>::Result;
  StdResult(T data) : Result<T, Failure<C>>(std::move(data)) {}
};
template <class C>
class StdResult<C> : public Result<Failure<C>> {
 public:
  using Result<Failure<C>>::Result;
  StdResult() = default;
};

// Base codes: the number of the underlying failure is added to one, so the sum need not be a member.
ENGINE_ENUM(AffairErrorCode, RemoteConfig = 80300, Announcements = 80400);

// The failure of one of the bridge's own service affairs.
struct AffairFailure : Failure<AffairErrorCode> {
  using Failure::Failure;

  // The service side's failure under the affair's base code, with its description and exception.
  template <class TKind>
  static AffairFailure Combine(AffairErrorCode base, const sdk::Failure<TKind>& cause) {
    std::optional<std::string> description;
    if (!cause.Description.empty()) description = cause.Description;
    return {Added(base, static_cast<int>(cause.Error)), std::move(description), cause.Exception};
  }
  // Any other cause adds only its number.
  template <class TCause>
    requires std::is_enum_v<TCause> || std::is_integral_v<TCause>
  static AffairFailure Combine(AffairErrorCode base, TCause cause) {
    return {Added(base, static_cast<int>(cause))};
  }

 private:
  static AffairErrorCode Added(AffairErrorCode base, int code) {
    return static_cast<AffairErrorCode>(static_cast<int>(base) + code);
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
