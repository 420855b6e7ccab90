// The notice after a sign-in, from state seeded on the peer: a ban with its details, an account in its
// deactivation period and the withdrawal from its dialog, an account that is not registered.
#include "sdk/accounts/login_notices.h"

#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/label.h"
#include "sdk/accounts/account_front_fixture.h"
#include "sdk/accounts/localization.h"
#include "sdk/accounts/user_auth_extensions.h"
#include "sdk/accountui/account_widgets.h"

namespace sdk::accounts {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class LoginNoticesTest : public AccountFrontTest {
 protected:
  // Every refusal is logged as an error, with the type and the code.
  void SetUp() override {
    ExpectError("login failed, type: ");
    AccountFrontTest::SetUp();
  }

  // A guest account that the peer knows, signed out again, so that the next sign-in asks the peer.
  void SignInAndOut() {
    ASSERT_TRUE(SignInAsGuest().IsOk());
    userId = UserId();
    Accounts().Logout(nullptr, false);
    Step(70);
    ASSERT_FALSE(Manager().HasLoggedIn());
  }
  static LoginGenericResult SignInAgain() { return Await(Accounts().Login(UniversalSdkType::Guest, false)); }

  std::string userId;
};

TEST_F(LoginNoticesTest, ABanShowsItsReasonInADialogAndMarksTheUser) {
  struct Case {
    std::string seeded;  // The ban's optional members.
    std::string shown;
  };
  const Case cases[] = {
      {R"("reason": "cheating", "localizedDetail": "Banned for cheating")", "Banned for cheating"},
      {R"("reason": "cheating")", "Unusual activity was detected on this account"},
      {R"("localizedDetail": "Banned a while")", "Banned a while"},
      {"", "Your account is frozen"},
  };
  SignInAndOut();
  for (const Case& each : cases) {
    SCOPED_TRACE(each.seeded);
    const std::string extra = each.seeded.empty() ? "" : ", " + each.seeded;
    Control("/_peer/users/ban", R"({"userId": )" + userId + R"(, "seconds": 3600)" + extra + "}");
    ShownNotices shown;
    const LoginGenericResult result = SignInAgain();
    EXPECT_EQ(result.Error.Error, LoginErrorCode::PlayerHasBeenBanned);
    EXPECT_THAT(shown.dialogs, ElementsAre("Sign-in failed | " + each.shown));
    EXPECT_TRUE(shown.messages.empty());
    EXPECT_TRUE(State().User.Banned);
    EXPECT_GT(State().User.RemainingBanTime, 3500);
    EXPECT_LE(State().User.RemainingBanTime, 3600);
    EXPECT_EQ(UserId(), userId);
    EXPECT_FALSE(Manager().HasLoggedIn());
  }
  // Once the ban is over on the peer's clock the same guest signs in.
  Peer().SetClockOffset(std::chrono::hours(2));
  EXPECT_TRUE(SignInAgain().IsOk());
  Peer().SetClockOffset(std::chrono::milliseconds(0));
}

TEST_F(LoginNoticesTest, ADeactivatingAccountMayBeReactivatedFromItsDialog) {
  SignInAndOut();
  const std::string seeded = Control("/_peer/users/deactivate", R"({"userId": )" + userId + "}");
  ShownNotices shown;
  EXPECT_EQ(SignInAgain().Error.Error, LoginErrorCode::AccountDeactivating);
  ASSERT_EQ(shown.dialogs.size(), 1u);
  EXPECT_THAT(shown.dialogs[0], HasSubstr("Warning | This account is waiting to be deleted"));
  // Cancelling changes nothing; reactivating withdraws the request with the token the refusal carried.
  shown.disagreeAction();
  EXPECT_EQ(SignInAgain().Error.Error, LoginErrorCode::AccountDeactivating);
  Peer().ClearRequests();
  shown.agreeAction();
  EXPECT_TRUE(WaitFor([&] { return !shown.messages.empty(); }));
  EXPECT_THAT(shown.messages, ElementsAre("Your account was reactivated"));
  ASSERT_EQ(Paths(), std::vector<std::string>{"/UserAuth/CancelDeactivationRequest"});
  const auto sent = engine::FromJson<user_auth::CancelDeactivationRequestArgs>(
      Peer().Requests()[0].body, engine::ServiceJsonOptions("the withdrawal"));
  ASSERT_TRUE(sent.DeactivationToken);
  EXPECT_THAT(seeded, HasSubstr(*sent.DeactivationToken));
  // The withdrawal does not sign in; the next sign-in does.
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_TRUE(SignInAgain().IsOk());
}

// A session that another device ended while this game was closed: the next start's renewal is told to
// sign in again, which it does without a word of failure, and the player sees only that they are in.
class EndedSession : public AccountFrontTest {};

TEST_F(EndedSession, ARenewalAtTheNextStartTurnsIntoAFreshSignInWithoutAFailure) {
  ASSERT_TRUE(SignInAsGuest().IsOk());
  const std::string userId = UserId();
  Control("/_peer/users/end-sessions", R"({"userId": )" + userId + "}");
  VelkaroService::GetSdk().AddAccountsIntegration();  // a new start, with the ended session in its cache
  Peer().ClearRequests();
  ShownNotices shown;
  const LoginGenericResult result = Await(Accounts().Login(UniversalSdkType::Guest));
  ASSERT_TRUE(result.IsOk()) << result.Error.Description;
  EXPECT_EQ(UserId(), userId) << "the same guest";
  EXPECT_THAT(Paths(), ElementsAre("/UserProfile/GetUserProfile", "/UserAuth/Login"));
  EXPECT_THAT(shown.messages, ElementsAre("Signed in"));
  EXPECT_TRUE(shown.dialogs.empty());
}

TEST_F(LoginNoticesTest, AnUnregisteredAccountIsADialogForThePasswordWindowAndAMessageOtherwise) {
  const LoginGenericResult unknown = Await(UserAuthExtensions::LoginByPassword(
      *Manager().Client->UserAuth, UniversalSdkType::Email, "nobody@duskmere.test", "a-password-1"));
  ASSERT_EQ(unknown.Error.Error, LoginErrorCode::UserNotExists);
  std::vector<std::string> prefilled;
  const auto id = CloudSaveUiUtil::SetRegisteViewAccountAction.Subscribe(
      [&](const std::string& account) { prefilled.push_back(account); });
  {
    ShownNotices shown;
    const auto [ok, text] = GenericLoginResultExtensions::ShowUINotification(unknown, "nobody@duskmere.test");
    EXPECT_FALSE(ok);
    EXPECT_THAT(shown.dialogs,
                ElementsAre("Warning | This account is not registered. Register it, then sign in again."));
    EXPECT_THAT(prefilled, ElementsAre("nobody@duskmere.test"));
  }
  CloudSaveUiUtil::SetRegisteViewAccountAction.Unsubscribe(id);

  // Without an account name, and for a failure without a text, a message.
  const LoginGenericResult cancelled = LoginGenericResult::Err({.Error = LoginErrorCode::Cancelled});
  for (const auto& [result, message] :
       {std::pair{unknown,
                  "Sign-in failed: This account is not registered. Register it, then sign in again."},
        std::pair{cancelled, "Sign-in failed"}}) {
    ShownNotices shown;
    EXPECT_EQ(GenericLoginResultExtensions::ShowUINotification(result, std::nullopt).second, message);
    EXPECT_THAT(shown.messages, ElementsAre(message));
    EXPECT_TRUE(shown.dialogs.empty());
  }
  // The reason follows a half-width colon and a blank, in Chinese too.
  Localization::Instance().SetCurrentLanguage("Chinese");
  const LoginGenericResult refused =
      LoginGenericResult::Err({.Error = LoginErrorCode::Cancelled, .Description = "账号或密码错误"});
  EXPECT_EQ(GenericLoginResultExtensions::ShowUINotification(refused, std::nullopt).second,
            "登录失败: 账号或密码错误");
  Localization::Instance().SetCurrentLanguage("English");
}

}  // namespace
}  // namespace sdk::accounts

