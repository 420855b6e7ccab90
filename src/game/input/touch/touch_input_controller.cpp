#include "game/input/touch/touch_input_controller.h"

#include "engine/animation/animator.h"
#include "engine/platform/devices.h"
#include "engine/reflect/type.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game_controller.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/common_functions.h"
#include "game/input/devices/virtual_control_device.h"
#include "game/input/input_controller.h"
#include "game/level/objects/interactables/bubble_entity.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_statuses.h"
#include "game/ui/run/hud/skill_slot_button.h"
#include "game/ui/show.h"

namespace game {
namespace {

using Options::Item;

constexpr float kGrabRadii = 3;          // how far from a fixed stick a thumb may land
constexpr float kFullTiltRadius = 0.5f;  // how far it must push for full strength
constexpr Color kPressedTint{0.65f, 0.65f, 0.7f, 1};
constexpr float kPressSeconds = 0.04f;
constexpr float kReleaseSeconds = 0.12f;

bool IsDynamic() { return UserDataManager::Options().GetBool(Item::VirtualJoyDynamic); }

float RadiusOf(const UIRect& background) { return background.Size().x / 2; }

// The release must come even when the scene unloads in between.
struct CommandPress {
  explicit CommandPress(InputCmd cmd) : cmd(cmd) { VirtualControlDevice::TouchCmdDown(cmd); }
  ~CommandPress() { VirtualControlDevice::TouchCmdUp(cmd); }

