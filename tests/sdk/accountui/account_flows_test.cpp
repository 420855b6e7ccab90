// The account windows walked against the service peer, as a player does it: register a phone account in two
// steps, sign in with it, read the account information, sign out, and find the login window offering that
// account without signing it in again. Keys and mouse drive the windows; pictures are saved to
// DUSKMERE_SCREENS when it is set.
#include <SDL.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/host/desktop_host.h"
#include "engine/net/http.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "sdk/accounts/account_sdk.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/frequent_check_util.h"
#include "sdk/accounts/localization.h"
#include "sdk/accounts/sdk_events.h"
#include "sdk/accountui/account_code_views.h"
#include "sdk/accountui/account_info_views.h"
#include "sdk/accountui/account_ui_facade.h"
#include "sdk/accountui/account_widgets.h"
#include "sdk/accountui/login_views.h"
#include "sdk/kit/config/grant_types.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/service_startup.h"
#include "sdk/transport/core/velkaro_service.h"
#include "service_peer/store.h"
#include "support/screen_input.h"

namespace sdk::accountui {
namespace {

using accounts::AccountStateManager;
using accounts::CommonUiUtil;
using accounts::LoginStatus;
using engine::screen::Key;
using engine::screen::Shot;

// Exactly eleven digits: the registration test types this number with two more after it and
// expects the field to cut it back to this length.
constexpr std::string_view kPhone = "13800138000";
// Nine characters with letters and a digit, so it meets the rule that the phone form states
// further down: eight characters or more, with both letters and digits. A password that breaks the
// rule would stop each flow at its second registration step.
constexpr std::string_view kPassword = "Duskmere1";

// Starts every test with a staged distribution, the SDK started on a changed sign-in
// configuration, and a 1280x720 window. Tests reach the windows through the facade, the signed-in
// state through Manager(), and the peer's side through LastCode() and Requests(), so a flow can be
// checked from both ends.
class AccountFlowsTest : public ServiceTest {
 protected:
  // Chooses the distribution folder as well as the window mode. SetUp() stages files into that
  // folder right after the base set-up, so the path has to be assigned by then.
  void Configure(engine::ApplicationConfig& config) override {
    config.headless = false;
    config.offscreen = true;
    engine::screen::AllowPads();
    distro = StreamingAssetsFolder("account-windows");
    config.streamingAssetsDir = distro;
  }

  // The order matters. The distribution is staged before it is loaded, the loaded configuration is
  // changed and handed back through SetGameConfig(), and only then does ServiceStartup run. The
  // tests' sign-in rules must be in place before the start, since the windows are built on what
  // the started SDK knows.
  void SetUp() override {
    ServiceTest::SetUp();
    StageDistribution(distro);
    std::shared_ptr<GameConfig> config = SdkConfigManager::LoadGameConfig();
    ASSERT_TRUE(config);
    // Password accounts by phone or e-mail beside the guest, with a resettable password, in place of the
    // peer's e-mail accounts.
    std::erase_if(*config->Distro.GrantTypes, [](const auto& grant) { return grant->Type == "Password"; });
    // One grant serves both kinds of account: it lets phone numbers and e-mail addresses sign in
    // and register alike. Individual tests narrow it afterwards, for example by taking away
    // AllowRegister.
    auto password = std::make_shared<PasswordAuthGrantType>();
    password->AllowLogin = PasswordAuthAccountType::PhoneAndEmail;
    password->AllowRegister = AllowRegister{.AccountType = PasswordAuthAccountType::PhoneAndEmail};
    // The sweep before went by the grant's Type string; this one goes by what IsPasswordAuth()
    // recognises. It has to come before the push below, or the grant just made could be swept out
    // with the rest.
    std::erase_if(*config->Distro.GrantTypes,
                  [](const auto& grant) { return GrantTypesExtension::IsPasswordAuth(*grant); });
    config->Distro.GrantTypes->push_back(password);
    // The profile switches start from nothing, and only the password and the phone number become
    // editable. Email stays unset, so a test that presses the button for changing the address
    // first adds that switch itself, as the device walk does.
    config->Distro.Profiles = Profiles{};
    config->Distro.Profiles->Password = ProfileField{.Editable = EditableKind::Always};
    config->Distro.Profiles->Phone = ProfileField{.Editable = EditableKind::Always};
    SdkConfigManager::SetGameConfig(config);
    engine::Host::Install(std::make_unique<engine::DesktopHost>());
    const auto run = ServiceStartup::Run();
    ASSERT_TRUE(Finish(run, 30));
    ASSERT_TRUE(run.Result().ok) << run.Result().failure;
    // Set for each test anew, because a test may end on another shape: the walk through all
    // windows finishes at 1024x768.
    engine::Window::SetResolution({.size = {1280, 720}}, engine::ScreenMode::Windowed);
    Step(3);
  }

  // The base goes first, while the folder and SDL are still there; the folder is deleted next and
  // SDL is closed last. The error code keeps remove_all from throwing, so a folder that cannot be
  // deleted does not fail the test.
  void TearDown() override {
    ServiceTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(distro, ignored);
    SDL_Quit();
  }

  static AccountStateManager& Manager() { return *AccountStateManager::Instance; }

  // The account window opened on its sign-in, as the password sign-in opens it.
  static AccountSdkUIFacade& ShowSignIn() {
    // Throws instead of asserting, because GoogleTest's ASSERT macros return without a value and
    // so cannot stand in a function that returns a reference.
    AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
    if (!facade) throw std::runtime_error("the account window cannot be made");
    facade->ShowView();
    facade->ShowPasswordLoginUI();
    Step(3);
    return *facade;
  }

  // Lets a minute pass for the code throttle too, whose clock is the device's.
  static void WaitOutTheCodeFreeze() {
    // Two clocks have to move. The throttle reads the wall clock through FrequentCheckUtil::Now,
    // which is replaced by one that runs ahead, while the countdown on the send buttons follows
    // the stepped time. Moving only one would leave either the button disabled or the next code
    // refused. The shift adds up: a first wait puts the clock 61 seconds ahead, a second one 122.
    throttleShift += std::chrono::seconds(61);
    accounts::FrequentCheckUtil::Now = [] { return std::chrono::system_clock::now() + throttleShift; };
    StepSeconds(61);
  }
  // Static, so the replaced clock can read it without capturing anything, and later waits move a
  // clock that is already installed. It only ever grows, so the throttle never sees time run
  // backwards.
  static inline std::chrono::system_clock::duration throttleShift{};

  // A player waits for a loading window to close before clicking again: it stops the pointer meanwhile.
  static void Click(engine::Component& part) {
    // Looks for the loading window by name on the canvas that the account windows share. A loading
    // window that stays is reported with EXPECT, so the click is still sent and the test goes on
    // to its own next check.
    engine::Transform& canvas = AccountSdkUIFacade::GetCloudSaveCanvas()->GetTransform();
    EXPECT_TRUE(WaitFor([&] { return canvas.Find(UiUtil::kLoadingName) == nullptr; }))
        << "a loading window stays";
    engine::screen::Click(part);
  }

  // Reads the code from the peer's own store, which stands in for the player's phone or mailbox:
  // numbers and addresses are looked up in the same table. With no record the result is an empty
  // string, and that is what the tests poll on, so a code counts as sent once this is no longer
  // empty.
  std::string LastCode(std::string_view account) {
    const std::optional<std::string> found = Peer().State().Record("verification_code", account);
    return found ? nlohmann::json::parse(*found).at("code").get<std::string>() : "";
  }

  // Counts the logged requests whose path matches exactly, over the whole run of the peer. The
  // number by itself says little, so tests take it before an action and compare afterwards:
  // unchanged means nothing was sent, one more means exactly one request.
  int Requests(std::string_view path) {
    int count = 0;
    for (const auto& request : Peer().Requests()) count += request.path == path;
    return count;
  }

