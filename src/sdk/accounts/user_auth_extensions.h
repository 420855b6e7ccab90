// One sign-in request to the user service, turned into a login result. A good reply becomes the signed-in
// account state: its token is the bearer of every later request, the session goes to the protected store,
// and the agent hub learns who is signed in. Every failure is a result, never an error of the stream. The
// password, the credential and the token are never logged.
#pragma once

#include <string>

#include "engine/core/ordered_map.h"
#include "sdk/accounts/login_result.h"
#include "sdk/accounts/user_service_records.h"
#include "sdk/kit/config/sdk_types.h"
#include "sdk/transport/core/observable.h"

namespace sdk {
class ApiException;
}

namespace sdk::user_auth {
class UserAuthClient;
class UserProfileClient;
}  // namespace sdk::user_auth

namespace sdk::accounts {

// What a check that passes yields.
struct Unit {};
using CheckResult = Result<Unit, LoginFailure>;

class UserAuthExtensions {
 public:
  // Sends at once.
  static Observable<LoginGenericResult> LoginByCredential(user_auth::UserAuthClient& client,
                                                          UniversalSdkType loginType, std::string credential);
  // Checks the type and the network first; sends only when both pass.
  static Observable<LoginGenericResult> LoginByPassword(user_auth::UserAuthClient& client,
                                                        UniversalSdkType loginType, std::string account,
                                                        std::string password);
  // The common end of both: applies a reply, or turns its failure into a login failure.
  static Task<LoginGenericResult> SetupAgentHubUserInfoAndCatchApiException(
      UniversalSdkType loginType, Task<user_auth::LoginReply> reply);
  static CheckResult AccountTypeCheck(UniversalSdkType loginType);
  static CheckResult InternetReachabilityCheck();
  // Asks the service to end the latest session, in the background; a failure is only logged.
  static void RevokeLatestSessionOrDefault(user_auth::UserProfileClient& client);

  // The service's refusal as a login failure, with its "localizedDetail" as the text when it has one.
  static LoginFailure ToLoginFailure(const ApiException& exception, std::exception_ptr cause);
  // An error as the log may show it: a service error by its status and code alone, since its text quotes
  // the reply, which may hold a session token.
  static std::string DescribeError(std::exception_ptr error);
  // Records a ban on the user: its time left (-1 when not given) and the user id the service names.
  // Throws for a detail that is not a whole number.
  static void HandleBanInfo(User& user, const engine::OrderedMap<std::string, std::string>* details);
};

}  // namespace sdk::accounts
