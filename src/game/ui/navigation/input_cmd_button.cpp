/*
 * Shows which key or button triggers a command, and lets pointers trigger it too. When the device
 * changes, the icon looks up the command's binding, draws a glyph or a key name, and tells its
 * listener, so that a hint button can choose between ring and bar for hold progress. A press on a
 * button either runs a direct callback or sends the command down through the virtual device, and
 * Release sends it up once. A group creates such buttons and binds their commands to a layer. The
 * last component works the other way, turning commands into changes of the selected control.
 */
#include "game/ui/navigation/input_cmd_button.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/common_functions.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/input/bindings/input_origin_settings.h"
#include "game/input/devices/virtual_control_device.h"
#include "game/input/input_controller.h"
#include "game/ui/localisation/text_updaters.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/navigation/ui_statuses.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "game/ui/widgets/ui_dropdown.h"

namespace game {
namespace {

constexpr size_t kLongestMiddleKeyName = 4;
// By the length of the key's name: one character, up to kLongestMiddleKeyName, longer.
constexpr std::array<std::string_view, 3> kKeyBackgrounds{"Keyboard-Bg-0", "Keyboard-Bg-1", "Keyboard-Bg-2"};
constexpr float kFlashSeconds = 0.1f;
constexpr float kDrainSeconds = 0.2f;
constexpr float kDrainStartSpeed = -0.1f;
constexpr float kDrainedFill = 0.05f;
constexpr float kSliderSteps = 10;

// Dereferences the instance, so code that may run at shutdown, such as OnDestroy and OnDisable,
// tests InputController::Instance() first.
InputController& Input() { return *InputController::Instance(); }

// With fingers alone there is no key to name.
bool IsTouchOnly() { return CommonFunctions::IsIOSorAndroid() && !Input().ShouldShowJoystickHint(); }

UIPanel* CurrentPanel() {
  return UIController::Instance() ? UIController::Instance()->CurrentPanel() : nullptr;
}

}  // namespace

ENGINE_DESCRIBE(InputCmdIcon) {
  type.Base<Component>();
  ENGINE_FIELDS(uiCmd, gameCmd, iconImage, fallbackKeyNameText, extraNameText, joyconIconHeight,
                joyconIconMaxHeight, useIconL, useCmdFromInspector);
}

// The inspector's fields count until SetCmd is called, with the UI command ahead of the game one.
// Set must choose in the same way, because both go into one binding lookup.
InputCmd InputCmdIcon::Cmd() const {
  if (!useCmdFromInspector) return cmd;
  return uiCmd != InputCmd::None ? uiCmd : gameCmd;
}

InputSet InputCmdIcon::Set() const {
  if (!useCmdFromInspector) return set;
  return uiCmd != InputCmd::None ? InputSet::UI : gameCmd != InputCmd::None ? InputSet::Game : InputSet::None;
}

// Ends the use of the inspector's fields for good. The new command, direction and suite must be
// stored before UpdateContent, which reads them.
void InputCmdIcon::SetCmd(InputCmd command, CmdAxisDirection axisDirection, int bindingSuite) {
  useCmdFromInspector = false;
  uiCmd = gameCmd = InputCmd::None;
  set = InputDefines::GetInputSet(command);
  cmd = command;
  direction = axisDirection;
  suite = bindingSuite;
  UpdateContent();
  // Held once, however often the command is set.
  Input().OnPhysicalDeviceTypeChanged.Unsubscribe(this);
  Input().OnPhysicalDeviceTypeChanged.Subscribe(this, [this] { OnInputDeviceClassChanged(); });
}

void InputCmdIcon::OnStart() {
  if (Cmd() == InputCmd::None) LogWarning("{}未设定Cmd", Name());
  Input().OnPhysicalDeviceTypeChanged.Subscribe(this, [this] { OnInputDeviceClassChanged(); });
  UpdateContent();
}

void InputCmdIcon::OnDestroy() {
  if (InputController::Instance()) Input().OnPhysicalDeviceTypeChanged.Unsubscribe(this);
}

void InputCmdIcon::OnInputDeviceClassChanged() {
  if (Object().IsActive()) UpdateContent();
}

void InputCmdIcon::UpdateContent() {
  // Reset first, because only ShowGlyph can set it; a key name or a hidden icon must not keep the
  // last glyph's shape.
  IsRoundButton = false;
  auto controls = Input().GetCmdBindingOriginInfos(Cmd(), direction, Set());
  const bool isKeyboard = Input().CurrentPhysicalDeviceType() == InputDeviceType::KeyBoard;
  // A gamepad may have no picture for a single direction of a stick; the binding without direction
  // is then shown instead. Keyboards are left out, as each direction can have a key name.
  if (!controls.empty() && direction != CmdAxisDirection::None && !controls.front().icon && !isKeyboard) {
    controls = Input().GetCmdBindingOriginInfos(Cmd(), CmdAxisDirection::None, Set());
  }
  // Also covers a command without bindings: suite 0 of an empty list is out of range, so the icon
  // is hidden.
  if (suite < 0 || suite >= std::ssize(controls)) {
    SetDisable();
  } else if (const auto& control = controls[suite];
             const Sprite* glyph = useIconL && control.iconL ? control.iconL : control.icon) {
    ShowGlyph(*glyph, control.extraString);
  } else {
    ShowKeyName(control.description);
  }
  // Comes last, because the listener reads IsRoundButton.
  if (OnUpdateContent) OnUpdateContent();
}

void InputCmdIcon::ShowKeyName(const std::string& name) {
  const size_t length = ToUtf32(name).size();
  // Counts characters, not bytes, so an accented letter is as short as a plain one. "A" gives 0,
  // "Esc" with 3 gives 1 and "Space" with 5 gives 2; an empty name gives 1.
  const int width = length == 1 ? 0 : length > kLongestMiddleKeyName ? 2 : 1;
  SetIconAndSize(ResourceManager::GetResource<Sprite>(ResType::ControllerIcon, kKeyBackgrounds[width]), -1);
  fallbackKeyNameText->SetText(name);
  fallbackKeyNameText->autoSize = true;
  Show(iconImage, true);
  Show(fallbackKeyNameText, true);
  Show(extraNameText, false);
}

// A joyconIconHeight above 0 fixes the height; otherwise the glyph keeps its own, up to the
// maximum: with a limit of 48, a 64 pixel glyph shrinks to 48 and one of 32 stays.
void InputCmdIcon::ShowGlyph(const Sprite& glyph, const std::string& extra) {
  SetIconAndSize(&glyph,
                 joyconIconHeight > 0 ? joyconIconHeight : std::min(glyph.pixelSize.y, joyconIconMaxHeight));
  if (extraNameText) extraNameText->SetText(extra);
  Show(iconImage, true);
  Show(fallbackKeyNameText, false);
  Show(extraNameText, !extra.empty());
  IsRoundButton = InputOriginSettings::Instance().IsRoundSprite(&glyph);
}

void InputCmdIcon::SetIconAndSize(const Sprite* sprite, float height) {
  if (!sprite) return;
  iconImage->sprite = sprite;
  // Keeps the proportions: a 120 by 60 sprite at height 30 is scaled by 0.5 to 60 by 30. A
  // negative height keeps the sprite's own size.
  const Vec2 size = sprite->pixelSize * (height < 0 ? 1 : height / sprite->pixelSize.y);
  auto& element = Object().GetOrAddComponent<LayoutElement>();
  element.minimum = element.preferred = size;
  UIRect::Of(*this).SetSizeDelta(size);
}

void InputCmdIcon::SetDisable() {
  Show(iconImage, false);
  Show(fallbackKeyNameText, false);
  Show(extraNameText, false);
}

ENGINE_DESCRIBE(LayoutSettings) { ENGINE_FIELDS(usePadding, padding, useSize, size); }

ENGINE_DESCRIBE(InputCmdButton::ShowObjectInfo) {
  ENGINE_FIELDS(obj, showInGamepadMode, showInMouseMode, showInClick, showInHold, selfOnly);
}

ENGINE_DESCRIBE(InputCmdButton) {
  type.Base<Selectable>();
  ENGINE_FIELDS(inputCmdIcon, descText, showInfos, layoutGroup, layoutElement, mouseModeLayout,
                mouseOffLayout, enableUIClick);
}

InputCmd InputCmdButton::Cmd() const { return inputCmdIcon->Cmd(); }

void InputCmdButton::SetCmd(InputCmd cmd, CmdAxisDirection direction) {
  inputCmdIcon->SetCmd(cmd, direction);
  // Run again because the new command may be an axis, which has no mouse mode, or may no longer be
  // one.
  SetMouseMode(wasUsingMouse);
}

void InputCmdButton::SetCmd(InputCmd cmd, const MLString& description, CmdAxisDirection direction) {
  if (description.IsSet()) SetMLText(descText, description);
  SetCmd(cmd, direction);
}

// A direct callback takes the place of the simulated command. OnDisable drops it, so it must be
// set again after the button has been hidden.
void InputCmdButton::SetCallbackDirectly(std::function<void(InputCmdButton*)> callback) {
  onClickCallbackDirectly = std::move(callback);
}

void InputCmdButton::OnEnable() {
  Selectable::OnEnable();
  Input().OnPhysicalDeviceTypeChanged.Subscribe(this, [this] { OnInputDeviceClassChanged(); });
  SetLook(UIStatusType::PointerDefault);
  SetMouseMode(Input().IsUsingMouseRecent());
  SetLook(IsHighlighted() ? UIStatusType::PointerEnter : UIStatusType::PointerDefault);
}

void InputCmdButton::OnStart() {
  Selectable::OnStart();
  uiStatuses = GetComponent<UIStatuses>();
}

void InputCmdButton::OnFrame() {
  if (Input().IsUsingMouseRecent() != wasUsingMouse) SetMouseMode(!wasUsingMouse);
  // A press does not outlive the change of panel that it caused.
  if (isDown && downPanel != CurrentPanel()) Release();
}

void InputCmdButton::OnDisable() {
  Selectable::OnDisable();
  if (InputController::Instance()) Input().OnPhysicalDeviceTypeChanged.Unsubscribe(this);
  Release();
  onClickCallbackDirectly = {};
}

// May be called from pointer up, a panel change and OnDisable in turn: the exchange clears isDown,
// so one press sends one release. It uses the command stored at the press, as Cmd() may have
// changed since.
void InputCmdButton::Release() {
  if (const auto cmd = std::exchange(pressedCmd, InputCmd::None); std::exchange(isDown, false)) {
    VirtualControlDevice::TouchCmdUp(cmd);
  }
}

void InputCmdButton::SetLook(UIStatusType look) {
  if (uiStatuses) uiStatuses->SetStatus(look);
}

void InputCmdButton::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  if (!IsInteractable()) return;
  SetLook(UIStatusType::PointerDown);
  // Called through a copy, because the callback may disable this button, and OnDisable then
  // empties the member while the function still runs.
  if (const auto callback = onClickCallbackDirectly) return callback(this);
  if (!EnableSimulateCmd() || isDown) return;
  isDown = true;
  pressedCmd = Cmd();
  // Noted before the command goes out, since the command itself may change the panel.
  downPanel = CurrentPanel();
  VirtualControlDevice::TouchCmdDown(pressedCmd);
}

