/*
 * Moves a gauge's fill to its new share at once while a trail catches up later, and places canvas
 * objects over points of the world. Set records the ratio and arms the delay after a loss; OnFrame
 * runs that delay down and then slides the trail towards the same ratio.
 */
#include "game/ui/run/hud/status_bar.h"

#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/collection_extension.h"

namespace game {
namespace {

constexpr float kTrailDelay = 0.45f;
constexpr float kTrailSpeed = 0.8f;  // of the bar's length, each second

}  // namespace

ENGINE_DESCRIBE(StatusBar) {
  type.Base<Component>();
  ENGINE_FIELDS(fill, trail, text, caption);
}

ENGINE_DESCRIBE(UIAnchorToSceneObject) {
  type.Base<Component>();
  ENGINE_FIELD(worldOffset);
}

void StatusBar::Set(float value, float maximum) {
  const float newRatio = maximum > 0 ? Clamp01(value / maximum) : 0;
  // Each further loss starts the wait again, so quick hits add up to one visible stretch of trail.
  if (newRatio < ratio) trailDelay = kTrailDelay;
  fill->fillAmount = ratio = newRatio;
  if (trail && (isFresh || trail->fillAmount < ratio)) trail->fillAmount = ratio;
  isFresh = false;

  // The caption is looked up each time, so that a change of language shows at once.
  const std::pair numbers(std::max(FloorToInt(value), 0), FloorToInt(maximum));
  std::string named = caption.IsSet() ? caption.Value() : std::string();
  const bool renamed = named != shownCaption;
  // The exchange comes before `renamed`, so the new numbers are stored even when the caption has
  // changed too. Unchanged text is not built again.
  if (text && (std::exchange(shownNumbers, numbers) != numbers || renamed)) {
    shownCaption = std::move(named);
    std::string shown = shownCaption.empty() ? std::string() : shownCaption + " ";
    StringUtility::AppendNumber(shown, numbers.first);
    shown += " / ";
    StringUtility::AppendNumber(shown, numbers.second);
    text->SetText(std::move(shown));
  }
}

void StatusBar::OnFrame() {
  trailDelay -= Clock::UnscaledDeltaTime();
  if (trail && trailDelay <= 0) {
    // After a drop from 1 to 0.6, the trail waits 0.45 seconds and then closes the gap in about
    // half a second.
    trail->fillAmount = MoveTowards(trail->fillAmount, ratio, kTrailSpeed * Clock::UnscaledDeltaTime());
  }
}

void PlaceOverWorldPoint(Transform& canvasObject, Vec3 point) {
  if (const Camera* camera = Camera::Main())
    canvasObject.SetPosition(Vec2(camera->WorldToScreenPoint(point)));
}

void UIAnchorToSceneObject::SetToAnchor(SceneObject* object, bool show) {
  anchor = object;
  Object().SetActive(show);
  UpdatePosition();
}

void UIAnchorToSceneObject::UpdatePosition() {
  // Without an anchor the object stays where it last stood.
  if (anchor) PlaceOverWorldPoint(GetTransform(), anchor->GetTransform().Position() + ToVec3(worldOffset));
}

}  // namespace game
