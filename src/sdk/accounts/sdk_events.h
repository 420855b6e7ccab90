// How every account operation reports its outcome, and the package's event hub: the process-wide handler
// lists through which sign-in, sign-up, renewal, sign-out, account switches, binding results and privacy
// requests reach the account windows, the real-name module and the game, with three provider hooks through
// which the host answers what the package cannot know itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "sdk/kit/config/sdk_types.h"
#include "sdk/transport/core/result.h"

namespace sdk::accounts {

// The sign-in error codes; defined with the sign-in results.
enum class LoginErrorCode : int;
struct SdkState;

struct AccountSuccessResult {
  UniversalSdkType SdkType = UniversalSdkType::Unknown;
  bool IsRenew = false;

  explicit AccountSuccessResult(UniversalSdkType sdkType = UniversalSdkType::Unknown, bool isRenew = false)
      : SdkType(sdkType), IsRenew(isRenew) {}
};

struct AccountFailResult {
  UniversalSdkType SdkType = UniversalSdkType::Unknown;
  bool IsRenew = false;
  int ErrCode = 0;  // A LoginErrorCode or the service's own number, as the producer says.
  std::string ErrMsg;
  std::string OriginErrCode = "0";
  std::string OriginErrMsg;
  std::string Extra;

  AccountFailResult() = default;
  explicit AccountFailResult(UniversalSdkType sdkType) : SdkType(sdkType) {}
  AccountFailResult(UniversalSdkType sdkType, std::string errMsg)
      : SdkType(sdkType), ErrMsg(std::move(errMsg)) {}
  AccountFailResult(UniversalSdkType sdkType, bool isRenew) : SdkType(sdkType), IsRenew(isRenew) {}
  AccountFailResult(UniversalSdkType sdkType, bool isRenew, int errCode, std::string errMsg = {},
                    std::string originErrCode = "0", std::string originErrMsg = {}, std::string extra = {})
      : SdkType(sdkType),
        IsRenew(isRenew),
        ErrCode(errCode),
        ErrMsg(std::move(errMsg)),
        OriginErrCode(std::move(originErrCode)),
        OriginErrMsg(std::move(originErrMsg)),
        Extra(std::move(extra)) {}

  std::string ToString() const;
};

// The outcome of an account operation, as the events carry it.
template <class T, class TE>
using IResult = Result<T, TE>;
using AccountResult = IResult<AccountSuccessResult, Failure<AccountFailResult>>;

// Names the result type of account operations; made with AccountResult's Ok and Err.
class AccountGenericResult : public AccountResult {
 public:
  AccountGenericResult() = default;
};

using AccountChangeResult = IResult<SdkState, Failure<LoginErrorCode>>;

// A hook that answers a question: every provider is asked in subscription order, the last one answers.
// Providers come and go from any thread, as an event's listeners do, whose list this is.
template <class R>
class Provider {
 public:
  engine::ListenerId Subscribe(std::function<R()> provider) {
    return providers.Subscribe(
        [provider = std::move(provider)](std::optional<R>& answer) { answer = provider(); });
  }
  void Unsubscribe(engine::ListenerId id) { providers.Unsubscribe(id); }
  void Clear() { providers.Clear(); }
  // None without a provider.
  std::optional<R> Ask() const {
    std::optional<R> answer;
    providers(answer);
    return answer;
  }

 private:
  engine::Event<std::optional<R>&> providers;
};

// The handler lists are shared by every instance; the state manager owns the instance the package raises
// through. A handler of a result event or of the logout event that throws ends that raise, is logged, and
// never reaches the raiser; the other raises let it through.
class SdkEvents {
 public:
  using ResultHandler = engine::Event<const AccountResult&>;

  static inline engine::Event<> OnInitialized;
  static inline std::function<void(const std::string& state, const std::string& extra)> OnBindPhone;
  static inline std::function<void(const std::string& state, const std::string& extra)> OnBindEmail;
  static inline std::function<void(const std::string& extra)> OnDisAgreePrivacy;
  static inline engine::Event<> OnShowPrivacyPolicy;
  static inline Provider<std::optional<std::string>> OnGetLocalDeviceId;
  static inline Provider<std::optional<std::string>> OnGetLocalDataId;
  static inline ResultHandler LoginResultAction;
  static inline ResultHandler LoginResultForRealName;
  static inline engine::Event<bool> LogoutAction;
  static inline ResultHandler SignUpResultAction;
  static inline engine::Event<const AccountChangeResult&> OnAccountChange;
  static inline ResultHandler RenewResultAction;
  static inline engine::Event<> OnClickBindApple;
  static inline engine::Event<> OnClickBindGoogle;
  static inline Provider<bool> OnGetLegencyAvailable;

  void Initialized();
  void BindPhone(const std::string& state, const std::string& extra);
  void BindEmail(const std::string& state, const std::string& extra);
  void DisAgreePrivacy(const std::string& extra);
  void ShowPrivacyPolicy();
  // None without a provider.
  std::optional<std::string> GetLocalDeviceId();
  std::optional<std::string> GetLocalDataId();
  // False without a provider.
  bool GetLegencyAvailable();

  void OnLoginResultAction(const AccountResult& result);
  void OnLoginResultForRealName(const AccountResult& result);
  void OnLogoutAction(bool success);
  void OnSignUpResultAction(const AccountResult& result);
  void OnAccountChanged(const AccountChangeResult& result);
  void OnRenewResultAction(const AccountResult& result);
  void ClickBindApple();
  void ClickBindGoogle();

  // Forgets every handler and provider (tests).
  static void Clear();
};

// The failure record as the account events carry it.
Failure<AccountFailResult> AccountFailure(AccountFailResult error);
AccountResult AccountOk(UniversalSdkType sdkType, bool isRenew = false);
AccountResult AccountErr(AccountFailResult error);

}  // namespace sdk::accounts