  // Assigned in Configure(), filled in SetUp() and deleted in TearDown().
  std::filesystem::path distro;
};

// Shows each of the eight windows by itself in two languages and two shapes, which makes 32
// pictures. The views are held by their common base, so one loop can show, picture and hide them
// all; hiding each before the next keeps a picture from showing two windows at once.
TEST_F(AccountFlowsTest, EveryWindowShowsItsTermsInBothLanguagesAtBothShapes) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  facade->ShowView();
  const std::vector<std::pair<std::string, BaseUIView*>> views = {
      {"login", facade->LoginView()},          {"email", facade->EmailView()},
      {"phone", facade->PhoneView()},          {"password", facade->ChangePasswordView()},
      {"verify", facade->PhoneVerifyView()},   {"change-email", facade->EmailChangeView()},
      {"cloud-save", facade->CloudSaveView()}, {"information", facade->InformationView()},
  };
  // The name is what SwitchLanguage() takes, the tag goes into the picture's file name, and the
  // title is the text that the login window must show in that language.
  struct Language {
    std::string name, tag, loginTitle;
  };
  for (const auto& [shape, size] :
       {std::pair{"16x9", engine::Vec2i{1280, 720}}, std::pair{"4x3", engine::Vec2i{1024, 768}}}) {
    engine::Window::SetResolution({.size = size}, engine::ScreenMode::Windowed);
    Step(3);
    for (const Language& language :
         {Language{"English", "en", "Sign in"}, Language{"Chinese", "sc", "账号登录"}}) {
      VelkaroService::GetSdk().Accounts->SwitchLanguage(language.name);
      Step(2);
      // From the second language on, the login view has been hidden by the loop below when its
      // title is read. The check therefore also holds SwitchLanguage() to relabelling windows that
      // are not on screen.
      EXPECT_EQ(facade->LoginView()
                    ->GetTransform()
                    .Find("Title/Text")
                    ->Object()
                    .GetComponent<engine::Label>()
                    ->Text(),
                language.loginTitle);
      for (const auto& [name, view] : views) {
        view->ShowView();
        Step(3);
        Shot(fmt::format("window-{}-{}-{}", name, shape, language.tag));
        view->HideView();
      }
    }
  }
}

// Where the distribution asks for consent at sign-in, the tick box says what it means in the player's
// language, and its link asks the game to show the policy.
TEST_F(AccountFlowsTest, TheConsentTickBoxSaysWhatItMeansAndLinksToThePolicy) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  facade->ShowView();
  // Changed in the running configuration after the start. It takes effect because the loop shows
  // the login view only afterwards, and the view settles its tick box when it is shown.
  Manager().Config.Distro.ShowPrivacyPolicy = PrivacyPolicyKind::ChinaMainland;
  int asked = 0;
  // The handler counts into a local variable by reference, so it has to be unsubscribed before
  // that variable goes out of scope.
  const engine::ListenerId listening =
      accounts::SdkEvents::OnShowPrivacyPolicy.Subscribe([&asked] { ++asked; });
  AccountLoginView& login = *facade->LoginView();
  // Reads a label below the tick box by its path. The agreeing words and the link are two separate
  // labels, so each is compared on its own.
  const auto text = [&login](std::string_view path) {
    return login.PrivacyPolicyToggle->GetTransform()
        .Find(path)
        ->Object()
        .GetComponent<engine::Label>()
        ->Text();
  };
  for (const auto& [language, agree, policy] :
       {std::tuple{"English", "I have read and agree to the", "privacy policy"},
        std::tuple{"Chinese", "我已阅读并同意", "《隐私政策》"}}) {
    // The language changes while the login view is hidden, and the view is shown after it. Each
    // round then checks the words that a player finds on opening the window, not a relabelling in
    // front of them.
    VelkaroService::GetSdk().Accounts->SwitchLanguage(language);
    login.ShowView();
    Step(3);
    ASSERT_TRUE(login.PrivacyPolicyToggle->Object().ActiveSelf());
    EXPECT_EQ(text("Label"), agree);
    EXPECT_EQ(text("Button/Text"), policy);
    Shot(fmt::format("consent-tick-box-{}", language));
    login.ShowPrivacyPolicyButton->Click();
    login.HideView();
  }
  // One press of the link in each of the two languages. A link that asked the game twice for one
  // press would give four, and one that stopped working after the window was reopened would give
  // one.
  EXPECT_EQ(asked, 2);
  accounts::SdkEvents::OnShowPrivacyPolicy.Unsubscribe(listening);
  // The loop ends on Chinese, so the language is set back.
  VelkaroService::GetSdk().Accounts->SwitchLanguage("English");
}

// The dialog is made without callbacks and with both buttons, so what the buttons say is all that
// is tested. A fresh dialog is opened in each language and closed before the next, which checks
// the words a dialog takes when it is made.
TEST_F(AccountFlowsTest, APlainDialogLabelsItsButtonsInThePlayersLanguage) {
  engine::Transform* parent = &AccountSdkUIFacade::GetCloudSaveCanvas()->GetTransform();
  struct Case {
    std::string language, confirm, cancel;
  };
  for (const Case& each : {Case{"English", "OK", "Cancel"}, Case{"Chinese", "确定", "取消"}}) {
    VelkaroService::GetSdk().Accounts->SwitchLanguage(each.language);
    UIWindowDialog* dialog =
        UiUtil::ShowDialogWindow(parent, "T", "C", nullptr, nullptr, CommonUiUtil::DialogOption::Both);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->AgreeBtn->GetComponentInChildren<engine::Label>(true)->Text(), each.confirm);
    EXPECT_EQ(dialog->DisAgreeBtn->GetComponentInChildren<engine::Label>(true)->Text(), each.cancel);
    // Closes the dialog through its cancelling handler. Without this the first one would still be
    // open when the second language's dialog is made.
    dialog->OnClickCancel();
    Step(1);
  }
}

