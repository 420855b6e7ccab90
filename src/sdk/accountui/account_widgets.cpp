/*
 * The dialogs, passing messages, loading window and small behaviours of the account windows are
 * made and driven here. An opened dialog joins a shared list whose last living entry alone reads
 * the keys and the pad; the frame in which a dialog closes is kept, so that the views beneath wait
 * until the next one. Messages, the loading window and the delayed confirm run on routines: the
 * first two destroy their own object when their time is up, the last holds back its agree button
 * until the count ends. Widgets may be absent from a template, so their references are tested
 * before use.
 */
#include "sdk/accountui/account_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/platform/devices.h"
#include "engine/platform/gamepad.h"
#include "engine/platform/window.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "sdk/accountui/account_links.h"
#include "sdk/accountui/account_view.h"
#include "sdk/kit/ui/ui_parts.h"

namespace sdk::accountui {
namespace {

template <class T>
engine::Ref<T> Part(const engine::SceneObject& root, std::string_view path) {
  return FindPart<T>(root, path);
}

// Turns a break written as a backslash and an n into a real one, so the four characters a,
// backslash, n, b become three. The search goes on behind the inserted break.
std::string WithLineBreaks(std::string text) {
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
    text.replace(at, 2, "\n");
  }
  return text;
}

// The dialogs in the order they opened; the last one takes the keys.
std::vector<engine::Ref<UIWindowDialog>>& OpenDialogs() {
  static std::vector<engine::Ref<UIWindowDialog>> dialogs;
  return dialogs;
}

// Empty until the first dialog closes. An empty value equals no frame number, so the comparison in
// AnyOpen is then false.
std::optional<int>& LastDialogClosedOnFrame() {
  static std::optional<int> frame;
  return frame;
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->Object().SetActive(shown);
}

bool Shown(const engine::Ref<engine::Button>& button) { return button && button->Object().IsActive(); }

}  // namespace

ENGINE_DESCRIBE(UIWindowDialog) { type.Base<engine::Component>(); }
ENGINE_DESCRIBE(UITempMsg) {
  type.Base<engine::Component>();
  ENGINE_FIELDS(text);
}
ENGINE_DESCRIBE(AccountServiceAutoDestroy) {
  type.Base<engine::Component>();
  ENGINE_FIELDS(d_time);
}
ENGINE_DESCRIBE(DelayConfirm) {
  type.Base<engine::Component>();
  ENGINE_FIELDS(NeedDealyTime, DelayTime, DefaultAgreeBtnString, DefaultDisAgreeBtnString, ContentText,
                ConfirmText, AgreeButton, DisagreeButton);
}
ENGINE_DESCRIBE(LongTouch) {
  type.Base<engine::Component>();
  ENGINE_FIELDS(longTouchTime);
}
ENGINE_DESCRIBE(SimpleAnimator) {
  type.Base<engine::Component>();
  ENGINE_FIELDS(sprites, image, isRepeat, interval);
}
ENGINE_DESCRIBE(UITrick) {
  type.Base<engine::Component>();
  ENGINE_FIELDS(UnClickSprite, ClickSprite, ShowOrHideGa, ClearOrCipherInputField, button, SpriteImage);
}

// The dialog.

void KeyCaps::Put(engine::SceneObject* control, Key key) {
  // Show is a hook that may be unset; the dialog then works without key caps.
  if (control && Show) Show(*control, key);
}

namespace {
void Caption(const engine::Ref<engine::Button>& button, const std::string& text) {
  if (!button) return;
  if (auto* caption = button->GetComponentInChildren<engine::Label>(true)) caption->SetText(text);
}
}  // namespace

