// The real-name windows made from their templates and drawn offscreen at 16:9 and 4:3 in English and
// Chinese: the notice in both modes, the China form and the Vietnamese form. Against the peer, the China form
// is filled and sent by each device to its message, the Vietnamese form gets its dates from a pad and is
// sent by it, and the mouse closes the notice and leaves the China form for another account. With
// DUSKMERE_SCREENS set to a folder, each picture is also saved there to be looked at.
#include <SDL.h>
#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/host/desktop_host.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/ui_rect.h"
#include "sdk/accounts/concrete_localization.h"
#include "sdk/accounts/localization.h"
#include "sdk/realname/account_links.h"
#include "sdk/realname/anti_addiction_client.h"
#include "sdk/realname/realname_client.h"
#include "sdk/realname/realname_config_manager.h"
#include "sdk/realname/realname_views.h"
#include "sdk/realname/server_time_poller.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/sdk_context.h"
#include "service_peer/store.h"
#include "support/screen_input.h"

namespace sdk::realname {
namespace {

using engine::Vec2i;
using engine::screen::ClickAt;
using engine::screen::Key;
using engine::screen::Middle;
using engine::screen::Resize;
using engine::screen::Shot;
using engine::screen::Type;

// The user and token are seeded as one session in the peer, and the same user id is given to the
// client through its links and used as the key when a test deletes that user's stored identity.
// Changing one copy without the others would break that match.
constexpr const char* kUser = "300021";
constexpr const char* kToken = "realname-windows-300021";

// Holds what each test shares: the link callbacks, which record sign-outs, quits and messages
// instead of acting on them, and the client with its configuration. SetUp installs the callbacks,
// but a test has to call SignedIn itself before it uses realName, which is empty until then. Tests
// that show only the windows do without it.
class RealNameWindowsTest : public ServiceTest {
 protected:
  // Drawing has to be on for the pictures, so headless is turned off, while offscreen keeps the
  // result away from the desktop.
  void Configure(engine::ApplicationConfig& config) override {
    config.headless = false;
    config.offscreen = true;
    engine::screen::AllowPads();
  }
  // The localization is injected before any window asks for its text. The text link looks up the
  // instance on every call, so a language set later by a test is used from the next lookup on.
  void SetUp() override {
    ServiceTest::SetUp();
    accounts::Localization::Instance().Inject(std::make_shared<accounts::ConcreteLocalization>());
    Links().text = [](const std::string& key, const std::string& language, const std::string& fallback) {
      return accounts::Localization::Instance().GetNetLocalization(key, language, fallback);
    };
    // Sign-out and quit only add to counters, so a test can press those buttons and carry on
    // running. Messages are kept in the order they came, which lets a test check both their
    // wording and their number.
    Links().logoutAll = [this] { ++logouts; };
    Links().quitApplication = [this] { ++quits; };
    Links().showMessage = [this](const std::string& text, float) { messages.push_back(text); };
  }
  // Takes things down in the reverse of their use: the client goes first, then the poller it was
  // given times from, then the configuration pointer, which refers to a member of this fixture and
  // must not outlive it. SDL is shut down last, after the base class has finished with the engine.
  void TearDown() override {
    realName.reset();
    ServerTimePoller::Reset();
    RealNameConfigManager::UseGameConfig(nullptr);
    ServiceTest::TearDown();
    SDL_Quit();
  }

  // A signed-in guest of a distribution that checks real names by one region's rules, against the peer.
  void SignedIn(bool china) {
    // The order matters here: the context takes its HTTP client from the transport, and the token
    // is set on the context only once the peer holds the matching session.
    transport = PinnedTransport();
    context = SdkContext::From("distro-rn", "English", "1.0.0", "game-rn");
    context->PrepareHttpClient(transport->InternalClient);
    // The doubled braces are fmt's escape for single ones, so the record seeded is {"token":
    // "realname-windows-300021", "userId": "300021"}.
    Peer().Seed("game_session", fmt::format(R"({{"token": "{}", "userId": "{}"}})", kToken, kUser));
    context->SetToken(kToken);
    Links().userId = [] { return std::string(kUser); };
    Links().userEmail = [] { return std::string("player@example.vn"); };
    Links().loginType = [] { return UniversalSdkType::Guest; };
    // One row is enough, because its login type is the Guest that the link above reports. The flag
    // switches the source and the check policy together, so that a test never reads from one
    // region and checks by the other. The tests rely on this choice to decide which form opens.
    config.Distro.RealNameChannelConfig = RealNameChannelConfig{
        .isEnabled = true,
        .cacheTtl = 0,
        .relationConfig = {
            {UniversalSdkType::Guest,
             china ? RealNameSourcePolicy::VelkaroServer : RealNameSourcePolicy::VelkaroServerVietnam,
             china ? RealNameCheckPolicy::VelkaroServerChina : RealNameCheckPolicy::VelkaroServerVietnam}}};
    // Hands over the address of the fixture's own config, which is why config is a member and why
    // TearDown sets the pointer back to null.
    RealNameConfigManager::UseGameConfig(&config);
    realName = std::make_shared<RealNameClient>(transport->InternalClient, "");
  }

