// Sign-in, renewal and sign-out through the account front, against the peer over TLS: as a guest and
// through the stand-in channel, with the bearer token on every later request, the session in the protected
// store, a restart that renews it, a session the peer let expire, and sign-out with and without a dialog.
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "sdk/accounts/account_front_fixture.h"
#include "sdk/accounts/event_system.h"
#include "sdk/accounts/localization.h"
#include "sdk/accountui/account_code_views.h"
#include "sdk/accountui/account_info_views.h"
#include "sdk/accountui/account_ui_facade.h"
#include "sdk/accountui/login_views.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/kit/agents/agent_hub.h"

namespace sdk::accounts {
namespace {

using std::chrono::hours;
using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(AccountFrontTest, AGuestSignsInWithThisDeviceAndItsTokenRidesOnLaterRequests) {
  ShownNotices shown;
  const LoginGenericResult result = SignInAsGuest();
  ASSERT_TRUE(result.IsOk());
  EXPECT_EQ(result.Data, &State());
  EXPECT_TRUE(Manager().HasLoggedIn());
  EXPECT_EQ(State().CurrentLoginType, UniversalSdkType::Guest);
  ASSERT_TRUE(State().Session.Token);
  const std::string token = *State().Session.Token;
  EXPECT_EQ(Core().Context->Token(), token);
  EXPECT_THAT(shown.messages, ElementsAre("Signed in"));

  // The credential names the device and, on the first sign-in, no guest account yet.
  const auto login = Peer().Requests().at(0);
  EXPECT_EQ(login.path, "/UserAuth/Login");
  EXPECT_THAT(login.body, HasSubstr(R"(\"UniqueId\":\")" + Core().Context->UniqueId()));
  EXPECT_THAT(login.body, HasSubstr(R"(\"guestId\":\"\")"));
  ASSERT_TRUE(State().User.NativeUserInfo && State().User.NativeUserInfo->Id);
  const std::string guestId = *State().User.NativeUserInfo->Id;
  EXPECT_EQ(Cache::GetGuestId(*Core().Cache, Core().Context->DistroId()), guestId);
  EXPECT_TRUE(Accounts().HasSession());
  EXPECT_TRUE(engine::ProtectedStore::Main().Has("SdkStateCache#" + Core().GameConfig.Id));

  // A profile read goes with the bearer token.
  ASSERT_TRUE(Finish(Accounts().GetUserProfile(AccountSdk::GetUserProfileMode::Remote).Subscribe()));
  EXPECT_EQ(Peer().Requests().back().path, "/UserProfile/GetUserProfile");
  EXPECT_EQ(Peer().Requests().back().Header("Authorization"), "Bearer " + token);

  // A fresh sign-in without renewal sends the stored guest id and finds the same account.
  const int64_t userId = State().User.Id;
  Peer().ClearRequests();
  ASSERT_TRUE(Await(Accounts().Login(UniversalSdkType::Guest, false)).IsOk());
  EXPECT_THAT(Peer().Requests().at(0).body, HasSubstr(R"(\"guestId\":\")" + guestId + R"(\")"));
  EXPECT_EQ(State().User.Id, userId);
}

TEST_F(AccountFrontTest, ARestartRestoresTheSessionAndRenewsItWithoutSigningInAgain) {
  ASSERT_TRUE(SignInAsGuest().IsOk());
  const int64_t userId = State().User.Id;
  const std::string token = *State().Session.Token;

  // A new start: the package boots again and finds only what the protected store kept.
  VelkaroService::GetSdk().AddAccountsIntegration();
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_EQ(State().User.Id, 0);
  EXPECT_EQ(Core().Context->Token(), token);
  Peer().ClearRequests();
  bool renewed = false;
  AccountSdk::LoginOptions options = AccountSdk::GetDefaultLoginOptionsByLoginType(UniversalSdkType::Guest);
  options.AfterRenew = [&](bool success) { renewed = success; };
  ASSERT_TRUE(Await(Accounts().Login(options)).IsOk());
  EXPECT_TRUE(renewed);
  EXPECT_THAT(Paths(), ElementsAre("/UserProfile/GetUserProfile"));
  EXPECT_EQ(State().User.Id, userId);
  EXPECT_TRUE(Manager().HasLoggedIn());
}

TEST_F(AccountFrontTest, ARenewalRetriesPassingTroubleAndAnExpiredSessionSignsInAfresh) {
  ASSERT_TRUE(SignInAsGuest().IsOk());
  const int64_t userId = State().User.Id;
  std::vector<AccountResult> renewResults;
  const auto heard = SdkEvents::RenewResultAction.Subscribe(
      [&](const AccountResult& each) { renewResults.push_back(each); });

  // Two passing refusals, a second apart, then the answer: the caller sees only the delay.
  ExpectError("the session renewal asks for another attempt");
  ExpectError("the session renewal failed");
  Peer().QueueFault("/UserProfile/GetUserProfile", {.status = 400, .body = R"({"error":4})", .times = 2});
  Peer().ClearRequests();
  ASSERT_TRUE(Await(Accounts().Renew(UniversalSdkType::Guest)).IsOk());
  EXPECT_THAT(Paths(), ElementsAre("/UserProfile/GetUserProfile", "/UserProfile/GetUserProfile",
                                   "/UserProfile/GetUserProfile"));
  ASSERT_EQ(renewResults.size(), 1u);
  EXPECT_TRUE(renewResults[0].IsOk() && renewResults[0].Data.IsRenew);

  // Three of them end the renewal as unexpected, with one renew failure that carries no code.
  Peer().QueueFault("/UserProfile/GetUserProfile", {.status = 400, .body = R"({"error":31})", .times = 3});
  const LoginGenericResult exhausted = Await(Accounts().Renew(UniversalSdkType::Guest));
  EXPECT_EQ(exhausted.Error.Error, LoginErrorCode::UnExpectError);
  EXPECT_EQ(exhausted.Error.Description, "Network error. Please try again later.");
  ASSERT_EQ(renewResults.size(), 2u);
  EXPECT_EQ(renewResults[1].Error.Error.ErrCode, 0);

  // An hour on the peer's clock ends the session, yet the profile read still renews it within its week.
  Peer().SetClockOffset(hours(2));
  ASSERT_TRUE(Await(Accounts().Renew(UniversalSdkType::Guest)).IsOk());

  // Past the week the peer refuses it: the sign-in clears it and signs the guest in anew, same account.
  Peer().SetClockOffset(hours(24 * 8));
  Peer().ClearRequests();
  ShownNotices shown;
  ASSERT_TRUE(Await(Accounts().Login(UniversalSdkType::Guest)).IsOk());
  EXPECT_THAT(Paths(), ElementsAre("/UserProfile/GetUserProfile", "/UserAuth/Login"));
  EXPECT_THAT(shown.messages, ElementsAre("Signed in"));
  EXPECT_EQ(State().User.Id, userId);
  EXPECT_EQ(renewResults.back().Error.Error.ErrCode, static_cast<int>(LoginErrorCode::Unauthenticated));

  // Told not to sign in again, a refused renewal is the result, and the cached session goes with it.
  Peer().SetClockOffset(hours(24 * 16));
  AccountSdk::LoginOptions options = AccountSdk::GetDefaultLoginOptionsByLoginType(UniversalSdkType::Guest);
  options.DisableAutoLoginAfterAutoRenew = true;
  EXPECT_EQ(Await(Accounts().Login(options)).Error.Error, LoginErrorCode::Unauthenticated);
  EXPECT_FALSE(Accounts().HasSession());
  EXPECT_FALSE(Manager().HasLoggedIn());
  SdkEvents::RenewResultAction.Unsubscribe(heard);
  Peer().SetClockOffset(std::chrono::milliseconds(0));
}

// A reply that cannot be read is the service's answer with the made-up internal error: it is not among the
// codes that ask for another attempt, so the renewal ends at once, and the start goes on to a fresh sign-in
// of the same kind, unless told not to.
TEST_F(AccountFrontTest, AnUnreadableRenewalEndsAtOnceAndThenSignsInAfresh) {
  ASSERT_TRUE(SignInAsGuest().IsOk());
  const int64_t userId = State().User.Id;
  const std::string token = *State().Session.Token;
  std::vector<AccountResult> renewResults;
  const auto heard = SdkEvents::RenewResultAction.Subscribe(
      [&](const AccountResult& result) { renewResults.push_back(result); });
  Peer().QueueFault("/UserProfile/GetUserProfile",
                    {.status = 200, .body = "<html>gateway</html>", .contentType = "text/html"});
  Peer().ClearRequests();
  const LoginGenericResult garbled = Await(Accounts().Renew(UniversalSdkType::Guest));
  EXPECT_EQ(garbled.Error.Error, LoginErrorCode::InternalError);
  EXPECT_THAT(Paths(), ElementsAre("/UserProfile/GetUserProfile"));
  ASSERT_EQ(renewResults.size(), 1u);
  EXPECT_EQ(renewResults[0].Error.Error.ErrCode, static_cast<int>(LoginErrorCode::InternalError));
  SdkEvents::RenewResultAction.Unsubscribe(heard);

  // Told not to sign in afresh, the garbled answer at a start is the result, and the session stays.
  VelkaroService::GetSdk().AddAccountsIntegration();
  Peer().QueueFault("/UserProfile/GetUserProfile", {.status = 200, .body = "{\"user\": ["});
  Peer().ClearRequests();
  const LoginGenericResult failed = Await(Accounts().Login(
      AccountSdk::LoginOptions{.Type = UniversalSdkType::Guest, .DisableAutoLoginAfterAutoRenew = true}));
  EXPECT_EQ(failed.Error.Error, LoginErrorCode::InternalError);
  EXPECT_THAT(Paths(), ElementsAre("/UserProfile/GetUserProfile"));
  EXPECT_TRUE(Accounts().HasSession());
  EXPECT_EQ(Core().Context->Token(), token);

  // Otherwise the same failure goes on to a guest sign-in, which finds this device's guest again.
  Peer().QueueFault("/UserProfile/GetUserProfile", {.status = 200, .body = "{\"user\": ["});
  Peer().ClearRequests();
  ASSERT_TRUE(Await(Accounts().Login(UniversalSdkType::Guest)).IsOk());
  const std::vector<std::string> paths = Paths();
  ASSERT_GT(paths.size(), 1u) << "a sign-in after the renewal";
  EXPECT_EQ(paths[0], "/UserProfile/GetUserProfile");
  EXPECT_NE(paths[1], "/UserProfile/GetUserProfile") << "no second renewal";
  EXPECT_EQ(State().User.Id, userId);
  EXPECT_NE(*State().Session.Token, token) << "a new session";
}

TEST_F(AccountFrontTest, ARenewalWithoutAnAnswerGivesUpAtItsOwnLimitWithoutRetrying) {
  ASSERT_TRUE(SignInAsGuest().IsOk());
  ExpectError("the session renewal failed: no reply within the time limit");
  Peer().QueueFault("/UserProfile/GetUserProfile", {.delay = std::chrono::milliseconds(12000)});
  Peer().ClearRequests();
  const LoginGenericResult result = Await(Accounts().Renew(UniversalSdkType::Guest), 40);
  EXPECT_EQ(result.Error.Error, LoginErrorCode::UnExpectError);
  EXPECT_THAT(Paths(), ElementsAre("/UserProfile/GetUserProfile"));
  EXPECT_TRUE(Manager().HasLoggedIn());
}

TEST_F(AccountFrontTest, ACachedSessionOnlyRenewsForItsOwnKindAndNothingGoesOutWithoutANetwork) {
  ASSERT_TRUE(SignInAsGuest().IsOk());
  Peer().ClearRequests();
  const LoginGenericResult other = Await(Accounts().Renew(UniversalSdkType::Email));
  EXPECT_EQ(other.Error.Error, LoginErrorCode::Unauthenticated);
  EXPECT_TRUE(other.Error.Description.empty());

  const auto hadNetwork = user_auth::UserAuthClient::HasNetwork;
  user_auth::UserAuthClient::HasNetwork = [] { return false; };
  ShownNotices shown;
  const LoginGenericResult offline = Await(Accounts().Login(UniversalSdkType::Guest));
  user_auth::UserAuthClient::HasNetwork = hadNetwork;
  EXPECT_EQ(offline.Error.Error, LoginErrorCode::NetworkUnavailable);
  EXPECT_EQ(offline.Error.Description, "Could not connect. Please try again later.");
  EXPECT_TRUE(shown.messages.empty());
  EXPECT_TRUE(Paths().empty());
}

TEST_F(AccountFrontTest, SigningOutAsksFirstWhenToldAndEndsTheSessionEverywhere) {
  ASSERT_TRUE(SignInAsGuest().IsOk());
  ShownNotices shown;
  int calledBack = 0;
  Accounts().Logout([&] { ++calledBack; }, true);
  ASSERT_EQ(shown.dialogs.size(), 1u);
  EXPECT_EQ(shown.dialogs[0], "Warning | Sign out?");
  shown.disagreeAction();
  EXPECT_TRUE(Manager().HasLoggedIn());
  EXPECT_EQ(calledBack, 0);

  Accounts().Logout([&] { ++calledBack; }, true);
  shown.agreeAction();
  Step(70);
  EXPECT_EQ(calledBack, 1);
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_TRUE(Core().Context->Token().empty());
  EXPECT_FALSE(Accounts().HasSession());

  ASSERT_TRUE(SignInAsGuest().IsOk());
  int logouts = 0;
  const auto heard = SdkEvents::LogoutAction.Subscribe([&](bool) { ++logouts; });
  Accounts().Logout([&] { ++calledBack; }, false);
  Step(70);
  EXPECT_EQ(calledBack, 2);
  EXPECT_EQ(logouts, 1);
  EXPECT_FALSE(Manager().HasLoggedIn());
  SdkEvents::LogoutAction.Unsubscribe(heard);
}

// The channel's SDK is ready by the time the kit first asks, so its wait logs no error.
class ChannelSignInTest : public AccountFrontTest {
 protected:
  ChannelSignInTest() { withChannel = true; }
};

TEST_F(ChannelSignInTest, TheChannelsAgentVouchesForThePlayerAndTheLatestSessionIsRevokedFirst) {
  ASSERT_TRUE(SignInAsGuest().IsOk());
  const int64_t guest = State().User.Id;
  Peer().ClearRequests();
  const LoginGenericResult result = Await(Accounts().Login(UniversalSdkType::ShangYou));
  ASSERT_TRUE(result.IsOk()) << result.Error.Description;
  EXPECT_THAT(Paths(), ElementsAre("/UserProfile/Logout", "/UserAuth/Login"));
  EXPECT_EQ(State().CurrentLoginType, UniversalSdkType::ShangYou);
  EXPECT_NE(State().User.Id, guest);
  ASSERT_TRUE(State().User.NativeUserInfo);
  EXPECT_EQ(State().User.NativeUserInfo->Id, "desktop_channel_user");
  EXPECT_FALSE(engine::DesktopHost::Installed()->CallsTo("callLogin").empty());

  // A refused native sign-in is a native failure, told to the listeners with the channel's code, and to the
  // player after a half-width colon and a blank, in Chinese too.
  engine::DesktopHost::Installed()->SetLoginFails(true);
  std::vector<AccountResult> heard;
  const auto id =
      SdkEvents::LoginResultAction.Subscribe([&](const AccountResult& each) { heard.push_back(each); });
  const ShownNotices shown;
  Localization::Instance().SetCurrentLanguage("Chinese");
  const LoginGenericResult refused = Await(Accounts().Login(UniversalSdkType::ShangYou));
  Localization::Instance().SetCurrentLanguage("English");
  SdkEvents::LoginResultAction.Unsubscribe(id);
  EXPECT_THAT(shown.messages, testing::Contains("登录失败: DefaultError"));
  EXPECT_EQ(refused.Error.Error, LoginErrorCode::NativeClientError);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].Error.Error.ErrCode, 10008);
}

}  // namespace
}  // namespace sdk::accounts

