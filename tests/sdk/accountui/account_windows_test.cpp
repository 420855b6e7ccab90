// The account windows made from their templates, drawn offscreen at 16:9 and 4:3, driven by the keys, and
// the frame's rules: the view stack, the loading window kept one per parent, the dialog's buttons and the
// message's life. With DUSKMERE_SCREENS set to a folder, each picture is also saved there to be looked at.
#include <SDL.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <map>

#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "sdk/accountui/account_code_views.h"
#include "sdk/accountui/account_info_views.h"
#include "sdk/accountui/account_ui_facade.h"
#include "sdk/accountui/account_widgets.h"
#include "sdk/accountui/login_views.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "support/engine_test.h"
#include "support/screen_input.h"

namespace sdk::accountui {
namespace {

using engine::Vec2i;
using engine::screen::Key;
using engine::screen::Resize;
using engine::screen::Shot;

class AccountWindowsTest : public engine::Drawn<engine::EngineTest> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A distribution with password sign-in, as the windows are made for.
    SdkConfigManager::SetGameConfig(std::make_shared<GameConfig>());
  }

  static engine::Transform* Parent() { return &AccountSdkUIFacade::GetCloudSaveCanvas()->GetTransform(); }
};

TEST_F(AccountWindowsTest, EveryWindowIsMadeFromItsTemplateAndDrawnAtBothShapes) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade, AccountSdkUIFacade::GetAccountSdkUIFacade());
  facade->ShowView();
  const std::vector<std::pair<std::string, BaseUIView*>> views = {
      {"login", facade->LoginView()},          {"email", facade->EmailView()},
      {"phone", facade->PhoneView()},          {"password", facade->ChangePasswordView()},
      {"verify", facade->PhoneVerifyView()},   {"change-email", facade->EmailChangeView()},
      {"cloud-save", facade->CloudSaveView()},
  };
  for (const auto& [name, size] : {std::pair{"16x9", Vec2i{1280, 720}}, std::pair{"4x3", Vec2i{1024, 768}}}) {
    Resize(size);
    for (const auto& [view, shown] : views) {
      ASSERT_NE(shown, nullptr) << view;
      EXPECT_TRUE(shown->HasInitView()) << view;
      shown->ShowView();
      Step(3);
      EXPECT_EQ(ViewManager::PeekView(), shown) << view;
      EXPECT_TRUE(Shot(fmt::format("account-{}-{}", view, name))) << view;
      shown->HideView();
      EXPECT_TRUE(ViewManager::IsViewStackEmpty()) << view;
    }
  }
}

TEST_F(AccountWindowsTest, TheAccountInformationKeepsItsInfoButtonsInsideItsPanel) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  AccountInformationView* info = facade->InformationView();
  info->ShowView();
  Step(2);
  const engine::Bounds panel = engine::UIRect::Of(*info).WorldBounds();
  engine::Transform* rows = info->GetTransform().Find("EmailLoginRegisteContent");
  ASSERT_NE(rows, nullptr);
  int checked = 0;
  for (int i = 0; i < rows->ChildCount(); ++i) {
    engine::Transform& row = *rows->Child(i);
    for (int j = 0; j < row.ChildCount(); ++j) {
      engine::Transform* button = row.Child(j)->Find("InfoBtn");
      if (!button) continue;
      const engine::Bounds bounds = engine::UIRect::Of(button->Object()).WorldBounds();
      EXPECT_LE(bounds.Max().x, panel.Max().x) << row.Object().name;
      EXPECT_GE(bounds.Min().x, panel.Min().x) << row.Object().name;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 7);
  info->HideView();
}

TEST_F(AccountWindowsTest, BackHidesTheTopWindowAndTheStackForgetsIt) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  EXPECT_FALSE(ViewManager::RunNavigationEvent(NavigationEvent::Back));
  CloudSaveInfoView* cloud = facade->CloudSaveView();
  cloud->ShowView();
  cloud->ShowView();
  cloud->HideView();
  EXPECT_TRUE(ViewManager::IsViewStackEmpty());
  cloud->ShowView();
  Step(2);
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(cloud->Active());
  EXPECT_FALSE(cloud->Object().ActiveSelf());
}

