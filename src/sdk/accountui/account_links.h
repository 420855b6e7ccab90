// What the account windows read of the account state and the distribution, and the account flows they
// start, gathered in one place so that the windows speak of the player's account and not of the package's
// plumbing. Only the account windows include this.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/task.h"
#include "sdk/kit/config/game_config.h"
#include "sdk/kit/config/sdk_types.h"

namespace engine {
class Referable;
class Transform;
}  // namespace engine

namespace sdk::accounts {
struct User;
}

namespace sdk::accountui::links {

// What an account flow answers: whether it succeeded, and what the player was told.
struct Outcome {
  bool success = false;
  std::string message;
};
std::string ToString(const Outcome& outcome);

// The flows.
engine::Task<Outcome> EmailOrPhoneLogin(std::string account, std::string password);
engine::Task<Outcome> DefaultLogin();
engine::Task<Outcome> EmailRegiste(std::string email, std::string code, std::string password,
                                   std::string confirm);
engine::Task<Outcome> PhoneRegiste(std::string phone, std::string code, std::string password,
                                   std::string confirm);
engine::Task<Outcome> SendSmsCode(std::string phone);
engine::Task<Outcome> VerifySmsCode(std::string phone, std::string code);
engine::Task<Outcome> SendEmailCode(std::string email);
engine::Task<Outcome> CommonChangePassword(std::string account, std::string password, std::string confirm,
                                           std::string code);
engine::Task<Outcome> PhoneChangeAccount(std::string phone, std::string password, std::string code);
engine::Task<Outcome> EmailAccountBindPhone(std::string phone, std::string password, std::string code);
engine::Task<Outcome> EmailChangeAccount(std::string email, std::string password, std::string code);
void LogoutAll();
// Asks the player first, in the same dialog as the title's sign-out; `then` runs once they have signed out.
void ConfirmLogout(std::function<void()> then);
// Where the flows' loading windows, dialogs and messages go: the accounts canvas.
engine::Transform* LoadingParent();
void ShowMsg(const std::string& text, float seconds);

// The account state.
ENGINE_ENUM(Status, UnLogin = 0, LoggedIn = 1, Logining = 2, RegisteSuccess = 3, Registing = 4,
            ChangeAccountBind = 5, Banned = 6, Invalid = 7);
Status CurrentStatus();
inline bool IsLoggedIn() { return CurrentStatus() == Status::LoggedIn; }
bool HasLoggedIn();
const accounts::User* CurrentUser();
UniversalSdkType SessionLoginBy();
std::string UniqueId();
bool LoginViewClosable();
std::string LastLoginAccount();
// 0 takes a phone number or an e-mail address; anything else e-mail only.
int LoginPlaneType();
// 0 registers by phone; anything else by e-mail.
int RegisterPlaneType();
bool AcceptLoginType(UniversalSdkType type);
bool AcceptRegisterType(UniversalSdkType type);
bool OnlyLoginByOAuth();
// None before the distribution is known.
const DistroInfo* Distro();
// An agent of the kit answers for this login kind.
bool HasAccountAgentFor(UniversalSdkType type);
bool AccountAgentIsShangYou();
std::string ThirdPartyUserId();

// The remembered accounts and the last successful sign-in.
std::vector<std::string> UsedAccounts();
void SetUsedAccounts(std::vector<std::string> accounts);
std::string LastLoginSuccessAccount();
bool HasLastLoginSuccessPassword();

// The events the windows follow; each subscription ends with its owner.
engine::ListenerId OnLoginResult(const engine::Referable* owner, std::function<void(bool success)> handler);
void DropLoginResult(engine::ListenerId id);
engine::ListenerId OnLogout(const engine::Referable* owner, std::function<void(bool success)> handler);
void DropLogout(engine::ListenerId id);
engine::ListenerId OnLanguageChanged(const engine::Referable* owner, std::function<void()> handler);
void DropLanguageChanged(engine::ListenerId id);
void RaiseShowPrivacyPolicy();
void RaiseClickBindApple();
void RaiseClickBindGoogle();
std::optional<std::string> AskLocalDataId();
std::optional<std::string> AskLocalDeviceId();
bool AskLegencyAvailable();

// The texts: by term, with a built-in default for when the term has none.
std::string Text(std::string_view term, std::string_view fallback);
std::string TextIn(std::string_view term, std::string_view language, std::string_view fallback);
std::string CurrentLanguage();
// The text of a legacy error code ("Err/" and its name).
std::string ErrorText(int legacyCode, std::string_view fallback);

}  // namespace sdk::accountui::links
