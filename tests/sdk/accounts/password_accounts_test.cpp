// The password accounts as the account windows run them, against the peer over TLS: an e-mail account
// registers by the link the peer mails, signs in, and a wrong password is refused in the player's language;
// a phone account registers with its code and resets its password; a signed-in account binds a phone and
// changes its address. Input checks and the throttle refuse before anything is sent.
#include <gmock/gmock.h>

#include <fstream>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "sdk/accounts/account_sdk_controller.h"
#include "sdk/accounts/accounts_fixture.h"
#include "sdk/accounts/concrete_localization.h"
#include "sdk/accounts/frequent_check_util.h"
#include "sdk/accounts/localization.h"
#include "sdk/accounts/session_cache.h"
#include "sdk/accountui/mail_client.h"
#include "sdk/clients/service_client.h"
#include "sdk/clients/user_auth_client.h"

namespace sdk::accounts {
namespace {

using Controller = AccountSdkController;
using namespace std::chrono_literals;

FrequentCheckUtil::TimePoint clockNow = FrequentCheckUtil::Clock::now();

class PasswordAccountsTest : public AccountsTest {
 protected:
  void SetUp() override {
    AccountsTest::SetUp();
    Localization::Instance().Inject(std::make_shared<ConcreteLocalization>());
    Localization::Instance().SetCurrentLanguage("English");
    FrequentCheckUtil::Now = [] { return clockNow; };
    Controller::RandomFraction = [] { return 0.5f; };
    SdkEvents::LoginResultAction.Subscribe([this](const AccountResult& result) { logins.push_back(result); });
    SdkEvents::SignUpResultAction.Subscribe(
        [this](const AccountResult& result) { signUps.push_back(result); });
  }

  static void Later(std::chrono::seconds seconds) { clockNow += seconds; }

  static std::string NewEmail() { return "hero-" + std::to_string(std::rand()) + "@mail.duskmere.test"; }
  static std::string NewPhone() { return "139" + std::to_string(10000000 + std::rand() % 89999999); }

  // What the player does in their mail: opens the link that the peer's outbox holds for the address last.
  void OpenMailedLink(const std::string& path, const std::string& email) {
    std::ifstream outbox(Peer().MailFile());
    std::string line;
    std::string link;
    const std::string to = "to " + email + ": ";
    while (std::getline(outbox, line))
      if (line.starts_with(to)) link = line;
    const std::string origin = "http://127.0.0.1:" + std::to_string(Peer().HttpPort());
    const std::string query = path + "?account=" + email + "&code=" + LastCode(email);
    ASSERT_TRUE(link.ends_with(": " + origin + query)) << link;
    const engine::HttpResponse page = Done(core->HttpClient()->Send({.url = query}));
    EXPECT_EQ(page.status, 200) << page.body;
  }

  // Sends a code to the phone through the dialog, confirmed.
  ResultPair SendSms(const std::string& phone) {
    const size_t shown = dialogs.size();
    auto task = Controller::SendSmsCode(phone);
    EXPECT_EQ(dialogs.size(), shown + 1);
    if (dialogs.size() > shown) dialogs.back().confirm();
    return Done(task);
  }

  void RegisterEmail(const std::string& email, const std::string& password) {
    ASSERT_TRUE(Done(Controller::EmailRegiste(email, "", password, password)).first);
    OpenMailedLink("/account/confirm-email", email);
  }

  int RequestsTo(std::string_view path) {
    int count = 0;
    for (const auto& request : Peer().Requests()) count += request.path == path;
    return count;
  }