UIWindowDialog* UIWindowDialog::Open(engine::Transform* parent, const std::string& title,
                                     const std::string& content, std::function<void()> confirm,
                                     std::function<void()> cancel) {
  // Both conditions are tested before anything is made. On failure the caller gets null and
  // neither of its actions is run.
  const engine::Template* prefab = accounts::ResourcesHelper::Instance().Load(kPath);
  if (!prefab || !parent) {
    engine::LogError("the dialog cannot open: {}", prefab ? "no parent" : "its template is missing");
    return nullptr;
  }
  engine::SceneObject& object = engine::Instantiate(*prefab, {.parent = parent});
  // As the last sibling it is drawn over the parent's other children.
  object.GetTransform().SetAsLastSibling();
  auto& dialog = UiUtil::GetOrAddComponent<UIWindowDialog>(object);
  dialog.SetTitleText(WithLineBreaks(title));
  dialog.SetContentText(WithLineBreaks(content));
  // The length is measured on the text as given, in UTF-16 units, so a break still written as two
  // characters counts as two. Text below the limit is centred; text at or above it is set to the
  // left.
  dialog.SetContentAnchor(engine::Utf16Length(content) < kCentredContentLength ? engine::Alignment::Center
                                                                               : engine::Alignment::Left);
  dialog.onConfirm = std::move(confirm);
  dialog.onCancel = std::move(cancel);
  // Taken now, before OnStart moves the focus to one of the dialog's buttons. Close uses both to
  // give the focus back.
  if (engine::SceneObject* focused = engine::UIEvents::Selected()) {
    dialog.opener = engine::Ref<engine::SceneObject>(focused);
    dialog.openerView = engine::Ref<BaseUIView>(focused->GetComponentInParent<BaseUIView>());
  }
  object.GetTransform().SetLocalPosition(engine::Vec3(0));
  object.GetTransform().SetLocalScale(engine::Vec3(1));
  // From here on AnyOpen is true and the views beneath stop reading the keys and the pad.
  OpenDialogs().emplace_back(&dialog);
  return &dialog;
}

UIWindowDialog* UIWindowDialog::ShowDialog(engine::Transform* parent, const std::string& title,
                                           const std::string& content, std::function<void()> onConfirm,
                                           std::function<void()> onCancel,
                                           CommonUiUtil::DialogOption option) {
  UIWindowDialog* dialog = Open(parent, title, content, std::move(onConfirm), std::move(onCancel));
  if (!dialog) return nullptr;
  // The template's captions are one language's; the plain dialog speaks the player's.
  Caption(dialog->AgreeBtn, links::Text("cloudsave/confirm", "OK"));
  Caption(dialog->DisAgreeBtn, links::Text("cloudsave/cancel", "Cancel"));
  // A hidden button takes its key with it: with the agree button alone, back does nothing; with
  // the cancel button alone, a press cancels.
  if (option == CommonUiUtil::DialogOption::OnlyAgreeBtn) SetShown(dialog->DisAgreeBtn, false);
  if (option == CommonUiUtil::DialogOption::OnlyDisAgreeBtn) SetShown(dialog->AgreeBtn, false);
  return dialog;
}

UIWindowDialog* UIWindowDialog::ShowNewDialog(engine::Transform* parent, const std::string& title,
                                              const std::string& content,
                                              CommonUiUtil::LabelledAction confirm,
                                              CommonUiUtil::LabelledAction cancel) {
  // Just the actions are moved out of the pairs; their labels are still read below.
  UIWindowDialog* dialog = Open(parent, title, content, std::move(confirm.second), std::move(cancel.second));
  if (!dialog) return nullptr;
  auto label = [](const engine::Ref<engine::Button>& button, const std::string& text) {
    Caption(button, text);
    // An empty label hides its button, so a caller leaves out an answer by giving it no text.
    if (button) SetShown(button, !text.empty());
  };
  label(dialog->AgreeBtn, confirm.first);
  label(dialog->DisAgreeBtn, cancel.first);
  return dialog;
}

bool UIWindowDialog::AnyOpen() {
  // Closed dialogs are dropped here without waiting for their objects to be destroyed.
  std::erase_if(OpenDialogs(),
                [](const engine::Ref<UIWindowDialog>& dialog) { return !dialog || dialog->closed; });
  // The second test covers the frame of the closing itself: a dialog answered in frame 100 keeps
  // this true to the end of that frame, and it turns false in frame 101. Otherwise the same key
  // press could also work a control of the view beneath.
  return !OpenDialogs().empty() || LastDialogClosedOnFrame() == engine::Clock::FrameCount();
}