// One long walk in which each part builds on the account that the part before left behind. The
// password is the shared one until the reset and the second one from then on; the name to sign in
// with is first the old number, then the new number and at last the address. Moving or dropping a
// part means adjusting every sign-in after it.
TEST_F(AccountFlowsTest, APhoneAccountRegistersSignsInSignsOutAndIsNotSignedInAgain) {
  AccountSdkUIFacade* facade = &ShowSignIn();
  AccountLoginView& login = *facade->LoginView();
  ASSERT_TRUE(login.Active());
  Shot("flow-login-en");

  // The registration link, by the mouse.
  Click(*login.GotoPhoneRegisteViewBtn);
  PhoneRegisteView& phone = *facade->PhoneView();
  ASSERT_TRUE(phone.Active());
  phone.TwoStep1PhoneNumberInputField->SetText(std::string(kPhone) + "99");
  EXPECT_EQ(phone.TwoStep1PhoneNumberInputField->Text(), kPhone) << "cut to eleven digits";
  // The send button has the selection: Enter presses it, and Enter again confirms the number's dialog.
  Key(SDLK_RETURN);
  ASSERT_TRUE(WaitFor([] { return UIWindowDialog::AnyOpen(); }));
  Shot("flow-phone-confirm-en");
  Key(SDLK_RETURN);
  // Waits for both ends: the peer has stored a code, and the send button has gone out of use. Only
  // then does the picture below show the countdown running.
  ASSERT_TRUE(
      WaitFor([&] { return !LastCode(kPhone).empty() && !phone.TwoStep1SendSmsBtn.button->interactable; }));
  Step(5);
  Shot("flow-phone-countdown-en");
  phone.TwoStep1SmsInputField->SetText(LastCode(kPhone));
  Click(*phone.TwoStep1ConfirmSmsBtn);
  ASSERT_TRUE(WaitFor([&] { return phone.TwoStep2Tran->ActiveSelf(); }));
  phone.TwoStep2PasswordInputField->SetText(std::string(kPassword));
  phone.TwoStep2ConfirmPasswordInputField->SetText(std::string(kPassword));
  Shot("flow-phone-step2-en");
  // No control is chosen first, so this also checks that the second step leaves the selection
  // where Enter sends the form. If it did not, the form would stay open and the wait below would
  // fail.
  Key(SDLK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !phone.Active() && login.Active(); }));
  // Registering alone puts the number at the head of the remembered accounts; no sign-in has
  // happened yet.
  EXPECT_EQ(login.accountDropdown->accountsDropdown->Options().front(), kPhone);

  // Signing in with it: the remembered number fills the field.
  login.AccountInputField->SetText(std::string(kPhone));
  login.PasswordInputField->SetText(std::string(kPassword));
  Click(*login.LoginBtn);
  // The state changes first and the window closes after it, so the two are waited for one by one.
  ASSERT_TRUE(WaitFor([] { return Manager().HasLoggedIn(); }));
  ASSERT_TRUE(WaitFor([&] { return !login.Active(); }));
  Step(10);
  Shot("flow-signed-in-en");

  facade->ClickDataBtn();
  Step(3);
  AccountInformationView& info = *facade->InformationView();
  ASSERT_TRUE(info.Active());
  EXPECT_EQ(info.PhoneNumberInputField->Text(), kPhone);
  EXPECT_TRUE(info.BtnContent->ActiveSelf());
  StepSeconds(5);
  Shot("flow-information-en");
  // Changes language and shape while the information window is open, then sets both back. The
  // sign-out check further down compares English words, so it would fail if the language stayed
  // Chinese.
  VelkaroService::GetSdk().Accounts->SwitchLanguage("Chinese");
  engine::Window::SetResolution({.size = {1024, 768}}, engine::ScreenMode::Windowed);
  Step(3);
  Shot("flow-information-4x3-sc");
  VelkaroService::GetSdk().Accounts->SwitchLanguage("English");
  engine::Window::SetResolution({.size = {1280, 720}}, engine::ScreenMode::Windowed);
  Step(3);

  // Resetting the password of the signed-in account: its own number, which cannot be edited, and a code.
  Click(*info.ChangePasswordBtn);
  AccountChangePasswordView& reset = *facade->ChangePasswordView();
  ASSERT_TRUE(reset.Active());
  EXPECT_EQ(reset.AccountInputField->Text(), kPhone);
  EXPECT_TRUE(reset.AccountInputField->readOnly);
  ASSERT_TRUE(reset.SendSmsContentGa->ActiveSelf());
  // The freeze belongs to sending codes in general and not to one window: the code sent from the
  // registration form disables the button here too. After the wait the same open window must
  // enable it again without being shown anew.
  EXPECT_FALSE(reset.SendSmsBtn.button->interactable) << "the registration's code still counts down here";
  WaitOutTheCodeFreeze();
  EXPECT_TRUE(reset.SendSmsBtn.button->interactable);
  Click(*reset.SendSmsBtn.button);
  ASSERT_TRUE(WaitFor([] { return UIWindowDialog::AnyOpen(); }));
  Shot("flow-reset-confirm-en");
  Key(SDLK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !LastCode(kPhone).empty(); }));
  reset.SendSmsInputField->SetText(LastCode(kPhone));
  reset.PasswordInputField->SetText("Duskmere2");
  reset.ConfirmPasswordInputField->SetText("Duskmere2");
  Shot("flow-reset-en");
  Click(*reset.ConfirmChangePasswordBtn);
  // The reset window closes first, then the information window must be the one behind it, and the
  // notice comes on top. The notice is answered with Enter and must be gone at once, as the last
  // check does not wait.
  ASSERT_TRUE(WaitFor([&] { return !reset.Active(); }));
  EXPECT_TRUE(info.Active()) << "signed in, the reset returns to the account information";
  ASSERT_TRUE(WaitFor([] { return UIWindowDialog::AnyOpen(); })) << "the reset ends with its notice";
  Shot("flow-reset-done-en");
  Key(SDLK_RETURN);
  EXPECT_FALSE(UIWindowDialog::AnyOpen());

  // Signing out through the confirm dialog, the one that the title's sign-out asks in too: the same words
  // and buttons, and Esc keeps the player signed in.
  std::vector<std::string> asked;
  // Listens in on the event that asks for a dialog, beside the window that really shows it. For
  // each request it notes title, text and the two button labels in one string, so the two ways to
  // sign out can be compared word for word.
  const auto asking = CommonUiUtil::ShowNewDialogAction.Subscribe(
      [&asked](accounts::UiParent, const std::string& title, const std::string& text,
               accounts::LabelledAction agree, accounts::LabelledAction disagree) {
        asked.push_back(fmt::format("{} | {} | {} | {}", title, text, agree.first, disagree.first));
      });
  // The first way to sign out goes through the SDK with its confirmation asked for, without
  // touching any window. Escape must count as a refusal here: the dialog closes and the player
  // stays signed in.
  VelkaroService::GetSdk().Accounts->Logout({}, /*confirm=*/true);
  ASSERT_TRUE(WaitFor([] { return UIWindowDialog::AnyOpen(); }));
  Key(SDLK_ESCAPE);
  ASSERT_TRUE(WaitFor([] { return !UIWindowDialog::AnyOpen(); }));
  EXPECT_TRUE(Manager().HasLoggedIn());
  Click(*info.LogOutBtn);
  ASSERT_TRUE(WaitFor([] { return UIWindowDialog::AnyOpen(); }));
  // Unsubscribed as soon as the second dialog is up, so the list holds just the two sign-out
  // questions, and the handler does not outlive the list it writes to.
  CommonUiUtil::ShowNewDialogAction.Unsubscribe(asking);
  EXPECT_THAT(asked,
              testing::ElementsAre("Warning | Sign out? | OK | Cancel", "Warning | Sign out? | OK | Cancel"));
  Shot("flow-logout-confirm-en");
  Key(SDLK_RETURN);
  ASSERT_TRUE(WaitFor([] { return !Manager().HasLoggedIn(); }));

  // Taken before the window opens. Two seconds then pass, in which a sign-in by itself would have
  // time to go out; the same count afterwards shows that none did.
  const int signIns = Requests("/UserAuth/Login");
  facade->ShowPasswordLoginUI();
  StepSeconds(2);
  EXPECT_TRUE(login.Active());
  EXPECT_FALSE(Manager().HasLoggedIn()) << "the old account is not signed in again";
  EXPECT_EQ(Requests("/UserAuth/Login"), signIns);
  EXPECT_EQ(login.AccountInputField->Text(), kPhone) << "the account is offered";
  EXPECT_TRUE(login.PasswordInputField->Text().empty());
  Shot("flow-after-logout-en");
  // The list opens from its arrow, the end that its account field leaves uncovered.
  Click(*login.accountDropdown->GetTransform().Find("Arrow")->Object().GetComponent<engine::Label>());
  ASSERT_TRUE(login.accountDropdown->accountsDropdown->IsExpanded());
  Step(2);
  Shot("flow-remembered-accounts-en");
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(login.accountDropdown->accountsDropdown->IsExpanded()) << "Escape closes the list first";
  EXPECT_TRUE(login.Active());

  // Signing in again, by the keys: the new password, and Enter on the sign-in button.
  login.PasswordInputField->SetText("Duskmere2");
  // Selecting the button directly puts the focus there, so the Enter that follows tests the button
  // and not the password field's own handling of that key.
  login.LoginBtn->Select();
  Key(SDLK_RETURN);
  ASSERT_TRUE(WaitFor([] { return Manager().HasLoggedIn(); }));
  facade->ClickDataBtn();
  Step(3);

  // Changing the number through the phone form; a changed account signs in again.
  constexpr std::string_view kNewPhone = "13700137000";
  // The reset has sent a code since the last wait, so the freeze is running again and the phone
  // form could not send its own code without this.
  WaitOutTheCodeFreeze();
  Click(*info.ChangePhoneBtn);
  CommonPhoneVerifyView& form = *facade->PhoneVerifyView();
  ASSERT_TRUE(form.Active());
  // The phone form is a common one, and this picture is on when it was opened to change a number.
  EXPECT_TRUE(form.ChangePhoneImageGa->ActiveSelf());
  form.PhoneNumberInputField->SetText(std::string(kNewPhone));
  Click(*form.SendSmsBtn.button);
  ASSERT_TRUE(WaitFor([] { return UIWindowDialog::AnyOpen(); }));
  Key(SDLK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !LastCode(kNewPhone).empty(); }));
  form.SmsInputField->SetText(LastCode(kNewPhone));
  form.PasswordInputField->SetText("Duskmere2");
  Shot("flow-change-phone-en");
  Click(*form.VerifySmsCodeBtn);
  ASSERT_TRUE(WaitFor([&] { return !form.Active(); }));
  // The new number takes the first place among the remembered accounts while the closing notice is
  // still to come.
  EXPECT_EQ(login.accountDropdown->accountsDropdown->Options().front(), kNewPhone);
  ASSERT_TRUE(WaitFor([] { return UIWindowDialog::AnyOpen(); })) << "the change ends with its notice";
  Shot("flow-change-phone-done-en");
  Key(SDLK_RETURN);
  // A changed account does not stay signed in, which is why the walk signs in again below with the
  // new number and the same password.
  ASSERT_TRUE(WaitFor([] { return !Manager().HasLoggedIn(); }));

  // Signing in with the new number and giving the account an e-mail address.
  facade->ShowPasswordLoginUI();
  Step(3);
  ASSERT_TRUE(login.Active());
  login.AccountInputField->SetText(std::string(kNewPhone));
  login.PasswordInputField->SetText("Duskmere2");
  Click(*login.LoginBtn);
  ASSERT_TRUE(WaitFor([] { return Manager().HasLoggedIn(); }));
  EXPECT_EQ(Manager().State.User.Phone.value_or(""), kNewPhone);
  constexpr std::string_view kEmail = "keeper@example.com";
  WaitOutTheCodeFreeze();
  // Opened through the facade and not by the button in the information window, since the profile
  // switches set up for these tests say nothing about the address.
  facade->OpenChangeEmailView();
  ChangeEmailView& change = *facade->EmailChangeView();
  ASSERT_TRUE(change.Active());
  EXPECT_FALSE(change.EmailInputField->Object().ActiveSelf()) << "no address yet";
  change.NewEmailInputField->SetText(std::string(kEmail));
  Click(*change.SendVerificationCodeBtn.button);
  // Takes either course: a dialog that asks first, or a code that goes out directly. The address
  // is new to the peer in this test, so a code found for it can only come from this press.
  ASSERT_TRUE(WaitFor([&] { return UIWindowDialog::AnyOpen() || !LastCode(kEmail).empty(); }));
  if (UIWindowDialog::AnyOpen()) Key(SDLK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !LastCode(kEmail).empty(); }));
  change.VerificationCodeInputField->SetText(LastCode(kEmail));
  change.PasswordInputField->SetText("Duskmere2");
  Shot("flow-change-email-en");
  Click(*change.ChangeEmailBtn);
  ASSERT_TRUE(WaitFor([&] { return !change.Active(); }));
  ASSERT_TRUE(WaitFor([] { return UIWindowDialog::AnyOpen(); })) << "the change ends with its notice";
  Shot("flow-change-email-done-en");
  Key(SDLK_RETURN);
  ASSERT_TRUE(WaitFor([] { return !Manager().HasLoggedIn(); }));
  facade->ShowPasswordLoginUI();
  Step(3);
  // The account is now reached by its address, with the password it had before: the change of
  // address has not touched the password.
  login.AccountInputField->SetText(std::string(kEmail));
  login.PasswordInputField->SetText("Duskmere2");
  Click(*login.LoginBtn);
  ASSERT_TRUE(WaitFor([] { return Manager().HasLoggedIn(); }));
  EXPECT_EQ(Manager().State.User.Email.value_or(""), kEmail);
}

