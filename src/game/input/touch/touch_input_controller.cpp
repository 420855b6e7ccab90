/*
 * Turns fingers into held commands and two stick vectors, and keeps the player's layout of the
 * controls. Buttons send command presses and releases to the virtual device from pointer events.
 * The sticks are polled instead: each frame the shared static axes are cleared, touches are
 * offered to StickTest, and a stick that no finger drives is centred. In editing mode that frame
 * step drags buttons, and a drag or a new scale or alpha marks the layout dirty until it is saved
 * or loaded. Init has to note the designed layout before stored options overwrite it, since resets
 * and alpha changes start from those notes.
 */
#include "game/input/touch/touch_input_controller.h"

#include "engine/animation/animator.h"
#include "engine/platform/devices.h"
#include "engine/reflect/type.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/common_functions.h"
#include "game/foundation/run_context.h"
#include "game/foundation/types/saved_options.h"
#include "game/foundation/ui_index.h"
#include "game/input/devices/input_device.h"
#include "game/input/devices/virtual_control_device.h"
#include "game/input/input_controller.h"
#include "game/level/objects/interactables/bubble_entity.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_statuses.h"
#include "game/ui/run/hud/skill_slot_button.h"
#include "game/ui/show.h"

namespace game {
namespace {

using Options::Item;

constexpr float kGrabRadii = 3;  // how far from a fixed stick a thumb may land
constexpr int kNoFinger = -999;
constexpr float kTinyLength = 0.00001f;

bool IsDynamic() { return SavedOptions::Options().GetBool(Item::VirtualJoyDynamic); }

// Down to the length, or to nothing when it has no direction to keep.
Vec2 LimitLength(Vec2 v, float length) {
  const float now = Length(v);
  if (now <= length) return v;
  // A vector of (6, 8) limited to 5 is scaled by 5/10 to (3, 4).
  return now <= kTinyLength ? Vec2() : v * (length / now);
}

float RadiusOf(const UIRect& background) { return background.Size().x / 2; }

// The release must come even when the scene unloads in between.
struct CommandPress {
  explicit CommandPress(InputCmd cmd) : cmd(cmd) { VirtualControlDevice::TouchCmdDown(cmd); }
  ~CommandPress() { VirtualControlDevice::TouchCmdUp(cmd); }