// The parts are looked up at creation because Open writes the title and the content right after it
// has the component.
void UIWindowDialog::OnCreate() {
  Background = Part<engine::Image>(Object(), "DialogContent");
  titleText = Part<engine::Label>(Object(), "DialogContent/Title");
  titleImage = Part<engine::Image>(Object(), "DialogContent/Title/Image");
  contentText = Part<engine::Label>(Object(), "DialogContent/Content");
  AgreeBtn = Part<engine::Button>(Object(), "DialogContent/Btns/AgreeBtn");
  DisAgreeBtn = Part<engine::Button>(Object(), "DialogContent/Btns/DisAgreeBtn");
  if (AgreeBtn) AgreeBtn->onClick.Subscribe(this, [this] { OnClickConfirm(); });
  if (DisAgreeBtn) DisAgreeBtn->onClick.Subscribe(this, [this] { OnClickCancel(); });
}

void UIWindowDialog::OnStart() {
  // The agree button gets the focus first, so a press without any move confirms; the cancel button
  // gets it when the agree button is hidden.
  if (Shown(AgreeBtn)) {
    AgreeBtn->Select();
  } else if (Shown(DisAgreeBtn)) {
    DisAgreeBtn->Select();
  }
}

void UIWindowDialog::OnFrame() {
  // AnyOpen has also cleared out closed and destroyed dialogs by the time the last entry is read,
  // so a dialog lying under another one stays still.
  if (closed || !AnyOpen() || OpenDialogs().back().Get() != this) return;
  using engine::Keyboard;
  using engine::KeyCode;
  bool move = Keyboard::WentDown(KeyCode::LeftArrow) || Keyboard::WentDown(KeyCode::RightArrow) ||
              Keyboard::WentDown(KeyCode::Tab);
  bool press = Keyboard::WentDown(KeyCode::Return) || Keyboard::WentDown(KeyCode::KeypadEnter) ||
               Keyboard::WentDown(KeyCode::Space);
  bool back = Keyboard::WentDown(KeyCode::Escape);
  if (const std::shared_ptr<engine::Gamepad> pad = engine::Gamepads::Active()) {
    using engine::GamepadControl;
    move |= pad->Get(GamepadControl::DPadLeft).WentDown() || pad->Get(GamepadControl::DPadRight).WentDown();
    press |= pad->Get(GamepadControl::Action1).WentDown();
    back |= pad->Get(GamepadControl::Action2).WentDown();
  }
  // With two buttons, left and right do the same: each goes to the other button. If neither has
  // the focus, the agree button gets it.
  if (move && Shown(AgreeBtn) && Shown(DisAgreeBtn)) {
    (AgreeBtn->IsSelected() ? *DisAgreeBtn : *AgreeBtn).Select();
  }
  if (press) {
    // The focused button decides. Cancel is taken when it has the focus or stands alone; in the
    // remaining cases a press confirms, also when neither button is focused.
    if (Shown(DisAgreeBtn) && (DisAgreeBtn->IsSelected() || !Shown(AgreeBtn))) return OnClickCancel();
    if (Shown(AgreeBtn)) return OnClickConfirm();
  } else if (back && Shown(DisAgreeBtn)) {
    // Back works through the cancel button, so a dialog that shows only the agree button has to be
    // answered with a press.
    return OnClickCancel();
  }
  ShowKeyCaps();
}

void UIWindowDialog::ShowKeyCaps() {
  using Key = KeyCaps::Key;
  // The same condition as for a press in OnFrame; the two must stay alike, or the caps would
  // promise the wrong button. With the focus on cancel, agree shows Next and cancel shows Confirm;
  // with it on agree, they show Confirm and Back.
  const bool onCancel = Shown(DisAgreeBtn) && (DisAgreeBtn->IsSelected() || !Shown(AgreeBtn));
  const Key agree = !Shown(AgreeBtn) ? Key::None : onCancel ? Key::Next : Key::Confirm;
  const Key disagree = !Shown(DisAgreeBtn) ? Key::None : onCancel ? Key::Confirm : Key::Back;
  // The caps are drawn again just when they change, and the assignment in the call keeps the new
  // value for the next frame's comparison.
  if (agree != agreeCap && AgreeBtn) KeyCaps::Put(&AgreeBtn->Object(), agreeCap = agree);
  if (disagree != disagreeCap && DisAgreeBtn) KeyCaps::Put(&DisAgreeBtn->Object(), disagreeCap = disagree);
}

void UIWindowDialog::OnClickConfirm() {
  if (closed) return;
  // The action runs before Close. If it opens another dialog, that one is already listed when
  // Close looks for others, so the focus is not pulled back to the view beneath.
  if (onConfirm) onConfirm();
  Close();
}