void InputCmdButton::OnPointerUp(const PointerEvent& event) {
  Selectable::OnPointerUp(event);
  Release();
  SetLook(IsHighlighted() ? UIStatusType::PointerEnter : UIStatusType::PointerDefault);
}

void InputCmdButton::OnPointerEnter(const PointerEvent& event) {
  Selectable::OnPointerEnter(event);
  if (IsPointerOver()) SetLook(UIStatusType::PointerEnter);
}

void InputCmdButton::OnPointerExit(const PointerEvent& event) {
  Selectable::OnPointerExit(event);
  SetLook(UIStatusType::PointerDefault);
}

// Keeps the raw state in wasUsingMouse for OnFrame to compare, and derives isMouseMode from it.
// Phones count as mouse mode even without a mouse, but axis commands never do: on a phone Confirm
// gives true and AxisLeft gives false.
void InputCmdButton::SetMouseMode(bool on) {
  wasUsingMouse = on;
  const bool isAxis =
      Cmd() == InputCmd::AxisLeft || Cmd() == InputCmd::AxisRight || Cmd() == InputCmd::SystemAxis;
  isMouseMode = !isAxis && (on || CommonFunctions::IsIOSorAndroid());
  UpdateUI();

  const LayoutSettings& layout = isMouseMode ? mouseModeLayout : mouseOffLayout;
  if (layout.usePadding && layoutGroup) layoutGroup->padding = layout.padding;
  if (layout.useSize && layoutElement) {
    // A size of 0 or less becomes -1 on its own axis, so {120, 0} gives {120, -1}.
    layoutElement->preferred = {layout.size.x > 0 ? layout.size.x : -1,
                                layout.size.y > 0 ? layout.size.y : -1};
  }
  if (isMouseMode && !IsHighlighted()) SetLook(UIStatusType::PointerDefault);
}

