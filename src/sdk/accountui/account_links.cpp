/*
 * Forwards the account windows' calls to the account controller, the state manager, the agent hub,
 * the event sources and the localization, and turns their types into the plain ones of this
 * namespace. The flows that return a task pass through Run, which awaits the controller's task and
 * repacks its result pair as an Outcome. Reads of the account state go through State(), which can
 * be null before the accounts start, so each reader tests it and has an answer of its own for that
 * case. The remembered accounts need one step more: they are reached through ServiceCache, which
 * wants the state, its core and the core's cache to exist.
 */
#include "sdk/accountui/account_links.h"

#include <fmt/format.h>

#include "engine/scene/transform.h"
#include "sdk/accounts/account_sdk_controller.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/localization.h"
#include "sdk/accounts/sdk_events.h"
#include "sdk/kit/agents/account_agents.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/agents/sdk_callback.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/transport/core/service_core.h"
#include "sdk/transport/core/storage.h"

namespace sdk::accountui::links {

// Puts both parts in parentheses with the flag spelled out: a success with the message "ok" gives
// "(True, ok)".
std::string ToString(const Outcome& outcome) {
  return fmt::format("({}, {})", outcome.success ? "True" : "False", outcome.message);
}

namespace {

using accounts::AccountSdkController;
using accounts::AccountStateManager;

// Reads the instance afresh at every call instead of keeping it, so a manager that appears later
// is seen. Callers must test for null before going through it.
AccountStateManager* State() { return AccountStateManager::Instance; }

Outcome From(const accounts::ResultPair& pair) { return {pair.first, pair.second}; }

// Takes the task by value, so the coroutine's own frame holds it while it is awaited. Converting
// here keeps accounts::ResultPair out of the interface the windows see.
engine::Task<Outcome> Run(engine::Task<accounts::ResultPair> flow) { co_return From(co_await flow); }

// Walks from the state to its core to the core's cache and answers null at the first link that is
// absent. The cache keeps its owner; the pointer is meant for use at once, not for storing.
SdkCache* ServiceCache() {
  AccountStateManager* state = State();
  return state && state->Core && state->Core->Cache ? state->Core->Cache.get() : nullptr;
}

}  // namespace

// Not a coroutine itself: it moves its by-value arguments on to the controller and returns the
// task that Run makes, so it keeps no reference to the caller's strings. The flows below follow
// the same pattern.
engine::Task<Outcome> EmailOrPhoneLogin(std::string account, std::string password) {
  return Run(AccountSdkController::EmailOrPhoneLogin(std::move(account), std::move(password)));
}
engine::Task<Outcome> DefaultLogin() { return Run(AccountSdkController::DefaultLogin()); }
engine::Task<Outcome> EmailRegiste(std::string email, std::string code, std::string password,
                                   std::string confirm) {
  return Run(AccountSdkController::EmailRegiste(std::move(email), std::move(code), std::move(password),
                                                std::move(confirm)));
}
engine::Task<Outcome> PhoneRegiste(std::string phone, std::string code, std::string password,
                                   std::string confirm) {
  return Run(AccountSdkController::PhoneRegiste(std::move(phone), std::move(code), std::move(password),
                                                std::move(confirm)));
}
engine::Task<Outcome> SendSmsCode(std::string phone) {
  return Run(AccountSdkController::SendSmsCode(std::move(phone)));
}
engine::Task<Outcome> VerifySmsCode(std::string phone, std::string code) {
  return Run(AccountSdkController::VerifySmsCode(std::move(phone), std::move(code)));
}
engine::Task<Outcome> SendEmailCode(std::string email) {
  return Run(AccountSdkController::SendEmailCode(std::move(email)));
}
engine::Task<Outcome> CommonChangePassword(std::string account, std::string password, std::string confirm,
                                           std::string code) {
  return Run(AccountSdkController::CommonChangePassword(std::move(account), std::move(password),
                                                        std::move(confirm), std::move(code)));
}
engine::Task<Outcome> PhoneChangeAccount(std::string phone, std::string password, std::string code) {
  return Run(
      AccountSdkController::PhoneChangeAccount(std::move(phone), std::move(password), std::move(code)));
}
engine::Task<Outcome> EmailAccountBindPhone(std::string phone, std::string password, std::string code) {
  return Run(
      AccountSdkController::EmailAccountBindPhone(std::move(phone), std::move(password), std::move(code)));
}
engine::Task<Outcome> EmailChangeAccount(std::string email, std::string password, std::string code) {
  return Run(
      AccountSdkController::EmailChangeAccount(std::move(email), std::move(password), std::move(code)));
}
void LogoutAll() { AccountSdkController::LogoutAll(); }
void ConfirmLogout(std::function<void()> then) { AccountSdkController::ConfirmLogout(std::move(then)); }
// Unwraps the controller's handle into a raw pointer that owns nothing; ask again rather than
// store it.
engine::Transform* LoadingParent() { return AccountSdkController::ShowLoadingTransformParent().Get(); }
void ShowMsg(const std::string& text, float seconds) {
  accounts::CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), text, seconds);
}