// The account window shows the same rows whether the guest signed in by hand or by itself at the next start,
// and never the guest's native id, which would sign that guest in from any device. The password reset keeps
// the state the window's resource gives it, for a guest too.
TEST_F(AccountFlowsTest, TheAccountWindowShowsTheSameRowsAfterEitherSignInAndNoGuestsProof) {
  accounts::AccountSdk& sdk = *VelkaroService::GetSdk().Accounts;
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  // Binds the window's parts without showing it, so the state of the reset button can be noted
  // before any account has filled the window. Both later visits are compared with this state.
  facade->InformationView()->EnsureInitialised();
  const bool resetAsBuilt = facade->InformationView()->ChangePasswordBtn->Object().ActiveSelf();
  // Opens the account window and returns its visible rows as "object name=text". A row counts as
  // shown when the field's parent is active, because the parent carries the whole row. The window
  // is hidden again before returning, so that the next call opens it afresh and fills it from the
  // state of that moment.
  const auto rows = [&] {
    facade->ClickDataBtn();
    Step(3);
    AccountInformationView& info = *facade->InformationView();
    EXPECT_TRUE(info.Active());
    std::vector<std::string> shown;
    for (const engine::TextField* field :
         {info.EmailInputField.Get(), info.PhoneNumberInputField.Get(),
          info.ChannelName_ChannelUidInputField.Get(), info.ChannelUIDContentInputField.Get(),
          info.PlayerIdInputField.Get(), info.DeviceIdInputField.Get()}) {
      if (field->GetTransform().Parent()->Object().ActiveSelf())
        shown.push_back(field->Object().name + "=" + field->Text());
    }
    EXPECT_EQ(info.ChangePasswordBtn->Object().ActiveSelf(), resetAsBuilt);
    info.HideView();
    return shown;
  };

  const auto byHand = sdk.Login(UniversalSdkType::Guest, true).Subscribe();
  ASSERT_TRUE(Finish(byHand, 30));
  ASSERT_TRUE(byHand.Result().IsOk());
  ASSERT_TRUE(Manager().State.User.NativeUserInfo && Manager().State.User.NativeUserInfo->Id);
  // Copied out now, because the user record is replaced further down and the id would go with it.
  const std::string proof = *Manager().State.User.NativeUserInfo->Id;
  const std::vector<std::string> first = rows();
  EXPECT_EQ(first.size(), 3u) << testing::PrintToString(first);  // account, player and device
  // Looks for the id anywhere in the row, so it would also be found inside a longer text.
  for (const std::string& row : first) EXPECT_THAT(row, testing::Not(testing::HasSubstr(proof)));

  // The next start: the state knows only the stored session, and the sign-in renews it.
  Manager().State.User = accounts::User();
  Manager().State.Status = LoginStatus::UnLogin;
  const int renewals = Requests("/UserProfile/GetUserProfile");
  const auto byItself = sdk.Login(UniversalSdkType::Guest, true).Subscribe();
  ASSERT_TRUE(Finish(byItself, 30));
  ASSERT_TRUE(byItself.Result().IsOk());
  // Exactly one profile request more is the sign of a renewal: the stored session was used to
  // fetch the user.
  EXPECT_EQ(Requests("/UserProfile/GetUserProfile"), renewals + 1) << "renewed, not signed in anew";
  EXPECT_FALSE(Manager().State.User.NativeUserInfo) << "the renewal's user is the profile's, which has none";
  // The two users differ inside, as the renewed one carries no native information, and yet the
  // rows must match in content and order.
  EXPECT_EQ(rows(), first);
}

// Covers the e-mail window from registering to signing in: the info button held and let go,
// passwords that differ, the mailed link, and a second address beside a remembered one. Only the
// first address is confirmed in the end, and the sign-in uses that one.
TEST_F(AccountFlowsTest, AnEmailAccountRegistersByItsLinkAndSignsInOnTheEmailWindow) {
  constexpr std::string_view kEmail = "warden@example.com";
  // Set before the sign-in is opened, as this is what makes the facade choose the e-mail window
  // over the common login window.
  Manager().State.View.LoginPlaneType = accounts::LoginPlaneType::EmailOnly;
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  facade->ShowView();
  facade->ShowPasswordLoginUI();
  Step(3);
  EmailLoginRegisteView& email = *facade->EmailView();
  ASSERT_TRUE(email.Active());
  EXPECT_FALSE(facade->LoginView()->Active());
  Click(*email.RegisteViewBtn);
  ASSERT_TRUE(email.RegisteView->ActiveSelf());

  // Holding the info button explains what the field takes; letting go hides it again.
  const engine::Vec2 info = engine::UIRect::Of(*email.InfoBtn).WorldBounds().center;
  const engine::Vec2i screen = engine::Graphics::ScreenSize();
  // Sends raw mouse events, because a hold needs the press and the release apart with time between
  // them. The interface counts y up from the bottom and SDL counts it down from the top, so y is
  // turned over: on a screen 720 high, a point at 100 becomes 620. Each event is followed by one
  // step, so it has been handled before the next check.
  auto mouse = [&](Uint32 type) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = static_cast<int>(info.x);
      event.motion.y = screen.y - static_cast<int>(info.y);
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.x = static_cast<int>(info.x);
      event.button.y = screen.y - static_cast<int>(info.y);
    }
    SDL_PushEvent(&event);
    Step(1);
  };
  mouse(SDL_MOUSEMOTION);
  mouse(SDL_MOUSEBUTTONDOWN);
  // The two waits put the threshold between them: after about 0.1 seconds the text must still be
  // hidden, after about 0.7 seconds in all it must show.
  StepSeconds(0.1f);
  EXPECT_FALSE(email.ExplainText->Object().ActiveSelf()) << "not yet held long enough";
  StepSeconds(0.6f);
  EXPECT_TRUE(email.ExplainText->Object().ActiveSelf());
  Shot("flow-email-explain-en");
  mouse(SDL_MOUSEBUTTONUP);
  EXPECT_FALSE(email.ExplainText->Object().ActiveSelf());

  email.RegisteEmailInputField->SetText(std::string(kEmail));
  email.RegistePasswordInputField->SetText("Keeper123");
  // Differs from the password above in the last character only. The mark must appear within three
  // steps and be gone again after two and a half seconds, without the player touching anything.
  email.RegisteConfirmPasswordInputField->SetText("Keeper124");
  Click(*email.RegisteBtn);
  Step(3);
  EXPECT_TRUE(email.PasswordDiffGa->ActiveSelf()) << "a mismatch marks both fields";
  StepSeconds(2.5f);
  EXPECT_FALSE(email.PasswordDiffGa->ActiveSelf());
  email.RegisteConfirmPasswordInputField->SetText("Keeper123");
  Click(*email.RegisteBtn);
  ASSERT_TRUE(WaitFor([] { return UIWindowDialog::AnyOpen(); })) << "the mailed link's notice";
  Shot("flow-email-mailed-en");
  Key(SDLK_RETURN);
  // Closing the notice must already have turned the window back to its login side, as there is no
  // wait here. The field is read a few steps later, once the address just registered has been
  // filled in.
  ASSERT_TRUE(email.LoginView->ActiveSelf()) << "back on the login side";
  Step(5);
  EXPECT_EQ(email.LoginEmailInputField->Text(), kEmail);

  // A second address registered where an account is remembered: the window holds the new one, not the
  // remembered one, with the password to type next.
  constexpr std::string_view kSecond = "lamplighter@example.com";
  // Puts another account into the window's remembered ones, so that there is something that could
  // wrongly fill the login field after the second registration.
  email.AddUsedAccounts("keeper@example.com");
  Click(*email.RegisteViewBtn);
  ASSERT_TRUE(email.RegisteView->ActiveSelf());
  email.RegisteEmailInputField->SetText(std::string(kSecond));
  email.RegistePasswordInputField->SetText("Keeper123");
  email.RegisteConfirmPasswordInputField->SetText("Keeper123");
  Click(*email.RegisteBtn);
  ASSERT_TRUE(WaitFor([] { return UIWindowDialog::AnyOpen(); })) << "the second link's notice";
  Key(SDLK_RETURN);
  ASSERT_TRUE(WaitFor([] { return !UIWindowDialog::AnyOpen(); }));
  Step(5);
  EXPECT_EQ(email.LoginEmailInputField->Text(), kSecond);
  // The password field must hold the selection by itself, because the typing below goes to
  // whatever is selected.
  EXPECT_EQ(engine::UIEvents::Selected(), &email.LoginPasswordInputField->Object());
  // What the player types next reaches the password field, without a click on it first.
  engine::screen::Type("Keeper123");
  Step(2);
  EXPECT_EQ(email.LoginPasswordInputField->Text(), "Keeper123");
  // Clears away what the second address left behind and returns to the first one, whose link is
  // opened next.
  email.LoginPasswordInputField->SetText("");
  email.LoginEmailInputField->SetText(std::string(kEmail));

  // The player opens the mailed link.
  const engine::Task<engine::HttpResponse> opened = VelkaroService::GetSdk().Core->HttpClient()->Send(
      {.url = fmt::format("/account/confirm-email?account={}&code={}", kEmail, LastCode(kEmail))});
  ASSERT_TRUE(Finish(opened));
  ASSERT_EQ(opened.Result().status, 200) << opened.Result().body;

  // Enter in the password field signs in, once, as the button does.
  Click(*email.LoginPasswordInputField);
  engine::screen::Type("Keeper123");
  // Enter could be heard by the password field and by the sign-in button both, which would send
  // two requests. The ten steps before the count give a second one time to arrive, and exactly one
  // is accepted.
  const int before = Requests("/UserAuth/Login");
  Key(SDLK_RETURN);
  ASSERT_TRUE(WaitFor([] { return Manager().HasLoggedIn(); }));
  ASSERT_TRUE(WaitFor([&] { return !email.Active(); })) << "a successful sign-in closes the window";
  Step(10);
  EXPECT_EQ(Requests("/UserAuth/Login"), before + 1);
  EXPECT_EQ(Manager().State.User.Email.value_or(""), kEmail);
}