void UIWindowDialog::OnClickCancel() {
  if (closed) return;
  if (onCancel) onCancel();
  Close();
}

void UIWindowDialog::Close() {
  // The flag ends the dialog, not the destruction: further clicks return at once and AnyOpen no
  // longer counts it.
  closed = true;
  LastDialogClosedOnFrame() = engine::Clock::FrameCount();
  const bool last = std::ranges::none_of(
      OpenDialogs(), [](const engine::Ref<UIWindowDialog>& dialog) { return dialog && !dialog->closed; });
  // The focus goes back just when no other dialog is left open, as it would otherwise land on a
  // control under that dialog. A view destroyed in the meantime is skipped; a lost opener lets the
  // view choose a control itself.
  if (BaseUIView* view = openerView.Get(); view && last) view->TakeFocusBack(opener.Get());
  engine::Destroy(&Object());
}

UIWindowDialog& UIWindowDialog::SetTitleImage(const engine::Sprite* sprite, bool shown) {
  // Like the other setters, it passes over a missing part and returns the dialog, so calls can be
  // chained.
  if (titleImage) {
    titleImage->sprite = engine::AssetRef<engine::Sprite>(sprite);
    titleImage->Object().SetActive(shown);
  }
  return *this;
}

UIWindowDialog& UIWindowDialog::SetBackground(const engine::Sprite* sprite) {
  if (Background) Background->sprite = engine::AssetRef<engine::Sprite>(sprite);
  return *this;
}

UIWindowDialog& UIWindowDialog::SetTitleActive(bool shown) {
  if (titleText) titleText->Object().SetActive(shown);
  return *this;
}

UIWindowDialog& UIWindowDialog::SetTitleText(const std::string& text, float lineSpacing) {
  if (titleText) {
    titleText->SetText(text);
    titleText->lineSpacing = lineSpacing;
  }
  return *this;
}

UIWindowDialog& UIWindowDialog::SetContentText(const std::string& text, float lineSpacing) {
  if (contentText) {
    contentText->SetText(text);
    contentText->lineSpacing = lineSpacing;
  }
  return *this;
}

UIWindowDialog& UIWindowDialog::SetContentAnchor(engine::Alignment alignment) {
  if (contentText) contentText->alignment = alignment;
  return *this;
}

UIWindowDialog& UIWindowDialog::SetBgWidth(float width) {
  if (Background) engine::UIRect::Of(*Background).SetSize(0, width);
  return *this;
}

// The message.

const engine::Template*& UITempMsg::Prefab() {
  static const engine::Template* prefab = nullptr;
  return prefab;
}

float UITempMsg::TargetHeight() {
  const engine::Vec2i screen = engine::Window::Size();
  // Landscape and square screens need no offset. On an upright screen the message is lowered by
  // half the strip above the safe area: with a height of 2400 and a safe area ending at 2300 the
  // result is -50. Differences close to zero count as none.
  if (screen.y <= screen.x) return 0;
  const float half = std::abs(static_cast<float>(screen.y) - engine::Window::SafeArea().Max().y) / 2;
  return half >= 0.00001f ? -half : 0;
}

void UITempMsg::ShowTmpMsg(engine::Transform* canvas, const std::string& message, float seconds) {
  // Looked up at every message: the assets behind a template kept from an earlier start of the engine in the
  // same process are gone.
  Prefab() = accounts::ResourcesHelper::Instance().Load(kPath);
  if (!Prefab() || !canvas) {
    engine::LogError("a message cannot show: {}", canvas ? "its template is missing" : "no canvas");
    return;
  }
  engine::SceneObject& object = engine::Instantiate(*Prefab(), {.parent = canvas});
  object.GetTransform().SetAsLastSibling();
  auto& shown = UiUtil::GetOrAddComponent<UITempMsg>(object);
  if (!shown.text)
    shown.text = engine::Ref<engine::Label>(object.GetComponentInChildren<engine::Label>(true));
  if (shown.text) shown.text->SetText(message);
  // The place where the template puts the message is its hidden height: it starts there and slides
  // back there at the end. Both heights have to be set before the routine starts, since Show reads
  // them.
  shown.hiddenY = engine::UIRect::Of(object).AnchoredPosition().y;
  shown.shownY = TargetHeight();
  shown.StartRoutine(shown.Show(seconds, kMoveSeconds));
}

