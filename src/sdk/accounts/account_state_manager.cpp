#include "sdk/accounts/account_state_manager.h"

#include "engine/core/unwritten.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/clients/user_profile_client.h"

namespace sdk::accounts {

AccountStateManager* AccountStateManager::Instance = nullptr;

APIsClient::APIsClient(VelkaroServiceCore& core) : Core(&core) { engine::Unwritten("APIsClient"); }
APIsClient::~APIsClient() = default;
std::shared_ptr<engine::HttpClient> APIsClient::Client() const { engine::Unwritten("APIsClient"); }

AccountStateManager::AccountStateManager(VelkaroServiceCore& core, GameConfig config)
    : Core(&core), Config(std::move(config)) {
  engine::Unwritten("AccountStateManager");
}
AccountStateManager::~AccountStateManager() = default;
bool AccountStateManager::Login(UniversalSdkType, const user_auth::LoginReply&) {
  engine::Unwritten("AccountStateManager::Login");
}
bool AccountStateManager::Login(const user_auth::LoginReply&, const GrantInfo&) {
  engine::Unwritten("AccountStateManager::Login");
}
void AccountStateManager::Logout() { engine::Unwritten("AccountStateManager::Logout"); }
void AccountStateManager::ExternalLogout() { engine::Unwritten("AccountStateManager::ExternalLogout"); }
Observable<bool> AccountStateManager::Renew() { engine::Unwritten("AccountStateManager::Renew"); }
Observable<bool> AccountStateManager::Renew(UniversalSdkType) {
  engine::Unwritten("AccountStateManager::Renew");
}
bool AccountStateManager::AcceptLoginType(UniversalSdkType) const { engine::Unwritten("AcceptLoginType"); }
bool AccountStateManager::AcceptRegisterType(UniversalSdkType) const {
  engine::Unwritten("AcceptRegisterType");
}
bool AccountStateManager::OnlyLoginByOAuth() const { engine::Unwritten("OnlyLoginByOAuth"); }
UniversalSdkType AccountStateManager::MatchAccountTypeByAccount(const std::optional<std::string>&) {
  engine::Unwritten("MatchAccountTypeByAccount");
}
Task<bool> AccountStateManager::RenewOnce(UniversalSdkType) { engine::Unwritten("RenewOnce"); }
void AccountStateManager::ClearSession() { engine::Unwritten("ClearSession"); }

}  // namespace sdk::accounts
