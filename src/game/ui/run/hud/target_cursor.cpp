#include "game/ui/run/hud/target_cursor.h"

#include "engine/animation/animator.h"
#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/run/hud/status_bar.h"

namespace game {

ENGINE_DESCRIBE(TargetCursor) { type.Base<Component>(); }

namespace {

// Room between a framed body and the brackets' inner tips, in the template's units.
constexpr float kClearance = 56;
constexpr float kOverKept = 0.3f;  // the brackets' strength over a body kept in sight
constexpr float kFadeSpeed = 6;    // of the whole strength, a second

}  // namespace

void TargetCursor::ShowAtWorldPos(Vec3 position, bool replay) { ShowAround(position, 0, replay); }

void TargetCursor::ShowAround(Vec3 center, float radius, bool replay) {
  worldPosition = center;
  worldRadius = radius;
  Object().SetActive(true);
  if (auto* animator = replay ? GetComponent<Animator>() : nullptr) animator->Restart("CloseIn");
  Place();
}

void TargetCursor::KeepInSight(Vec3 center, float radius) {
  keptPosition = center;
  keptRadius = radius;
}

void TargetCursor::Hide() {
  Object().SetActive(false);
  if (auto* group = GetComponent<CanvasGroup>()) group->alpha = 1;
}

float TargetCursor::Opacity() const {
  const auto* group = GetComponent<CanvasGroup>();
  return group ? group->alpha : 1;
}

// Placed again whenever it is shown, it fades here alone, once a frame.
void TargetCursor::OnLateFrame() { Fade(Place()); }

float TargetCursor::Place() {
  PlaceOverWorldPoint(GetTransform(), worldPosition);
  auto* rect = GetComponent<UIRect>();
  const Camera* camera = Camera::Main();
  if (!rect || !camera) return 0;
  if (!restingSide) restingSide = rect->Size().x;
  float side = *restingSide;
  const float pixelsPerUnit = GetTransform().WorldScale().x;
  if (worldRadius > 0 && pixelsPerUnit > 0) {
    const Vec2 middle(camera->WorldToScreenPoint(worldPosition));
    const Vec2 edge(camera->WorldToScreenPoint(worldPosition + Vec3(worldRadius, 0, 0)));
    side = std::max(side, 2 * Distance(middle, edge) / pixelsPerUnit + kClearance);
  }
  if (rect->Size().x != side) {
    rect->SetSize(0, side);
    rect->SetSize(1, side);
  }
  return side * pixelsPerUnit;
}

// Towards the weaker strength while the brackets' square, `side` pixels wide, stands over the body kept in
// sight, and back once it no longer does; in real time, as the brackets close in.
void TargetCursor::Fade(float side) {
  auto* group = GetComponent<CanvasGroup>();
  const Camera* camera = Camera::Main();
  if (!group || !camera) return;
  bool over = false;
  if (keptRadius > 0) {
    const Vec2 kept(camera->WorldToScreenPoint(keptPosition));
    const float reach =
        Distance(kept, Vec2(camera->WorldToScreenPoint(keptPosition + Vec3(keptRadius, 0, 0))));
    const Vec2 middle(camera->WorldToScreenPoint(worldPosition));
    const Vec2 nearest = glm::clamp(kept, middle - side / 2, middle + side / 2);
    over = Distance(nearest, kept) < reach;
  }
  const float wanted = over ? kOverKept : 1;
  const float step = kFadeSpeed * Clock::UnscaledDeltaTime();
  group->alpha =
      group->alpha < wanted ? std::min(wanted, group->alpha + step) : std::max(wanted, group->alpha - step);
}

}  // namespace game
