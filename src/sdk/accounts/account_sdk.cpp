#include "sdk/accounts/account_sdk.h"

#include "engine/core/unwritten.h"

namespace sdk::accounts {

std::shared_ptr<AccountSdk> AccountSdk::Bootstrap(AccountSdkConfig) { engine::Unwritten("the account boot"); }
AccountSdk::AccountSdk(VelkaroServiceCore& core) : core(&core) {}
AccountSdk::~AccountSdk() = default;
void AccountSdk::SwitchLanguage(std::string) { engine::Unwritten("the account language"); }
void AccountSdk::SwitchLanguage(SystemLanguage) { engine::Unwritten("the account language"); }
Observable<LoginGenericResult> AccountSdk::Login() { engine::Unwritten("sign-in"); }
Observable<LoginGenericResult> AccountSdk::Login(UniversalSdkType) { engine::Unwritten("sign-in"); }
Observable<LoginGenericResult> AccountSdk::Login(UniversalSdkType, std::string) {
  engine::Unwritten("sign-in");
}
Observable<LoginGenericResult> AccountSdk::Login(UniversalSdkType, bool) { engine::Unwritten("sign-in"); }
Observable<LoginGenericResult> AccountSdk::Login(LoginOptions) { engine::Unwritten("sign-in"); }
AccountSdk::LoginOptions AccountSdk::GetDefaultLoginOptionsByLoginType(UniversalSdkType) {
  engine::Unwritten("sign-in");
}
bool AccountSdk::HasSession() const { engine::Unwritten("sign-in"); }
Observable<LoginGenericResult> AccountSdk::Renew(UniversalSdkType) { engine::Unwritten("renewal"); }
Observable<LoginGenericResult> AccountSdk::Renew() { engine::Unwritten("renewal"); }
void AccountSdk::Logout(std::function<void()>, bool) { engine::Unwritten("sign-out"); }
Observable<AgentLoginResult> AccountSdk::AgentLogin(UniversalSdkType, std::string) {
  engine::Unwritten("native sign-in");
}
void AccountSdk::AgentLogout(UniversalSdkType) { engine::Unwritten("native sign-out"); }
Observable<AccountSdk::BindGenericResult> AccountSdk::Bind(UniversalSdkType, std::string) {
  engine::Unwritten("binding");
}
Observable<AccountSdk::InspectGenericResult> AccountSdk::Inspect(UniversalSdkType) {
  engine::Unwritten("inspection");
}
Observable<std::shared_ptr<SdkState>> AccountSdk::GetUserProfile(GetUserProfileMode) {
  engine::Unwritten("the profile");
}
User AccountSdk::GetUserInfo() const { engine::Unwritten("the profile"); }
AccountSdk& AccountSdk::ShowUiView() { engine::Unwritten("the account windows"); }
AccountSdk& AccountSdk::HideUiView() { engine::Unwritten("the account windows"); }
AccountSdk& AccountSdk::ShowAccountData() { engine::Unwritten("the account windows"); }
AccountSdk& AccountSdk::ShowCloudSaveInfo() { engine::Unwritten("the account windows"); }
AccountSdk& AccountSdk::ShowCloudInfo() { engine::Unwritten("the account windows"); }
AccountSdk& AccountSdk::SetCanvasSortingOrder(int) { engine::Unwritten("the account windows"); }
AccountSdk& AccountSdk::HideUIRightBottom() { engine::Unwritten("the account windows"); }
AccountSdk& AccountSdk::ShowUIRightBottom() { engine::Unwritten("the account windows"); }
void AccountSdk::ShowAccountInformationBtn() { engine::Unwritten("the account windows"); }
void AccountSdk::HideAccountInformationBtn() { engine::Unwritten("the account windows"); }
void AccountSdk::ShowMsg(const std::string&) { engine::Unwritten("the account windows"); }

GameConfig& AccountSdkConfigBuilder::Build(GameConfig& config,
                                           const std::function<void(AccountSdkConfigBuilder&)>& action) {
  AccountSdkConfigBuilder builder;
  builder.Config = &config;
  builder.Run(action);
  return config;
}

AccountSdkConfigBuilder& AccountSdkConfigBuilder::Run(
    const std::function<void(AccountSdkConfigBuilder&)>& action) {
  if (action) action(*this);
  return *this;
}

AccountSdkConfigBuilder& AccountSdkConfigBuilder::UsePasswordAuthAccountType(PasswordAuthAccountType) {
  engine::Unwritten("the configuration builder");
}
AccountSdkConfigBuilder& AccountSdkConfigBuilder::DisableProfileFieldByPasswordAccountType(
    PasswordAuthAccountType) {
  engine::Unwritten("the configuration builder");
}
AccountSdkConfigBuilder& AccountSdkConfigBuilder::UseComplexPasswordCheck(bool) {
  engine::Unwritten("the configuration builder");
}

}  // namespace sdk::accounts