bool InputCmdButton::IsToShow(const ShowObjectInfo& info) const {
  return isMouseMode ? info.showInMouseMode : info.showInGamepadMode;
}

void InputCmdButton::UpdateUI() {
  const SceneObject* glyph = &inputCmdIcon->Object();
  bool namesGlyph = false;
  for (const ShowObjectInfo& info : showInfos) {
    namesGlyph = namesGlyph || info.obj == glyph;
    // With touch alone the glyph is hidden whatever its entry says, and other objects need
    // showInClick as well.
    const bool visible = IsToShow(info) && (!IsTouchOnly() || (info.obj != glyph && info.showInClick));
    // With selfOnly just the picture is switched, so the object's children stay visible; without
    // an Image the whole object is switched.
    if (Image* image = info.selfOnly ? info.obj->GetComponent<Image>() : nullptr) {
      image->SetEnabled(visible);
    } else {
      Show(info.obj, visible);
    }
  }
  if (!namesGlyph && CommonFunctions::IsIOSorAndroid()) Show(inputCmdIcon, !IsTouchOnly());
}

ENGINE_DESCRIBE(InputHintButton) {
  type.Base<InputCmdButton>();
  ENGINE_FIELDS(isHold, enableUIHold, clickAsHold, holdingBar, holdingBarBg, holdingRing, holdingRingBg);
}

