#include "sdk/accountui/account_links.h"

#include <fmt/format.h>

#include "engine/core/unwritten.h"
#include "sdk/accounts/regex_util.h"
#include "sdk/kit/agents/account_agents.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/agents/sdk_callback.h"
#include "sdk/kit/config/sdk_config_manager.h"

namespace sdk::accountui::links {

std::string ToString(const Outcome& outcome) {
  return fmt::format("({}, {})", outcome.success ? "True" : "False", outcome.message);
}

engine::Task<Outcome> EmailOrPhoneLogin(std::string, std::string) {
  engine::Unwritten("password sign-in flow");
}
engine::Task<Outcome> DefaultLogin() { engine::Unwritten("remembered sign-in flow"); }
engine::Task<Outcome> EmailRegiste(std::string, std::string, std::string, std::string) {
  engine::Unwritten("e-mail registration flow");
}
engine::Task<Outcome> PhoneRegiste(std::string, std::string, std::string, std::string) {
  engine::Unwritten("phone registration flow");
}
engine::Task<Outcome> SendSmsCode(std::string) { engine::Unwritten("SMS code flow"); }
engine::Task<Outcome> VerifySmsCode(std::string, std::string) { engine::Unwritten("SMS check flow"); }
engine::Task<Outcome> SendEmailCode(std::string) { engine::Unwritten("e-mail code flow"); }
engine::Task<Outcome> CommonChangePassword(std::string, std::string, std::string, std::string) {
  engine::Unwritten("password reset flow");
}
engine::Task<Outcome> PhoneChangeAccount(std::string, std::string, std::string) {
  engine::Unwritten("phone change flow");
}
engine::Task<Outcome> EmailAccountBindPhone(std::string, std::string, std::string) {
  engine::Unwritten("phone binding flow");
}
engine::Task<Outcome> EmailChangeAccount(std::string, std::string, std::string) {
  engine::Unwritten("e-mail change flow");
}
void LogoutAll() { engine::Unwritten("sign-out flow"); }
engine::Transform* LoadingParent() { engine::Unwritten("the flows' loading parent"); }
void ShowMsg(const std::string&, float) { engine::Unwritten("the flows' message"); }

Status CurrentStatus() { engine::Unwritten("account state"); }
bool HasLoggedIn() { engine::Unwritten("account state"); }
const accounts::User* CurrentUser() { engine::Unwritten("account state"); }
UniversalSdkType SessionLoginBy() { engine::Unwritten("account state"); }
std::string UniqueId() { engine::Unwritten("account state"); }
bool LoginViewClosable() { engine::Unwritten("account state"); }
std::string LastLoginAccount() { engine::Unwritten("account state"); }
int LoginPlaneType() { engine::Unwritten("account state"); }
int RegisterPlaneType() { engine::Unwritten("account state"); }
bool AcceptLoginType(UniversalSdkType) { engine::Unwritten("account state"); }
bool AcceptRegisterType(UniversalSdkType) { engine::Unwritten("account state"); }
bool OnlyLoginByOAuth() { engine::Unwritten("account state"); }

const DistroInfo* Distro() {
  const GameConfig* config = SdkConfigManager::gameConfig();
  return config ? &config->Distro : nullptr;
}

bool HasAccountAgentFor(UniversalSdkType type) {
  return AgentHub::Instance().GetAccountAgent(type) != nullptr;
}

bool AccountAgentIsShangYou() {
  BaseAccountAgent* agent = AgentHub::Instance().GetAccountAgent(SessionLoginBy());
  return dynamic_cast<ShangYouAccountAgent*>(agent) != nullptr;
}

std::string ThirdPartyUserId() { return AgentHub::Instance().userInfo().GetThirdPartyUserId(); }

std::vector<std::string> UsedAccounts() { engine::Unwritten("service cache"); }
void SetUsedAccounts(std::vector<std::string>) { engine::Unwritten("service cache"); }
std::string LastLoginSuccessAccount() { engine::Unwritten("service cache"); }
bool HasLastLoginSuccessPassword() { engine::Unwritten("service cache"); }

engine::ListenerId OnLoginResult(const engine::Referable*, std::function<void(bool)>) {
  engine::Unwritten("login result event");
}
void DropLoginResult(engine::ListenerId) { engine::Unwritten("login result event"); }
engine::ListenerId OnLogout(const engine::Referable*, std::function<void(bool)>) {
  engine::Unwritten("logout event");
}
void DropLogout(engine::ListenerId) { engine::Unwritten("logout event"); }
engine::ListenerId OnLanguageChanged(const engine::Referable*, std::function<void()>) {
  engine::Unwritten("language event");
}
void DropLanguageChanged(engine::ListenerId) { engine::Unwritten("language event"); }
void RaiseShowPrivacyPolicy() { engine::Unwritten("privacy policy event"); }
void RaiseClickBindApple() { engine::Unwritten("bind events"); }
void RaiseClickBindGoogle() { engine::Unwritten("bind events"); }
std::optional<std::string> AskLocalDataId() { engine::Unwritten("provider events"); }
std::optional<std::string> AskLocalDeviceId() { engine::Unwritten("provider events"); }
bool AskLegencyAvailable() { engine::Unwritten("provider events"); }

std::string Text(std::string_view term, std::string_view fallback) {
  return accounts::RegexUtil::Terms(term, fallback);
}
std::string TextIn(std::string_view term, std::string_view, std::string_view fallback) {
  return accounts::RegexUtil::Terms(term, fallback);
}
std::string CurrentLanguage() { engine::Unwritten("account localisation"); }
std::string ErrorText(int, std::string_view fallback) { return std::string(fallback); }

}  // namespace sdk::accountui::links