  // Setting the language alone is not enough for the windows: the link announces the change, and
  // the steps after it give them time to take it up before a test reads texts or takes a picture.
  static void Language(const std::string& language) {
    accounts::Localization::Instance().SetCurrentLanguage(language);
    Links().languageChanged();
    Step(2);
  }

  // These run on for the whole test and are not reset between passes of a loop, so a looping test
  // has to compare with the values before its pass or clear the list itself.
  int logouts = 0, quits = 0;
  std::vector<std::string> messages;
  GameConfig config{};
  // Kept beyond SignedIn because the looping tests build a fresh client for every pass from this
  // same transport.
  std::shared_ptr<HttpRPCTransport> transport;
  std::shared_ptr<SdkContext> context;
  std::shared_ptr<RealNameClient> realName;
};

// The name goes into the picture's file name, the size to Resize.
struct Shape {
  std::string_view name;
  Vec2i size;
};
// 1280 by 720 is 16:9 and 1024 by 768 is 4:3, so the wide and the narrow layout are both drawn.
constexpr Shape kShapes[] = {{"16x9", {1280, 720}}, {"4x3", {1024, 768}}};

// Two shapes in two languages make four passes of four pictures each, sixteen in all. The windows
// are opened directly here, with no client and no sign-in, so only their look and texts are
// tested.
TEST_F(RealNameWindowsTest, EveryWindowIsDrawnAtBothShapesInBothLanguages) {
  for (const Shape& shape : kShapes) {
    Resize(shape.size);
    for (const std::string language : {"English", "Chinese"}) {
      Language(language);
      // Keeps the pictures of different passes apart: the wide Chinese pass gives "16x9-sc", so
      // its first picture is "realname-notice-16x9-sc".
      const std::string tag = fmt::format("{}-{}", shape.name, language == "Chinese" ? "sc" : "en");
      // With true as the second argument the notice is a warning that can be confirmed, so the
      // confirm button is active and the quit button is not.
      AntiAddictionView* notice = AntiAddictionView::Show(
          language == "Chinese"
              ? "您今天已游戏150分钟，再过30分钟将无法继续游戏。"
              : "You have played 150 minutes today. In 30 more minutes play stops for today.",
          true);
      ASSERT_TRUE(notice);
      Step(3);
      EXPECT_TRUE(notice->_confirmButton->Object().IsActive());
      EXPECT_FALSE(notice->_quitButton->Object().IsActive());
      EXPECT_EQ(notice->_confirmButtonText->Text(), language == "Chinese" ? "我知道了" : "Got it");
      EXPECT_TRUE(Shot("realname-notice-" + tag));
      // Shown again while the first notice is still up. The result is not taken, because the
      // checks below go on through the old pointer: the live view is expected to switch to its
      // other mode rather than be replaced by a new one.
      AntiAddictionView::Show(
          language == "Chinese"
              ? "亲爱的玩家，未成年人只能在周五、周六、周日和法定节假日的20时至21时进行游戏。"
              : "Dear player, minors may play only from 20:00 to 21:00 on "
                "Fridays, Saturdays, Sundays and public holidays.",
          false);
      Step(3);
      EXPECT_FALSE(notice->_confirmButton->Object().IsActive());
      EXPECT_TRUE(notice->_changeAccountButton->Object().IsActive());
      EXPECT_TRUE(Shot("realname-stop-" + tag));
      // The notice has to be gone before the next window opens, or it could appear in that
      // window's picture. The steps let the removal take effect; each form below is closed the
      // same way.
      notice->Destroy();
      Step(2);

      // The callback ignores the answer, since no check is waiting for one here.
      VerifyRealNameView::LaunchSetRealNameViewObservable([](LaunchSetRealNameView) {});
      Step(3);
      ASSERT_TRUE(VerifyRealNameView::Live());
      EXPECT_TRUE(Shot("realname-china-" + tag));
      VerifyRealNameView::DoDestroy();
      Step(2);

      VerifyRealNameViewVietnam::LaunchSetRealNameViewObservable([](LaunchSetRealNameView) {});
      Step(3);
      VerifyRealNameViewVietnam* vietnam = VerifyRealNameViewVietnam::Live();
      ASSERT_TRUE(vietnam);
      EXPECT_EQ(vietnam->_emailText->Text(), language == "Chinese" ? "电子邮箱" : "E-mail");
      EXPECT_TRUE(Shot("realname-vietnam-" + tag));
      VerifyRealNameViewVietnam::DoDestroy();
      Step(2);
    }
  }
}

TEST_F(RealNameWindowsTest, TheKeyboardFillsAndSendsTheChinaFormToItsMessage) {
  Resize({1280, 720});
  Language("Chinese");
  SignedIn(true);
  // The record's name and id number are the ones typed below, so that the service can match the
  // form against a known person.
  Peer().Seed("idcheck_person", R"({"idcard": "110105199001010029", "name": "王芳", "birthday": 631123200,
                                   "gender": "女", "province": "北京", "city": "北京"})");
  // The check stays pending while the form is open, so the test holds the task and drives the form
  // meanwhile. The task ends once the form has been answered.
  const engine::Task<CheckRealNameStatus> check =
      realName->CheckStatus(ServerTimePoller::Instance().GetCurrentTime());
  ASSERT_TRUE(WaitFor([] { return VerifyRealNameView::Live() != nullptr; }));  // the service holds none
  Step(3);
  Key(SDLK_TAB);     // the name field
  Key(SDLK_RETURN);  // starts typing
  Type("王芳");
  Key(SDLK_TAB);  // ends it and moves on
  Key(SDLK_RETURN);
  Type("110105199001010029");
  Key(SDLK_TAB);  // the confirm button
  EXPECT_TRUE(Shot("realname-china-typed"));
  Key(SDLK_RETURN);
  Key(SDLK_RETURN);  // within a second: not counted
  ASSERT_TRUE(WaitFor([&] { return !check.IsPending(); }));
  ASSERT_TRUE(check.Result().IsOk());
  int validations = 0;
  // The comparison is a bool added as 0 or 1, so the sum is the number of validation requests. The
  // second Return above would make it 2 if it were counted.
  for (const auto& request : Peer().Requests()) validations += request.path == "/Idcheck/Validate";
  EXPECT_EQ(validations, 1);
  EXPECT_THAT(messages, testing::ElementsAre("设置实名信息成功"));
  EXPECT_FALSE(VerifyRealNameView::Live());
  EXPECT_EQ(realName->GetCurrentRealNameInfo()->Name, "王芳");
}

// Leaving for another account ends the waiting check with an error instead of leaving it pending,
// signs the player out exactly once and closes the form.
TEST_F(RealNameWindowsTest, TheMouseLeavesTheChinaFormForAnotherAccount) {
  Resize({1024, 768});
  Language("English");
  SignedIn(true);
  const engine::Task<CheckRealNameStatus> check =
      realName->CheckStatus(ServerTimePoller::Instance().GetCurrentTime());
  ASSERT_TRUE(WaitFor([] { return VerifyRealNameView::Live() != nullptr; }));
  Step(3);
  ClickAt(Middle(*VerifyRealNameView::Live()->_changeAccountButton));
  ASSERT_TRUE(WaitFor([&] { return !check.IsPending(); }));
  ASSERT_FALSE(check.Result().IsOk());
  EXPECT_EQ(check.Result().Error.StatusCode, 1002);
  EXPECT_EQ(logouts, 1);
  EXPECT_FALSE(VerifyRealNameView::Live());
}

TEST_F(RealNameWindowsTest, APadGivesTheVietnameseFormItsDatesAndSendsItAndTheMouseClosesTheNotice) {
  engine::screen::VirtualPad pad;
  ASSERT_TRUE(pad) << pad.Error();
  Resize({1024, 768});
  Language("English");
  Step(3);
  SignedIn(false);
  // Set before the calendar button is pressed, because the press reads the date at that moment.
  engine::DesktopHost::Installed()->SetPickedDate(2001, 2, 5);  // 5 March: months count from 0 on the host
  const engine::Task<CheckRealNameStatus> check =
      realName->CheckStatus(ServerTimePoller::Instance().GetCurrentTime());
  ASSERT_TRUE(WaitFor([] { return VerifyRealNameViewVietnam::Live() != nullptr; }));
  Step(3);
  VerifyRealNameViewVietnam& form = *VerifyRealNameViewVietnam::Live();
  // What the keyboard types; the pad does the rest.
  form._nameInput->SetText("Nguyen Van An");
  form._addressInput->SetText("12 Hang Bai, Ha Noi");
  form._emailInput->SetText("an@example.vn");
  form._phoneInput->SetText("0912345678");
  form._idInput->SetText("001201000123");
  form._approvalAuthPlaceInput->SetText("Cuc Canh sat");
  // Nine presses from a form with nothing selected: name, address, e-mail, phone and id number,
  // then the day, month and year fields, then the button. A field added to the form changes this
  // count.
  for (int i = 0; i < 9; ++i)
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // to the birth date's calendar button
  ASSERT_TRUE(form._birthInputYearBtn->IsSelected());
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  Step(3);
  EXPECT_EQ(form._birthInputDay->Text(), "5");
  EXPECT_EQ(form._birthInputMonth->Text(), "3");
  EXPECT_EQ(form._birthInputYear->Text(), "2001");
  // The two date rows are separate: picking the birth date must leave the issue date empty.
  EXPECT_TRUE(form._approvalDateInputDay->Text().empty());
  EXPECT_TRUE(Shot("realname-vietnam-picked"));
  // Month 5 counted from 0 is June, so the month field has to read "6".
  engine::DesktopHost::Installed()->SetPickedDate(2021, 5, 1);
  // Five stops on from the birth date's button: the issuing place, the day, month and year, then
  // the button.
  for (int i = 0; i < 5; ++i) pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the issue date's calendar button
  ASSERT_TRUE(form._approvalDateInputYearBtn->IsSelected());
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  Step(3);
  EXPECT_EQ(form._approvalDateInputMonth->Text(), "6");
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the submit button
  ASSERT_TRUE(form._submitBtn->IsSelected());
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(WaitFor([&] { return !check.IsPending(); }));
  ASSERT_TRUE(check.Result().IsOk()) << check.Result().Error.RawMessage;
  EXPECT_THAT(messages, testing::ElementsAre("Identity verified"));
  EXPECT_EQ(realName->GetCurrentRealNameInfo()->IdCardNumber, "001201000123");
  EXPECT_FALSE(VerifyRealNameViewVietnam::Live());

  // Opened only after the form has closed, so the click can't land on the form.
  AntiAddictionView* notice = AntiAddictionView::Show("You have played 150 minutes today.", true);
  Step(3);
  ClickAt(Middle(*notice->_confirmButton));
  Step(2);
  EXPECT_FALSE(AntiAddictionView::Live());
}

// The Vietnamese form filled by the keys alone, walking it with Tab, and by the mouse, clicking each field
// and calendar button: the typed rows and the picked dates reach the service, and the form closes on its
// message.
TEST_F(RealNameWindowsTest, TheKeysAndTheMouseFillAndSendTheVietnameseForm) {
  Resize({1280, 720});
  Language("English");
  SignedIn(false);
  for (const bool mouse : {false, true}) {
    const std::string device = mouse ? "mouse" : "keys";
    messages.clear();
    // A new client and a deleted record on the service together make the second pass start from
    // nothing. If either kept the first answer, the form might not be asked for again.
    realName = std::make_shared<RealNameClient>(transport->InternalClient, "");
    Peer().State().DeleteRecord("idcheck_identity_VN", kUser);
    const engine::Task<CheckRealNameStatus> check =
        realName->CheckStatus(ServerTimePoller::Instance().GetCurrentTime());
    ASSERT_TRUE(WaitFor([] { return VerifyRealNameViewVietnam::Live() != nullptr; })) << device;
    Step(3);
    VerifyRealNameViewVietnam& form = *VerifyRealNameViewVietnam::Live();
    // Types into a field: the keys reach it with Tab from the control before, the mouse clicks it.
    const auto fill = [&](engine::TextField& field, const std::string& text) {
      // A click both selects the field and starts typing, while the keys need Tab to select it and
      // Return to start. Either way the field must be typing before the text is sent. The
      // assertions return from this lambda only, so a failure here doesn't stop the test itself.
      if (mouse) {
        ClickAt(Middle(field));
      } else {
        Key(SDLK_TAB);
        ASSERT_TRUE(field.IsSelected()) << device << ": " << field.Object().name;
        Key(SDLK_RETURN);
      }
      ASSERT_TRUE(field.IsTyping()) << device << ": " << field.Object().name;
      Type(text);
    };
    // Presses a button that stands `tabs` stops after the control before.
    const auto press = [&](engine::Button& button, int tabs) {
      if (mouse) return ClickAt(Middle(button));
      for (int i = 0; i < tabs; ++i) Key(SDLK_TAB);
      ASSERT_TRUE(button.IsSelected()) << device << ": " << button.GetTransform().Parent()->Object().name;
      Key(SDLK_RETURN);
    };
    // With the keys, the order of these calls is the order of the form's Tab stops, since each
    // fill moves on by exactly one. The mouse pass would not notice a wrong order.
    fill(*form._nameInput, "Nguyen Van An");
    fill(*form._addressInput, "12 Hang Bai, Ha Noi");
    fill(*form._emailInput, "an@example.vn");
    fill(*form._phoneInput, "0912345678");
    fill(*form._idInput, "001201000123");
    engine::DesktopHost::Installed()->SetPickedDate(2001, 2, 5);  // 5 March: months count from 0 on the host
    press(*form._birthInputYearBtn, 4);                           // past the day, month and year fields
    Step(3);
    EXPECT_EQ(form._birthInputDay->Text(), "5") << device;
    EXPECT_EQ(form._birthInputMonth->Text(), "3") << device;
    EXPECT_EQ(form._birthInputYear->Text(), "2001") << device;
    fill(*form._approvalAuthPlaceInput, "Cuc Canh sat");
    engine::DesktopHost::Installed()->SetPickedDate(2021, 5, 1);
    // Four stops again: the issue date's day, month and year fields, then its button.
    press(*form._approvalDateInputYearBtn, 4);
    Step(3);
    EXPECT_EQ(form._approvalDateInputMonth->Text(), "6") << device;
    EXPECT_TRUE(Shot("realname-vietnam-" + device));
    press(*form._submitBtn, 1);
    ASSERT_TRUE(WaitFor([&] { return !check.IsPending(); })) << device;
    ASSERT_TRUE(check.Result().IsOk()) << device << ": " << check.Result().Error.RawMessage;
    EXPECT_THAT(messages, testing::ElementsAre("Identity verified")) << device;
    // Checked for a value before it is read, because the client holds an optional that is empty
    // until an identity is known.
    const std::optional<RealNameInfo>& sent = realName->GetCurrentRealNameInfo();
    ASSERT_TRUE(sent) << device;
    EXPECT_EQ(sent->Name, "Nguyen Van An") << device;
    EXPECT_EQ(sent->IdCardNumber, "001201000123") << device;
    EXPECT_FALSE(VerifyRealNameViewVietnam::Live()) << device;
  }
}

// Each of the notice's buttons, pressed by each device: the keys and the pad walk to it and press it, the
// mouse clicks it. Each ends in its own way: the notice closes, the player is signed out, or the game quits.
TEST_F(RealNameWindowsTest, EveryDeviceReachesEachButtonOfTheNotice) {
  engine::screen::VirtualPad pad;
  ASSERT_TRUE(pad) << pad.Error();
  Resize({1280, 720});
  Language("English");
  // The numbers in a failure's name follow this order from 0: "device 1 ending 2" is the pad on
  // the quit button.
  enum class Device { Keys, Pad, Mouse };
  enum class Ending { Closed, SignedOut, Quit };
  for (const Device device : {Device::Keys, Device::Pad, Device::Mouse}) {
    for (const Ending ending : {Ending::Closed, Ending::SignedOut, Ending::Quit}) {
      const std::string name =
          fmt::format("device {} ending {}", static_cast<int>(device), static_cast<int>(ending));
      // Only the closing case needs the confirm button, which is active in the true mode. The
      // other two endings use buttons of the false mode.
      AntiAddictionView* notice = AntiAddictionView::Show("Play stops now.", ending == Ending::Closed);
      ASSERT_NE(notice, nullptr) << name;
      Step(3);
      engine::Button& target = *(ending == Ending::Closed      ? notice->_confirmButton
                                 : ending == Ending::SignedOut ? notice->_changeAccountButton
                                                               : notice->_quitButton);
      // The counters add up over all nine passes, so each pass is judged by its difference:
      // signing out must raise logouts by 1 and leave quits as it was.
      const int logoutsBefore = logouts, quitsBefore = quits;
      if (device == Device::Mouse) {
        ClickAt(Middle(target));
      } else {
        // Stops as soon as the target is selected, so it makes no move if the target already is.
        // The limit of four keeps a button that can't be reached from looping forever, and the
        // assertion after it reports that case.
        for (int moves = 0; moves < 4 && !target.IsSelected(); ++moves) {
          device == Device::Keys ? Key(SDLK_DOWN) : pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        }
        ASSERT_TRUE(target.IsSelected()) << name;
        device == Device::Keys ? Key(SDLK_RETURN) : pad.Press(SDL_CONTROLLER_BUTTON_A);
      }
      Step(2);
      EXPECT_EQ(logouts - logoutsBefore, ending == Ending::SignedOut ? 1 : 0) << name;
      EXPECT_EQ(quits - quitsBefore, ending == Ending::Quit ? 1 : 0) << name;
      if (ending == Ending::Quit) {
        EXPECT_TRUE(AntiAddictionView::Live()) << "quitting leaves the notice until the game is gone";
        // Quitting doesn't close the notice, so it is destroyed by hand here. Otherwise the check
        // below would fail and the next pass would start with this notice still up.
        AntiAddictionView::Live()->Destroy();
        Step(1);
      }
      EXPECT_FALSE(AntiAddictionView::Live()) << name;
    }
  }
}

// The China form sent by each device: the typed name and number reach the service and end in one message.
TEST_F(RealNameWindowsTest, EveryDeviceSendsTheChinaForm) {
  engine::screen::VirtualPad pad;
  ASSERT_TRUE(pad) << pad.Error();
  Resize({1024, 768});
  Language("Chinese");
  SignedIn(true);
  // Seeded once for all three passes: a pass deletes only the user's verified identity, not this
  // person.
  Peer().Seed("idcheck_person", R"({"idcard": "110105199001010029", "name": "王芳", "birthday": 631123200,
                                   "gender": "女", "province": "北京", "city": "北京"})");
  enum class Device { Keys, Pad, Mouse };
  for (const Device device : {Device::Keys, Device::Pad, Device::Mouse}) {
    const std::string name = fmt::format("device {}", static_cast<int>(device));
    // Cleared so that the single message expected below is this pass's own.
    messages.clear();
    // Each pass forgets the last one's answer, so that the form is asked for again.
    realName = std::make_shared<RealNameClient>(transport->InternalClient, "");
    Peer().State().DeleteRecord("idcheck_identity_CN", kUser);
    const engine::Task<CheckRealNameStatus> check =
        realName->CheckStatus(ServerTimePoller::Instance().GetCurrentTime());
    ASSERT_TRUE(WaitFor([] { return VerifyRealNameView::Live() != nullptr; })) << name;
    Step(3);
    VerifyRealNameView& form = *VerifyRealNameView::Live();
    // Both fields are filled directly, so the devices differ only in how they reach and press the
    // confirm button.
    form._nameInput->SetText("王芳");
    form._idInput->SetText("110105199001010029");
    engine::Button& confirm = *form._confirmButton;
    if (device == Device::Mouse) {
      ClickAt(Middle(confirm));
    } else {
      // Up to six moves, since the walk passes the form's other controls before it reaches the
      // confirm button.
      for (int moves = 0; moves < 6 && !confirm.IsSelected(); ++moves) {
        device == Device::Keys ? Key(SDLK_DOWN) : pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
      }
      ASSERT_TRUE(confirm.IsSelected()) << name;
      device == Device::Keys ? Key(SDLK_RETURN) : pad.Press(SDL_CONTROLLER_BUTTON_A);
    }
    ASSERT_TRUE(WaitFor([&] { return !check.IsPending(); })) << name;
    ASSERT_TRUE(check.Result().IsOk()) << name;
    EXPECT_THAT(messages, testing::ElementsAre("设置实名信息成功")) << name;
    EXPECT_FALSE(VerifyRealNameView::Live()) << name;
  }
}

}  // namespace
}  // namespace sdk::realname