  std::vector<AccountResult> logins, signUps;
};

TEST_F(PasswordAccountsTest, AnEmailAccountRegistersByItsMailedLinkSignsInAndAWrongPasswordIsRefused) {
  ExpectError("");  // every refusal of the service is logged as an error
  std::vector<std::string> logged;
  LogHelper::IsShowLog = true;
  const auto listener =
      engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  const std::string email = NewEmail();
  const size_t messagesBefore = messages.size();
  const ResultPair registered = Done(Controller::EmailRegiste(email, "", "Sword1234", "Sword1234"));
  EXPECT_TRUE(registered.first);
  EXPECT_THAT(registered.second, testing::HasSubstr(email));
  // Said in the dialog that offers the mail, and by the flow in a message.
  ASSERT_FALSE(dialogs.empty());
  EXPECT_EQ(dialogs.back().content, registered.second);
  EXPECT_THAT(std::vector(messages.begin() + messagesBefore, messages.end()),
              testing::ElementsAre(registered.second));
  EXPECT_EQ(state->State.Status, LoginStatus::UnLogin);  // the link is still to be opened
  ASSERT_EQ(signUps.size(), 1u);
  EXPECT_TRUE(signUps[0].IsOk());
  EXPECT_EQ(signUps[0].Data.SdkType, UniversalSdkType::Email);
  std::string opened;
  CommonUiUtil::OpenUrlAction.Subscribe([&](const std::string& url) { opened = url; });
  dialogs.back().confirm();  // the dialog offers the player's web mail
  EXPECT_FALSE(opened.empty());

  // Before the link is opened the account does not exist, and the sign-in says so as for any account that
  // is not registered: the dialog, and the address offered to the registration window.
  std::string prefilled;
  CloudSaveUiUtil::SetRegisteViewAccountAction.Subscribe(
      [&](const std::string& account) { prefilled = account; });
  EXPECT_FALSE(Done(Controller::EmailOrPhoneLogin(email, "Sword1234")).first);
  EXPECT_EQ(prefilled, email);
  EXPECT_EQ(dialogs.back().title, "Warning");
  EXPECT_EQ(dialogs.back().content, "This account is not registered. Register it, then sign in again.");
  Later(10s);

  OpenMailedLink("/account/confirm-email", email);
  logins.clear();
  const ResultPair signedIn = Done(Controller::EmailOrPhoneLogin(email, "Sword1234"));
  EXPECT_EQ(signedIn, (ResultPair{true, "Signed in"}));
  EXPECT_TRUE(state->HasLoggedIn());
  EXPECT_EQ(state->State.View.LastLoginAccount, email);
  EXPECT_EQ(state->State.User.Email, email);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_TRUE(logins[0].IsOk());
  EXPECT_EQ(logins[0].Data.SdkType, UniversalSdkType::Email);
  EXPECT_THAT(loadings, testing::Contains(15.0f));
  // The session's token rides on the next request.
  const std::string token = *state->State.Session.Token;
  EXPECT_TRUE(Value(state->Renew()));
  EXPECT_EQ(Peer().Requests().back().Header("Authorization"), "Bearer " + token);

  // Signing out forgets the remembered password, so the login window does not sign the same account in
  // again; the account name stays for the player to pick.
  core->Cache->SetLastLoginSuccessAccount(email);
  core->Cache->SetLastLoginSuccessPassword("Sword1234");
  std::vector<bool> logouts;
  SdkEvents::LogoutAction.Subscribe([&](bool success) { logouts.push_back(success); });
  EXPECT_EQ(Controller::LogoutAll(), (ResultPair{true, "Signed out"}));
  EXPECT_EQ(logouts, std::vector<bool>{true});
  EXPECT_FALSE(state->HasLoggedIn());
  EXPECT_EQ(core->Cache->LastLoginSuccessPassword(), "");
  EXPECT_EQ(core->Cache->LastLoginSuccessAccount(), email);
  EXPECT_EQ(Done(Controller::DefaultLogin()).first, false);              // nothing left to sign in with
  EXPECT_EQ(Controller::LogoutAll(), (ResultPair{true, "Signed out"}));  // signed out: nothing more
  EXPECT_EQ(logouts.size(), 1u);

  // Signing in with what is remembered tells the sign-in's outcome, and the flow tells its result after it.
  core->Cache->SetLastLoginSuccessPassword("Sword1234");
  Later(10s);
  const size_t told = messages.size();
  EXPECT_TRUE(Done(Controller::DefaultLogin()).first);
  EXPECT_THAT(std::vector(messages.begin() + told, messages.end()),
              testing::ElementsAre("Signed in", "Signed in"));
  Controller::LogoutAll();

  // A wrong password: refused in the player's language, and the remembered sign-in is forgotten.
  core->Cache->SetLastLoginSuccessPassword("Sword1234");
  logins.clear();
  Later(10s);
  const ResultPair wrong = Done(Controller::EmailOrPhoneLogin(email, "Sword9999"));
  EXPECT_EQ(wrong, (ResultPair{false, "Sign-in failed: Wrong account or password"}));
  EXPECT_EQ(messages.back(), wrong.second);
  ASSERT_EQ(logins.size(), 1u);
  ASSERT_FALSE(logins[0].IsOk());
  EXPECT_EQ(logins[0].Error.Error.ErrCode, 10001);
  EXPECT_EQ(logins[0].Error.Details.at("account"), email);
  EXPECT_EQ(core->Cache->LastLoginSuccessPassword(), "");
  EXPECT_EQ(core->Cache->LastLoginSuccessAccount(), "");
  EXPECT_FALSE(state->HasLoggedIn());

  // A remembered password that no longer holds: the refusal is told by the sign-in, and again by the flow.
  core->Cache->SetLastLoginSuccessAccount(email);
  core->Cache->SetLastLoginSuccessPassword("Sword9999");
  Later(10s);
  const size_t beforeAutomatic = messages.size();
  const ResultPair automatic = Done(Controller::DefaultLogin());
  EXPECT_EQ(automatic, (ResultPair{false, "Sign-in failed: Wrong account or password"}));
  EXPECT_THAT(std::vector(messages.begin() + beforeAutomatic, messages.end()),
              testing::ElementsAre(automatic.second, automatic.second));
  EXPECT_FALSE(state->HasLoggedIn());

  // A password registered twice is the service's refusal, in the player's words.
  const ResultPair again = Done(Controller::EmailRegiste(email, "", "Sword1234", "Sword1234"));
  EXPECT_FALSE(again.first);
  EXPECT_EQ(signUps.back().Error.Error.ErrCode, 1);

  // Neither password nor the session's token ever reached a log line, nor did a refusal's reply: a failure
  // is logged by its status and code.
  engine::OnLog().Unsubscribe(listener);
  EXPECT_FALSE(logged.empty());
  for (const std::string& line : logged) {
    EXPECT_THAT(line, testing::Not(testing::HasSubstr("Response:")));
    for (const std::string& secret : {std::string("Sword1234"), std::string("Sword9999"), token}) {
      EXPECT_THAT(line, testing::Not(testing::HasSubstr(secret)));
    }
  }
}

TEST_F(PasswordAccountsTest, AnEmailAccountThatMustLinkAPhoneIsReportedOnceThePlayerAnswers) {
  const std::string email = NewEmail();
  RegisterEmail(email, "Sword1234");
  state->Config.Distro.Profiles.emplace().Phone = ProfileField{.Required = true};
  bool opened = false;
  CloudSaveUiUtil::OpenBindPhoneViewAction.Subscribe([&](std::function<void()> done) {
    opened = true;
    done();
  });
  logins.clear();
  const size_t shown = dialogs.size();
  EXPECT_TRUE(Done(Controller::EmailOrPhoneLogin(email, "Sword1234")).first);
  ASSERT_EQ(dialogs.size(), shown + 1);
  EXPECT_TRUE(logins.empty());  // nothing before the player answers
  dialogs.back().confirm();
  EXPECT_TRUE(opened);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_TRUE(logins[0].IsOk());

  // Without profile settings nothing is required.
  state->Config.Distro.Profiles.reset();
  Controller::LogoutAll();
  logins.clear();
  Later(10s);
  EXPECT_TRUE(Done(Controller::EmailOrPhoneLogin(email, "Sword1234")).first);
  EXPECT_EQ(dialogs.size(), shown + 1);
  EXPECT_EQ(logins.size(), 1u);
}

TEST_F(PasswordAccountsTest, BadInputAndRepeatedClicksAreRefusedBeforeAnythingIsSent) {
  ExpectError("");  // every refusal of the service is logged as an error
  struct Case {
    std::string account, password, reason, message;
  };
  const std::string blank = "The password must not contain spaces";
  const Case cases[] = {
      {"13812345678", "12345", "InvalidPassword", "The password needs at least 6 characters"},
      {"not an account", "   ", "InvalidAccount&Password", blank},
      {"not an account", "Sword1234", "InvalidAccount", "This is not a valid e-mail address or phone number"},
      {"hero@duskmere.test", std::string(33, 'a'), "InvalidPassword",
       "The password may have 32 characters at most"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.account + " / " + each.password);
    logins.clear();
    const ResultPair pair = Done(Controller::EmailOrPhoneLogin(each.account, each.password));
    EXPECT_FALSE(pair.first);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].Error.Error.ErrMsg, each.reason);
    EXPECT_EQ(messages.back(), pair.second);
  }
  std::string message;
  EXPECT_TRUE(Controller::CheckLoginPasswordValid(std::string(6, 'a'), message));
  EXPECT_TRUE(Controller::CheckLoginPasswordValid(std::string(32, 'a'), message));
  EXPECT_TRUE(Controller::CheckLoginPasswordValid("with inner space", message));
  EXPECT_TRUE(Controller::CheckLoginPasswordValid("密码密码密码", message));  // six characters, not bytes
  EXPECT_EQ(RequestsTo("/UserAuth/Login"), 0);

