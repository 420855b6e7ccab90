/*
 * Runs patches of trapped floor, which work on map cells and look up the current hero each frame.
 * An infecting patch checks whether the hero's cell is one of its own; an ice patch grows tiles on
 * random vacant cells at intervals. Each ice tile counts down by itself, then either freezes the
 * characters on it or puts its next stage in its place. It reports that successor through
 * OnFreeze, so that the group's record of occupied cells follows the change.
 */
#include "game/level/objects/traps/trap_floor_group.h"

#include "engine/physics/physics.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/level/objects/level_access.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

constexpr int kFrozenEffectId = 0;
constexpr std::size_t kMostFrozenAtOnce = 10;  // The tile's overlap query looks no further.

}  // namespace

ENGINE_DESCRIBE(TrapFloorGroup) { type.Base<Component>(); }

ENGINE_DESCRIBE(TrapFloorColdGroup) { type.Base<TrapFloorGroup>(); }

ENGINE_DESCRIBE(TrapFloorInfectGroup) { type.Base<TrapFloorGroup>(); }

ENGINE_DESCRIBE(TrapFloorIceGroup) {
  type.Base<TrapFloorGroup>();
  ENGINE_FIELDS(interval, genNum, maxNum, playerNear, genTemplate);
}

ENGINE_DESCRIBE(TrapFloorIce) {
  type.Base<Component>();
  ENGINE_FIELDS(time, freezeTime, genTemplate);
}

ENGINE_DESCRIBE(IceFloor) {
  type.Base<Component>();
  ENGINE_FIELD(randomSprites);
}

void TrapFloorGroup::OnStart() {
  if (points.empty()) return;
  // The mean is itself a cell, so the group lands on a cell centre, which in an L-shaped patch
  // need not be one of its own.
  const IntVector2 mean =
      std::accumulate(points.begin(), points.end(), IntVector2()) / static_cast<int>(points.size());
  GetTransform().SetPosition(ToVec3(Deref(LevelAccess::Map()).PointToCenterPosition(mean)));
}

void TrapFloorColdGroup::OnStart() {
  TrapFloorGroup::OnStart();
  pointsSet = {points.begin(), points.end()};
}

void TrapFloorInfectGroup::OnStart() {
  TrapFloorGroup::OnStart();
  // Copied once for quick lookups every frame, so SetPoints has to come before the start; cells
  // set later would not infect.
  pointsSet = {points.begin(), points.end()};
}

void TrapFloorInfectGroup::OnFrame() {
  const RunContext* run = RunContext::Current();
  PlayerEntity* player = run ? run->Hero() : nullptr;
  const MapData* map = LevelAccess::Map();
  if (player && map && pointsSet.contains(map->PositionToPoint(player->Position2D()))) player->BecomeZombie();
}

void TrapFloorIceGroup::OnFrame() {
  const RunContext* run = RunContext::Current();
  const PlayerEntity* player = run ? run->Hero() : nullptr;
  if (player == nullptr) return;
  if (playerNear > 0 && Distance(player->Position2D(), GetTransform().Position2D()) > playerNear) return;
  ForgetFreedCells();
  // Returning before the clock is advanced pauses it: if 6 of 10 seconds had passed when the patch
  // filled up or the hero left, 4 remain once growth may go on.
  if (std::ssize(exists) >= maxNum) return;
  time += Clock::DeltaTime();
  if (time < interval) return;
  time = 0;
  for (int i = 0; i < genNum; ++i) GrowTile();
}

void TrapFloorIceGroup::ForgetFreedCells() {
  exists.EraseIf([](const auto& entry) {
    const auto* role = GetEntity<RoleEntity>(entry.second.Get());
    return !entry.second || (role && (role->IsDead() || role->HaveDynamicFlag(ObjectDynamicFlag::Frozen)));
  });
}

void TrapFloorIceGroup::GrowTile() {
  // Without this test the random search below would never end on a full patch. It also holds for a
  // patch with no cells, from which nothing could be picked.
  if (std::ranges::all_of(points, [&](IntVector2 cell) { return exists.contains(cell); })) return;
  IntVector2 cell;
  do {
    cell = CommonFunctions::RandomElement(points);
  } while (exists.contains(cell));
  SceneObject& tile =
      Instantiate(*genTemplate, {.position = ToVec3(LevelAccess::Map()->PointToCenterPosition(cell))});
  exists[cell] = &tile;
  // Keeps the cell taken after the tile is destroyed, by putting the next stage or the caught
  // character in its entry. If several are caught, the last one reported stays.
  Deref(tile.GetComponent<TrapFloorIce>()).OnFreeze = [group = Ref(this), cell](SceneObject&,
                                                                                SceneObject& successor) {
    if (group) group->exists[cell] = &successor;
  };
}

void TrapFloorIce::OnFrame() {
  time -= Clock::DeltaTime();
  if (time > 0) return;
  Destroy(&Object());
  if (FreezeCharacters() || !genTemplate) return;
  const Transform& place = GetTransform();
  SceneObject& nextStage =
      Instantiate(*genTemplate, {.position = place.Position(), .rotation = place.Rotation()});
  nextStage.GetTransform().SetLocalScale(place.LocalScale());
  if (OnFreeze) OnFreeze(Object(), nextStage);
}

bool TrapFloorIce::FreezeCharacters() const {
  std::vector<Collider*> touching;
  Physics::OverlapCollider(Deref(GetComponent<Collider>()), {}, touching);
  if (touching.size() > kMostFrozenAtOnce) touching.resize(kMostFrozenAtOnce);
  bool frozeAny = false;
  for (const Collider* collider : touching) {
    auto* role = GetEntity<RoleEntity>(collider);
    // Dead roles and those tagged "Object" do not count as caught, so a tile that touches nothing
    // else goes on to its next stage.
    if (role == nullptr || role->IsDead() || role->Tag() == "Object") continue;
    role->AddEffect(kFrozenEffectId, {.level = 1, .power = freezeTime});
    if (OnFreeze) OnFreeze(Object(), collider->Object());
    frozeAny = true;
  }
  return frozeAny;
}

void IceFloor::OnStart() {
  if (!randomSprites.empty())
    Deref(GetComponent<SpriteRenderer>()).sprite = CommonFunctions::RandomElement(randomSprites);
}

}  // namespace game