// No control is ever selected by the test itself; it leans on where each window puts the
// selection. In the login window that is the sign-in button, in the phone form the send button,
// and in the dialog the confirming one. If a window starts elsewhere, the A button presses the
// wrong thing and the next check fails.
TEST_F(AccountFlowsTest, APadSendsACodeThroughTheConfirmDialogAndGoesBack) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  facade->ShowView();
  facade->ShowPasswordLoginUI();
  engine::screen::VirtualPad pad;
  ASSERT_TRUE(pad) << pad.Error();
  AccountLoginView& login = *facade->LoginView();
  ASSERT_TRUE(login.Active());
  // From the sign-in button, down to the registration link and press it.
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 2);
  pad.Press(SDL_CONTROLLER_BUTTON_A, 2);
  PhoneRegisteView& phone = *facade->PhoneView();
  ASSERT_TRUE(phone.Active());
  phone.TwoStep1PhoneNumberInputField->SetText("13900139000");
  pad.Press(SDL_CONTROLLER_BUTTON_A, 2);
  ASSERT_TRUE(WaitFor([] { return UIWindowDialog::AnyOpen(); }));
  pad.Press(SDL_CONTROLLER_BUTTON_A, 2);
  ASSERT_TRUE(WaitFor([&] { return !LastCode("13900139000").empty(); }));
  // B acts as going back, and the registration must be closed as soon as the press is over, since
  // neither check below waits.
  pad.Press(SDL_CONTROLLER_BUTTON_B, 2);
  EXPECT_FALSE(phone.Active());
  EXPECT_TRUE(login.Active()) << "closing the registration goes back to the login view";
}

// The windows' rules where the distribution or the account leaves something out.
TEST_F(AccountFlowsTest, AbsentSwitchesAndRulesTakeTheirSafeMeaning) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  facade->ShowView();
  // In this test the name means the running configuration and hides the fixture's folder path of
  // the same name. Being a reference, each change reaches the windows the next time they are
  // shown.
  DistroInfo& distro = Manager().Config.Distro;
  // The look-up returns a pointer to const, but the grant has to be changed in place, inside the
  // list that the windows read. The pointer stays good as long as the grant remains in that list.
  auto* password =
      const_cast<PasswordAuthGrantType*>(GrantTypesExtension::GetPasswordAuth(distro.GrantTypes));
  ASSERT_NE(password, nullptr);

  // Profiles without a password switch: no reset link, on either login window.
  distro.Profiles->Password.reset();
  AccountLoginView& login = *facade->LoginView();
  login.ShowView();
  EXPECT_FALSE(login.GotoChangePasswordViewBtn->Object().ActiveSelf());
  login.HideView();
  EmailLoginRegisteView& email = *facade->EmailView();
  email.ShowView();
  EXPECT_FALSE(email.GotoChangePasswordBtn->Object().ActiveSelf());
  email.HideView();

  // A password grant without a registration rule refuses registration with the built-in warning.
  std::vector<std::string> messages;
  CommonUiUtil::ShowMsgAction.Subscribe(
      facade, [&messages](accounts::UiParent, const std::string& text, float) { messages.push_back(text); });
  // Three places must each refuse, with one warning apiece: the link on the login window, the
  // registration side of the e-mail window, and the send button of the phone form. That is where
  // the three messages below come from.
  password->AllowRegister.reset();
  login.ShowView();
  login.ClickGotoPhoneRegisteViewBtn();
  EXPECT_TRUE(login.Active());
  email.ClickRegisteViewBtn1();
  const int codesBefore = Requests("/UserAuth/SendVerificationCode");
  PhoneRegisteView& registration = *facade->PhoneView();
  registration.ShowView();
  registration.TwoStep1PhoneNumberInputField->SetText(std::string(kPhone));
  // The consent is ticked and the number is valid, so the only reason left for refusing is the
  // missing registration rule.
  registration.PrivacyPolicyToggle->SetOn(true);
  registration.ClickTwoStep1SendSmsBtn();
  Step(3);
  registration.HideView();
  EXPECT_EQ(Requests("/UserAuth/SendVerificationCode"), codesBefore) << "no code for a closed registration";
  ASSERT_EQ(messages.size(), 3u);
  for (const std::string& message : messages) EXPECT_EQ(message, "注册功能暂时关闭");
  // Put back, so that the checks after this one run with registration open again.
  password->AllowRegister = AllowRegister{.AccountType = PasswordAuthAccountType::PhoneAndEmail};

  // Without additional rules the phone registration states the plain password rule.
  distro.AdditionalRules.reset();
  PhoneRegisteView& phone = *facade->PhoneView();
  phone.ShowView();
  // The expected text comes from the same look-up as the form's, with the same fallback, so the
  // check holds in whichever language is set. The fallback says: at least eight characters, with
  // letters and digits.
  EXPECT_EQ(phone.TwoStep2GuideText->Text(),
            accounts::Localization::Instance().GetNetLocalization("account/password_len_invalid",
                                                                  "密码不少于八个字符，必须包含字母和数字"));
  phone.HideView();

  // A successful result that named no account adds nothing to the remembered ones.
  const size_t remembered = login.accountDropdown->accountsDropdown->Options().size();
  // With the name emptied, a successful result is announced by hand. The window takes the account
  // to remember from this state, and an empty name must not become an empty line in the list.
  Manager().State.View.LastLoginAccount.clear();
  Manager().Events.OnLoginResultAction(accounts::AccountOk(UniversalSdkType::Guest));
  EXPECT_EQ(login.accountDropdown->accountsDropdown->Options().size(), remembered);
  for (const std::string& option : login.accountDropdown->accountsDropdown->Options())
    EXPECT_FALSE(option.empty());

  // Signed out, the password reset goes back to the login view, never to an empty account window.
  Manager().State.Status = LoginStatus::RegisteSuccess;
  AccountChangePasswordView& reset = *facade->ChangePasswordView();
  reset.ShowView({.texts = {"someone@example.com"}});
  EXPECT_FALSE(reset.SendSmsContentGa->ActiveSelf()) << "an address needs no code";
  reset.ClickExitBtn();
  EXPECT_FALSE(facade->InformationView()->Active());
  EXPECT_TRUE(login.Active());
  Manager().State.Status = LoginStatus::UnLogin;
  // The window tells the two kinds of account apart by the text it is handed: the address above
  // kept the code group hidden, and this number shows it straight away.
  reset.ShowView({.texts = {std::string(kPhone)}});
  EXPECT_TRUE(reset.SendSmsContentGa->ActiveSelf()) << "a number opens the code group at once";
  EXPECT_FALSE(reset.AccountInputField->readOnly);
  reset.HideView();

  // The current address shows whenever the account has one, also after an account without.
  ChangeEmailView& change = *facade->EmailChangeView();
  // The signed-in state is written by hand, with no request to the peer. First an account without
  // an address hides the field, then one with an address must bring it back, which fails if the
  // window only ever switches the field off.
  Manager().State.Status = LoginStatus::LoggedIn;
  Manager().State.User.Email.reset();
  change.ShowView();
  EXPECT_FALSE(change.EmailInputField->Object().ActiveSelf());
  change.HideView();
  Manager().State.User.Email = "player@example.com";
  change.ShowView();
  EXPECT_TRUE(change.EmailInputField->Object().ActiveSelf());
  EXPECT_EQ(change.EmailInputField->Text(), "player@example.com");
  // The same address as now sends no code.
  change.NewEmailInputField->SetText("player@example.com");
  // Counted before the press, with three steps after it, so that a request sent by mistake would
  // have time to show up.
  const int codes = Requests("/UserAuth/SendVerificationCode");
  change.ClickSendVerificationCodeBtn();
  Step(3);
  EXPECT_EQ(Requests("/UserAuth/SendVerificationCode"), codes);
  change.HideView();

  // Without profile switches a signed-in account may sign out and nothing more.
  distro.Profiles.reset();
  Manager().State.User.Phone.reset();
  AccountInformationView& info = *facade->InformationView();
  info.ShowView();
  EXPECT_TRUE(info.LogOutBtn->Object().ActiveSelf());
  EXPECT_FALSE(info.BindPhoneBtn->Object().ActiveSelf());
  EXPECT_FALSE(info.ChangeEmailBtn->Object().ActiveSelf());
  EXPECT_FALSE(info.BindGoogleBtn->Object().ActiveSelf());
  EXPECT_FALSE(info.BindAppleBtn->Object().ActiveSelf());
  // The reset hands over the player's own address, and the account cannot be edited there.
  info.ClickChangePasswordBtn();
  EXPECT_TRUE(reset.Active());
  EXPECT_EQ(reset.AccountInputField->Text(), "player@example.com");
  EXPECT_TRUE(reset.AccountInputField->readOnly);
  reset.ClickExitBtn();
  EXPECT_TRUE(info.Active()) << "signed in, the reset goes back to the account information";
  // Takes back the signed-in state that was only written by hand.
  Manager().State.Status = LoginStatus::UnLogin;
}

TEST_F(AccountFlowsTest, TheRememberedAccountsKeepNoDuplicatesAndTheirListGrowsToThreeRows) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  // The list belongs to the login window but is changed through the facade below, which is the way
  // a finished registration or sign-in would reach it.
  AccountDropdown& accounts = *facade->LoginView()->accountDropdown;
  // The list binds itself at its first use, as its window was never shown.
  accounts.EnsureInitialised();
  engine::UIRect& list = *accounts.accountsDropdown->listTemplate;
  // One account added, the whole list expected after it, and the height of the opened list. The
  // cases run in order on the same list, so each expectation includes what the earlier ones added.
  struct Case {
    std::string added;
    std::vector<std::string> expected;
    float height;
  };
  // A row is 50 high and the list stops at three: one account gives 50, two give 100, three give
  // 150, and four still give 150, with the rest to be scrolled to. The last case adds a number
  // that is already there: it moves to the front, and the list stays at four entries.
  for (const Case& each :
       {Case{"a@example.com", {"a@example.com"}, 50},
        Case{"13800138000", {"13800138000", "a@example.com"}, 100},
        Case{"b@example.com", {"b@example.com", "13800138000", "a@example.com"}, 150},
        Case{"c@example.com", {"c@example.com", "b@example.com", "13800138000", "a@example.com"}, 150},
        Case{"13800138000", {"13800138000", "c@example.com", "b@example.com", "a@example.com"}, 150}}) {
    facade->AddUsedAccount(each.added);
    EXPECT_EQ(accounts.accountsDropdown->Options(), each.expected) << each.added;
    EXPECT_FLOAT_EQ(list.Size().y, each.height) << each.added;
  }
  // Four entries less one leaves three, with the number added last still in front. That is why the
  // login window below fills its empty field with that number.
  accounts.RemoveAccount("c@example.com");
  EXPECT_EQ(accounts.accountsDropdown->Options().size(), 3u);
  // A shown login window with an empty account field takes the first remembered account; a typed one stays.
  AccountLoginView& login = *facade->LoginView();
  login.AccountInputField->SetText("");
  login.ShowView();
  EXPECT_EQ(login.AccountInputField->Text(), "13800138000");
  login.HideView();
  // Typed while the window is hidden. Showing it again must leave the text alone, since only an
  // empty field is filled from the list.
  login.AccountInputField->SetText("typed@example.com");
  login.ShowView();
  EXPECT_EQ(login.AccountInputField->Text(), "typed@example.com");
}

