/*
 * Converts positions between the window, the main camera's viewport, the world and UI rectangles,
 * and derives the visible area and the mouse's world position and direction from them. The way
 * from viewport to world goes through ViewportToWorldPosition, which meets a plane of constant z.
 * Camera, canvas and run are looked up again on each call, so nothing is kept between calls. When
 * one is absent, the result is a neutral value such as zero, false or the unchanged input, which a
 * caller cannot tell from a real answer.
 */
#include "engine/platform/devices.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/run_context.h"
#include "game/foundation/ui_index.h"
#include "game/world/battle/battle_entity.h"

namespace game::GameFunctions {
namespace {

// The HUD's canvas, else any; null, with an error, when the scene has none.
const Canvas* MainCanvas() {
  if (const UIIndex* index = UIIndex::Instance(); index && index->canvas) return index->canvas.Get();
  LogWarning("UIIndex未初始化");
  if (const Canvas* any = Scenes::FindComponent<Canvas>()) return any;
  LogError("找不到Canvas");
  return nullptr;
}

Bounds WorldCorners(UIRect& ui) { return ui.WorldBounds(); }

}  // namespace

// Two points at depths 1 and 2 give the ray through the viewport position, which is then followed
// to the plane at z. With origin.z -9, direction.z 1 and z 0 the factor is 9. A ray parallel to
// the plane never meets it, so that case keeps the origin's x and y.
Vec3 ViewportToWorldPosition(const Camera& camera, Vec2 position, float z) {
  const Vec3 origin = camera.ViewportToWorldPoint({position, 1});
  const Vec3 direction = camera.ViewportToWorldPoint({position, 2}) - origin;
  if (direction.z == 0) return {origin.x, origin.y, z};
  return origin + direction * ((z - origin.z) / direction.z);
}

Rect GetViewRect() {
  const Camera* camera = Camera::Main();
  if (!camera) return {};
  return Rect::FromMinMax(Vec2(ViewportToWorldPosition(*camera, {0, 0})),
                          Vec2(ViewportToWorldPosition(*camera, {1, 1})));
}

bool IsPositionInView(Vec3 position, float interEdgeRatio) {
  const Camera* camera = Camera::Main();
  if (!camera) return false;
  const Vec3 v = camera->WorldToViewportPoint(position);
  return interEdgeRatio < v.x && v.x < 1 - interEdgeRatio && interEdgeRatio < v.y && v.y < 1 - interEdgeRatio;
}

Vec3 ClampPositionToView(Vec3 position, float interEdgeRatio) {
  const Camera* camera = Camera::Main();
  if (!camera) return position;
  const Vec3 v = camera->WorldToViewportPoint(position);
  const Vec2 clamped{Clamp(v.x, interEdgeRatio, 1 - interEdgeRatio),
                     Clamp(v.y, interEdgeRatio, 1 - interEdgeRatio)};
  // The result lies on the default z plane, not at position.z. The ratio must not exceed 0.5, or
  // the lower bound passes the upper.
  return ViewportToWorldPosition(*camera, clamped);
}

Vec3 WorldToUIAnchorPosition(Vec3 position) {
  const Canvas* canvas = MainCanvas();
  return canvas ? CommonFunctions::WorldToCanvasAnchorPosition(position, canvas) : Vec3{};
}

Vec3 WorldToUIPosition(Vec3 position) {
  const Canvas* canvas = MainCanvas();
  if (!canvas) return {};
  const Vec3 anchored = CommonFunctions::WorldToCanvasAnchorPosition(position, canvas);
  return canvas->GetTransform().TransformPoint(anchored);
}

// Subtracts world bounds from a screen position directly, so both must share one unit. With the
// minimum corner at (100, 50), size (200, 100) and position (150, 75) the result is (50, 25), or
// (-50, -25) from a centred pivot.
Vec2 ScreenPositionToUIPosition(UIRect& ui, Vec2 position, bool pivotRelative) {
  const Bounds corners = WorldCorners(ui);
  Vec2 relative = position - corners.Min();
  if (pivotRelative) relative -= ui.Pivot() * corners.Size();
  return relative;
}

Vec2 ScreenPositionToUIRatio(UIRect& ui, Vec2 position, bool pivotRelative) {
  const Bounds corners = WorldCorners(ui);
  // The rectangle needs a width and height other than zero.
  Vec2 ratio = (position - corners.Min()) / corners.Size();
  if (pivotRelative) ratio -= ui.Pivot();
  return ratio;
}

Vec2 UIRatioToScreenPosition(UIRect& ui, Vec2 ratio, bool pivotRelative) {
  const Bounds corners = WorldCorners(ui);
  Vec2 position = corners.Min() + ratio * corners.Size();
  if (pivotRelative) position += ui.Pivot();
  return position;
}

Vec2 GetMouseViewportPosition() {
  // The main camera draws on the whole window.
  const Vec2 screen = Window::Size();
  return Mouse::Position() / screen;
}

Vec3 GetMouseWorldPosition() {
  const Camera* camera = Camera::Main();
  return camera ? ViewportToWorldPosition(*camera, GetMouseViewportPosition()) : Vec3{};
}

Vec3 GetMouseWorldPositionClamp(Vec2 outerDistance) {
  const Vec3 mouse = GetMouseWorldPosition();
  const Rect view = GetViewRect();
  // The margin is in world units: a view from x -8 to 8 with outerDistance.x 2 allows -10 to 10.
  return {Clamp(mouse.x, view.x - outerDistance.x, view.x + view.width + outerDistance.x),
          Clamp(mouse.y, view.y - outerDistance.y, view.y + view.height + outerDistance.y), mouse.z};
}

Vec2 GetMousePlayerDirection() {
  const RunContext* run = RunContext::Current();
  if (!run || !run->InGamePhase()) return {};
  const BattleEntity* player = run->HeroEntity();
  if (!player) return {};
  const Vec3 from = player->Position();
  const Vec3 mouse = GetMouseWorldPosition();
  const float distance = Distance(from, mouse);
  // Inside the player's own size there is no direction. The negated test also turns away a NaN
  // distance.
  if (!(distance > player->Size())) return {};
  return {(mouse.x - from.x) / distance, (mouse.y - from.y) / distance};
}

}  // namespace game::GameFunctions
