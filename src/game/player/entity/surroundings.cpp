// What the camera follows, and which enemies count as near: those in the cells about the hero that can be
// seen, which slow the walk's speed-up and which the enemies' own search reads.
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/player_role_data.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_control.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_entity.h"
#include "game/player/player_pair.h"
#include "game/player/player_skill_run.h"
#include "game/player/player_surroundings.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {
namespace {

constexpr float kShiftInCameraTime = 0.1f;
constexpr float kLockRangeInCells = 16;

}  // namespace

// Only the two flags are cleared here; the stored positions keep their old values.
// cameraRealTargetInited comes back on when UpdateCameraRealTarget next gets past its gates.
void PlayerEntity::SceneInit() {
  cameraTargetInited = false;
  cameraRealTargetInited = false;
}

// Tells whether this hero steers the camera; FixedStepUpdate asks it before it moves the target. A
// hero in ShiftOutAttack gives the camera up, and its partner takes it while using the backup
// skill, so the two do not pull at it together.
bool PlayerEntity::IsCameraFocusing() const {
  if (!RunContext::Current() || !RunContext::Current()->InGamePhase() || aiCommander ||
      _status == RoleState::ShiftOutAttack)
    return false;
  // Missing data counts as not resting. A resting or backup hero falls through to the partner test
  // below.
  if (!(data && data->IsRest()) && !IsBackup) return true;
  const PlayerEntity* partner = Partner();
  return SubStatus == PlayerSubState::UsingBackupSkill && partner &&
         partner->_status == RoleState::ShiftOutAttack;
}

// Force skips the phase gate but not the need for a controller with a camera target, and it also
// makes the controller apply the position at once.
void PlayerEntity::UpdateCameraRealTarget(bool force, bool dontSmooth) {
  RunControl* controller = RunControl::Current();
  const RunContext* run = RunContext::Current();
  if (!(run && run->InGamePhase()) && !force) return;
  if (!controller || !controller->CameraTarget()) return;
  cameraRealTargetInited = true;
  Vec2 target = Position2D();
  if (_status == RoleState::Skill) {
    if (usingSkill && usingSkill->HasFlag(SkillFlag::LookFromStartPos)) target = skillRun->skillStartPosition;
    // Comes second so that it wins over the skill's start position when both hold. It lasts for
    // the first 0.1 of the state's time.
    if (pairState->isShiftingIn && statePassedTime < kShiftInCameraTime) target = pairState->shiftInToPos;
  }
  if (usingSkill && !controllingBullets.empty()) {
    Vec2 sum(0);
    int count = 0;
    for (const Ref<BulletEntity>& bullet : controllingBullets) {
      if (!bullet || !bullet->HaveProperty(BulletPropertyKey::PlayerCameraFollow)) continue;
      sum += bullet->Position2D();
      ++count;
    }
    // The camera settles halfway between the hero's target and the mean of the followed bullets.
    // With the target at (0, 0) and bullets at (4, 0) and (8, 0), the mean is (6, 0) and the
    // result (3, 0). Without a followed bullet the division is skipped.
    if (count > 0) target = (target + sum / static_cast<float>(count)) * 0.5f;
  }
  // Must be taken before the next line overwrites the previous target.
  surroundings->cameraRealDelta = target - cameraRealTargetPosition;
  cameraRealTargetPosition = target;
  controller->SetPlayerCameraPos(Position2D(), target, /*updateImmediately=*/force, dontSmooth);
}