// The list under the account field offers the accounts signed in on this device, the latest first, by the
// mouse, the keys and a pad; a choice writes the address and never a password. With none it cannot open.
TEST_F(AccountFlowsTest, TheRememberedAccountsOpenByMouseKeysAndPadAndFillTheAccountField) {
  AccountSdkUIFacade* facade = &ShowSignIn();
  AccountLoginView& login = *facade->LoginView();
  ASSERT_TRUE(login.Active());
  engine::Dropdown& list = *login.accountDropdown->accountsDropdown;
  engine::Transform* arrow = list.GetTransform().Find("Arrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_FALSE(list.IsInteractable()) << "nothing remembered: nothing to open";
  EXPECT_FALSE(arrow->Object().ActiveSelf());
  // Nor the box around the arrow beside the field: the field's frame stands whole, as the password's does.
  const engine::Image* box = list.GetComponent<engine::Image>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsEnabled());
  Shot("sign-in-nothing-remembered");
  // The arrow stands at the right end of the list's control, beside the account field.
  const engine::Bounds control = engine::UIRect::Of(list).WorldBounds();
  // The middle of a square at the right end of the control: half the control's height in from the
  // right edge. For a control 40 high that is 20 in. It is worked out from the control and not
  // from the arrow, which is inactive until an account is remembered, and the same point is used
  // again later.
  const engine::Vec2 arrowAt{control.Max().x - control.Size().y / 2, control.center.y};
  engine::screen::ClickAt(arrowAt);
  EXPECT_FALSE(list.IsExpanded());

  const std::vector<std::string> accounts = {"first@example.com", "second@example.com"};
  engine::HttpClient& http = *VelkaroService::GetSdk().Core->HttpClient();
  // Registers and confirms each account through the service directly, and then signs in through
  // the window, because that sign-in is what the list should remember. The sign-out skips its
  // question, so no dialog stands in the way of the next round.
  for (const std::string& account : accounts) {
    engine::HttpRequest request{.method = "POST",
                                .url = "/UserAuth/RegisterByEmail",
                                .body = nlohmann::json{{"email", account}, {"password", kPassword}}.dump()};
    request.headers.Set("Content-Type", "application/json");
    const engine::Task<engine::HttpResponse> registered = http.Send(std::move(request));
    ASSERT_TRUE(Finish(registered));
    ASSERT_TRUE(registered.Result().IsSuccess()) << registered.Result().body;
    const engine::Task<engine::HttpResponse> opened = http.Send(
        {.url = fmt::format("/account/confirm-email?account={}&code={}", account, LastCode(account))});
    ASSERT_TRUE(Finish(opened));
    ASSERT_EQ(opened.Result().status, 200) << opened.Result().body;
    // The first account finds the window still open. The second finds it closed by the first one's
    // sign-in, so it is opened again.
    if (!login.Active()) facade->ShowPasswordLoginUI();
    login.AccountInputField->SetText(account);
    login.PasswordInputField->SetText(std::string(kPassword));
    Click(*login.LoginBtn);
    ASSERT_TRUE(WaitFor([] { return Manager().HasLoggedIn(); })) << account;
    VelkaroService::GetSdk().Accounts->Logout({}, /*confirm=*/false);
    ASSERT_TRUE(WaitFor([] { return !Manager().HasLoggedIn(); })) << account;
  }
  facade->ShowPasswordLoginUI();
  Step(3);
  ASSERT_TRUE(login.Active());
  // The accounts signed in one after the other, so the list must be that order reversed: the
  // second account first.
  EXPECT_EQ(list.Options(), std::vector<std::string>(accounts.rbegin(), accounts.rend()));
  EXPECT_TRUE(list.IsInteractable());
  EXPECT_TRUE(arrow->Object().ActiveSelf());
  EXPECT_TRUE(box->IsEnabled());

  // The mouse: open, take the last; the focus comes back to the list, so Enter does not close the window.
  engine::screen::ClickAt(arrowAt);
  ASSERT_TRUE(list.IsExpanded());
  Shot("flow-remembered-open-en");
  // The last row is the account that signed in first, so accounts.front() is expected in the
  // field.
  Click(*list.Items().back());
  Step(2);
  EXPECT_FALSE(list.IsExpanded());
  EXPECT_EQ(login.AccountInputField->Text(), accounts.front());
  EXPECT_TRUE(list.IsSelected());
  EXPECT_TRUE(login.PasswordInputField->Text().empty()) << "a choice never brings a password";

  // The keys: right of the account field is the list's arrow; Enter opens on the option shown, Up walks to
  // the latest, Enter takes it; Esc closes unchanged.
  login.AccountInputField->Select();
  Step(1);
  Key(SDLK_RIGHT);
  ASSERT_TRUE(list.IsSelected());
  Key(SDLK_RETURN);
  ASSERT_TRUE(list.IsExpanded());
  Step(1);
  // The mouse left the list on its second and last row. The first Up reaches the top row; the
  // second has nowhere to go and must stay there, as wrapping round would take the older account
  // again and fail the check.
  Key(SDLK_UP);
  Key(SDLK_UP);
  Key(SDLK_RETURN);
  Step(2);
  EXPECT_FALSE(list.IsExpanded());
  EXPECT_EQ(login.AccountInputField->Text(), accounts.back());
  // Opens the list once more and moves to the other row, so that Escape has a change to throw
  // away. Without the move, an Escape that took the row would look the same as one that left
  // things unchanged.
  Key(SDLK_RETURN);
  Step(1);
  Key(SDLK_DOWN);
  Key(SDLK_ESCAPE);
  Step(1);
  EXPECT_FALSE(list.IsExpanded());
  EXPECT_TRUE(login.Active()) << "Esc closes the list, not the window";
  EXPECT_EQ(login.AccountInputField->Text(), accounts.back());

  // A pad: A opens, down once, A takes the older one.
  engine::screen::VirtualPad pad;
  ASSERT_TRUE(pad) << pad.Error();
  Step(3);
  pad.Press(SDL_CONTROLLER_BUTTON_A, 2);
  ASSERT_TRUE(list.IsExpanded());
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 2);
  pad.Press(SDL_CONTROLLER_BUTTON_A, 2);
  Step(2);
  EXPECT_FALSE(list.IsExpanded());
  EXPECT_EQ(login.AccountInputField->Text(), accounts.front());
}

// The windows drop their hooks when they go, also those whose objects never became active.
TEST_F(AccountFlowsTest, DestroyedWindowsLeaveNoHandlerBehind) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  // Shows that there was a handler to begin with; otherwise finding none after the destruction
  // would prove nothing.
  EXPECT_TRUE(CommonUiUtil::WaitSmsTextAction.HasListeners());
  // The facade takes its windows with it, and the pointer may not be used after this line.
  engine::DestroyImmediately(&facade->Object());
  Step(1);
  EXPECT_FALSE(CommonUiUtil::WaitSmsTextAction.HasListeners());
  EXPECT_FALSE(accounts::CloudSaveUiUtil::PasswordDiffAction.HasListeners());
  EXPECT_FALSE(accounts::CloudSaveUiUtil::SetRegisteViewAccountAction.HasListeners());
  // Raises two of the events once the windows are gone. A handler left behind would run on a
  // destroyed window here or in the steps that follow.
  accounts::CommonUiUtil::SetWaitSmsText(60);
  accounts::CloudSaveUiUtil::OnPasswordDiffAction();
  Step(2);
}

// The same flows walked by each device a player may hold: the keys and the pad move the selection to each
// control through its neighbours and press it, the mouse clicks it. A control that a device cannot reach
// fails the walk.
enum class Device { Keys, Pad, Mouse };

// Runs each flow once per device. Texts are set directly into the fields in most places; what the
// device has to prove is reaching and pressing the controls, through Press() for a window and
// Answer() for a dialog. All messages shown on the way are gathered, so a test can compare the
// whole list at its end.
class AccountFlowsByDeviceTest : public AccountFlowsTest, public testing::WithParamInterface<Device> {
 protected:
  void SetUp() override {
    AccountFlowsTest::SetUp();
    if (GetParam() == Device::Pad) {
      pad.emplace();
      ASSERT_TRUE(*pad) << pad->Error();
    }
    // Subscribed once the base has finished, so messages from the start-up itself are not in the
    // list.
    heard = CommonUiUtil::ShowMsgAction.Subscribe(
        [this](accounts::UiParent, const std::string& text, float) { messages.push_back(text); });
  }
  // Undone in the opposite order to the set-up. The handler refers to this object and goes first;
  // the virtual pad goes before the base, whose tear-down ends by closing SDL.
  void TearDown() override {
    CommonUiUtil::ShowMsgAction.Unsubscribe(heard);
    pad.reset();
    AccountFlowsTest::TearDown();
  }

