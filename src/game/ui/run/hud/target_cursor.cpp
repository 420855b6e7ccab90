#include "game/ui/run/hud/target_cursor.h"

#include "engine/animation/animator.h"
#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/run/hud/status_bar.h"

namespace game {

ENGINE_DESCRIBE(TargetCursor) { type.Base<Component>(); }

namespace {

// Room between a framed body and the brackets' inner tips, in the template's units.
constexpr float kClearance = 56;

}  // namespace

void TargetCursor::ShowAtWorldPos(Vec3 position, bool replay) { ShowAround(position, 0, replay); }

void TargetCursor::ShowAround(Vec3 center, float radius, bool replay) {
  worldPosition = center;
  worldRadius = radius;
  Object().SetActive(true);
  if (auto* animator = replay ? GetComponent<Animator>() : nullptr) animator->Restart("CloseIn");
  Place();
}

void TargetCursor::OnLateFrame() { Place(); }

void TargetCursor::Place() {
  PlaceOverWorldPoint(GetTransform(), worldPosition);
  auto* rect = GetComponent<UIRect>();
  const Camera* camera = Camera::Main();
  if (!rect || !camera) return;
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
}

}  // namespace game