// Rebuilds the visible cells first and then the enemies standing in them, since IsEnemyNear reads
// the bits set here. Without a map the enemies and bits end up empty, while the cell list and set
// keep their last content.
void PlayerEntity::UpdateNearInfos() {
  nearEnemies.clear();
  surroundings->isPointNear.reset();
  RunContext* run = RunContext::Current();
  const MapData* map = run ? run->Map() : nullptr;
  if (!map) return;
  IntVector2 center = map->PositionToPoint(Position2D());
  // When the hero's position falls in a wall or off the map, the window stays centred on the last
  // good cell.
  if (map->IsValidAndNotWall(center)) {
    surroundings->lastValidPoint = center;
  } else {
    center = surroundings->lastValidPoint;
  }
  // The set is made again only when the cells have changed, which they seldom do while the hero stands in
  // one cell, and then in the storage of the cells it held.
  size_t count = 0;
  bool changed = false;
  for (const auto& visited : run->GetPointsNearPlayerInView()) {
    if (count < surroundings->nearPoints.size()) {
      // Compared before it is overwritten, and by position in the list, so the same cells in
      // another order also count as a change.
      changed = changed || surroundings->nearPoints[count] != visited.point;
      surroundings->nearPoints[count] = visited.point;
    } else {
      surroundings->nearPoints.push_back(visited.point);
      changed = true;
    }
    ++count;
    const int dx = visited.point.x - center.x + NearDistance;
    const int dy = visited.point.y - center.y + NearDistance;
    // The window is a row-major grid with the centre at (NearDistance, NearDistance). Both axes
    // need the range test: dx = -1 in row 1 would otherwise give index kNearSpan - 1, the last
    // cell of row 0.
    if (dx >= 0 && dx < kNearSpan && dy >= 0 && dy < kNearSpan)
      surroundings->isPointNear.set(dy * kNearSpan + dx);
  }
  // Catches a list that only got shorter: with 9 cells before and the same first 7 now, the loop
  // above sees no difference.
  if (count != surroundings->nearPoints.size()) {
    surroundings->nearPoints.resize(count);
    changed = true;
  }
  if (changed || surroundings->nearPointsSet.size() != surroundings->nearPoints.size()) {
    while (!surroundings->nearPointsSet.empty()) {
      // Copied out, because the erase removes the very element that front() refers to.
      const IntVector2 old = surroundings->nearPointsSet.front();
      surroundings->nearPointsSet.EraseKeepingRoom(old);
    }
    surroundings->nearPointsSet.insert(surroundings->nearPoints.begin(), surroundings->nearPoints.end());
  }
  surroundings->nearSpeedUpEnemyCount = 0;
  // The range is 16 cells turned into world units. It bounds the slow-down count as well as the
  // list, since IsEnemyNear sees only what this search finds.
  const float range = kLockRangeInCells * map->PointDisToFloatDis(1);
  GameFunctions::ForEachBattleObjectNearExactly(
      RenderObjectType::Enemy, Position(), range, team, {}, [&](BattleEntity& found) {
        auto* enemy = AsEntity<EnemyEntity>(&found);
        // Gets the same centre the bits were built around, which may be the last valid cell and
        // not the hero's own; any other centre would shift every lookup.
        if (IsEnemyNear(enemy, team, Position2D(), center, NearDistance, surroundings->isPointNear,
                        surroundings->nearSpeedUpEnemyCount)) {
          nearEnemies.emplace_back(enemy);
        }
      });
}

// Both filters and counts: the counter can go up even when the answer is false. The caller zeroes
// it and must pass the point that the bits were centred on.
bool PlayerEntity::IsEnemyNear(const EnemyEntity* enemy, Team team, Vec2 selfPos, IntVector2 selfPoint,
                               int nearDis, const std::bitset<kNearSpan * kNearSpan>& near,
                               int& nearSpeedUpCount) {
  if (!enemy || !enemy->mountedSceneObject || !enemy->mountedSceneObject->IsActive() || enemy->team == team) {
    return false;
  }
  // Counted before the cells are looked at: an enemy beyond a wall still slows the walk.
  if (Distance(enemy->Position2D(), selfPos) <= NearSpeedUpDistance) ++nearSpeedUpCount;
  const RunContext* run = RunContext::Current();
  const MapData* map = run ? run->Map() : nullptr;
  if (!map) return false;
  const IntVector2 cell = map->PositionToPoint(enemy->Position2D());
  const int dx = cell.x + nearDis - selfPoint.x;
  const int dy = cell.y + nearDis - selfPoint.y;
  // The same index as in UpdateNearInfos. The bounds come first because bitset::test throws on an
  // index past its end.
  if (dx < 0 || dx >= kNearSpan || dy < 0 || dy >= kNearSpan || !near.test(dy * kNearSpan + dx)) return false;
  // While a room is triggered, an enemy needs at least one of the two flags to count as near.
  if (run->TriggeredRoom() && !enemy->HaveDynamicFlag(ObjectDynamicFlag::TriggerEnemy) &&
      !enemy->HaveDynamicFlag(ObjectDynamicFlag::InsideTriggerRoom)) {
    return false;
  }
  return true;
}

// Answers from the list as UpdateNearInfos last left it, comparing identity only.
bool PlayerEntity::IsNearEnemy(const EnemyEntity* enemy) const {
  return std::ranges::any_of(nearEnemies, [&](const Ref<EnemyEntity>& near) { return near.Get() == enemy; });
}

bool PlayerSurroundings::IsNearPoint(IntVector2 point) const { return nearPointsSet.contains(point); }

const std::vector<IntVector2>& PlayerEntity::GetNearPoints() const { return surroundings->nearPoints; }

const CellSet& PlayerEntity::GetNearPointsSet() const { return surroundings->nearPointsSet; }

// Empties the enemy list at once instead of leaving it until the next UpdateNearInfos. The near
// cells and the slow-down count are not touched.
void PlayerEntity::OnRoomTriggered(IntVector2 /*triggeredPoint*/) {
  unstuckingPoses.clear();
  nearEnemies.clear();
}

}  // namespace game
