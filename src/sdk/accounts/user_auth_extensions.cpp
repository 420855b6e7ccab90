#include "sdk/accounts/user_auth_extensions.h"

#include "engine/core/unwritten.h"

namespace sdk::accounts {

Observable<LoginGenericResult> UserAuthExtensions::LoginByCredential(user_auth::UserAuthClient&,
                                                                     UniversalSdkType, std::string) {
  engine::Unwritten("credential sign-in");
}
Observable<LoginGenericResult> UserAuthExtensions::LoginByPassword(user_auth::UserAuthClient&,
                                                                   UniversalSdkType, std::string,
                                                                   std::string) {
  engine::Unwritten("password sign-in");
}
Task<LoginGenericResult> UserAuthExtensions::SetupAgentHubUserInfoAndCatchApiException(
    UniversalSdkType, Task<user_auth::LoginReply>) {
  engine::Unwritten("sign-in replies");
}
CheckResult UserAuthExtensions::AccountTypeCheck(UniversalSdkType) { engine::Unwritten("sign-in checks"); }
CheckResult UserAuthExtensions::InternetReachabilityCheck() { engine::Unwritten("sign-in checks"); }
void UserAuthExtensions::RevokeLatestSessionOrDefault(user_auth::UserProfileClient&) {
  engine::Unwritten("session revocation");
}
LoginFailure UserAuthExtensions::ToLoginFailure(const ApiException&, std::exception_ptr) {
  engine::Unwritten("login failures");
}
void UserAuthExtensions::HandleBanInfo(User&, const engine::OrderedMap<std::string, std::string>*) {
  engine::Unwritten("ban details");
}

}  // namespace sdk::accounts