  // Registration: differing passwords are refused before the throttle counts the click.
  int marked = 0;
  CloudSaveUiUtil::PasswordDiffAction.Subscribe([&] { ++marked; });
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(Done(Controller::PhoneRegiste("13812345678", "123456", "Sword1234", "x")).first);
  EXPECT_EQ(marked, 3);
  EXPECT_EQ(signUps.back().Error.Error.ErrMsg, "PasswordDifferent");
  EXPECT_EQ(Done(Controller::PhoneRegiste("hero@duskmere.test", "123456", "Sword1234", "Sword1234")).second,
            "This is not a valid phone number");
  EXPECT_EQ(RequestsTo("/UserAuth/RegisterByPhone"), 0);
  EXPECT_THROW(Done(Controller::CommonRegiste("hero", "", "Sword1234", "Sword1234")), std::logic_error);

  // The third sign-in within 5 s is refused for 5 s, the next for 5.1 s, without asking the service.
  const std::string email = NewEmail();
  for (int i = 0; i < 2; ++i) Done(Controller::EmailOrPhoneLogin(email, "Sword1234"));
  const int sent = RequestsTo("/UserAuth/Login");
  EXPECT_EQ(sent, 2);
  logins.clear();
  loadings.clear();
  EXPECT_EQ(Done(Controller::EmailOrPhoneLogin(email, "Sword1234")),
            (ResultPair{false, "Too many tries. Please try again later."}));
  EXPECT_EQ(Done(Controller::EmailOrPhoneLogin(email, "Sword1234")).first, false);
  EXPECT_EQ(RequestsTo("/UserAuth/Login"), sent);
  ASSERT_EQ(loadings.size(), 2u);
  EXPECT_FLOAT_EQ(loadings[0], 5.0f);
  EXPECT_FLOAT_EQ(loadings[1], 5.1f);
  EXPECT_EQ(logins[0].Error.Error.ErrMsg, "FrequentClick");
}

