#include "sdk/accounts/sdk_events.h"

#include "engine/core/unwritten.h"

namespace sdk::accounts {

std::string AccountFailResult::ToString() const { engine::Unwritten("AccountFailResult::ToString"); }
void SdkEvents::Initialized() { engine::Unwritten("SdkEvents"); }
void SdkEvents::BindPhone(const std::string&, const std::string&) { engine::Unwritten("SdkEvents"); }
void SdkEvents::BindEmail(const std::string&, const std::string&) { engine::Unwritten("SdkEvents"); }
void SdkEvents::DisAgreePrivacy(const std::string&) { engine::Unwritten("SdkEvents"); }
void SdkEvents::ShowPrivacyPolicy() { engine::Unwritten("SdkEvents"); }
std::optional<std::string> SdkEvents::GetLocalDeviceId() { engine::Unwritten("SdkEvents"); }
std::optional<std::string> SdkEvents::GetLocalDataId() { engine::Unwritten("SdkEvents"); }
bool SdkEvents::GetLegencyAvailable() { engine::Unwritten("SdkEvents"); }
void SdkEvents::OnLoginResultAction(const AccountResult&) { engine::Unwritten("SdkEvents"); }
void SdkEvents::OnLoginResultForRealName(const AccountResult&) { engine::Unwritten("SdkEvents"); }
void SdkEvents::OnLogoutAction(bool) { engine::Unwritten("SdkEvents"); }
void SdkEvents::OnSignUpResultAction(const AccountResult&) { engine::Unwritten("SdkEvents"); }
void SdkEvents::OnAccountChanged(const AccountChangeResult&) { engine::Unwritten("SdkEvents"); }
void SdkEvents::OnRenewResultAction(const AccountResult&) { engine::Unwritten("SdkEvents"); }
void SdkEvents::ClickBindApple() { engine::Unwritten("SdkEvents"); }
void SdkEvents::ClickBindGoogle() { engine::Unwritten("SdkEvents"); }
void SdkEvents::Clear() { engine::Unwritten("SdkEvents"); }
Failure<AccountFailResult> AccountFailure(AccountFailResult) { engine::Unwritten("AccountFailure"); }
AccountResult AccountOk(UniversalSdkType, bool) { engine::Unwritten("AccountOk"); }
AccountResult AccountErr(AccountFailResult) { engine::Unwritten("AccountErr"); }

}  // namespace sdk::accounts
