/*
 * Points an arrow along a stored unit direction, and UpdatePos puts the widget where that
 * direction meets the edge.
 */
#include "game/ui/run/hud/player_direction.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "game/ui/run/hud/status_bar.h"

namespace game {
namespace {

constexpr float kHoverHeight = 1.2f;  // world units

}  // namespace

ENGINE_DESCRIBE(PlayerDirection) {
  type.Base<Component>();
  ENGINE_FIELDS(arrow, label, deadMark, margin);
}

void PlayerDirection::SetText(const std::string& text) { label->SetText(text); }

void PlayerDirection::SetDirection(Vec2 value) {
  // A zero vector points nowhere, so the last direction stays.
  if (Normalized(value) == Vec2(0)) return;
  direction = Normalized(value);
  arrow->SetUp(direction);
}

void PlayerDirection::SetDead(bool isDead) { deadMark->SetActive(isDead); }

void PlayerDirection::SetInView(Vec3 worldPosition) {
  SetDirection({0, -1});
  PlaceOverWorldPoint(GetTransform(), worldPosition + Vec3(0, kHoverHeight, 0));
}

void PlayerDirection::UpdatePos() {
  UIRect& rect = UIRect::Of(*this);
  const Vec2 room = glm::max(Deref(rect.ParentRect()).Size() / 2.0f - margin, Vec2(1));
  // The distance to each pair of edges; the nearer one stops it. With room (800, 400) and
  // direction (0.6, 0.8) these are 1333 and 500, so it lands at (300, 400).
  const Vec2 reach = room / glm::abs(direction);
  rect.SetAnchoredPosition(direction * std::min(reach.x, reach.y));
}

}  // namespace game