// Back leaves a window the way its close button does: the password reset of a signed-out player goes back to
// the login, so the account canvas is never left standing with no window on it.
TEST_F(AccountWindowsTest, BackLeavesAWindowByItsOwnWayOut) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  AccountChangePasswordView* reset = facade->ChangePasswordView();
  reset->ShowView({.texts = {"someone@example.com"}});
  Step(2);
  EXPECT_TRUE(ViewManager::RunNavigationEvent(NavigationEvent::Back));
  Step(2);
  EXPECT_FALSE(reset->Active());
  EXPECT_TRUE(facade->GetLoginView()->Active());
  facade->GetLoginView()->HideView();
}

// An action run when the phone form hides may open the form again with an action of its own: that one
// waits for the next hiding and is not dropped with the actions already run.
TEST_F(AccountWindowsTest, AnActionOfTheHiddenPhoneFormMayLeaveTheNextOne) {
  CommonPhoneVerifyView* form = AccountSdkUIFacade::GetAccountSdkUIFacade()->PhoneVerifyView();
  ASSERT_NE(form, nullptr);
  int first = 0;
  int next = 0;
  form->AfterHideView.Subscribe([&] {
    ++first;
    form->ShowView();
    form->AfterHideView.Subscribe([&] { ++next; });
  });
  form->ShowView();
  form->HideView();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(next, 0);
  EXPECT_TRUE(form->Active());
  form->HideView();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(next, 1);
}

// Escape while a field is typed into leaves the window at once, as it does from any other control.
TEST_F(AccountWindowsTest, OneEscapeLeavesTheWindowWhileAFieldIsTypedInto) {
  AccountLoginView* login = AccountSdkUIFacade::GetAccountSdkUIFacade()->LoginView();
  login->ShowView();
  Step(2);
  login->AccountInputField->BeginTyping();
  ASSERT_TRUE(login->AccountInputField->IsTyping());
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(login->AccountInputField->IsTyping());
  EXPECT_FALSE(login->Active());
  EXPECT_TRUE(ViewManager::IsViewStackEmpty());
}

TEST_F(AccountWindowsTest, OneLoadingWindowPerParentAndItClosesOnTime) {
  engine::Transform* parent = Parent();
  UiUtil::ShowLoadingWindow(parent, 0.5f);
  UiUtil::ShowLoadingWindow(parent, 2);
  Step(1);
  int found = 0;
  for (int i = 0; i < parent->ChildCount(); ++i) found += parent->Child(i)->Object().name == "ui_loading";
  EXPECT_EQ(found, 1);
  StepSeconds(1);
  EXPECT_NE(parent->Find("ui_loading"), nullptr) << "the second delay holds";
  StepSeconds(1.5f);
  EXPECT_EQ(parent->Find("ui_loading"), nullptr);
  UiUtil::ShowLoadingWindow(parent, -1);
  StepSeconds(3);
  EXPECT_NE(parent->Find("ui_loading"), nullptr) << "a negative delay waits to be hidden";
  UiUtil::HideLoadingWindow(parent);
  UiUtil::ShowLoadingWindow(parent, 1);
  Step(1);
  EXPECT_NE(parent->Find("ui_loading"), nullptr) << "shown again in the frame of its hiding: a new one";
}

TEST_F(AccountWindowsTest, DialogButtonsFollowTheirLabelsAndTheKeysAnswerTheDialog) {
  Resize({1280, 720});
  bool confirmed = false;
  UIWindowDialog* dialog = UiUtil::ShowDialogWindow(Parent(), "Title", "A short text",
                                                    {"OK", [&] { confirmed = true; }}, {"", nullptr});
  ASSERT_NE(dialog, nullptr);
  Step(2);
  EXPECT_TRUE(dialog->AgreeBtn->Object().ActiveSelf());
  EXPECT_FALSE(dialog->DisAgreeBtn->Object().ActiveSelf());
  EXPECT_EQ(dialog->contentText->alignment, engine::Alignment::Center);
  EXPECT_TRUE(Shot("account-dialog"));
  Key(SDLK_RETURN);
  EXPECT_TRUE(confirmed);
  EXPECT_FALSE(UIWindowDialog::AnyOpen());

  struct Case {
    std::string content;
    engine::Alignment alignment;
  };
  for (const Case& each : {Case{std::string(28, 'a'), engine::Alignment::Center},
                           Case{std::string(29, 'a'), engine::Alignment::Left},
                           Case{"一行\\n两行", engine::Alignment::Center}}) {
    UIWindowDialog* shown = UiUtil::ShowDialogWindow(Parent(), "T", each.content, nullptr, nullptr,
                                                     CommonUiUtil::DialogOption::OnlyDisAgreeBtn);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->contentText->alignment, each.alignment) << each.content;
    EXPECT_FALSE(shown->AgreeBtn->Object().ActiveSelf());
    EXPECT_EQ(shown->contentText->Text().find("\\n"), std::string::npos);
    shown->OnClickCancel();
  }
}