engine::Routine UITempMsg::Show(float seconds, float moveSeconds) {
  co_await Slide(shownY, moveSeconds);
  // The wait is in real seconds and the slides use unscaled time, so a message comes and goes even
  // while the game's time stands still.
  co_await engine::RealSeconds(seconds);
  co_await Slide(hiddenY, moveSeconds);
  engine::Destroy(&Object());
}

engine::Routine UITempMsg::Slide(float target, float moveSeconds) {
  engine::UIRect& rect = engine::UIRect::Of(Object());
  for (float clock = 0; clock <= moveSeconds;) {
    clock += engine::Clock::UnscaledDeltaTime();
    const float y = rect.AnchoredPosition().y;
    // Each frame covers a fixed share of the way still left, so the slide starts fast and slows
    // down. Were the share a quarter, a distance of 100 would shrink to 75 and then to 56.25.
    rect.SetAnchoredPosition({0, y + (target - y) * kStepShare});
    co_await engine::EndOfFrame{};
  }
  // The shrinking steps need not reach the target within the time, so the last one is made
  // outright.
  rect.SetAnchoredPosition({0, target});
}

// The loading window.

void AccountServiceAutoDestroy::OnStart() { OnTaken(); }

void AccountServiceAutoDestroy::OnTaken() {
  // A negative time means the window stays until it is hidden. The pending test keeps a second
  // timer from starting, as both ShowLoadingWindow and OnStart come through here.
  if (d_time < 0 || pending) return;
  pending = StartRoutine(DestroyLater(d_time));
}

void AccountServiceAutoDestroy::CancelDestroy() {
  pending.Stop();
  // The handle is cleared as well as stopped, so that OnTaken sees no pending timer and can start
  // a new one.
  pending = {};
}

engine::Routine AccountServiceAutoDestroy::DestroyLater(float seconds) {
  co_await engine::Seconds(seconds);
  engine::Destroy(&Object());
}

// The shared operations.

template <class T>
T& UiUtil::GetOrAddComponent(engine::SceneObject& object) {
  return object.GetOrAddComponent<T>();
}

// The template's body is in this file, so other files can link just to the types instantiated
// here; a further type needs its own line.
template UIWindowDialog& UiUtil::GetOrAddComponent<UIWindowDialog>(engine::SceneObject&);
template UITempMsg& UiUtil::GetOrAddComponent<UITempMsg>(engine::SceneObject&);
template AccountServiceAutoDestroy& UiUtil::GetOrAddComponent<AccountServiceAutoDestroy>(
    engine::SceneObject&);
template LongTouch& UiUtil::GetOrAddComponent<LongTouch>(engine::SceneObject&);

void UiUtil::ShowLoadingWindow(engine::Transform* parent, float destroyTime) {
  if (!parent) return;
  // A second call renews the window already there instead of stacking another. Shown for 10 and
  // then again for 30, it lasts 30 from the second call. The order matters: cancel, set the time,
  // start.
  if (engine::Transform* found = parent->Find(kLoadingName)) {
    auto& existing = GetOrAddComponent<AccountServiceAutoDestroy>(found->Object());
    existing.CancelDestroy();
    existing.d_time = destroyTime;
    existing.OnTaken();
    return;
  }
  const engine::Template* prefab = accounts::ResourcesHelper::Instance().Load(uiLoadingPath);
  if (!prefab) {
    engine::LogError("the loading window's template {} is missing", uiLoadingPath);
    return;
  }
  engine::SceneObject& object = engine::Instantiate(*prefab, {.parent = parent});
  // The name is how the next show, the hide and the views' own check for a loading window find it.
  object.name = std::string(kLoadingName);
  auto& timer = GetOrAddComponent<AccountServiceAutoDestroy>(object);
  // Clears a timer that a component already on the template may have started, so that the one
  // started next runs for the time asked.
  timer.CancelDestroy();
  timer.d_time = destroyTime;
  timer.OnTaken();
  object.GetTransform().SetAsLastSibling();
}

void UiUtil::HideLoadingWindow(engine::Transform* parent) {
  if (!parent) return;
  engine::Transform* found = parent->Find(kLoadingName);
  if (!found) return;
  // Renamed, so that a loading window shown again in this frame is a new one and not the dying one.
  found->Object().name = "ui_loading (closing)";
  engine::Destroy(&found->Object());
}

