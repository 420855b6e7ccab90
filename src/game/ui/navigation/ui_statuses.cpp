/*
 * Switches a UI object between looks, each a list of changes to images, colors, components,
 * objects and animators. A look is found by type or name, and ApplySetting applies it and
 * remembers its index, so asking again for the current look does nothing.
 * UIStatusesOnSelectableObject relies on that when it asks for a look in each frame.
 */
#include "game/ui/navigation/ui_statuses.h"

#include "engine/animation/animator.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics/image.h"
#include "game/input/input_controller.h"
#include "game/ui/navigation/input_cmd_button.h"

namespace game {

ENGINE_DESCRIBE(UIStatusElementSetting) {
  ENGINE_FIELDS(kind, image, sprite, graphic, color, duration, component, enable, go, active, animator,
                animationName, restart, items);
}

float UIStatusElementSetting::Duration() const {
  // A duration that is set wins, even 0, which makes a FadeColor change at once.
  return duration.value_or(kind == UIStatusElementKind::FadeColor ? kFadeSeconds : 0);
}

void UIStatusElementSetting::Apply() const {
  if (image) image->sprite = sprite;
  if (graphic) {
    // A tint still running from an earlier look would go on overwriting the new color.
    Tweens::Kill(*graphic);
    if (const float seconds = Duration(); seconds > 0) {
      Tweens::Tint(*graphic, color, seconds).SetUnscaled();
    } else {
      graphic->color = color;
    }
  }
  if (component) component->SetEnabled(enable);
  if (go) {
    // A look shows glyphs only to those who hold a gamepad.
    go->SetActive(active && (!go->GetComponent<InputCmdIcon>() ||
                             InputController::Instance()->ShouldShowJoystickHint()));
  }
  if (animator) {
    animator->keepStateOnDisable = true;
    restart ? animator->Restart(animationName) : animator->Play(animationName);
  }
  // Nested items come after this item's own changes, so they win where both touch the same target.
  for (const UIStatusElementSetting& item : items) item.Apply();
}

void ApplyChanges(const UIStatusChanges& changes) {
  for (const UIStatusElementSetting& change : changes) change.Apply();
}

ENGINE_DESCRIBE(UIStatusGroupSetting) {
  type.Field("type", &UIStatusGroupSetting::type);
  ENGINE_FIELDS(name, items);
}

ENGINE_DESCRIBE(UIStatuses) {
  type.Base<Component>();
  ENGINE_FIELDS(defaultStatus, settings);
}

void UIStatuses::OnCreate() {
  if (!currentSetting) SetStatus(defaultStatus);
}

void UIStatuses::OnStart() {
  // Applied directly, because ApplySetting refuses the index that is already current.
  if (currentSetting) ApplyChanges(settings.at(*currentSetting).items);
}

bool UIStatuses::SetStatus(UIStatusType type) {
  // An unknown type gives settings.size(), which ApplySetting rejects with false.
  return ApplySetting(std::ranges::find(settings, type, &UIStatusGroupSetting::type) - settings.begin());
}

bool UIStatuses::SetStatusByName(std::string_view name) {
  return ApplySetting(std::ranges::find(settings, name, &UIStatusGroupSetting::name) - settings.begin());
}

void UIStatuses::ApplyDefaultStatus() {
  // Forgotten first, so that the default is applied again even when it is the current look.
  currentSetting.reset();
  SetStatus(defaultStatus);
}

bool UIStatuses::ApplySetting(size_t index) {
  if (index >= settings.size() || index == currentSetting) return false;
  currentSetting = index;
  ApplyChanges(settings[index].items);
  return true;
}

ENGINE_DESCRIBE(UIStatusesOnSelectableObject) { type.Base<Component>(); }

void UIStatusesOnSelectableObject::OnFrame() {
  const bool isSelected = UIEvents::Selected() == &Object();
  Deref(GetComponent<UIStatuses>()).SetStatus(isSelected ? UIStatusType::Selected : UIStatusType::Unselected);
}

}  // namespace game