TEST_F(PasswordAccountsTest, APhoneAccountRegistersWithItsCodeAndResetsItsPassword) {
  ExpectError("");  // every refusal of the service is logged as an error
  const std::string phone = NewPhone();
  EXPECT_EQ(Done(Controller::SendSmsCode("13812")).second, "This is not a valid phone number");
  EXPECT_TRUE(dialogs.empty());  // no dialog for a number that is none

  auto cancelled = Controller::SendSmsCode(phone);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_THAT(dialogs[0].content, testing::HasSubstr(phone));
  dialogs[0].cancel();
  EXPECT_EQ(Done(cancelled).first, false);
  EXPECT_EQ(RequestsTo("/UserAuth/SendVerificationCode"), 0);

  std::vector<float> countdowns;
  CommonUiUtil::WaitSmsTextAction.Subscribe([&](float seconds) { countdowns.push_back(seconds); });
  EXPECT_TRUE(SendSms(phone).first);
  EXPECT_EQ(countdowns, std::vector<float>{60});
  // A second code within the minute: a loading window of 1 to 2 s, and nothing sent.
  loadings.clear();
  EXPECT_EQ(SendSms(phone).first, false);
  EXPECT_EQ(loadings, std::vector<float>{1.5f});
  EXPECT_EQ(RequestsTo("/UserAuth/SendVerificationCode"), 1);
  // The e-mail code shares the minute.
  EXPECT_EQ(Done(Controller::SendEmailCode(NewEmail())).first, false);

  EXPECT_EQ(Done(Controller::VerifySmsCode(phone, "12345")).second,
            "Please enter the six-digit code you received");
  const ResultPair registered =
      Done(Controller::PhoneRegiste(phone, LastCode(phone), "Sword1234", "Sword1234"));
  EXPECT_TRUE(registered.first) << registered.second;
  EXPECT_EQ(state->State.Status, LoginStatus::RegisteSuccess);
  EXPECT_FALSE(state->HasLoggedIn());
  EXPECT_EQ(signUps.back().Data.SdkType, UniversalSdkType::Phone);

  // The reset needs a new code, a minute later.
  Later(61s);
  ASSERT_TRUE(SendSms(phone).first);
  EXPECT_EQ(Done(Controller::PhoneChangePassword(phone, "Shield5678", "Shield5678", "000000")).first, false);
  const ResultPair reset =
      Done(Controller::CommonChangePassword(phone, "Shield5678", "Shield5678", LastCode(phone)));
  EXPECT_TRUE(reset.first) << reset.second;
  EXPECT_EQ(dialogs.back().content, reset.second);
  Later(10s);
  EXPECT_FALSE(Done(Controller::EmailOrPhoneLogin(phone, "Sword1234")).first);
  EXPECT_TRUE(Done(Controller::EmailOrPhoneLogin(phone, "Shield5678")).first);
  EXPECT_EQ(state->State.User.Phone, phone);
}