// As in every question of the game, the confirming button stands on the right of the one that backs out.
TEST_F(AccountWindowsTest, ATwoButtonDialogConfirmsOnTheRight) {
  Resize({1280, 720});
  bool confirmed = false;
  UIWindowDialog* dialog = UiUtil::ShowDialogWindow(Parent(), "Sign out", "Sign out?",
                                                    {"OK", [&] { confirmed = true; }}, {"Cancel", nullptr});
  ASSERT_NE(dialog, nullptr);
  Step(2);
  const float confirm = engine::UIRect::Of(*dialog->AgreeBtn).WorldBounds().center.x;
  const float cancel = engine::UIRect::Of(*dialog->DisAgreeBtn).WorldBounds().center.x;
  EXPECT_GT(confirm, cancel);
  EXPECT_TRUE(dialog->AgreeBtn->IsSelected()) << "the focus starts on the confirming button";
  EXPECT_TRUE(Shot("account-dialog-two-buttons"));
  Key(SDLK_LEFT);
  EXPECT_TRUE(dialog->DisAgreeBtn->IsSelected());
  Key(SDLK_RETURN);
  EXPECT_FALSE(confirmed);
  EXPECT_FALSE(UIWindowDialog::AnyOpen());
}

bool Within(const engine::SceneObject& object, const engine::Transform& root) {
  for (const engine::Transform* at = &object.GetTransform(); at; at = at->Parent()) {
    if (at == &root) return true;
  }
  return false;
}

// Once a dialog over a window closes, the focus is back on the control that opened it, so that the next press
// works that control again rather than the window's close button; where that control went meanwhile, the
// window's first control but its close button takes the focus. The press that closes a dialog closes only it.
TEST_F(AccountWindowsTest, AClosedDialogGivesTheFocusBackToWhatOpenedIt) {
  Resize({1280, 720});
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  facade->ShowView();
  AccountInformationView& info = *facade->InformationView();
  info.ShowView();
  Step(3);
  ASSERT_TRUE(info.ExitBtn->IsSelected());
  const auto ask = [] {
    UIWindowDialog* dialog =
        UiUtil::ShowDialogWindow(Parent(), "Sign out", "Sign out?", {"OK", nullptr}, {"Cancel", nullptr});
    Step(2);
    return dialog;
  };
  engine::Button& device = *info.DeviceIdExplainLongTouch->GetComponent<engine::Button>();
  device.Select();
  Step(1);
  ASSERT_NE(ask(), nullptr);
  Key(SDLK_LEFT);
  Key(SDLK_RETURN);
  EXPECT_FALSE(UIWindowDialog::AnyOpen());
  EXPECT_TRUE(device.IsSelected()) << "the control that opened the dialog";
  EXPECT_TRUE(info.Active()) << "the press that closed the dialog closed nothing else";
  Key(SDLK_RETURN);
  EXPECT_TRUE(info.Active()) << "a second press works the focused control, not the close button";

  // The player's row beside the device's, as a signed-in player's window shows it.
  info.PlayerIdInputField->GetTransform().Parent()->Object().SetActive(true);
  ASSERT_NE(ask(), nullptr);
  device.GetTransform().Parent()->Object().SetActive(false);
  Key(SDLK_ESCAPE);
  const engine::SceneObject* focused = engine::UIEvents::Selected();
  ASSERT_NE(focused, nullptr);
  EXPECT_NE(focused, &info.ExitBtn->Object());
  EXPECT_NE(focused->GetComponentInParent<AccountInformationView>(), nullptr) << "a control of the window";
  EXPECT_TRUE(Within(*focused, *info.PlayerIdInputField->GetTransform().Parent())) << "the first one left";
  Key(SDLK_RETURN);
  EXPECT_TRUE(info.Active());
  info.HideView();
}

// The key caps that the windows ask the host for, by the control they stand on.
struct CapsShown {
  CapsShown() {
    KeyCaps::Show = [this](engine::SceneObject& control, KeyCaps::Key key) { caps[control.name] = key; };
  }
  ~CapsShown() { KeyCaps::Show = nullptr; }
  std::map<std::string, KeyCaps::Key> caps;
};