UIWindowDialog* UiUtil::ShowDialogWindow(engine::Transform* parent, const std::string& title,
                                         const std::string& content, std::function<void()> onConfirm,
                                         std::function<void()> onCancel, CommonUiUtil::DialogOption option) {
  return UIWindowDialog::ShowDialog(parent, title, content, std::move(onConfirm), std::move(onCancel),
                                    option);
}

UIWindowDialog* UiUtil::ShowDialogWindow(engine::Transform* parent, const std::string& title,
                                         const std::string& content, CommonUiUtil::LabelledAction onConfirm,
                                         CommonUiUtil::LabelledAction onCancel) {
  return UIWindowDialog::ShowNewDialog(parent, title, content, std::move(onConfirm), std::move(onCancel));
}

void UiUtil::SetInputFieldInvisible(engine::TextField* field) {
  if (!field) return;
  field->masked = true;
  // A copy is needed because the field is emptied before the same text goes back in. Setting it
  // again makes the field show it under the new masking.
  const std::string text = field->Text();
  field->SetText("");
  field->SetText(text);
}

void UiUtil::SetInputFieldVisible(engine::TextField* field) {
  if (!field) return;
  field->masked = false;
  const std::string text = field->Text();
  field->SetText("");
  field->SetText(text);
}

void UiUtil::LimitInputFieldLength(engine::TextField* field, const std::string& text, uint8_t length) {
  if (!field) return;
  // Counted in UTF-16 units, not in visible characters: with a limit of 4, "abcdef" becomes
  // "abcd", and an emoji outside the basic plane uses up two. The text given replaces the field's
  // own even when it is short enough.
  field->SetText(engine::Utf16Length(text) > length ? engine::Utf16Substring(text, 0, length) : text);
}

// The delayed confirm.

void DelayConfirm::OnStart() {
  if (AgreeButton) AgreeButton->onClick.Subscribe(this, [this] { OnClickAgree(); });
  if (DisagreeButton) {
    DisagreeButton->onClick.Subscribe(this, [this] { OnClickDisagree(); });
    if (auto* label = DisagreeButton->GetComponentInChildren<engine::Label>(true)) {
      // If ShowDelayConfirm ran before, the default already holds its caption, and this writes the
      // same text again.
      label->SetText(DefaultDisAgreeBtnString);
    }
  }
}

void DelayConfirm::OnEnable() {
  // Every activation starts the count anew from DelayTime.
  if (NeedDealyTime && DelayTime > 0) {
    _checkTime = DelayTime;
    StartRoutine(CountDown());
  }
}

void DelayConfirm::WriteAgreeLabel() {
  if (!AgreeButton) return;
  auto* label = AgreeButton->GetComponentInChildren<engine::Label>(true);
  if (!label) return;
  // With the caption OK and three seconds left the button reads OK(3); below one it shows the
  // caption alone.
  label->SetText(_checkTime < 1 ? DefaultAgreeBtnString
                                : engine::FormatText("{0}({1})", DefaultAgreeBtnString, _checkTime));
}

// The label is written before each wait. A delay of 3 shows 3, 2 and 1 for a real second each,
// then the plain caption, and the routine ends.
engine::Routine DelayConfirm::CountDown() {
  while (true) {
    WriteAgreeLabel();
    if (_checkTime < 1) co_return;
    co_await engine::RealSeconds(1);
    --_checkTime;
  }
}

void DelayConfirm::OnClickAgree() {
  // Clicks on agree are ignored while the count runs; disagree has no such test and works at once.
  if (_checkTime >= 1) return;
  // Hidden before the action runs, so an action that shows this same window again is not undone by
  // the hide.
  Object().SetActive(false);
  afterAgreeClick();
}

void DelayConfirm::OnClickDisagree() {
  Object().SetActive(false);
  afterDisagreeClick();
}