TEST_F(PasswordAccountsTest, ASignedInAccountBindsAPhoneChangesItsAddressAndResetsByMail) {
  ExpectError("");  // every refusal of the service is logged as an error
  const std::string email = NewEmail();
  RegisterEmail(email, "Sword1234");
  EXPECT_EQ(Done(Controller::EmailAccountBindPhone(NewPhone(), "Sword1234", "123456")).first,
            false);  // signed out
  ASSERT_TRUE(Done(Controller::EmailOrPhoneLogin(email, "Sword1234")).first);

  const std::string phone = NewPhone();
  ASSERT_TRUE(SendSms(phone).first);
  EXPECT_EQ(Done(Controller::EmailAccountBindPhone(phone, "Sword1234", "000000")).second,
            "Wrong code. Please get a new code.");
  const ResultPair bound = Done(Controller::EmailAccountBindPhone(phone, "Sword1234", LastCode(phone)));
  EXPECT_TRUE(bound.first) << bound.second;
  dialogs.back().confirm();  // the binding signs the player out, to sign in again
  EXPECT_FALSE(state->HasLoggedIn());
  Later(10s);
  ASSERT_TRUE(Done(Controller::EmailOrPhoneLogin(phone, "Sword1234")).first);
  EXPECT_EQ(state->State.User.Phone, phone);

  // The same address, or no address, is refused at once; a new one needs its code and the password.
  EXPECT_EQ(Done(Controller::EmailChangeAccount(email, "Sword1234", "123456")).second,
            "This address is taken. Please use another one.");
  EXPECT_EQ(Done(Controller::EmailChangeAccount("no-at-sign", "Sword1234", "123456")).second,
            "This address is taken. Please use another one.");
  EXPECT_EQ(Done(Controller::PhoneChangeAccount(phone, "Sword1234", "12")).second,
            "Please enter a different phone number");
  const std::string newEmail = NewEmail();
  Later(61s);
  // A code sent to an address is told in the player's words: first where to look for it, then that it went.
  Localization::Instance().SetCurrentLanguage("Chinese");
  const size_t beforeCode = messages.size();
  ASSERT_TRUE(Done(Controller::SendEmailCode(newEmail)).first);
  EXPECT_THAT(std::vector(messages.begin() + beforeCode, messages.end()),
              testing::ElementsAre("已发送邮件到绑定的邮箱，请在邮箱中确认修改操作", "验证码已发送"));
  Localization::Instance().SetCurrentLanguage("English");
  EXPECT_EQ(Done(Controller::EmailChangeAccount(newEmail, "Wrong1234", LastCode(newEmail))).second,
            "Wrong password");
  const ResultPair changed = Done(Controller::EmailChangeAccount(newEmail, "Sword1234", LastCode(newEmail)));
  EXPECT_TRUE(changed.first) << changed.second;
  dialogs.back().confirm();
  Later(10s);
  EXPECT_FALSE(Done(Controller::EmailOrPhoneLogin(email, "Sword1234")).first);
  ASSERT_TRUE(Done(Controller::EmailOrPhoneLogin(newEmail, "Sword1234")).first);
  Controller::LogoutAll();

  // A reset by e-mail takes effect once the mailed link is opened.
  Later(10s);
  const ResultPair mailed = Done(Controller::EmailChangePassword(newEmail, "Shield5678", "Shield5678"));
  EXPECT_TRUE(mailed.first) << mailed.second;
  EXPECT_TRUE(Done(Controller::EmailOrPhoneLogin(newEmail, "Sword1234")).first);
  Controller::LogoutAll();
  OpenMailedLink("/account/confirm-reset", newEmail);
  Later(10s);
  EXPECT_TRUE(Done(Controller::EmailOrPhoneLogin(newEmail, "Shield5678")).first);
  // One account, one password: the bound phone signs in with the new one too.
  Controller::LogoutAll();
  EXPECT_TRUE(Done(Controller::EmailOrPhoneLogin(phone, "Shield5678")).first);
}