namespace sdk::accounts {
namespace {

// The notices as the player sees them, drawn offscreen through the package's own windows. With
// DUSKMERE_SCREENS set to a folder, each picture is also saved there to be looked at.
class NoticePicturesTest : public LoginNoticesTest {
 protected:
  void Configure(engine::ApplicationConfig& config) override {
    LoginNoticesTest::Configure(config);
    config.headless = false;
    config.offscreen = true;
  }
  static void Shot(const std::string& name) {
    if (const char* folder = std::getenv("DUSKMERE_SCREENS"))
      engine::Graphics::Screenshot().SavePng(std::string(folder) + "/" + name + ".png");
  }
  // The texts of the labels under the accounts canvas.
  static std::string Shown() {
    std::string texts;
    for (engine::Label* label : Accounts().Root->Object().GetComponentsInChildren<engine::Label>())
      texts += label->Text() + "\n";
    return texts;
  }
};

TEST_F(NoticePicturesTest, TheSignedInMessageAndTheBanDialogShowOnTheAccountsCanvas) {
  ASSERT_TRUE(SignInAsGuest().IsOk());
  Step(20);
  EXPECT_THAT(Shown(), HasSubstr("Signed in"));
  Shot("notice-signed-in");
  // The same message in Chinese, as a player who plays in it sees it.
  Localization::Instance().SetCurrentLanguage("Chinese");
  GenericLoginResultExtensions::ShowUINotification(LoginGenericResult::Ok(&Manager().State), std::nullopt);
  Step(20);
  EXPECT_THAT(Shown(), HasSubstr("登录成功"));
  Shot("notice-signed-in-sc");
  Localization::Instance().SetCurrentLanguage("English");
  userId = UserId();
  Accounts().Logout(nullptr, false);
  Step(300);
  Control("/_peer/users/ban", R"({"userId": )" + userId + R"(, "seconds": 3600, "reason": "cheating"})");
  EXPECT_EQ(SignInAgain().Error.Error, LoginErrorCode::PlayerHasBeenBanned);
  Step(20);
  EXPECT_TRUE(accountui::UIWindowDialog::AnyOpen());
  EXPECT_THAT(Shown(), HasSubstr("Unusual activity was detected on this account"));
  Shot("notice-banned");
}

}  // namespace
}  // namespace sdk::accounts
