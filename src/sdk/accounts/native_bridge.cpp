// The facade's end of the channels' account SDKs: one native sign-in and its one answer, a native sign-out,
// and what a channel reports by itself (a switched account, a sign-out).
#include "engine/core/task.h"
#include "sdk/accounts/account_sdk.h"
#include "sdk/accounts/account_sdk_controller.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/localization.h"
#include "sdk/accounts/user_auth_extensions.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::accounts {
namespace {

constexpr float kMessageSeconds = 4;

// The two subscriptions of one wait for a native answer.
struct NativeWait {
  std::optional<engine::ListenerId> login, loginFail;
  engine::TaskSource<AgentLoginResult> answer;

  void Finish(AgentLoginResult result) {
    SdkCallback& callback = AgentHub::Instance().Callback();
    if (login) callback.onLogin.Unsubscribe(*login);
    if (loginFail) callback.onLoginFail.Unsubscribe(*loginFail);
    login.reset();
    loginFail.reset();
    LogHelper::Instance().Log("receive message in subject observer");
    answer.Complete(std::move(result));
  }
};

void ShowLoginFailed(const SdkError& error) {
  std::string text = Localization::Instance().GetNetLocalization("cloudsave/login_error", "登录失败");
  if (!error.errorCode.empty()) text += ": " + error.errorCode;
  CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), text, kMessageSeconds);
}

}  // namespace

Observable<AgentLoginResult> AccountSdk::AgentLogin(UniversalSdkType type, std::string extra) {
  LogHelper::Instance().Log("Call agentLogin");
  BaseAccountAgent* agent = AgentHub::Exists() ? AgentHub::Instance().GetAccountAgent(type) : nullptr;
  if (!agent) throw AccountConfigError("invalid agent config");
  SdkCallback& callback = AgentHub::Instance().Callback();
  auto wait = std::make_shared<NativeWait>();
  const SdkAgent* asked = agent;
  // The login data is a credential: the log says that it came, and from whom, never what it holds.
  wait->login = callback.onLogin.Subscribe([wait, asked](const std::string& json, SdkAgent* from) {
    LogHelper::Instance().Log("receive agent callback");
    LogHelper::Instance().Log(fmt::format("is the some agent: {}", from == asked ? "True" : "False"));
    if (from == asked) wait->Finish(AgentLoginResult::Ok({.Json = json}));
  });
  wait->loginFail = callback.onLoginFail.Subscribe([wait, asked](const SdkError& error, SdkAgent* from) {
    LogHelper::Instance().Log("receive agent LoginFail callback");
    LogHelper::Instance().Log(fmt::format("is the some agent: {}", from == asked ? "True" : "False"));
    if (from != asked) return;
    ShowLoginFailed(error);
    wait->Finish(AgentLoginResult::Err(error));
  });
  const Task<AgentLoginResult> answer = wait->answer.GetTask();
  agent->callLogin(extra);
  return Observable<AgentLoginResult>::Defer([answer] { return answer; });
}

void AccountSdk::AgentLogout(UniversalSdkType type) {
  if (!AgentHub::Exists()) return;
  if (BaseAccountAgent* agent = AgentHub::Instance().GetAccountAgent(type)) agent->callLogout("");
}

void AccountSdk::OnSwitchUser(const std::string& json, SdkAgent*) {
  [](AccountSdk* facade, Observable<LoginGenericResult> signIn) -> Task<> {
    const LoginGenericResult result = co_await signIn.Subscribe();
    AccountStateManager& manager = *AccountStateManager::Instance;
    if (!result.IsOk()) {
      const UniversalSdkType before = manager.State.Session.LoginBy;
      manager.ExternalLogout();
      facade->AgentLogout(before);
      CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), "切换账号失败",
                            kMessageSeconds);
    }
    manager.Events.OnAccountChanged(result.IsOk() ? AccountChangeResult::Ok(*result.Data)
                                                  : AccountChangeResult::Err(result.Error));
  }(this, UserAuthExtensions::LoginByCredential(*StateManager->Client->UserAuth, UniversalSdkType::Game4399,
                                                json));
}

void AccountSdk::SubscribeNativeLogout() {
  if (nativeLogoutListener || !AgentHub::Exists()) return;
  nativeLogoutListener =
      AgentHub::Instance().Callback().onLogout.Subscribe([this](SdkAgent* agent) { OnNativeLogout(agent); });
}

void AccountSdk::OnNativeLogout(SdkAgent*) {
  const std::string text =
      Localization::Instance().GetNetLocalization("cloudsave/logout_success", "退出登录成功");
  // A guest or password sign-out also ends in the empty agent's answer; it has signed out already, and
  // the handler only lets go.
  AccountStateManager& manager = *AccountStateManager::Instance;
  const bool signedIn = manager.HasLoggedIn();
  if (signedIn) manager.Logout();
  AgentHub::Instance().Callback().onLogout.Unsubscribe(*nativeLogoutListener);
  nativeLogoutListener.reset();
  if (!signedIn) return;
  LogHelper::Instance().Log(fmt::format("Logout end (True, {})", text));
  const UiParent parent = AccountSdkController::ShowLoadingTransformParent();
  CommonUiUtil::ShowMsg(parent, text, kMessageSeconds);
  CommonUiUtil::HideLoadingWindow(parent);
}

}  // namespace sdk::accounts