namespace sdk::accounts {
namespace {

TEST_F(ChannelSignInTest, OnlyTheAskedAgentEndsTheWaitAndASwitchThatFailsSignsTheOldSessionOut) {
  AgentHub& hub = AgentHub::Instance();
  BaseAccountAgent* channel = hub.GetAccountAgent(UniversalSdkType::ShangYou);
  ASSERT_TRUE(channel);
  engine::DesktopHost::Installed()->ScriptAnswer("callLogin", [](const engine::HostCall&) {
    return std::optional<engine::HostValue>(engine::HostValue{});  // The native agent says nothing yet.
  });
  const Task<AgentLoginResult> wait = Accounts().AgentLogin(UniversalSdkType::ShangYou, "").Subscribe();
  hub.Callback().onLogin(R"({"ChannelUid": "someone-else"})", nullptr);
  Step(3);
  EXPECT_TRUE(wait.IsPending());
  hub.Callback().onLogin(R"({"ChannelUid": "asked"})", channel);
  ASSERT_TRUE(Finish(wait));
  EXPECT_EQ(wait.Result().Data.Json, R"({"ChannelUid": "asked"})");
  EXPECT_THROW(Accounts().AgentLogin(UniversalSdkType::TapTap, ""), AccountConfigError);
  engine::DesktopHost::Installed()->ClearScripts();

  // A switched account that the service refuses clears the state without a logout event and tells the
  // agent of the session before to sign out.
  ExpectError("login failed, type: Game4399");
  ASSERT_TRUE(Await(Accounts().Login(UniversalSdkType::ShangYou)).IsOk());
  std::vector<bool> changed;
  int logouts = 0;
  const auto onChange = SdkEvents::OnAccountChange.Subscribe(
      [&](const AccountChangeResult& result) { changed.push_back(result.IsOk()); });
  const auto onLogout = SdkEvents::LogoutAction.Subscribe([&](bool) { ++logouts; });
  ShownNotices shown;
  engine::DesktopHost::Installed()->ClearCalls();
  hub.Callback().onSwitchUser(R"({"UserId": "x"})", channel);
  EXPECT_TRUE(WaitFor([&] { return !changed.empty(); }));
  EXPECT_THAT(changed, ElementsAre(false));
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_EQ(logouts, 0);
  EXPECT_THAT(shown.messages, testing::Contains("切换账号失败"));
  EXPECT_FALSE(engine::DesktopHost::Installed()->CallsTo("callLogout").empty());
  SdkEvents::OnAccountChange.Unsubscribe(onChange);
  SdkEvents::LogoutAction.Unsubscribe(onLogout);
}

TEST_F(AccountFrontTest, AChannelSignOutAfterAGuestSignedOutOnlyLetsGo) {
  int logouts = 0;
  const auto heard = SdkEvents::LogoutAction.Subscribe([&](bool) { ++logouts; });
  ASSERT_TRUE(SignInAsGuest().IsOk());
  Accounts().Logout(nullptr, false);
  Step(70);
  ASSERT_EQ(logouts, 1);
  // The empty agent answers a sign-out at once, as after a refused password: nothing more happens.
  ShownNotices shown;
  AgentHub::Instance().Account()->callLogout("");
  EXPECT_EQ(logouts, 1);
  EXPECT_TRUE(shown.messages.empty());

  // While signed in, the channel's sign-out signs the player out, once.
  ASSERT_TRUE(SignInAsGuest().IsOk());
  ASSERT_TRUE(SignInAsGuest().IsOk());
  shown.messages.clear();
  AgentHub::Instance().Account()->callLogout("");
  AgentHub::Instance().Account()->callLogout("");
  EXPECT_EQ(logouts, 2);
  EXPECT_THAT(shown.messages, ElementsAre("Signed out"));
  EXPECT_FALSE(Manager().HasLoggedIn());
  SdkEvents::LogoutAction.Unsubscribe(heard);
}

TEST_F(AccountFrontTest, TheFrontFollowsTheLanguageAndRefusesWhatItCannotServe) {
  Accounts().SwitchLanguage("ChineseSimplified");
  EXPECT_EQ(Localization::Instance().CurrentLanguage(), "Chinese");
  EXPECT_EQ(Core().Context->GameLang(), "Chinese");
  Accounts().SwitchLanguage("Klingon");
  EXPECT_EQ(Localization::Instance().CurrentLanguage(),
            engine::EnumText(AreaDetectUtil::CurrentSystemLanguage()));
  EXPECT_EQ(Core().Context->GameLang(), "Klingon");
  Accounts().SwitchLanguage("English");

  EXPECT_EQ(Accounts().GetUserInfo().Id, 0);
  const Task<SdkState*> local = Accounts().GetUserProfile(AccountSdk::GetUserProfileMode::Local).Subscribe();
  EXPECT_TRUE(local.IsCompleted());
  EXPECT_EQ(local.Result(), &State());
  EXPECT_THROW(Accounts().Bind(UniversalSdkType::Email, ""), std::logic_error);
  EXPECT_THROW(Accounts().Bind(UniversalSdkType::Google, ""), AccountConfigError);
  EXPECT_THROW(Accounts().Inspect(UniversalSdkType::GooglePlay), std::invalid_argument);
  EXPECT_THROW(Accounts().Login(UniversalSdkType::Unknown), AccountConfigError);
  EXPECT_EQ(Await(Accounts().Login(UniversalSdkType::Steam)).Error.Error, LoginErrorCode::InvalidArgument);
  EXPECT_TRUE(Paths().empty());

  // The service facade boots the package on an adjusted copy of its distribution.
  VelkaroService::GetSdk().AddAccountsIntegration(
      [](AccountSdkConfigBuilder& builder) { builder.UseComplexPasswordCheck(true); });
  EXPECT_TRUE(Manager().Config.Distro.AdditionalRules->UseComplexPasswordCheck);
  EXPECT_FALSE(VelkaroService::GetSdk().Config.Distro.AdditionalRules->UseComplexPasswordCheck);
}

}  // namespace
}  // namespace sdk::accounts

