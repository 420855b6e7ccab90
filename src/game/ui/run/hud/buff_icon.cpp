/*
 * Init ties the icon to one effect; each frame then redraws it from that effect or, once the
 * effect has ended or is gone, runs End.
 */
#include "game/ui/run/hud/buff_icon.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/effects/effect_status.h"

namespace game {

ENGINE_DESCRIBE(BuffIcon) {
  type.Base<Component>();
  ENGINE_FIELDS(icon, elapsed, stackText);
}

void BuffIcon::Init(EffectStatus& effect, std::function<void()> onEnd) {
  onEnded = std::move(onEnd);
  icon->sprite = effect.GetIconForStatusUI();
  UpdateStatus(effect);
}

void BuffIcon::UpdateStatus(EffectStatus& effect) {
  status = &effect;
  // The shade grows as time runs out: 3 left of 12 fills 0.75. Without a timeMax it stays empty.
  elapsed->fillAmount = effect.timeMax > 0 ? Clamp01(1 - effect.GetRemainTimeToShow() / effect.timeMax) : 0;
  const int stack = effect.GetStackValueToShow();
  stackText->SetText(stack >= effect.MinStackToShow() ? std::to_string(stack) : "");
}

void BuffIcon::End() {
  Object().SetActive(false);
  Destroy(&Object());
  // Emptied before the call, so a second End cannot call back twice.
  if (const std::function<void()> callback = std::exchange(onEnded, nullptr)) callback();
}

void BuffIcon::OnFrame() { status && !status->IsEnd ? UpdateStatus(*status) : End(); }

}  // namespace game