  InputCmd cmd;
};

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

void TouchButton::OnCreate() {
  Show(configNameText, false);
  InputController::Instance()->OnPhysicalDeviceTypeChanged.Subscribe(this, [this] { CheckInputIcon(); });
}

void TouchButton::OnStart() {
  if (inputIcon) inputIcon->SetCmd(cmd);
}

void TouchButton::OnEnable() { CheckInputIcon(); }

void TouchButton::OnDisable() { Release(); }

void TouchButton::OnFrame() {
  if (auto* statuses = cmd == InputCmd::Interact ? GetComponent<UIStatuses>() : nullptr) {
    statuses->SetStatus(GameController::MyPlayer() && BubbleEntity::Current() ? UIStatusType::On
                                                                              : UIStatusType::Off);
  }
}

void TouchButton::OnPointerDown(const PointerEvent&) {
  if (cmd == InputCmd::None) return;
  ShowPressed(true);
  if (clickOnly) return;
  isDown = true;
  VirtualControlDevice::TouchCmdDown(cmd);
}

void TouchButton::Release() {
  ShowPressed(false);
  if (std::exchange(isDown, false)) VirtualControlDevice::TouchCmdUp(cmd);
}

void TouchButton::OnPointerClick(const PointerEvent&) {
  if (clickOnly) PressForAFrame(cmd);
}

// A thumb covers what it presses, so the whole button darkens under it, icon and all.
void TouchButton::ShowPressed(bool pressed) {
  if (std::exchange(isShownPressed, pressed) == pressed) return;
  for (Graphic* graphic : GetComponentsInChildren<Graphic>())
    graphic->FadeTint(pressed ? kPressedTint : Color::White(), pressed ? kPressSeconds : kReleaseSeconds);
}

void TouchButton::CheckInputIcon() {
  if (CommonFunctions::IsIOSorAndroid())
    Show(inputIcon, InputController::Instance()->ShouldShowJoystickHint());
}

void TouchButton::SetAsConfig() {
  Show(configNameText, true);
  if (configNameText) configNameText->SetText(InputController::GetCmdName({set, cmd}));
  const auto* slot = GetComponent<SkillSlotButton>();
  if (slot && slot->animator) slot->animator->SetEnabled(false);
}

ENGINE_DESCRIBE(TouchInputController) {
  type.Base<Component>();
  ENGINE_FIELDS(stickBgL, stickFgL, stickBgR, stickFgR, dynamicStickRect, touchButtons);
}

void TouchInputController::OnFrame() {
  if (isConfig) return DragButtons();
  const std::optional<Vec2> left =
      Drive({stickBgL, stickFgL, IsDynamic() ? dynamicStickRect : nullptr, fingerL});
  const std::optional<Vec2> right = Drive({stickBgR, stickFgR, nullptr, fingerR});
  AxisL = left.value_or(Vec2());
  AxisR = right.value_or(Vec2());
  PressedAxisL = left.has_value();
  PressedAxisR = right.has_value();
  Show(stickBgL, left || !IsDynamic());
}

void TouchInputController::OnDisable() {
  AxisL = AxisR = {};
  PressedAxisL = PressedAxisR = false;
  fingerL = fingerR = std::nullopt;
}

// The stick on the screen mirrors that of a gamepad, or of any device of its kind.
void TouchInputController::OnLateFrame() {
  const InputController& input = *InputController::Instance();
  if (isConfig || !stickBgL || !input.ShouldShowJoystickHint() || !input.GetAxisLPressing()) return;
  stickFgL->SetPosition(stickBgL->GetTransform().TransformPoint(input.GetAxisL() * RadiusOf(*stickBgL)));
}

std::optional<Vec2> TouchInputController::Drive(const Stick& stick) {
  if (!stick.background || !stick.knob) return std::nullopt;
  const std::span<const Touch> touches = Touches::All();
  auto touch = std::ranges::find_if(
      touches, [&](const Touch& each) { return each.fingerId == stick.finger && !each.IsOver(); });
  if (touch == touches.end())
    touch = std::ranges::find_if(touches, [&](const Touch& each) { return TryTake(stick, each); });

  const bool isHeld = touch != touches.end();
  stick.finger = isHeld ? std::optional(touch->fingerId) : std::nullopt;
  const float radius = RadiusOf(*stick.background);
  const Vec2 offset = isHeld ? ClampLength(stick.background->ScreenToLocal(touch->position), radius) : Vec2();
  stick.knob->SetPosition(stick.background->GetTransform().TransformPoint(offset));
  return isHeld && radius > 0 ? std::optional(ClampLength(offset / (radius * kFullTiltRadius), 1))
                              : std::nullopt;
}

bool TouchInputController::TryTake(const Stick& stick, const Touch& touch) {
  if (touch.phase != TouchPhase::Began) return false;
  if (stick.dynamicArea) {
    if (UIEvents::IsPointerOverUI(touch.fingerId) ||
        !stick.dynamicArea->WorldBounds().Contains(touch.position))
      return false;
    stick.background->GetTransform().SetPosition(touch.position);
    return true;
  }
  if (Length(stick.background->ScreenToLocal(touch.position)) > kGrabRadii * RadiusOf(*stick.background))
    return false;
  for (const SceneObject* hit : UIEvents::HitTest(touch.position)) {
    if (hit == &stick.background->Object() || hit == &stick.knob->Object()) continue;
    LogInfo("TouchPoint Over ({}, {}) {}", touch.position.x, touch.position.y, hit->name);
    return false;
  }
  return true;
}

void TouchInputController::Init() {
  if (std::exchange(inited, true)) return;
  BackupOptions();
  LoadOptions();
}

void TouchInputController::BackupOptions() {
  backupPos = GetPos();
  CurrentScale = backupScale = stickBgL->GetTransform().LocalScale().x;
  CurrentAlpha = backupAlpha = Deref(stickBgL->GetComponent<Image>()).Alpha();
  for (const TouchButton* button : touchButtons) {
    for (Image* image : button->GetComponentsInChildren<Image>(/*includeInactive=*/true)) {
      buttonImageOriginAlpha.emplace_back(image, image->Alpha());
    }
  }
}

void TouchInputController::LoadOptions() {
  const OptionsData& options = UserDataManager::Options();
  if (const std::vector<float> positions = options.GetFloatArray(Item::VirtualJoystickPos);
      !positions.empty()) {
    SetPos(positions);
    SetAlpha(options.GetFloat(Item::VirtualJoystickAlpha));
    SetScale(options.GetFloat(Item::VirtualJoystickScale));
  }
  Show(stickBgL, isConfig || !IsDynamic());
  IsConfigDirty = false;
}

void TouchInputController::SaveOptions() {
  OptionsData& options = UserDataManager::Options();
  options.SetFloatArray(Item::VirtualJoystickPos, GetPos());
  options.SetFloat(Item::VirtualJoystickScale, CurrentScale);
  options.SetFloat(Item::VirtualJoystickAlpha, CurrentAlpha);
  UserDataManager::SaveOptions();
  IsConfigDirty = false;
}

std::vector<float> TouchInputController::GetPos() const {
  std::vector<float> positions;
  for (const TouchButton* button : touchButtons) {
    const Vec2 place = button ? UIRect::Of(*button).AnchoredPosition() : Vec2();
    positions.insert(positions.end(), {place.x, place.y});
  }
  return positions;
}

void TouchInputController::SetPos(const std::vector<float>& positions) {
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
  for (const auto& [image, designed] : buttonImageOriginAlpha) image->SetAlpha(designed * alpha);
  for (const TouchButton* button : touchButtons) {
    if (auto* slot = button->GetComponent<SkillSlotButton>()) slot->SetConfigAlpha(alpha);
  }
}

void TouchInputController::LoadBackupOptions() {
  SetPos(backupPos);
  SetAlpha(backupAlpha);
  SetScale(backupScale);
}

void TouchInputController::SetAsConfig() {
  isConfig = true;
  touchMovingButton.clear();
  for (TouchButton* button : touchButtons) {
    button->SetAsConfig();
    button->SetEnabled(false);
  }
  IsConfigDirty = false;
}

void TouchInputController::DragButtons() {
  std::map<int, Ref<TouchButton>> stillHeld;
  for (const Touch& touch : Touches::All()) {
    TouchButton* button =
        touch.phase == TouchPhase::Began ? ButtonAt(touch.position) : touchMovingButton[touch.fingerId].Get();
    if (!button) continue;
    stillHeld[touch.fingerId] = button;
    if (touch.delta == Vec2()) continue;
    IsConfigDirty = true;
    button->GetTransform().SetPosition(button->GetTransform().Position2D() + touch.delta);
  }
  touchMovingButton = std::move(stillHeld);
}

TouchButton* TouchInputController::ButtonAt(Vec2 point) const {
  TouchButton* nearest = nullptr;
  float least = kInfinity;
  for (TouchButton* button : touchButtons) {
    const float distance = Distance(button->GetTransform().Position2D(), point);
    if (distance >= least || !UIRect::Of(*button).WorldBounds().Contains(point)) continue;
    nearest = button;
    least = distance;
  }
  return nearest;
}

}  // namespace game