  // The rule for what the walk may step on: active, in use, open to navigation, and inside the
  // given view. The climb over the parents begins at the control itself and keeps the search from
  // wandering into a window behind the one on top.
  static bool Usable(const engine::Selectable& control, const engine::SceneObject& view) {
    if (!control.IsActiveAndEnabled() || !control.IsInteractable() ||
        control.navigation == engine::NeighbourSearch::None) {
      return false;
    }
    for (const engine::Transform* at = &control.GetTransform(); at; at = at->Parent()) {
      if (&at->Object() == &view) return true;
    }
    return false;
  }

  // The moves that take the selection from where it is to the control, through the neighbours the view's
  // own navigation finds; none when the control cannot be reached.
  static std::optional<std::vector<engine::MoveDirection>> PathTo(const engine::Selectable& target,
                                                                  const engine::SceneObject& view) {
    using engine::MoveDirection;
    // There may be no selection, or one on an object that is not a control, or one in another
    // window. All three are treated alike below: the walk starts from the view's first usable
    // control.
    engine::SceneObject* selected = engine::UIEvents::Selected();
    engine::Selectable* from = selected ? selected->GetComponent<engine::Selectable>() : nullptr;
    std::vector<engine::MoveDirection> lead;
    if (!from || !Usable(*from, view)) {
      // The first move selects the view's first control.
      lead.push_back(MoveDirection::Down);
      from = nullptr;
      // Takes the first usable control in the order the view lists them, which is where the
      // leading Down is expected to land. Press() compares the real selection at the end, so a
      // wrong guess here shows up as a failure.
      for (engine::Selectable* control : view.GetComponentsInChildren<engine::Selectable>()) {
        if (Usable(*control, view)) {
          from = control;
          break;
        }
      }
      if (!from) return std::nullopt;
    }
    // A breadth-first search, so the path found is one of the shortest. The map holds the moves to
    // each control reached and also marks it as visited. With A selected and C two to the right, A
    // has no moves, B has Right, and C has Right, Right.
    std::map<const engine::Selectable*, std::vector<MoveDirection>> paths{{from, lead}};
    std::vector<const engine::Selectable*> queue{from};
    // Goes by index, because the queue grows inside the loop and iterators into the vector would
    // not survive that.
    for (size_t at = 0; at < queue.size(); ++at) {
      const engine::Selectable* control = queue[at];
      // When the target is already selected, the path is empty and the caller simply presses. An
      // empty path is therefore a success; only a missing one means that the control cannot be
      // reached.
      if (control == &target) return paths[control];
      for (const MoveDirection move :
           {MoveDirection::Up, MoveDirection::Down, MoveDirection::Left, MoveDirection::Right}) {
        const engine::Selectable* next = control->FindNeighbour(
            move, [&view](const engine::Selectable& each) { return Usable(each, view); });
        // Skipping controls already reached is what ends the search where neighbours lead round in
        // a circle, as two controls side by side do.
        if (!next || paths.contains(next)) continue;
        paths[next] = paths[control];
        paths[next].push_back(move);
        queue.push_back(next);
      }
    }
    return std::nullopt;
  }

  // Serves the keys and the pad only. Press() sends the mouse another way before it gets here, so
  // whatever is not the keys can be taken for the pad, which exists in that case.
  void Move(engine::MoveDirection move) {
    using engine::MoveDirection;
    if (GetParam() == Device::Keys) {
      Key(move == MoveDirection::Up     ? SDLK_UP
          : move == MoveDirection::Down ? SDLK_DOWN
          : move == MoveDirection::Left ? SDLK_LEFT
                                        : SDLK_RIGHT);
    } else {
      pad->Press(move == MoveDirection::Up     ? SDL_CONTROLLER_BUTTON_DPAD_UP
                 : move == MoveDirection::Down ? SDL_CONTROLLER_BUTTON_DPAD_DOWN
                 : move == MoveDirection::Left ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                                               : SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                 2);
    }
  }

  // Presses a control of the top view with the device under test.
  void Press(engine::Selectable& control) {
    // The mouse needs no path, since it goes straight to the control; Click() also does the
    // waiting for the loading window that the lines below repeat for the other devices.
    if (GetParam() == Device::Mouse) return Click(control);
    engine::Transform& canvas = AccountSdkUIFacade::GetCloudSaveCanvas()->GetTransform();
    // A failed assertion leaves this helper but not the test that called it, so the test then
    // fails again at its own next check. The first failure in the output is the one to read.
    ASSERT_TRUE(WaitFor([&] { return canvas.Find(UiUtil::kLoadingName) == nullptr; }))
        << "a loading window stays";
    // The path is searched on the window at the top of the stack, so a control of a covered window
    // counts as out of reach even if it is active.
    BaseUIView* view = ViewManager::PeekView();
    ASSERT_NE(view, nullptr);
    const std::optional<std::vector<engine::MoveDirection>> path = PathTo(control, view->Object());
    ASSERT_TRUE(path) << control.Object().name << " cannot be reached on " << view->Object().name;
    for (const engine::MoveDirection move : *path) Move(move);
    // The path was worked out beforehand from the neighbours; this confirms that the real moves
    // ended on the same control before it is pressed.
    ASSERT_EQ(engine::UIEvents::Selected(), &control.Object()) << control.Object().name;
    if (GetParam() == Device::Keys) {
      Key(SDLK_RETURN);
    } else {
      pad->Press(SDL_CONTROLLER_BUTTON_A, 2);
    }
  }

  // Answers the open dialog with its only button, or with its agreeing one.
  void Answer() {
    ASSERT_TRUE(WaitFor([] { return UIWindowDialog::AnyOpen(); }));
    Step(2);
    // Keys and pad press at once without moving, which also checks that a dialog selects its
    // answering button by itself.
    if (GetParam() == Device::Keys) return Key(SDLK_RETURN);
    if (GetParam() == Device::Pad) return pad->Press(SDL_CONTROLLER_BUTTON_A, 2);
    UIWindowDialog* dialog = nullptr;
    // Keeps the last dialog found on the canvas, in case more than one is there.
    for (UIWindowDialog* each :
         AccountSdkUIFacade::GetCloudSaveCanvas()->Object().GetComponentsInChildren<UIWindowDialog>()) {
      dialog = each;
    }
    ASSERT_NE(dialog, nullptr);
    // A notice may have just one button. The agreeing button is taken when it exists and is in
    // use, and the other one otherwise.
    engine::Button* button = dialog->AgreeBtn && dialog->AgreeBtn->IsActiveAndEnabled()
                                 ? dialog->AgreeBtn.Get()
                                 : dialog->DisAgreeBtn.Get();
    ASSERT_NE(button, nullptr);
    Click(*button);
  }

  // Goes into the picture names, so the three runs of a flow do not write over each other's
  // pictures.
  std::string DeviceName() const {
    return GetParam() == Device::Keys ? "keys" : GetParam() == Device::Pad ? "pad" : "mouse";
  }

  // Filled for the pad's runs only, so nothing else may reach through it without checking the
  // device.
  std::optional<engine::screen::VirtualPad> pad;
  // Grows over a whole test and is compared once at the end, in order. A message added to any step
  // of a flow therefore changes the expected list.
  std::vector<std::string> messages;
  engine::ListenerId heard{};
};

// The names returned here become the last part of each test's name, so one device can be picked by
// a filter. GoogleTest wants them unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Devices, AccountFlowsByDeviceTest,
                         testing::Values(Device::Keys, Device::Pad, Device::Mouse),
                         [](const testing::TestParamInfo<Device>& info) {
                           return info.param == Device::Keys  ? std::string("Keys")
                                  : info.param == Device::Pad ? std::string("Pad")
                                                              : std::string("Mouse");
                         });

