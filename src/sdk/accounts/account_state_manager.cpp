#include "sdk/accounts/account_state_manager.h"

#include <fmt/format.h>

#include <variant>

#include "engine/core/event.h"
#include "engine/core/preferences.h"
#include "engine/core/task.h"
#include "engine/net/http.h"
#include "sdk/accounts/account_sdk_controller.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/localization.h"
#include "sdk/accounts/regex_util.h"
#include "sdk/accounts/session_cache.h"
#include "sdk/accounts/user_auth_extensions.h"
#include "sdk/clients/service_client.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/clients/user_profile_client.h"
#include "sdk/kit/config/grant_types.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/sdk_context.h"
#include "sdk/transport/core/service_core.h"

namespace sdk::accounts {

AccountStateManager* AccountStateManager::Instance = nullptr;

namespace {

bool IsPasswordKind(UniversalSdkType type) {
  return type == UniversalSdkType::Email || type == UniversalSdkType::Phone;
}

// Whether the password grant's account setting lets that kind through.
bool Allows(PasswordAuthAccountType allowed, UniversalSdkType kind) {
  switch (allowed) {
    case PasswordAuthAccountType::Email: return kind == UniversalSdkType::Email;
    case PasswordAuthAccountType::Phone: return kind == UniversalSdkType::Phone;
    case PasswordAuthAccountType::PhoneAndEmail: return IsPasswordKind(kind);
  }
  return false;
}

// The grant type's name of a kind: the enumerator's, or the number for a value without one.
std::string GrantName(UniversalSdkType kind) {
  const std::string_view name = engine::EnumName(kind);
  return name.empty() ? std::to_string(static_cast<int>(kind)) : std::string(name);
}

std::string ErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

using ProfileOutcome = std::variant<user_auth::LoginReply, std::exception_ptr>;

Task<> Settle(Task<user_auth::LoginReply> request, engine::TaskSource<ProfileOutcome> done) {
  try {
    done.Complete(co_await request);
  } catch (...) {
    done.Complete(std::current_exception());
  }
}

Task<> Expire(double seconds, engine::TaskSource<ProfileOutcome> done) {
  co_await Delay(seconds);
  done.Complete(std::make_exception_ptr(std::runtime_error("the profile service gave no answer in time")));
}

// The reply, or the failure of the request or of its time limit, whichever comes first.
Task<user_auth::LoginReply> WithinLimit(Task<user_auth::LoginReply> request, double seconds) {
  engine::TaskSource<ProfileOutcome> done;
  Settle(std::move(request), done);
  Expire(seconds, done);
  ProfileOutcome outcome = co_await done.GetTask();
  if (auto* failure = std::get_if<std::exception_ptr>(&outcome)) std::rethrow_exception(*failure);
  co_return std::get<user_auth::LoginReply>(std::move(outcome));
}

}  // namespace

APIsClient::APIsClient(VelkaroServiceCore& core) : Core(&core) {
  std::shared_ptr<engine::HttpClient> http = core.HttpClient();
  const std::string baseUrl = http ? http->BaseAddress() : std::string();
  UserAuth = std::make_unique<user_auth::UserAuthClient>(baseUrl, http);
  UserProfile = std::make_unique<user_auth::UserProfileClient>(baseUrl, http);
}

APIsClient::~APIsClient() = default;

std::shared_ptr<engine::HttpClient> APIsClient::Client() const { return Core->HttpClient(); }

AccountStateManager::AccountStateManager(VelkaroServiceCore& core, GameConfig config)
    : Core(&core), Config(std::move(config)) {
  Client = std::make_unique<APIsClient>(core);
  if (const PasswordAuthGrantType* password =
          GrantTypesExtension::GetPasswordAuth(Config.Distro.GrantTypes)) {
    State.View.LoginPlaneType = password->AllowLogin == PasswordAuthAccountType::Email
                                    ? LoginPlaneType::EmailOnly
                                    : LoginPlaneType::PhoneOrEmail;
    // Without a registration setting the window keeps its default.
    if (password->AllowRegister) {
      State.View.RegisterPlaneType = password->AllowRegister->AccountType == PasswordAuthAccountType::Phone
                                         ? RegisterPlaneType::Phone
                                         : RegisterPlaneType::Email;
    }
    if (password->ForceLogin) State.View.Closable = false;
  }
  State.UniqueId = core.Context->UniqueId();
  // The session comes back with its token, but the player counts as signed in only once a sign-in or a
  // renewal has succeeded.
  if (const std::optional<SdkStateCache> cached = Cache::GetSdkStateCache(*core.Cache);
      cached && cached->Session) {
    State.Session = *cached->Session;
    if (State.Session.Token && !State.Session.Token->empty()) core.Context->SetToken(*State.Session.Token);
  }
  LogHelper::Instance().Log("AccountStateManager initialized");
}

AccountStateManager::~AccountStateManager() {
  if (Instance == this) Instance = nullptr;
}

bool AccountStateManager::Login(UniversalSdkType loginBy, const user_auth::LoginReply& reply) {
  LogHelper::Instance().Log(fmt::format("call AccountStateManager.Login reply.NativeUser is null: {}",
                                        reply.NativeUser ? "False" : "True"));
  return Login(reply, GrantInfo{.LoginBy = loginBy});
}

bool AccountStateManager::Login(const user_auth::LoginReply& reply, const GrantInfo& grantInfo) {
  LogHelper::Instance().Log(fmt::format("call AccountStateManager.Login reply.NativeUser is null: {}",
                                        reply.NativeUser ? "False" : "True"));
  // Both are mapped before anything changes, so an incomplete reply leaves the player as they were.
  std::optional<accounts::User> user = User::From(reply);
  std::optional<accounts::Session> session = Session::From(reply, grantInfo.LoginBy);
  if (!user || !session) return false;
  State.Status = LoginStatus::LoggedIn;
  State.User = std::move(*user);
  State.Session = std::move(*session);
  State.CurrentLoginType = grantInfo.LoginBy;
  Core->Context->SetToken(State.Session.Token.value_or(""));
  Cache::SaveSdkStateCache(*Core->Cache, SdkStateCache{.User = State.User, .Session = State.Session});
  engine::Preferences::Save();
  return true;
}

void AccountStateManager::ClearSession() {
  State.User = accounts::User();
  State.Session = accounts::Session();
  State.Status = LoginStatus::UnLogin;
  Core->Context->SetToken("");
  Cache::ClearSdkStateCache(*Core->Cache);
}

void AccountStateManager::Logout() {
  // The logout's handlers still speak for the account that leaves, so that what they send last (the
  // changed saves) goes up under its session. Its token goes once they have run, unless one of them has
  // signed in anew.
  const std::string leaving = Core->Context->Token();
  ClearSession();
  Core->Context->SetToken(leaving);
  Events.OnLogoutAction(true);
  if (Core->Context->Token() == leaving) Core->Context->SetToken("");
}

void AccountStateManager::ExternalLogout() { ClearSession(); }

Observable<bool> AccountStateManager::Renew() {
  const std::optional<SdkStateCache> cached = Cache::GetSdkStateCache(*Core->Cache);
  if (!cached || !cached->Session || !cached->Session->Token || cached->Session->Token->empty()) {
    return Observable<bool>::Defer([]() -> Task<bool> { co_return false; });
  }
  return Renew(cached->Session->LoginBy);
}

Observable<bool> AccountStateManager::Renew(UniversalSdkType loginType) {
  return Observable<bool>::Defer([self = this, loginType] { return RenewOnce(self, loginType); });
}

Task<bool> AccountStateManager::RenewOnce(AccountStateManager* self, UniversalSdkType loginType) {
  const std::optional<SdkStateCache> cached = Cache::GetSdkStateCache(*self->Core->Cache);
  if (!cached || !cached->Session) co_return false;
  const accounts::Session& session = *cached->Session;
  const bool matches =
      loginType == session.LoginBy || (IsPasswordKind(loginType) && IsPasswordKind(session.LoginBy));
  if (!matches || !session.Token || session.Token->empty()) co_return false;

  std::exception_ptr failure;
  try {
    // The limit ends the wait before the HTTP client's own time-out would.
    const user_auth::LoginReply reply = co_await WithinLimit(
        self->Client->UserProfile->GetUserProfileAsync({.GrantTypes = self->Config.GetAllGrantTypeKey()}),
        kRenewTimeoutSeconds);
    // A reply without its user or player renews nothing.
    if (std::optional<accounts::User> user = User::From(reply)) {
      self->State.User = std::move(*user);
      self->State.Status = LoginStatus::LoggedIn;
      const AccountResult renewed = AccountOk(self->State.Session.LoginBy, true);
      self->Events.OnRenewResultAction(renewed);
      self->Events.OnLoginResultAction(renewed);
      self->State.CurrentLoginType = loginType;
      co_return true;
    }
    throw std::runtime_error("the profile reply lacks its user or player");
  } catch (const ApiException& refusal) {
    if (refusal.IsServiceRefusal()) {
      try {
        if (refusal.Result.Error == static_cast<int>(LoginErrorCode::PlayerHasBeenBanned)) {
          self->State.User.Banned = true;
          UserAuthExtensions::HandleBanInfo(
              self->State.User, refusal.Result.Errordetails ? &*refusal.Result.Errordetails : nullptr);
        }
        Failure<AccountFailResult> rejected = AccountFailure(AccountFailResult(
            self->State.Session.LoginBy, true, refusal.Result.Error, refusal.Result.Msg.value_or("")));
        rejected.Exception = std::current_exception();
        self->Events.OnRenewResultAction(AccountResult::Err(std::move(rejected)));
        co_return false;
      } catch (...) {
        failure = std::current_exception();  // A ban detail that is no number.
      }
    } else {
      failure = std::current_exception();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  LogHelper::Instance().LogError(ErrorText(failure));
  Failure<AccountFailResult> failed = AccountFailure(AccountFailResult(self->State.Session.LoginBy, true, 0));
  failed.Exception = failure;
  self->Events.OnRenewResultAction(AccountResult::Err(std::move(failed)));
  co_return false;
}

bool AccountStateManager::AcceptLoginType(UniversalSdkType accountType) const {
  if (!IsPasswordKind(accountType)) {
    if (!Config.Distro.GrantTypes) return false;
    const std::string name = GrantName(accountType);
    for (const auto& grantType : *Config.Distro.GrantTypes) {
      if (grantType && grantType->Type == name) return true;
    }
    return false;
  }
  const PasswordAuthGrantType* password = GrantTypesExtension::GetPasswordAuth(Config.Distro.GrantTypes);
  return password && Allows(password->AllowLogin, accountType);
}

bool AccountStateManager::AcceptRegisterType(UniversalSdkType accountType) const {
  const PasswordAuthGrantType* password = GrantTypesExtension::GetPasswordAuth(Config.Distro.GrantTypes);
  return password && password->AllowRegister && Allows(password->AllowRegister->AccountType, accountType);
}

bool AccountStateManager::OnlyLoginByOAuth() const {
  return GrantTypesExtension::GetPasswordAuth(Config.Distro.GrantTypes) == nullptr;
}

UniversalSdkType AccountStateManager::MatchAccountTypeByAccount(const std::optional<std::string>& account) {
  if (!account || account->empty()) return UniversalSdkType::Unknown;
  if (RegexUtil::IsEmail(account)) return UniversalSdkType::Email;
  if (RegexUtil::IsPhoneNumber(account)) return UniversalSdkType::Phone;
  return UniversalSdkType::Unknown;
}

}  // namespace sdk::accounts