// Before the accounts start nobody is signed in, and the defaults of a fresh state hold.
Status CurrentStatus() { return State() ? static_cast<Status>(State()->State.Status) : Status::UnLogin; }
bool HasLoggedIn() { return State() && State()->HasLoggedIn(); }
// Null unless somebody is signed in, even if the state still holds a user record. The pointer
// leads into the state manager's own record, so it must not outlive that manager, and what it
// shows changes with the state.
const accounts::User* CurrentUser() {
  return State() && State()->HasLoggedIn() ? &State()->State.User : nullptr;
}
UniversalSdkType SessionLoginBy() {
  return State() ? State()->State.Session.LoginBy : UniversalSdkType::Unknown;
}
std::string UniqueId() { return State() ? State()->State.UniqueId : ""; }
// The one yes-or-no answer here that is true without a state: a login window opened that early can
// still be closed.
bool LoginViewClosable() { return !State() || State()->State.View.Closable; }
std::string LastLoginAccount() { return State() ? State()->State.View.LastLoginAccount : ""; }
// The cast spares the windows the state's own enum. Without a state the answer is 0, so the form
// that takes a phone number or an e-mail address is chosen.
int LoginPlaneType() { return State() ? static_cast<int>(State()->State.View.LoginPlaneType) : 0; }
int RegisterPlaneType() { return State() ? static_cast<int>(State()->State.View.RegisterPlaneType) : 0; }
bool AcceptLoginType(UniversalSdkType type) { return State() && State()->AcceptLoginType(type); }
bool AcceptRegisterType(UniversalSdkType type) { return State() && State()->AcceptRegisterType(type); }
bool OnlyLoginByOAuth() { return State() && State()->OnlyLoginByOAuth(); }

// Prefers the configuration held by the running accounts and falls back to the game's
// configuration before they start. Null is left only for when neither exists, so callers must test
// the result.
const DistroInfo* Distro() {
  if (State()) return &State()->Config.Distro;
  const GameConfig* config = SdkConfigManager::gameConfig();
  return config ? &config->Distro : nullptr;
}

bool HasAccountAgentFor(UniversalSdkType type) {
  return AgentHub::Instance().GetAccountAgent(type) != nullptr;
}

// The agent is looked up by the session's login kind, which is Unknown without a state. A
// dynamic_cast of a null pointer gives null, so a missing agent answers false without a separate
// test.
bool AccountAgentIsShangYou() {
  BaseAccountAgent* agent = AgentHub::Instance().GetAccountAgent(SessionLoginBy());
  return dynamic_cast<ShangYouAccountAgent*>(agent) != nullptr;
}

std::string ThirdPartyUserId() { return AgentHub::Instance().userInfo().GetThirdPartyUserId(); }