void DelayConfirm::ShowDelayConfirm(const std::string& desc, const std::string& confirmContent,
                                    std::function<void()> agree, std::function<void()> disagree,
                                    int delaySeconds, const std::string& agreeBtnString,
                                    const std::string& disagreeBtnString) {
  DelayTime = delaySeconds;
  if (ContentText) ContentText->SetText(desc);
  if (ConfirmText) ConfirmText->SetText(confirmContent);
  if (AgreeButton) {
    // The actions of an earlier use are cleared first, or they would run together with the new
    // ones.
    afterAgreeClick.Clear();
    afterAgreeClick.Subscribe(std::move(agree));
  }
  if (DisagreeButton) {
    afterDisagreeClick.Clear();
    afterDisagreeClick.Subscribe(std::move(disagree));
  }
  DefaultAgreeBtnString = agreeBtnString;
  DefaultDisAgreeBtnString = disagreeBtnString;
  WriteAgreeLabel();
  if (DisagreeButton) {
    if (auto* label = DisagreeButton->GetComponentInChildren<engine::Label>(true))
      label->SetText(disagreeBtnString);
  }
  // Activation comes last, because OnEnable reads DelayTime and the count writes the agree
  // caption, and both must hold the new values by then.
  Object().SetActive(true);
}

// The long touch.

void LongTouch::OnPointerDown(const engine::PointerEvent&) { Press(); }
void LongTouch::OnPointerUp(const engine::PointerEvent&) { Release(); }

void LongTouch::Press() {
  // An earlier hold is stopped first, so that two counts do not run side by side and report twice.
  holding.Stop();
  holding = StartRoutine(Hold());
}

void LongTouch::Release() {
  // The end is reported just for a touch whose start was reported; a short tap calls nothing.
  if (longTouched && onLongTouch) onLongTouch(false);
  longTouched = false;
  holding.Stop();
}

// Only a hold that the keys began is let go by them; a finger's hold is the pointer's to end.
void LongTouch::HoldBy(bool held) {
  // Acts on changes alone, so the view can call it every frame with the state of the key.
  if (held && !heldByKeys) {
    heldByKeys = true;
    Press();
  } else if (!held && heldByKeys) {
    heldByKeys = false;
    Release();
  }
}

engine::Routine LongTouch::Hold() {
  float clock = 0;
  longTouched = false;
  while (true) {
    co_await engine::NextFrame{};
    clock += engine::Clock::UnscaledDeltaTime();
    // Reports once and ends, leaving longTouched set for Release. With a limit of 0.5 seconds and
    // frames of 0.2 it fires in the third frame, at 0.6. With no callback set it goes on waiting
    // until it is stopped.
    if (clock > longTouchTime && onLongTouch) {
      onLongTouch(true);
      longTouched = true;
      co_return;
    }
  }
}

// The sprite cycle.

void SimpleAnimator::OnEnable() {
  isActive = true;
  // An empty list must not start the cycle: a repeating one would loop without ever reaching its
  // wait.
  if (!sprites.empty()) StartRoutine(Cycle());
}

void SimpleAnimator::OnDisable() { isActive = false; }

engine::Routine SimpleAnimator::Cycle() {
  // The first pass runs even without repeat, and the last sprite then stays. The flags are read
  // after a whole pass, not between sprites.
  do {
    for (const auto& sprite : sprites) {
      if (image) image->sprite = sprite;
      co_await engine::Seconds(interval);
    }
  } while (isRepeat && isActive);
}

// The show-or-hide switch.

void UITrick::OnCreate() {
  // References left unset are filled from this object; the button comes first because the image is
  // taken from it.
  if (!button) button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  if (!SpriteImage && button) SpriteImage = engine::Ref<engine::Image>(button->TargetImage());
  if (button) {
    button->onClick.Subscribe(
        this, [this] { SetMyState(_state == State::Clicked ? State::Unclick : State::Clicked); });
  }
  // Puts the picture, the extra object and the fields in step from the start, with the fields
  // masked.
  SetMyState(State::Unclick);
}

// Text made visible is masked again once the window goes away, so the next opening starts hidden.
void UITrick::OnDisable() { SetMyState(State::Unclick); }

void UITrick::SetMyState(State state) {
  const bool clicked = state == State::Clicked;
  if (SpriteImage) SpriteImage->sprite = clicked ? ClickSprite : UnClickSprite;
  if (ShowOrHideGa) ShowOrHideGa->SetActive(clicked);
  // Clicked shows the text and unclicked masks it, for all the fields together. Empty entries are
  // passed over by the two helpers.
  for (const auto& field : ClearOrCipherInputField) {
    if (clicked) {
      UiUtil::SetInputFieldVisible(field.Get());
    } else {
      UiUtil::SetInputFieldInvisible(field.Get());
    }
  }
  _state = state;
}

}  // namespace sdk::accountui
