// The single front of the account package. The service facade boots it once at start-up; the game's bridge
// signs in, renews, signs out and opens the account screens through it. It installs the UI hooks of the
// package's flows, follows the game's language, and bridges the channel SDKs' account agents.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/reflect/described.h"
#include "sdk/accounts/account_user.h"
#include "sdk/accounts/login_result.h"
#include "sdk/kit/agents/sdk_callback.h"
#include "sdk/kit/config/game_config.h"
#include "sdk/kit/config/grant_types.h"
#include "sdk/kit/util/native_util.h"
#include "sdk/transport/core/observable.h"

namespace engine {
class Label;
class Transform;
}  // namespace engine

namespace sdk {
class VelkaroServiceCore;
class SdkAgent;
}  // namespace sdk

namespace sdk::accounts {

class AccountStateManager;

// The two inputs of the boot.
struct AccountSdkConfig {
  VelkaroServiceCore* Core = nullptr;
  GameConfig Config;
};

// Adjusts a distribution's configuration in place before the boot.
class AccountSdkConfigBuilder {
 public:
  static GameConfig& Build(GameConfig& config, const std::function<void(AccountSdkConfigBuilder&)>& action);
  AccountSdkConfigBuilder& Run(const std::function<void(AccountSdkConfigBuilder&)>& action);

  // Changes nothing without a password grant.
  AccountSdkConfigBuilder& UsePasswordAuthAccountType(PasswordAuthAccountType type);
  AccountSdkConfigBuilder& DisableProfileFieldByPasswordAccountType(PasswordAuthAccountType type);
  AccountSdkConfigBuilder& UseComplexPasswordCheck(bool use);

  GameConfig* Config = nullptr;
};

// What a channel's account agent answered to a sign-in: the channel's login data, a credential.
struct AgentLoginResponse {
  std::string Json;
};
using AgentLoginResult = Result<AgentLoginResponse, SdkError>;

// A failed native sign-in, attached to the failures that it causes.
class NativeClientException : public std::runtime_error {
 public:
  NativeClientException(std::string errorCode, std::string reason)
      : std::runtime_error("native client error " + errorCode),
        ErrorCode(std::move(errorCode)),
        Reason(std::move(reason)) {}
  std::string ErrorCode;
  std::string Reason;
};

// A configuration that cannot serve the call ("invalid grantType config", "invalid agent config").
class AccountConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AccountSdk {
 public:
  using LoginErrorCode = accounts::LoginErrorCode;
  ENGINE_NESTED_ENUM(BindErrorKind, AlreadyExists = 0, NotFound = 1, Unauthenticated = 2, InvalidArgument = 3,
                     UnExpected = 4, NativeClientError = 5, Timeout = 6);
  ENGINE_NESTED_ENUM(GetUserProfileMode, Local = 0, Remote = 1);
  using BindGenericResult = Result<SdkState*, Failure<BindErrorKind>>;
  using InspectGenericResult = Result<user_auth::InspectResult, Failure<user_auth::InspectErrorKind>>;

  struct LoginOptions {
    std::optional<UniversalSdkType> Type;  // None: the distribution's default.
    std::optional<bool> AutoRenew;         // None: the type's default.
    std::string Extra;                     // For the native agent's login.
    std::function<void(bool)> AfterRenew;  // Told whether a renewal that was tried succeeded.
    bool DisableLoadingScreen = false;
    bool DisableAutoLoginAfterAutoRenew = false;
  };

  static std::shared_ptr<AccountSdk> Bootstrap(AccountSdkConfig config);
  // Has the label show its term in the current language, and follow the language as it changes: what the
  // package's windows ask of their labels once it has started.
  static void ShowTerm(engine::Label* label, const std::string& term);
  explicit AccountSdk(VelkaroServiceCore& core);
  ~AccountSdk();

  // "ChineseSimplified" is "Chinese"; a language the texts lack selects the device's.
  void SwitchLanguage(std::string language);
  void SwitchLanguage(SystemLanguage language);

  // Sign-in. Each starts at once, but for the password window, which opens when subscribed.
  Observable<LoginGenericResult> Login();
  Observable<LoginGenericResult> Login(UniversalSdkType type);
  Observable<LoginGenericResult> Login(UniversalSdkType type, std::string extra);
  Observable<LoginGenericResult> Login(UniversalSdkType type, bool autoRenew);
  Observable<LoginGenericResult> Login(LoginOptions options);
  static LoginOptions GetDefaultLoginOptionsByLoginType(UniversalSdkType type);
  // A stored session with a token; reads the protected store, not the state.
  bool HasSession() const;

  // Renewal and sign-out.
  Observable<LoginGenericResult> Renew(UniversalSdkType type);
  Observable<LoginGenericResult> Renew();
  void Logout(std::function<void()> callback, bool confirm);

  // The channel's account agents. AgentLogin throws AccountConfigError without an agent of the type.
  Observable<AgentLoginResult> AgentLogin(UniversalSdkType type, std::string extra);
  void AgentLogout(UniversalSdkType type);

  // Linked identities and the profile. Bind and Inspect throw for a type they cannot serve.
  Observable<BindGenericResult> Bind(UniversalSdkType type, std::string extra);
  Observable<InspectGenericResult> Inspect(UniversalSdkType type);
  Observable<SdkState*> GetUserProfile(GetUserProfileMode mode);
  User GetUserInfo() const;

  // The account windows.
  AccountSdk& ShowUiView();
  AccountSdk& HideUiView();
  AccountSdk& ShowAccountData();
  AccountSdk& ShowCloudSaveInfo();
  AccountSdk& ShowCloudInfo();
  AccountSdk& SetCanvasSortingOrder(int order);
  AccountSdk& HideUIRightBottom();
  AccountSdk& ShowUIRightBottom();
  void ShowAccountInformationBtn();
  void HideAccountInformationBtn();
  void ShowMsg(const std::string& msg);

  // The account web pages: binding a phone or an e-mail address, deleting the account.
  void BindPhone();
  void BindEmail();
  void LogOff();
  static std::string GetLogOffURL();

  // The persistent accounts canvas, under which the package's windows, dialogs and messages show.
  engine::Ref<engine::Transform> Root;
  std::unique_ptr<AccountStateManager> StateManager;

  // The service core that the facade was made on.
  VelkaroServiceCore& Core() const { return *core; }

 private:
  Observable<LoginGenericResult> LoginByUniversalType(UniversalSdkType type, bool autoRenew,
                                                      std::string extra, bool disableLoadingScreen);
  Observable<LoginGenericResult> LoginByPasswordAuth();
  Observable<LoginGenericResult> LoginByGuestAuth();
  Observable<LoginGenericResult> LoginByAgent(UniversalSdkType type, bool autoRenew, std::string extra);
  Task<LoginGenericResult> LoginByCredentialAndSendEvent(UniversalSdkType type, std::string credential);
  void OnSwitchUser(const std::string& json, SdkAgent* agent);
  void OnNativeLogout(SdkAgent* agent);
  void SubscribeNativeLogout();
  template <class... Args, class Handler>
  void Hook(engine::Event<Args...>& hook, Handler handler) {
    const engine::ListenerId id = hook.Subscribe(std::move(handler));
    unhooks.push_back([&hook, id] { hook.Unsubscribe(id); });
  }

  VelkaroServiceCore* core;
  // The facade's handlers of the package's static hooks go with it.
  std::vector<std::function<void()>> unhooks;
  std::optional<engine::ListenerId> switchUserListener;
  std::optional<engine::ListenerId> nativeLogoutListener;
};

}  // namespace sdk::accounts