void KeyHeld(SDL_Keycode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);
}

// The confirming key on the focused button, back on the other, following the focus; a confirming button
// without the focus shows the key that takes the focus there.
TEST_F(AccountWindowsTest, ADialogsButtonsCarryTheKeysThatAnswerThem) {
  Resize({1280, 720});
  CapsShown shown;
  UIWindowDialog* dialog =
      UiUtil::ShowDialogWindow(Parent(), "Warning", "Sign out?", {"OK", nullptr}, {"Cancel", nullptr});
  ASSERT_NE(dialog, nullptr);
  Step(2);
  using Cap = KeyCaps::Key;
  EXPECT_EQ(shown.caps["AgreeBtn"], Cap::Confirm);
  EXPECT_EQ(shown.caps["DisAgreeBtn"], Cap::Back);
  Key(SDLK_LEFT);
  Step(1);
  EXPECT_EQ(shown.caps["AgreeBtn"], Cap::Next) << "the key that goes there";
  EXPECT_EQ(shown.caps["DisAgreeBtn"], Cap::Confirm);
  dialog->OnClickCancel();
  shown.caps.clear();
  UiUtil::ShowDialogWindow(Parent(), "Notice", "Done", {"OK", nullptr}, {"", nullptr});
  Step(2);
  EXPECT_EQ(shown.caps["AgreeBtn"], Cap::Confirm);
  EXPECT_FALSE(shown.caps.contains("DisAgreeBtn")) << "a hidden button asks for no cap";
  Key(SDLK_RETURN);
}

// Holding the confirming key on a focused info button explains its field until it is let go; a press as
// short as a click explains nothing. While an info button has the focus, the window says that it is held.
TEST_F(AccountWindowsTest, AnInfoButtonExplainsWhileTheConfirmKeyHoldsIt) {
  Resize({1280, 720});
  CapsShown shown;
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  AccountInformationView& info = *facade->InformationView();
  info.ShowView();
  Step(2);
  EXPECT_FALSE(info.HoldHint->ActiveSelf());
  auto* device = info.DeviceIdExplainLongTouch->GetComponent<engine::Button>();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(device->IsActiveAndEnabled()) << "the device's row always shows";
  device->Select();
  Step(2);
  EXPECT_TRUE(info.HoldHint->ActiveSelf());
  EXPECT_EQ(shown.caps["HoldHint"], KeyCaps::Key::Confirm);
  EXPECT_TRUE(Shot("account-info-hold-hint"));

  Key(SDLK_RETURN);
  StepSeconds(1);
  EXPECT_FALSE(info.ExplainText->Object().ActiveSelf()) << "a short press explains nothing";
  for (const SDL_Keycode key : {SDLK_RETURN, SDLK_KP_ENTER}) {
    KeyHeld(key, true);
    StepSeconds(0.2f);
    EXPECT_FALSE(info.ExplainText->Object().ActiveSelf()) << "not yet held long enough";
    StepSeconds(0.5f);
    EXPECT_TRUE(info.ExplainText->Object().ActiveSelf()) << SDL_GetKeyName(key);
    EXPECT_EQ(info.ExplainText->Text(), "用于标识你的设备码") << "the built-in text, with no term table here";
    KeyHeld(key, false);
    Step(2);
    EXPECT_FALSE(info.ExplainText->Object().ActiveSelf()) << SDL_GetKeyName(key);
  }
  info.ExitBtn->Select();
  Step(2);
  EXPECT_FALSE(info.HoldHint->ActiveSelf());
  EXPECT_EQ(shown.caps["HoldHint"], KeyCaps::Key::None);
  info.HideView();
}