// The long walk's first half, pressed by each device. The seven messages at the end follow its
// steps: the code, its check and the registration, the sign-in, then the code and the change of
// the reset, and the sign-out.
TEST_P(AccountFlowsByDeviceTest, RegistersAPhoneSignsInResetsItsPasswordAndSignsOut) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  facade->ShowView();
  facade->ShowPasswordLoginUI();
  Step(3);
  AccountLoginView& login = *facade->LoginView();
  ASSERT_TRUE(login.Active());

  Press(*login.GotoPhoneRegisteViewBtn);
  PhoneRegisteView& phone = *facade->PhoneView();
  ASSERT_TRUE(phone.Active());
  phone.TwoStep1PhoneNumberInputField->SetText(std::string(kPhone));
  Press(*phone.TwoStep1SendSmsBtn.button);
  Answer();
  ASSERT_TRUE(WaitFor([&] { return !LastCode(kPhone).empty(); }));
  phone.TwoStep1SmsInputField->SetText(LastCode(kPhone));
  Press(*phone.TwoStep1ConfirmSmsBtn);
  ASSERT_TRUE(WaitFor([&] { return phone.TwoStep2Tran->ActiveSelf(); }));
  phone.TwoStep2PasswordInputField->SetText(std::string(kPassword));
  phone.TwoStep2ConfirmPasswordInputField->SetText(std::string(kPassword));
  Press(*phone.TwoStep2SetPasswordBtn);
  ASSERT_TRUE(WaitFor([&] { return !phone.Active() && login.Active(); }));
  Shot("device-" + DeviceName() + "-registered");
  EXPECT_EQ(login.accountDropdown->accountsDropdown->Options().front(), kPhone);

  login.AccountInputField->SetText(std::string(kPhone));
  login.PasswordInputField->SetText(std::string(kPassword));
  Press(*login.LoginBtn);
  ASSERT_TRUE(WaitFor([] { return Manager().HasLoggedIn(); }));
  ASSERT_TRUE(WaitFor([&] { return !login.Active(); }));

  facade->ClickDataBtn();
  Step(3);
  AccountInformationView& info = *facade->InformationView();
  ASSERT_TRUE(info.Active());
  // The registration's code has frozen sending. PathTo() passes over controls that are out of use,
  // so without this wait the reset's send button could not be reached at all.
  WaitOutTheCodeFreeze();
  Press(*info.ChangePasswordBtn);
  AccountChangePasswordView& reset = *facade->ChangePasswordView();
  ASSERT_TRUE(reset.Active());
  Press(*reset.SendSmsBtn.button);
  Answer();
  ASSERT_TRUE(WaitFor([&] { return !LastCode(kPhone).empty(); }));
  reset.SendSmsInputField->SetText(LastCode(kPhone));
  reset.PasswordInputField->SetText("Duskmere2");
  reset.ConfirmPasswordInputField->SetText("Duskmere2");
  Press(*reset.ConfirmChangePasswordBtn);
  ASSERT_TRUE(WaitFor([&] { return !reset.Active(); }));
  Shot("device-" + DeviceName() + "-reset-done");
  Answer();
  EXPECT_TRUE(info.Active());

  Press(*info.LogOutBtn);
  Answer();
  ASSERT_TRUE(WaitFor([] { return !Manager().HasLoggedIn(); }));
  // Each flow tells its outcome in a message, the changed password too, beside its dialog.
  EXPECT_THAT(messages, testing::ElementsAre("The code was sent", "Verified", "Registered", "Signed in",
                                             "The code was sent", "The password was changed", "Signed out"));
}

TEST_P(AccountFlowsByDeviceTest, ChangesTheNumberAndTheAddressOfASignedInAccount) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  // Adds the switch that the common set-up leaves out, before the windows open, so that the button
  // for changing the address is there to be pressed.
  Manager().Config.Distro.Profiles->Email = ProfileField{.Editable = EditableKind::Always};
  facade->ShowView();
  facade->ShowPasswordLoginUI();
  Step(3);
  AccountLoginView& login = *facade->LoginView();
  Press(*login.GotoPhoneRegisteViewBtn);
  PhoneRegisteView& phone = *facade->PhoneView();
  phone.TwoStep1PhoneNumberInputField->SetText(std::string(kPhone));
  Press(*phone.TwoStep1SendSmsBtn.button);
  Answer();
  ASSERT_TRUE(WaitFor([&] { return !LastCode(kPhone).empty(); }));
  phone.TwoStep1SmsInputField->SetText(LastCode(kPhone));
  Press(*phone.TwoStep1ConfirmSmsBtn);
  ASSERT_TRUE(WaitFor([&] { return phone.TwoStep2Tran->ActiveSelf(); }));
  phone.TwoStep2PasswordInputField->SetText(std::string(kPassword));
  phone.TwoStep2ConfirmPasswordInputField->SetText(std::string(kPassword));
  Press(*phone.TwoStep2SetPasswordBtn);
  ASSERT_TRUE(WaitFor([&] { return login.Active(); }));
  login.AccountInputField->SetText(std::string(kPhone));
  login.PasswordInputField->SetText(std::string(kPassword));
  Press(*login.LoginBtn);
  ASSERT_TRUE(WaitFor([] { return Manager().HasLoggedIn(); }));
  ASSERT_TRUE(WaitFor([&] { return !login.Active(); }));

  // The number, through the phone form; the changed account signs out with its notice.
  constexpr std::string_view kNewPhone = "13700137000";
  facade->ClickDataBtn();
  Step(3);
  AccountInformationView& info = *facade->InformationView();
  WaitOutTheCodeFreeze();
  Press(*info.ChangePhoneBtn);
  CommonPhoneVerifyView& form = *facade->PhoneVerifyView();
  ASSERT_TRUE(form.Active());
  form.PhoneNumberInputField->SetText(std::string(kNewPhone));
  Press(*form.SendSmsBtn.button);
  Answer();
  ASSERT_TRUE(WaitFor([&] { return !LastCode(kNewPhone).empty(); }));
  form.SmsInputField->SetText(LastCode(kNewPhone));
  // No reset happens in this test, so the password is the same from the registration to the end.
  form.PasswordInputField->SetText(std::string(kPassword));
  Press(*form.VerifySmsCodeBtn);
  ASSERT_TRUE(WaitFor([&] { return !form.Active(); }));
  // Answers the notice that ends the change. The sign-out that follows is not announced: the
  // expected messages hold no "Signed out", unlike those of the flow that signs out by the button.
  Answer();
  ASSERT_TRUE(WaitFor([] { return !Manager().HasLoggedIn(); }));

  // The address, from the account information of the new number.
  facade->ShowPasswordLoginUI();
  Step(3);
  login.AccountInputField->SetText(std::string(kNewPhone));
  login.PasswordInputField->SetText(std::string(kPassword));
  Press(*login.LoginBtn);
  ASSERT_TRUE(WaitFor([] { return Manager().HasLoggedIn(); }));
  // Waits until the login window has gone, so that it is no longer on top when the account
  // information opens and the next press searches the top window.
  ASSERT_TRUE(WaitFor([&] { return !login.Active(); }));
  constexpr std::string_view kEmail = "keeper@example.com";
  WaitOutTheCodeFreeze();
  facade->ClickDataBtn();
  Step(3);
  Press(*info.ChangeEmailBtn);
  ChangeEmailView& change = *facade->EmailChangeView();
  ASSERT_TRUE(change.Active());
  change.NewEmailInputField->SetText(std::string(kEmail));
  Press(*change.SendVerificationCodeBtn.button);
  // Accepts a dialog before sending as well as sending straight away, and answers only if one is
  // open, as Answer() would otherwise wait for a dialog that never comes.
  ASSERT_TRUE(WaitFor([&] { return UIWindowDialog::AnyOpen() || !LastCode(kEmail).empty(); }));
  if (UIWindowDialog::AnyOpen()) Answer();
  ASSERT_TRUE(WaitFor([&] { return !LastCode(kEmail).empty(); }));
  change.VerificationCodeInputField->SetText(LastCode(kEmail));
  change.PasswordInputField->SetText(std::string(kPassword));
  Press(*change.ChangeEmailBtn);
  ASSERT_TRUE(WaitFor([&] { return !change.Active(); }));
  Answer();
  ASSERT_TRUE(WaitFor([] { return !Manager().HasLoggedIn(); }));
  // Each change is told in a message beside its dialog; a code sent to an address says so twice, that it went
  // to the mailbox and that it was sent.
  EXPECT_THAT(messages, testing::ElementsAre("The code was sent", "Verified", "Registered", "Signed in",
                                             "The code was sent", "The account was changed", "Signed in",
                                             testing::HasSubstr("bound address"), "The code was sent",
                                             "The account was changed"));
}

// The e-mail registration by each device. Opening the mailed link is done by request for all
// three, as it happens outside the game.
TEST_P(AccountFlowsByDeviceTest, RegistersAnEmailAccountAndSignsInWithIt) {
  constexpr std::string_view kEmail = "warden@example.com";
  Manager().State.View.LoginPlaneType = accounts::LoginPlaneType::EmailOnly;
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  facade->ShowView();
  facade->ShowPasswordLoginUI();
  Step(3);
  EmailLoginRegisteView& email = *facade->EmailView();
  ASSERT_TRUE(email.Active());
  Press(*email.RegisteViewBtn);
  ASSERT_TRUE(email.RegisteView->ActiveSelf());
  email.RegisteEmailInputField->SetText(std::string(kEmail));
  email.RegistePasswordInputField->SetText("Keeper123");
  email.RegisteConfirmPasswordInputField->SetText("Keeper123");
  Press(*email.RegisteBtn);
  Answer();
  ASSERT_TRUE(email.LoginView->ActiveSelf()) << "back on the login side";
  const engine::Task<engine::HttpResponse> opened = VelkaroService::GetSdk().Core->HttpClient()->Send(
      {.url = fmt::format("/account/confirm-email?account={}&code={}", kEmail, LastCode(kEmail))});
  ASSERT_TRUE(Finish(opened));
  ASSERT_EQ(opened.Result().status, 200) << opened.Result().body;
  // The keys prove more than the others here: the typing goes to the selected control, so the
  // password field must hold the selection when the notice closes, and Enter in it must sign in.
  // Pad and mouse have the text set for them and press the button.
  if (GetParam() == Device::Keys) {
    // At the keyboard the password is typed straight after the notice, and Enter signs in.
    engine::screen::Type("Keeper123");
    Key(SDLK_RETURN);
  } else {
    email.LoginPasswordInputField->SetText("Keeper123");
    Press(*email.LoginBtn);
  }
  ASSERT_TRUE(WaitFor([] { return Manager().HasLoggedIn(); }));
  ASSERT_TRUE(WaitFor([&] { return !email.Active(); }));
  // The confirmation mail is told in its dialog and, by the registration, in a message.
  EXPECT_THAT(messages,
              testing::ElementsAre(testing::HasSubstr("A confirmation mail was sent to"), "Signed in"));
}

}  // namespace
}  // namespace sdk::accountui