// An empty list stands both for no remembered accounts and for no cache yet; the caller cannot
// tell the two apart.
std::vector<std::string> UsedAccounts() {
  SdkCache* cache = ServiceCache();
  return cache ? cache->UsedAccounts() : std::vector<std::string>{};
}
// Replaces the whole list and then saves it, in that order, so that the new list is what gets
// saved. To add one account, the caller passes the old ones along with it. Without a cache nothing
// is kept.
void SetUsedAccounts(std::vector<std::string> accounts) {
  if (SdkCache* cache = ServiceCache()) {
    cache->SetUsedAccounts(std::move(accounts));
    cache->SaveUsedAccounts();
  }
}
std::string LastLoginSuccessAccount() {
  SdkCache* cache = ServiceCache();
  return cache ? cache->LastLoginSuccessAccount() : "";
}
// Tells only whether a password is stored and does not hand it out.
bool HasLastLoginSuccessPassword() {
  SdkCache* cache = ServiceCache();
  return cache && !cache->LastLoginSuccessPassword().empty();
}

// The windows need only success or failure, so the wrapper reduces the AccountResult to a bool
// before calling the handler. The handler is moved into the wrapper, which then holds it for the
// life of the subscription.
engine::ListenerId OnLoginResult(const engine::Referable* owner, std::function<void(bool)> handler) {
  return accounts::SdkEvents::LoginResultAction.Subscribe(
      owner,
      [handler = std::move(handler)](const accounts::AccountResult& result) { handler(result.IsOk()); });
}
void DropLoginResult(engine::ListenerId id) { accounts::SdkEvents::LoginResultAction.Unsubscribe(id); }
// The logout event already carries a bool, so the handler is subscribed directly, without a
// wrapper as for the login result.
engine::ListenerId OnLogout(const engine::Referable* owner, std::function<void(bool)> handler) {
  return accounts::SdkEvents::LogoutAction.Subscribe(owner, std::move(handler));
}
void DropLogout(engine::ListenerId id) { accounts::SdkEvents::LogoutAction.Unsubscribe(id); }
engine::ListenerId OnLanguageChanged(const engine::Referable* owner, std::function<void()> handler) {
  return accounts::Localization::Instance().OnLocalizeEvent.Subscribe(owner, std::move(handler));
}
void DropLanguageChanged(engine::ListenerId id) {
  accounts::Localization::Instance().OnLocalizeEvent.Unsubscribe(id);
}
// Without a state there is nobody to tell, and the click has no effect. The two bind events below
// behave alike.
void RaiseShowPrivacyPolicy() {
  if (State()) State()->Events.ShowPrivacyPolicy();
}
void RaiseClickBindApple() {
  if (State()) State()->Events.ClickBindApple();
}
void RaiseClickBindGoogle() {
  if (State()) State()->Events.ClickBindGoogle();
}
// No value before the accounts start; afterwards the answer is whatever the event returns, which
// may be empty too. Callers therefore have to handle the empty case at any time.
std::optional<std::string> AskLocalDataId() {
  return State() ? State()->Events.GetLocalDataId() : std::nullopt;
}
std::optional<std::string> AskLocalDeviceId() {
  return State() ? State()->Events.GetLocalDeviceId() : std::nullopt;
}
bool AskLegencyAvailable() { return State() && State()->Events.GetLegencyAvailable(); }

// The views are copied into strings for the call, so the caller's buffers need to last only until
// it returns.
std::string Text(std::string_view term, std::string_view fallback) {
  return accounts::Localization::Instance().GetNetLocalization(std::string(term), std::string(fallback));
}
std::string TextIn(std::string_view term, std::string_view language, std::string_view fallback) {
  return accounts::Localization::Instance().GetNetLocalization(std::string(term), std::string(language),
                                                               std::string(fallback));
}
std::string CurrentLanguage() { return accounts::Localization::Instance().CurrentLanguage(); }
// Takes a plain int so that callers need not know the legacy enum; the cast does no range check.
// The account window, for instance, passes 102 for a banned user, with an empty fallback.
std::string ErrorText(int legacyCode, std::string_view fallback) {
  return accounts::Localization::Instance().GetErrorCodeLocalization(
      static_cast<accounts::LegacyErrCode>(legacyCode), std::string(fallback));
}

}  // namespace sdk::accountui::links