// A message slides from where its template places it, outside the screen, to the height 0 at the middle, or
// in portrait to below the part of the screen above the safe area; it stays, slides back and is gone.
TEST_F(AccountWindowsTest, AMessageSlidesInStaysAndGoes) {
  const auto newest = [] {
    UITempMsg* found = nullptr;
    for (int i = 0; i < Parent()->ChildCount(); ++i) {
      if (auto* message = Parent()->Child(i)->Object().GetComponent<UITempMsg>()) found = message;
    }
    return found;
  };
  struct Shape {
    Vec2i size;
    engine::Rect safeArea;
    float shownAt;
  };
  for (const Shape& shape :
       {Shape{{1280, 720}, {0, 0, 1280, 660}, 0}, Shape{{720, 1280}, {0, 0, 720, 1280}, 0},
        Shape{{720, 1280}, {0, 0, 720, 1200}, -40}}) {
    SCOPED_TRACE(fmt::format("{}x{}", shape.size.x, shape.size.y));
    Resize(shape.size);
    engine::Window::SetSafeArea(shape.safeArea);
    EXPECT_EQ(UITempMsg::TargetHeight(), shape.shownAt);
    UITempMsg::ShowTmpMsg(Parent(), "Signed in", 0.5f);
    UITempMsg* message = newest();
    ASSERT_TRUE(message);
    engine::UIRect& rect = engine::UIRect::Of(*message);
    const float start = rect.AnchoredPosition().y;
    EXPECT_NE(start, shape.shownAt) << "the template places it outside the screen";
    Step(1);
    const float first = rect.AnchoredPosition().y;
    EXPECT_NEAR(first, start + (shape.shownAt - start) * 0.07f, 0.01f) << "7 % of the way each frame";
    EXPECT_TRUE(StepUntil([&] { return rect.AnchoredPosition() == engine::Vec2{0, shape.shownAt}; }, 1));
    if (shape.shownAt == 0) EXPECT_TRUE(Shot("account-message"));
    EXPECT_TRUE(StepUntil([&] { return !newest(); }, 3)) << "it leaves after its time";
  }
  Resize({1280, 720});
  engine::Window::SetSafeArea({0, 0, 1280, 720});
}

// A new message covers the one before it: once it has slid in, nothing of the older text shows within its
// box, which looks as it does alone.
TEST_F(AccountWindowsTest, ANewMessageHidesTheOneBeforeBehindItsBox) {
  Resize({1280, 720});
  // The newest message's box on the screen, once it has come to rest.
  const auto settled = [](const std::string& name) {
    UITempMsg::ShowTmpMsg(Parent(), "Second", 3);
    UITempMsg* newest = nullptr;
    for (int i = 0; i < Parent()->ChildCount(); ++i) {
      if (auto* message = Parent()->Child(i)->Object().GetComponent<UITempMsg>()) newest = message;
    }
    EXPECT_TRUE(StepUntil([&] { return engine::UIRect::Of(*newest).AnchoredPosition().y == 0; }));
    Step(1);
    EXPECT_TRUE(Shot(name));
    return std::pair(engine::Graphics::Screenshot(),
                     engine::UIRect::Of(*newest->text->GetTransform().Parent()).WorldBounds());
  };
  UITempMsg::ShowTmpMsg(Parent(), "The first message, which is rather long", 3);
  Step(40);
  const auto [over, box] = settled("account-message-over");
  ASSERT_TRUE(StepUntil(
      [] {
        for (int i = 0; i < Parent()->ChildCount(); ++i) {
          if (Parent()->Child(i)->Object().GetComponent<UITempMsg>()) return false;
        }
        return true;
      },
      15));
  const auto [alone, boxAlone] = settled("account-message-alone");
  ASSERT_EQ(box.center, boxAlone.center);
  // A little in from the rounded border.
  int differing = 0;
  for (int y = static_cast<int>(box.Min().y) + 8; y < static_cast<int>(box.Max().y) - 8; ++y) {
    for (int x = static_cast<int>(box.Min().x) + 20; x < static_cast<int>(box.Max().x) - 20; ++x) {
      const uint8_t* a = over.Pixel(x, y);
      const uint8_t* b = alone.Pixel(x, y);
      differing += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 6;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(AccountWindowsTest, APasswordFieldShowsDotsAndAReadOnlyFieldTakesNoTyping) {
  AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade();
  ASSERT_NE(facade, nullptr);
  AccountLoginView* login = facade->LoginView();
  login->ShowView();
  login->PasswordInputField->SetText("secret1");
  login->ClickPasswordNotSeeBtn();
  Step(1);
  EXPECT_EQ(login->PasswordInputField->label->Text(), "secret1");
  login->ClickPasswordSeeBtn();
  Step(1);
  EXPECT_EQ(login->PasswordInputField->label->Text().find("secret"), std::string::npos);
  login->HideView();
  EXPECT_TRUE(login->PasswordInputField->Text().empty());
  EXPECT_TRUE(login->PasswordInputField->masked);

  engine::TextField* field = facade->InformationView()->DeviceIdInputField.Get();
  field->BeginTyping();
  EXPECT_FALSE(field->IsTyping());
}

}  // namespace
}  // namespace sdk::accountui