// A service that refuses the session's token refuses that request alone: the call fails with the
// service's "Unauthorized" and its record, and nothing asks the profile, signs in again, signs out or
// shows a word of it. The session is renewed by the next sign-in.
TEST_F(PasswordAccountsTest, ARefusedTokenFailsItsRequestAndNothingElse) {
  const std::string email = NewEmail();
  RegisterEmail(email, "Sword1234");
  ASSERT_TRUE(Done(Controller::EmailOrPhoneLogin(email, "Sword1234")).first);
  dialogs.clear();
  const size_t messagesBefore = messages.size();
  int logouts = 0;
  SdkEvents::LogoutAction.Subscribe([&logouts](bool) { ++logouts; });
  mailservice::MailClient mail(core->HttpClient()->BaseAddress(), core->HttpClient());

  Peer().SetClockOffset(std::chrono::hours(2));  // the session has lapsed
  Peer().ClearRequests();
  const auto refused = FailureOf<ApiException>(mail.GetMailsAsync({}));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->StatusCode, 401);
  EXPECT_THAT(refused->what(), testing::StartsWith("Unauthorized"));
  for (int frame = 0; frame < 100; ++frame) {
    Step();
    std::this_thread::sleep_for(1ms);
  }
  std::vector<std::string> paths;
  for (const auto& request : Peer().Requests()) paths.push_back(request.path);
  EXPECT_THAT(paths, testing::ElementsAre("/Mail/GetMails"));
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(messages.size(), messagesBefore);
  EXPECT_TRUE(state->HasLoggedIn());
  EXPECT_EQ(logouts, 0);
  Peer().SetClockOffset(std::chrono::milliseconds(0));
}

}  // namespace
}  // namespace sdk::accounts