void InputHintButton::OnCreate() {
  layoutGroup = GetComponent<LayoutGroup>();
  // The icon may outlive this button, so the reference is tested before use.
  inputCmdIcon->OnUpdateContent = [self = Ref(this)] {
    if (self) self->OnIconUpdated();
  };
  OnIconUpdated();
}

void InputHintButton::OnEnable() {
  isDown = false;
  InputCmdButton::OnEnable();
}

void InputHintButton::OnDisable() {
  InputCmdButton::OnDisable();
  playingEffect.Stop();
  SetHoldProgressBar(false);
}

void InputHintButton::SetCmd(InputCmd cmd, bool hold, const MLString& description,
                             CmdAxisDirection direction) {
  // Set before the base call, which redraws the icon and the parts, and both of those read isHold.
  isHold = hold;
  InputCmdButton::SetCmd(cmd, description, direction);
}

// With clickAsHold a hold button sends nothing on the press, because OnPointerClick completes the
// hold at once; simulating both would trigger it twice.
bool InputHintButton::EnableSimulateCmd() const {
  return isHold ? enableUIHold && !clickAsHold : enableUIClick;
}

bool InputHintButton::IsToShow(const ShowObjectInfo& info) const {
  return InputCmdButton::IsToShow(info) && (isHold ? info.showInHold : info.showInClick);
}

