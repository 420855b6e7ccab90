/*
 * Builds a closed convex border from map cells, as both a drawn line and a solid edge collider,
 * and animates the line's alpha. Fading is driven by a direction: 1 raises alpha each frame, -1
 * lowers it, and 0 leaves it alone. A player pressing against the collider restarts the fade-out
 * from full alpha. OnCreate must have found the line and collider before either Init method runs.
 */
#include "game/level/objects/areas/trigger_room_edge_line.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/reflect/type.h"
#include "engine/render/line_renderer.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/geometry.h"
#include "game/foundation/map/map_data.h"
#include "game/level/objects/level_access.h"
#include "game/world/entity/render_entity.h"

namespace game {

ENGINE_DESCRIBE(TriggerRoomEdgeLine) {
  type.Base<Component>();
  ENGINE_FIELD(fadeTime);
}

void TriggerRoomEdgeLine::OnCreate() {
  line = GetComponent<LineRenderer>();
  col = GetComponent<EdgeCollider>();
  Object().SetLayer(Layers::IndexOf("Wall"));
}

std::vector<Vec2> TriggerRoomEdgeLine::InitFromPoints(const OrderedSet<IntVector2>& points) {
  std::vector<IntVector2> edge;
  for (const IntVector2 cell : points) {
    for (const IntVector2 step : CommonFunctions::Near4PointAdd) {
      // Collects the cells just outside the room. One that touches two room cells is added twice,
      // which does not change the hull.
      if (!points.contains(cell + step)) edge.push_back(cell + step);
    }
  }
  return InitFromEdge(edge);
}

std::vector<Vec2> TriggerRoomEdgeLine::InitFromEdge(const std::vector<IntVector2>& edge) {
  const MapData& map = Deref(LevelAccess::Map());
  std::vector<Vec2> centers;
  for (const IntVector2 cell : edge) centers.push_back(map.PointToCenterPosition(cell));
  const std::vector<Vec2> hull = CommonFunctions::ComputeConvexHull(std::move(centers));

  line->positions.clear();
  for (const Vec2& point : hull) line->positions.push_back(ToVec3(point));
  line->loop = true;
  line->useWorldSpace = false;
  std::vector<Vec2> chain = hull;
  // The collider has no loop setting here, so the first point is repeated to close it.
  if (!hull.empty()) chain.push_back(hull.front());
  col->SetPoints(std::move(chain));
  col->SetEnabled(true);
  return hull;
}

void TriggerRoomEdgeLine::SetAlpha(float alpha) {
  line->startColor.a = alpha;
  line->endColor = line->startColor;
}

void TriggerRoomEdgeLine::Fade(int direction) {
  fadeDirection = direction;
  // Each fade starts from its far end, whatever the alpha was.
  if (direction != 0) SetAlpha(direction > 0 ? 0 : 1);
}

void TriggerRoomEdgeLine::FadeOut(bool thenDestroy) {
  destroyAfterFadeOut = thenDestroy;
  Fade(-1);
}

void TriggerRoomEdgeLine::DisableCol() { col->SetEnabled(false); }

void TriggerRoomEdgeLine::OnFrame() {
  if (fadeDirection == 0) return;
  // With fadeTime 2 and a frame of 0.1 seconds, alpha moves by 0.05.
  const float alpha = Clamp01(line->startColor.a + Clock::DeltaTime() / fadeTime * fadeDirection);
  SetAlpha(alpha);
  // This turns the direction to -1, and the local alpha of 1 then makes the next check return
  // until the following frame.
  if (fadeDirection > 0 && alpha == 1) FadeOut(/*thenDestroy=*/false);
  if (fadeDirection > 0 || alpha > 0) return;
  fadeDirection = 0;
  if (!destroyAfterFadeOut) return;
  RenderEntity* entity = GetEntity(this);
  entity ? entity->DestroyThis() : Destroy(&Object());
}

void TriggerRoomEdgeLine::OnContact(const Contact& contact) {
  if (contact.phase != ContactPhase::Stay || contact.isTrigger) return;
  if (GameFunctions::GetSceneObjectType(contact.other) == SceneObjectType::Player)
    FadeOut(/*thenDestroy=*/false);
}

}  // namespace game
