#include "game/player/entity/crowd_outline.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/animation/skeleton_shadow.h"
#include "engine/render/sorting.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr const char* kOutlineName = "CrowdOutline";
// Drawn over every body in the crowd and over the bullets and blasts on her, under the walls.
constexpr const char* kOutlineLayer = "Effect";
constexpr int kOutlineOrder = 30000;
constexpr Color kOutlineColor{1.0f, 0.93f, 0.6f, 0.85f};
constexpr float kSearchRange = 3;  // world units around the hero where a monster can cover her
// A boss or another large body stands farther off and still covers her; so does a blast centred off her.
constexpr float kLargeSearchRange = 8;
constexpr float kBlastSearchRange = 2.5f;
constexpr float kShotMargin = 0.3f;  // how far beyond her picture a shot's centre still draws over her

DrawPlace PlaceOf(const Renderer& renderer) {
  const float z = renderer.GetTransform().Position().z;
  return {SortingLayers::Rank(renderer.sortingLayer), renderer.sortingOrder, std::isfinite(z) ? -z : 0};
}

float Area(const Bounds& box) { return box.Size().x * box.Size().y; }

SkeletonShadow* FindOutline(const SkeletonAnimation& skeleton) {
  Transform* child = skeleton.GetTransform().Find(kOutlineName);
  return child ? child->Object().GetComponent<SkeletonShadow>() : nullptr;
}

SkeletonShadow& MakeOutline(SkeletonAnimation& skeleton) {
  SkeletonShadow& outline = SkeletonShadow::Attach(skeleton);
  outline.Object().name = kOutlineName;
  outline.color = kOutlineColor;
  outline.sortingLayer = kOutlineLayer;
  outline.sortingOrder = kOutlineOrder;
  return outline;
}

bool PictureOverHer(const RenderEntity& entity, const Bounds& heroBounds, const DrawPlace& heroPlace) {
  if (!entity.mountedSceneObject || !entity.mountedSceneObject->IsActive()) return false;
  const Ref<ObjectSprite> sprite = entity.GetSpriteController();
  if (!sprite) return false;
  const Renderer& over = sprite->MainRenderer();
  if (!over.IsActiveAndEnabled()) return false;
  if (const auto* body = dynamic_cast<const SkeletonAnimation*>(&over); body && !body->visible) return false;
  return Covers(heroBounds, heroPlace, over.WorldBounds(), PlaceOf(over));
}

bool DrawnOverHer(const EnemyEntity* enemy, const PlayerEntity& hero, const Bounds& heroBounds,
                  const DrawPlace& heroPlace) {
  return enemy && enemy->team != hero.team && PictureOverHer(*enemy, heroBounds, heroPlace);
}

// The first monster found drawn over her answers, so that the rest of a crowd around her is not read: in a
// crowded fight this query walks every monster.
bool IsCovered(PlayerEntity& hero, const Renderer& body) {
  const Bounds heroBounds = body.WorldBounds();
  const DrawPlace heroPlace = PlaceOf(body);
  const ObjectsManager* manager = ObjectsManager::Instance();
  if (!manager) return false;
  const BattleObjectsSelector opposing{.fromTeam = hero.team};
  for (RenderEntity* entity : manager->GetObjectsNearExactly(RenderObjectType::Enemy, hero.Position(),
                                                             kLargeSearchRange, PoolVarient{})) {
    if (!opposing.WhetherSelect(entity)) continue;
    if (!entity->IsLargeObject && Distance(entity->Position2D(), hero.Position2D()) > kSearchRange) continue;
    BattleEntity* found = AsFighter(entity);
    if (found && DrawnOverHer(AsEntity<EnemyEntity>(found), hero, heroBounds, heroPlace)) return true;
  }
  // A monster's shot drawn on her hides her as much as its body does, whatever draws it.
  const Bounds onHer{heroBounds.center, heroBounds.extents + Vec2(kShotMargin)};
  for (RenderEntity* entity : manager->GetObjectsNearExactly(RenderObjectType::Bullet, hero.Position(),
                                                             kBlastSearchRange, PoolVarient{})) {
    const BattleEntity* shot = AsFighter(entity);
    if (shot && shot->team != hero.team && onHer.Contains(shot->Position2D())) return true;
  }
  for (RenderEntity* entity : manager->GetObjectsNearExactly(RenderObjectType::Effect, hero.Position(),
                                                             kBlastSearchRange, PoolVarient{})) {
    if (entity && PictureOverHer(*entity, heroBounds, heroPlace)) return true;
  }
  return false;
}

}  // namespace

bool DrawPlace::DrawnAfter(const DrawPlace& other) const {
  return std::tie(layer, order, nearness) > std::tie(other.layer, other.order, other.nearness);
}

bool Covers(const Bounds& heroBounds, const DrawPlace& hero, const Bounds& overBounds,
            const DrawPlace& over) {
  // Bodies of one layer and order, the hero's among them, are drawn in the order they came into the level,
  // so a monster level with her is taken to be drawn over her.
  if (hero.DrawnAfter(over) || !heroBounds.Intersects(overBounds)) return false;
  const Vec2 low = glm::max(heroBounds.Min(), overBounds.Min());
  const Vec2 high = glm::min(heroBounds.Max(), overBounds.Max());
  const Vec2 shared = glm::max(high - low, Vec2(0));
  const float heroArea = Area(heroBounds);
  return heroArea > 0 && shared.x * shared.y >= kCoveredShare * heroArea;
}

void UpdateCrowdOutline(PlayerEntity& hero) {
  const Ref<ObjectSprite> sprite = hero.GetSpriteController();
  auto* skeleton = sprite ? dynamic_cast<SkeletonAnimation*>(&sprite->MainRenderer()) : nullptr;
  if (!skeleton) return;
  SkeletonShadow* outline = FindOutline(*skeleton);
  const bool show = hero.IsCameraFocusing() && !hero.IsHide() && skeleton->visible &&
                    skeleton->IsActiveAndEnabled() && IsCovered(hero, *skeleton);
  if (!show) {
    if (outline && outline->IsEnabled()) outline->SetEnabled(false);
    return;
  }
  if (!outline) outline = &MakeOutline(*skeleton);
  // A pose that gained parts since the outline was made shows them all.
  outline->parts.resize(size_t(skeleton->PartCount()));
  if (!outline->IsEnabled()) outline->SetEnabled(true);
}

}  // namespace game