void InputHintButton::OnPointerClick(const PointerEvent&) {
  if (!isHold || !enableUIHold || !clickAsHold || !IsInteractable()) return;
  if (inputCmdIcon->Set() == InputSet::UI) {
    UINavigationSystem::Instance().SimulateCmd(Cmd(), /*isHoldEnd=*/true);
  } else {
    Input().InvokeHoldInstant(Cmd());
  }
}

void InputHintButton::OnIconUpdated() {
  if (Cmd() == InputCmd::None) isHold = false;
  const bool usesRing = inputCmdIcon->IsRoundButton && holdingRing;
  if (holdingRingBg) holdingRingBg->SetEnabled(isHold && usesRing);
  if (holdingBarBg) holdingBarBg->SetEnabled(isHold && !usesRing);
  // Both are reset, since a new device can switch from ring to bar and leave the other one partly
  // filled.
  for (Image* progress : {holdingRing, holdingBar}) {
    if (!progress) continue;
    progress->SetEnabled(false);
    progress->fillAmount = 0;
  }
}

Image* InputHintButton::GetProgressImage() const {
  return inputCmdIcon && inputCmdIcon->IsRoundButton && holdingRing ? holdingRing : holdingBar;
}

void InputHintButton::SetHoldProgressBar(bool show, float progress, float alpha) {
  Image* image = GetProgressImage();
  if (!image) return;
  image->SetEnabled(show);
  image->SetAlpha(alpha);
  image->fillAmount = progress;
}

void InputHintButton::OnHolding(float t) {
  if (!Object().IsActive()) return;
  playingEffect.Stop();
  t = Clamp01(t);
  // Starts and ends slowly, and both halves meet at 0.5: t = 0.25 gives about 0.19 and t = 0.75
  // about 0.82.
  SetHoldProgressBar(true, t < 0.5f ? 0.5f * std::pow(2 * t, 1.4f) : 1 - 0.5f * std::pow(2 * (1 - t), 1.5f));
}

void InputHintButton::OnHoldUp(bool isDone) { Play(isDone ? InvokedEffect() : CancelEffect()); }

void InputHintButton::Invoke() { Play(InvokedEffect()); }

void InputHintButton::Play(Routine effect) {
  if (!Object().IsActive()) return;
  // Two effects at once would write to the same image in each frame.
  playingEffect.Stop();
  playingEffect = StartRoutine(std::move(effect));
}

Routine InputHintButton::InvokedEffect() {
  SetHoldProgressBar(true, 1);
  co_await RealSeconds(kFlashSeconds);
  // Fades on unscaled time, so it also runs while the game is paused: with 0.05 seconds left,
  // alpha is 0.5.
  for (float left = kFlashSeconds; left > 0; left -= Clock::UnscaledDeltaTime()) {
    SetHoldProgressBar(true, 1, left / kFlashSeconds);
    co_await NextFrame();
  }
  SetHoldProgressBar(false);
}

// Drains from the present fill, so the bar does not jump. The loop ends when the fill is down to
// kDrainedFill, because the damping only creeps towards 0; the time left sets the alpha alone, and
// is clamped as it may go below 0.
Routine InputHintButton::CancelEffect() {
  float fill = GetProgressImage() ? GetProgressImage()->fillAmount : 0;
  float speed = kDrainStartSpeed;
  for (float left = kDrainSeconds; fill > kDrainedFill; left -= Clock::UnscaledDeltaTime()) {
    fill = SmoothDamp(fill, 0, speed, kDrainSeconds, Clock::UnscaledDeltaTime());
    SetHoldProgressBar(true, fill, Clamp01(left / kDrainSeconds));
    co_await NextFrame();
  }
  SetHoldProgressBar(false);
}

ENGINE_DESCRIBE(UIButtonsGroup) {
  type.Base<Component>();
  ENGINE_FIELDS(rootToCreate, buttonTemplate);
}

// Must come before AppendButton, which uses the layer; the layer has to outlive this group's use
// of it.
void UIButtonsGroup::InitFromRootPanel(UINavigationLayer& layer) { baseLayer = &layer; }