  InputCmd cmd;
};

// The command is taken by value because the coroutine outlives the call that starts it. The press
// lives in the coroutine's frame, so it ends when the wait is over or the coroutine is destroyed.
Task<> PressForAFrame(InputCmd cmd) {
  const CommandPress press(cmd);
  co_await AsyncHelper::DelayFrameAsync(1);
}

}  // namespace

ENGINE_DESCRIBE(TouchButton) {
  type.Base<Component>();
  ENGINE_FIELDS(set, cmd, inputIcon, configNameText, clickOnly);
}

ENGINE_DESCRIBE(TouchStick) {
  type.Base<TouchButton>();
  ENGINE_FIELDS(stickFg);
}

void TouchButton::OnCreate() { Show(configNameText, false); }

void TouchButton::OnStart() {
  statuses = GetComponent<UIStatuses>();
  if (inputIcon) inputIcon->SetCmd(cmd, CmdAxisDirection::None, 0);
  CheckInputIcon();
}

void TouchButton::OnEnable() {
  Event<>& changed = Deref(InputController::Instance()).OnPhysicalDeviceTypeChanged;
  // Unsubscribing first keeps a single subscription however often the button is enabled.
  changed.Unsubscribe(this);
  changed.Subscribe(this, [this] { CheckInputIcon(); });
  // Catches up with a device change that came while the button was disabled.
  CheckInputIcon();
}

void TouchButton::OnDisable() {
  if (InputController* input = InputController::Instance())
    input->OnPhysicalDeviceTypeChanged.Unsubscribe(this);
  // A command still held must be let go here, or it would stay down after the button is disabled.
  Release();
}

void TouchButton::OnFrame() {
  // Only the Interact button changes status here: it is On while the run has a hero and there is a
  // current bubble.
  if (cmd != InputCmd::Interact || !statuses) return;
  const RunContext* run = RunContext::Current();
  statuses->SetStatus(run && run->HeroEntity() && BubbleEntity::Current() ? UIStatusType::On
                                                                          : UIStatusType::Off);
}

void TouchButton::OnPointerDown(const PointerEvent&) {
  if (clickOnly) return;
  isDown = true;
  VirtualControlDevice::TouchCmdDown(cmd);
}

void TouchButton::OnPointerUp(const PointerEvent&) {
  if (!clickOnly) Release();
}

// A finger that slides off releases the command; a pointer up that follows finds nothing held.
void TouchButton::OnPointerExit(const PointerEvent& event) { OnPointerUp(event); }

void TouchButton::Release() {
  // The exchange gives each down one up, whichever of pointer up, exit or disable comes first.
  if (std::exchange(isDown, false)) VirtualControlDevice::TouchCmdUp(cmd);
}

void TouchButton::OnPointerClick(const PointerEvent&) {
  if (clickOnly) PressForAFrame(cmd);
}

void TouchButton::CheckInputIcon() {
  if (CommonFunctions::IsIOSorAndroid())
    Show(inputIcon, InputController::Instance()->ShouldShowJoystickHint());
}

void TouchButton::SetAsConfig() {
  Show(configNameText, true);
  if (configNameText) configNameText->SetText(InputController::GetCmdName({set, cmd}));
  const auto* slot = GetComponent<SkillSlotButton>();
  if (slot) Show(slot->animator.Get(), false);
}

ENGINE_DESCRIBE(ShiftButton) { type.Base<Component>(); }

ENGINE_DESCRIBE(TouchInputController) {
  type.Base<Component>();
  ENGINE_FIELDS(stickBgL, stickFgL, stickBgR, stickFgR, dynamicStickRect, touchButtons);
}

void TouchInputController::OnFrame() {
  if (isConfig) return DragButtons();
  isDynamic = IsDynamic();
  // Starting from zero makes a stick that no touch drives read as released.
  _axisL = _axisR = Vec2();
  PressedAxisL = PressedAxisR = false;
  for (const Touch& touch : Touches::All()) {
    if (!PressedAxisL)
      PressedAxisL =
          StickTest(touch, stickFgL, stickBgL, _axisL, isDynamic ? dynamicStickRect.Get() : nullptr);
    if (!PressedAxisR) PressedAxisR = StickTest(touch, stickFgR, stickBgR, _axisR, nullptr);
  }
  if (!PressedAxisL) {
    FreeStick(stickFgL, stickBgL);
    if (isDynamic) Show(stickBgL, false);
  }
  if (!PressedAxisR && stickFgR && stickBgR) FreeStick(stickFgR, stickBgR);
}

void TouchInputController::FreeStick(Transform* knob, UIRect* background) {
  if (knob && background) knob->SetPosition(background->GetTransform().Position());
  // With its finger forgotten, the stick can be taken again only by a touch that begins anew.
  stickTouch[knob] = kNoFinger;
}

void TouchInputController::OnDisable() {
  // The axes and pressed flags are static and outlive this component, so a tilt left in them would
  // still be read.
  _axisL = _axisR = {};
  PressedAxisL = PressedAxisR = false;
  stickTouch.clear();
}

// The stick on the screen mirrors that of a gamepad, or of any device of its kind.
void TouchInputController::OnLateFrame() {
  const InputController& input = *InputController::Instance();
  const InputDeviceBase* device = input.CurrentInputDevice();
  if (isConfig || !stickBgL || !stickFgL || !device || device->DeviceType() != InputDeviceType::Joystick ||
      !input.GetAxisLPressing())
    return;
  // OnFrame has already centred the knob if no finger drives it. An axis of length 1 puts it on
  // the rim, one of 0.5 halfway there.
  stickFgL->SetPosition(stickBgL->GetTransform().TransformPoint(input.GetAxisL() * RadiusOf(*stickBgL)));
}

bool TouchInputController::StickTest(const Touch& touch, Transform* knob, UIRect* background, Vec2& vector,
                                     UIRect* dynamicArea) {
  if (!knob || !background) return false;
  Vec2 p = background->ScreenToLocal(touch.position);
  const float r = RadiusOf(*background);
  auto finger = stickTouch.try_emplace(knob, kNoFinger).first;
  // A touch can take a stick only as it begins. The finger that holds it skips these tests, so it
  // goes on steering however far it strays.
  if (finger->second != touch.fingerId) {
    if (touch.phase != TouchPhase::Began) return false;
    if (dynamicArea) {
      if (UIEvents::IsPointerOverUI(touch.fingerId) || !dynamicArea->WorldBounds().Contains(touch.position))
        return false;
      background->GetTransform().SetPosition(touch.position);
      Show(background, true);
      finger->second = touch.fingerId;
      // The point was measured before the background moved under the thumb, so it is replaced by
      // the new centre.
      p = Vec2();
    } else {
      // With a radius of 100 a thumb may land up to 300 away; the knob then goes to the rim on
      // that side.
      if (Length(p) > kGrabRadii * r) return false;
      if (UIIndex::Instance()) {
        for (const SceneObject* hit : UIEvents::HitTest(touch.position)) {
          // The stick's own two parts may lie under the finger; anything else there keeps the
          // touch from taking the stick.
          if (hit == &background->Object() || hit == &knob->Object()) continue;
          LogInfo("TouchPoint Over ({}, {}) {}", touch.position.x, touch.position.y, hit->name);
          return false;
        }
      }
      finger->second = touch.fingerId;
    }
  }
  p = LimitLength(p, r);
  knob->SetPosition(background->GetTransform().TransformPoint(p));
  // Full tilt comes at half the radius, though the knob can travel on to the rim. With a radius of
  // 100, a point at (30, 0) gives 0.6, and (50, 0) or farther along gives 1.
  vector = LimitLength(Vec2(2 * p.x / r, 2 * p.y / r), 1);
  return true;
}

void TouchInputController::Init() {
  if (std::exchange(inited, true)) return;
  BackupOptions();
  LoadOptions();
}

void TouchInputController::BackupOptions() {
  backupPos = GetPos();
  // The left stick's background supplies the scale and alpha noted for the whole layout.
  CurrentScale = backupScale = stickBgL->GetTransform().LocalScale().x;
  CurrentAlpha = backupAlpha = Deref(stickBgL->GetComponent<Image>()).Alpha();
  // The designed alphas are recorded once; a later reading would take in the player's own alpha.
  if (buttonImageOriginAlpha) return;
  auto& recorded = buttonImageOriginAlpha.emplace();
  for (const TouchButton* button : touchButtons) {
    for (Image* image : button->GetComponentsInChildren<Image>()) {
      const auto same =
          std::ranges::find(recorded, image, [](const auto& entry) { return entry.first.Get(); });
      if (same != recorded.end())
        same->second = image->Alpha();
      else
        recorded.emplace_back(image, image->Alpha());
    }
  }
}

void TouchInputController::LoadOptions() {
  const OptionsData& options = SavedOptions::Options();
  // When no positions are stored, the stored alpha and scale are passed over too, and the present
  // layout stays.
  if (const std::vector<float> positions = options.GetFloatArray(Item::VirtualJoystickPos);
      !positions.empty()) {
    SetPos(positions);
    SetAlpha(options.GetFloat(Item::VirtualJoystickAlpha));
    SetScale(options.GetFloat(Item::VirtualJoystickScale));
  }
  Show(stickBgL, !IsDynamic());
  // Cleared last, because SetAlpha and SetScale have just marked the layout dirty.
  IsConfigDirty = false;
}

void TouchInputController::SaveOptions() {
  OptionsData& options = SavedOptions::Options();
  options.SetFloatArray(Item::VirtualJoystickPos, GetPos());
  options.SetFloat(Item::VirtualJoystickScale, CurrentScale);
  options.SetFloat(Item::VirtualJoystickAlpha, CurrentAlpha);
  SavedOptions::SaveOptions();
  IsConfigDirty = false;
}

std::vector<float> TouchInputController::GetPos() const {
  std::vector<float> positions;
  for (const TouchButton* button : touchButtons) {
    // A null entry still takes two floats, so button i keeps its place at 2i and 2i + 1.
    const Vec2 place = button ? UIRect::Of(*button).AnchoredPosition() : Vec2();
    positions.insert(positions.end(), {place.x, place.y});
  }
  return positions;
}

void TouchInputController::SetPos(const std::vector<float>& positions) {
  // Goes only as far as both lists reach: 5 floats place two buttons, the odd one is ignored, and
  // the other buttons stay put.
  for (size_t i = 0; i < std::min(touchButtons.size(), positions.size() / 2); ++i) {
    if (touchButtons[i])
      UIRect::Of(*touchButtons[i]).SetAnchoredPosition({positions[2 * i], positions[2 * i + 1]});
  }
}

void TouchInputController::SetScale(float scale) {
  IsConfigDirty = true;
  CurrentScale = scale;
  for (const TouchButton* button : touchButtons) button->GetTransform().SetLocalScale(Vec3(scale));
}

void TouchInputController::SetAlpha(float alpha) {
  IsConfigDirty = true;
  CurrentAlpha = alpha;
  if (buttonImageOriginAlpha) {
    // Multiplies the designed alpha, not the present one, so repeated calls do not compound: a
    // designed 0.8 at alpha 0.5 gives 0.4 each time.
    for (const auto& [image, designed] : *buttonImageOriginAlpha) image->SetAlpha(designed * alpha);
  }
  for (const TouchButton* button : touchButtons) {
    if (auto* slot = button->GetComponent<SkillSlotButton>()) slot->ConfigAlpha(alpha);
  }
}

// Leaves the layout marked dirty through the setters; the reset is not stored until SaveOptions
// runs.
void TouchInputController::LoadBackupOptions() {
  SetPos(backupPos);
  SetAlpha(backupAlpha);
  SetScale(backupScale);
}

void TouchInputController::SetAsConfig() {
  isConfig = true;
  touchMovingButton.clear();
  touchMovingButtonCurrent.clear();
  for (TouchButton* button : touchButtons) {
    button->SetAsConfig();
    button->SetEnabled(false);
  }
  IsConfigDirty = false;
}

void TouchInputController::DragButtons() {
  touchMovingButtonCurrent.clear();
  for (const Touch& touch : Touches::All()) {
    TouchButton* button = nullptr;
    if (const Ref<TouchButton>* moving = FindValue(touchMovingButton, touch.fingerId)) {
      // A finger keeps the button it first took, even while it passes over another.
      button = moving->Get();
    } else if (touch.phase == TouchPhase::Began) {
      button = ButtonAt(touch.position);
      if (button) touchMovingButton[touch.fingerId] = button;
    }
    if (!button) continue;
    // Marked before the movement test, so a finger that rests still keeps its button.
    touchMovingButtonCurrent[touch.fingerId] = true;
    // The limit is on the squared length: a move shorter than 0.00001 neither shifts the button
    // nor marks the layout dirty.
    if (LengthSquared(touch.delta) < 1e-10f) continue;
    IsConfigDirty = true;
    button->GetTransform().SetPosition(button->GetTransform().Position2D() + touch.delta);
  }
  // A finger absent from this frame's touches gives up its button, so a later touch with the same
  // id has to pick one afresh.
  std::erase_if(touchMovingButton,
                [&](const auto& entry) { return !touchMovingButtonCurrent.contains(entry.first); });
}

TouchButton* TouchInputController::ButtonAt(Vec2 point) const {
  TouchButton* nearest = nullptr;
  float least = kInfinity;
  for (TouchButton* button : touchButtons) {
    const float distance = Distance(button->GetTransform().Position2D(), point);
    // Where buttons overlap, the one with the nearest centre wins, and at equal distance the
    // earlier in the list. The result is null when no button's bounds contain the point.
    if (distance >= least || !UIRect::Of(*button).WorldBounds().Contains(point)) continue;
    nearest = button;
    least = distance;
  }
  return nearest;
}

}  // namespace game