namespace sdk::accounts {
namespace {

TEST_F(AccountFrontTest, ThePasswordWindowOpensWhenListenedToAndEndsWithItsFirstAnswer) {
  std::vector<float> loading;
  const auto id = CommonUiUtil::ShowLoadingAction.Subscribe(
      [&](UiParent, float seconds, const std::string&) { loading.push_back(seconds); });
  Accounts().HideUiView();
  accountui::AccountSdkUIFacade* window = accountui::AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_TRUE(window);
  const Observable<LoginGenericResult> signIn = Accounts().Login(UniversalSdkType::Email);
  Step(2);
  EXPECT_FALSE(window->Active());

  ShownNotices shown;
  const Task<LoginGenericResult> closed = signIn.Subscribe();
  EXPECT_TRUE(window->Active());
  EventSystem::Broadcast(NewUIEventEnum::CloseLoginView, false);
  ASSERT_TRUE(Finish(closed));
  EXPECT_EQ(closed.Result().Error.Error, LoginErrorCode::Cancelled);
  // A later answer is not this sign-in's.
  Manager().Events.OnLoginResultAction(AccountOk(UniversalSdkType::Email));

  const Task<LoginGenericResult> answered = Accounts().Login(UniversalSdkType::Email).Subscribe();
  Manager().Events.OnLoginResultAction(
      AccountErr(AccountFailResult(UniversalSdkType::Email, false, 10001, "no")));
  EventSystem::Broadcast(NewUIEventEnum::CloseCloudSaveView, false);
  ASSERT_TRUE(Finish(answered));
  EXPECT_EQ(answered.Result().Error.Error, LoginErrorCode::Unauthenticated);
  EXPECT_TRUE(shown.messages.empty());
  EXPECT_TRUE(loading.empty());
  CommonUiUtil::ShowLoadingAction.Unsubscribe(id);
}

}  // namespace
}  // namespace sdk::accounts

namespace sdk::accounts {
namespace {

TEST_F(AccountFrontTest, APrivacyRefusalAfterTheStartSignsOutTellsTheGameAndQuits) {
  ASSERT_TRUE(SignInAsGuest().IsOk());
  std::string told;
  SdkEvents::OnDisAgreePrivacy = [&](const std::string& extra) { told = extra; };
  AgentHub::Instance().Callback().onDisAgreePrivacy("from the settings");
  SdkEvents::OnDisAgreePrivacy = nullptr;
  EXPECT_EQ(told, "from the settings");
  Step(70);
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_TRUE(engine::Application::HasQuit());
  EXPECT_EQ(engine::Application::ExitStatus(), 0);
}

}  // namespace
}  // namespace sdk::accounts