void UIButtonsGroup::SetButtons(size_t count) {
  while (buttons.size() < count) {
    buttons.emplace_back(
        Instantiate(*buttonTemplate, {.parent = rootToCreate}).GetComponent<InputHintButton>());
  }
  // Buttons below both counts are already visible, so the loop skips them. Going from 2 to 4 shows
  // buttons 2 and 3; going from 4 to 1 hides 1 to 3 and keeps them for reuse.
  for (size_t i = std::min(usingButtonsCount, count); i < buttons.size(); ++i) Show(buttons[i], i < count);
  usingButtonsCount = count;
}

InputHintButton* UIButtonsGroup::GetButton(size_t index) {
  if (index >= buttons.size()) SetButtons(index + 1);
  return buttons[index];
}

InputHintButton* UIButtonsGroup::AppendButton(InputCmd cmd, const MLString& desc,
                                              std::function<void()> callback, bool isHold,
                                              std::function<void()> clickCallback) {
  SetButtons(usingButtonsCount + 1);
  InputHintButton* button = buttons[usingButtonsCount - 1];
  button->SetCmd(cmd, isHold, desc);
  // The press itself does the work; a click that also completed the hold would do it twice.
  button->clickAsHold = false;
  // Copies callback before it is moved into the binding below. Being direct, it also keeps the
  // press from simulating the command, which would run the binding as well.
  button->SetCallbackDirectly([pressed = clickCallback ? clickCallback : callback](InputCmdButton*) {
    if (pressed) pressed();
  });
  if (isHold) {
    baseLayer->BindHoldCmd(cmd, std::move(callback)).hintButton = button;
  } else {
    baseLayer->BindCmd(cmd, std::move(callback));
  }
  return button;
}

ENGINE_DESCRIBE(Nonselectable) { type.Base<Component>(); }

ENGINE_DESCRIBE(KeyControlButton) {
  type.Base<Component>();
  ENGINE_FIELDS(slider, singleToggle, multiToggles, dropdown, button);
}

void KeyControlButton::OnSelect() {
  if (OnSelectCallback) OnSelectCallback();
}

void KeyControlButton::OnFrame() {
  if (UIEvents::Selected() != &Object()) return;
  // Left and right together cancel out to 0.
  const int step = Input().GetAxisDown(InputCmd::SystemAxis, CmdAxisDirection::Right) -
                   Input().GetAxisDown(InputCmd::SystemAxis, CmdAxisDirection::Left);
  const bool confirms = Input().GetCmdDown(InputCmd::Confirm);
  if (slider && step != 0) StepSlider(step);
  if (singleToggle && confirms) singleToggle->SetOn(!singleToggle->IsOn());
  if (multiToggles.size() > 1 && step != 0) StepToggles(step);

  const bool hasClosedList = dropdown && !dropdown->IsExpanded();
  if (hasClosedList && step != 0) step < 0 ? dropdown->SelectLast() : dropdown->SelectNext();
  if (!confirms || !(hasClosedList || button)) return;
  // Consumed first, so that the same press does not also act on the list or on what the button
  // opens.
  Input().ConsumeCmd(InputCmd::Confirm);
  hasClosedList ? dropdown->Expand() : button->Click();
}

void KeyControlButton::StepSlider(int step) {
  if (SlideAxis(slider->direction) != kAxisX) return;
  float distance = (slider->maxValue - slider->minValue) / kSliderSteps;
  // On a reversed slider the step is negated, so right still moves the handle right. A range of 0
  // to 5 moves by 0.5.
  slider->SetValue(slider->Value() +
                   distance * static_cast<float>(IsReversed(slider->direction) ? -step : step));
}

void KeyControlButton::StepToggles(int step) {
  const auto on = std::ranges::find_if(multiToggles, [](const Toggle* toggle) { return toggle->IsOn(); });
  const auto next = (on == multiToggles.end() ? 0 : on - multiToggles.begin()) + step;
  // Stops at the ends instead of going round: right from the last of 3 gives 3, and nothing
  // changes.
  if (next >= 0 && next < std::ssize(multiToggles)) multiToggles[next]->SetOn(true);
}

}  // namespace game
