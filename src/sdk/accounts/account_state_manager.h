// The one holder of the player's account state: signed in or not, the user, the session whose token rides on
// every request, and the settings of the login windows. It restores the cached session at start (staying
// signed out until a sign-in or renewal succeeds), turns a sign-in reply into the signed-in state, signs out,
// renews the cached session against the profile service, and answers which account kinds the distribution
// allows. The facade's start-up makes the one instance; everything else reads it through Instance().
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sdk/accounts/account_user.h"
#include "sdk/accounts/sdk_events.h"
#include "sdk/kit/config/game_config.h"
#include "sdk/transport/core/observable.h"

namespace sdk {
class VelkaroServiceCore;
namespace user_auth {
class UserAuthClient;
class UserProfileClient;
}  // namespace user_auth
}  // namespace sdk

namespace engine {
class HttpClient;
}

namespace sdk::accounts {

// Readers compare with LoggedIn alone.
ENGINE_ENUM(LoginStatus, UnLogin = 0, LoggedIn = 1, Logining = 2, RegisteSuccess = 3, Registing = 4,
            ChangeAccountBind = 5, Banned = 6, Invalid = 7);
ENGINE_ENUM(LoginPlaneType, PhoneOrEmail = 0, EmailOnly = 1);
ENGINE_ENUM(RegisterPlaneType, Phone = 0, Email = 1);

struct SdkLoginView {
  accounts::LoginPlaneType LoginPlaneType = LoginPlaneType::PhoneOrEmail;
  accounts::RegisterPlaneType RegisterPlaneType = RegisterPlaneType::Phone;
  bool Closable = true;
  std::string LastLoginAccount;  // The account text of the last password sign-in that succeeded.
};

struct SdkState {
  std::string UniqueId;
  LoginStatus Status = LoginStatus::UnLogin;
  UniversalSdkType CurrentLoginType = UniversalSdkType::Unknown;
  accounts::User User;        // Empty while signed out.
  accounts::Session Session;  // Empty while signed out.
  SdkLoginView View;
};

struct GrantInfo {
  UniversalSdkType LoginBy = UniversalSdkType::Unknown;
  std::string OpenId;
};

// The user-auth and user-profile clients, both on the core's shared HTTP client and its base address.
class APIsClient {
 public:
  explicit APIsClient(VelkaroServiceCore& core);
  ~APIsClient();

  std::shared_ptr<engine::HttpClient> Client() const;

  VelkaroServiceCore* Core;
  std::unique_ptr<user_auth::UserAuthClient> UserAuth;
  std::unique_ptr<user_auth::UserProfileClient> UserProfile;
};

class AccountStateManager {
 public:
  // Restores the cached session and its bearer token; the status stays UnLogin.
  AccountStateManager(VelkaroServiceCore& core, GameConfig config);
  ~AccountStateManager();
  AccountStateManager(const AccountStateManager&) = delete;
  AccountStateManager& operator=(const AccountStateManager&) = delete;

  // Set by the facade's start-up right after construction; null before.
  static AccountStateManager* Instance;

  bool HasLoggedIn() const { return State.Status == LoginStatus::LoggedIn; }

  // Takes a sign-in reply into the state, the request context and the cache. A reply without its user, player
  // or session changes nothing and answers false; the caller then takes its error path.
  bool Login(UniversalSdkType loginBy, const user_auth::LoginReply& reply);
  bool Login(const user_auth::LoginReply& reply, const GrantInfo& grantInfo);
  // Empties user and session, clears the token and the cached session, then raises LogoutAction(true).
  void Logout();
  // The same without the event.
  void ExternalLogout();

  // False, sending nothing, without a cached session with a token.
  Observable<bool> Renew();
  // Never fails: every failure is a RenewResultAction failure and the value false.
  Observable<bool> Renew(UniversalSdkType loginType);

  bool AcceptLoginType(UniversalSdkType accountType) const;
  bool AcceptRegisterType(UniversalSdkType accountType) const;
  bool OnlyLoginByOAuth() const;
  // Email for an e-mail address, Phone for a mainland mobile number, otherwise Unknown.
  static UniversalSdkType MatchAccountTypeByAccount(const std::optional<std::string>& account);

  // A renewal gives up after this long without a reply, before the HTTP client's own time-out.
  static constexpr double kRenewTimeoutSeconds = 10;

  std::unique_ptr<APIsClient> Client;
  VelkaroServiceCore* Core;
  SdkState State;
  SdkEvents Events;
  GameConfig Config;

 private:
  static Task<bool> RenewOnce(AccountStateManager* self, UniversalSdkType loginType);
  void ClearSession();
};

}  // namespace sdk::accounts
