/*
 * Decides whether an enemy may attack, enter an AI state or walk up to the player. A granted
 * attack or state leaves a record stamped with the level time, and later requests count those
 * records against the limits from the design data. A walk is planned once, kept per enemy, and
 * weighed both on a ring around the player and in the total that approaches. OnFrame drops records
 * that no limit can see any more and rebuilds the ring weights from the walks still going on.
 * EndAttack and EndWalkingTo give back what a request took.
 */
#include "game/ai/core/global_enemy_controller.h"

#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/combat_settings.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {
namespace {

// Serves both as the id under which the common limits are looked up and as the wildcard in
// CountRecent, so no kind of monster can use 0 for itself.
constexpr int kAllMonsters = 0;
// A ring that is full sends the next one to wait this far away, or farther for a long reach.
constexpr float kMinKeepDistance = 8;
constexpr float kMaxShortKeepDistance = 12;

float LevelTime() {
  const RunContext* run = RunContext::Current();
  return run ? run->LevelClock() : 0;
}

// Without the design data nothing is limited.
const GroupAiSetting* GroupSetting(int monsterId) {
  // Callers take null as "no limits", whether the data is not loaded or holds nothing for this id.
  return DataManager::IsLoaded() ? DataManager::Instance().GetGroupAiSetting(monsterId) : nullptr;
}

// Also guards the callers, which read monsterData->id right after this test.
bool IsUnlimited(const EnemyEntity& enemy) { return enemy.team == Team::Player || !enemy.monsterData; }

constexpr size_t kRecordsKept = 256;
constexpr size_t kAttackersKept = 32;

// Counts the recent records of a kind (or of every kind) that `counts` picks, newest first, while they are
// younger than `cd`.
template <class Predicate>
int CountRecent(const std::vector<MonsterActionRecord>& records, int monsterId, float cd, Predicate counts) {
  const float now = LevelTime();
  int count = 0;
  // Stops at the first record that is too old, which is right only while the list stays oldest
  // first. The bound is exclusive: at time 10 with a cd of 5, a record from time 5 no longer
  // counts.
  for (auto record = records.rbegin(); record != records.rend() && now - record->time < cd; ++record) {
    if ((monsterId == kAllMonsters || record->monsterId == monsterId) && counts(*record)) ++count;
  }
  return count;
}

// The longest that a limit of the kind looks back, for attacks and for states; -1 without limits.
std::pair<float, float> LongestLimits(int monsterId) {
  // As ages start at 0, a limit of -1 makes ForgetOldActions drop a record of that sort at its
  // next pass.
  float attackCd = -1;
  float stateCd = -1;
  if (const GroupAiSetting* group = GroupSetting(monsterId)) {
    for (const auto& limit : group->attacks) attackCd = std::max(attackCd, limit.cd);
    for (const auto& limit : group->ais) stateCd = std::max(stateCd, limit.cd);
  }
  return {attackCd, stateCd};
}

}  // namespace

ENGINE_DESCRIBE(GlobalEnemyController) {
  type.Base<Component>();
  ENGINE_FIELDS(maxAttacking, maxWalkingTo);
}

void GlobalEnemyController::OnCreate() {
  SingletonComponent<GlobalEnemyController>::OnCreate();
  // Reserving sets aside room and is no cap: both lists may still grow past it.
  monsterActionRecords.reserve(kRecordsKept);
  attackingEnemy.reserve(kAttackersKept);
}

bool GlobalEnemyController::IsAttacking(const EnemyEntity* enemy) const {
  return std::ranges::any_of(attackingEnemy, [enemy](const Ref<EnemyEntity>& one) { return one == enemy; });
}

bool GlobalEnemyController::ApplyForAttack(EnemyEntity* enemy, float /*distance*/, bool checkOnly) {
  // An enemy that is already attacking is told yes again without a second record, so asking
  // repeatedly during one attack does not use up the limit.
  if (!enemy || IsAttacking(enemy) || IsUnlimited(*enemy)) return true;
  const int monsterId = enemy->monsterData->id;
  const bool ok = CheckCanActionByMonsterId(monsterId, AIState::None);
  if (!ok || checkOnly) return ok;
  // The attack id 0 is what makes this an attack record, since IsAttack tests for 0 or more. The
  // AI state stays None.
  AddActionRecord(monsterId,
                  {.monsterId = monsterId, .objId = enemy->id, .time = LevelTime(), .attackId = 0});
  attackingEnemy.emplace_back(enemy);
  return true;
}

bool GlobalEnemyController::ApplyForAI(EnemyEntity* enemy, float /*distance*/, AIState state,
                                       bool checkOnly) {
  if (!enemy || IsUnlimited(*enemy)) return true;
  const int monsterId = enemy->monsterData->id;
  const bool ok = CheckCanActionByMonsterId(monsterId, state);
  if (!ok || checkOnly) return ok;
  // Nothing remembers that the enemy is in the state, so each granted call adds a record. Use
  // CheckCanActAi to ask without spending.
  AddActionRecord(monsterId,
                  {.monsterId = monsterId, .objId = enemy->id, .time = LevelTime(), .aiState = state});
  return true;
}

// A record of one kind counts for its kind and for all monsters together.
void GlobalEnemyController::AddActionRecord(int monsterId, const MonsterActionRecord& record) {
  monsterActionRecords.push_back(record);
  monsterActionRecords.back().monsterId = monsterId;
}

// Attack records carry the attack id 0, so a limit on one particular attack counts nothing.
bool GlobalEnemyController::CheckCanActionByMonsterId(int monsterId, AIState state) const {
  if (const GroupAiSetting* group = GroupSetting(monsterId)) {
    if (state == AIState::None) {
      for (const GroupAiAttackSetting& limit : group->attacks) {
        const int count = CountRecent(
            monsterActionRecords, monsterId, limit.cd, [&limit](const MonsterActionRecord& record) {
              return record.IsAttack() && (limit.attackId == 0 || record.attackId == limit.attackId);
            });
        if (count >= limit.limitCount) return false;
      }
    } else {
      for (const GroupAiStateSetting& limit : group->ais) {
        if (limit.state != state) continue;
        const int count = CountRecent(monsterActionRecords, monsterId, limit.cd,
                                      [state](const MonsterActionRecord& record) {
                                        return record.IsAiState() && record.aiState == state;
                                      });
        if (count >= limit.limitCount) return false;
      }
    }
  }
  return monsterId == kAllMonsters || CheckCanActionByMonsterId(kAllMonsters, state);
}

// Until this is called, ApplyForAttack keeps answering yes to the enemy without a check. An enemy
// that is not on the list is ignored.
void GlobalEnemyController::EndAttack(EnemyEntity* enemy) {
  if (!enemy || !IsAttacking(enemy)) return;
  curAttacking -= GetAttackingWeight(enemy);
  std::erase_if(attackingEnemy, [enemy](const Ref<EnemyEntity>& one) { return one == enemy; });
}

float GlobalEnemyController::GetAttackingWeight(const EnemyEntity* enemy) {
  return enemy ? enemy->AttackWeight() : 0;
}

// The total is compared before the newcomer's weight is added, so it can pass the cap: at 9 of 10,
// an enemy of weight 4 may still come and brings it to 13.
bool GlobalEnemyController::CheckCanWalkToPlayer(EnemyEntity* enemy) const {
  return walkingToEnemy.contains(enemy) || GetAttackingWeight(enemy) == 0 || curWalkingTo < maxWalkingTo;
}

bool GlobalEnemyController::ApplyForWalkToPlayer(EnemyEntity* enemy, float attackRange, Vec2& targetPos,
                                                 float& keepDistance) {
  const RunContext* run = RunContext::Current();
  const BattleEntity* player = run ? run->HeroEntity() : nullptr;
  const MapData* map = run ? run->Map() : nullptr;
  // Without a run, map or player the answer is to approach, and both output parameters keep the
  // caller's values.
  if (!enemy || !map || !player) return true;
  const IntVector2 playerPoint = map->PositionToPoint(player->Position2D());
  if (WalkingToInfo* old = walkingToEnemy.Find(enemy)) {
    const IntVector2 enemyPoint = map->PositionToPoint(enemy->Position2D());
    // The old plan holds while the player stays in the same cell and the enemy has not reached its
    // target cell. Either change calls for a new plan.
    if (old->playerPoint == playerPoint && old->targetPoint != enemyPoint) {
      old->isActive = true;
      targetPos = old->targetPos;
      keepDistance = old->keepDistance;
      return !old->isKeepDistance;
    }
    // Must come before the record is overwritten below, or the weight of the old walk would stay
    // in curWalkingTo.
    EndWalkingTo(enemy);
  }
  WalkingToInfo& walk = walkingToEnemy[enemy] = PlanWalk(*enemy, attackRange);
  targetPos = walk.targetPos;
  keepDistance = walk.keepDistance;
  return !walk.isKeepDistance;
}

// Needs a current run with a map and a hero, which ApplyForWalkToPlayer has checked. Ends in one
// of three ways: approach the player, wait about where the enemy is already close enough, or wait
// farther out because the ring is full.
GlobalEnemyController::WalkingToInfo GlobalEnemyController::PlanWalk(EnemyEntity& enemy, float attackRange) {
  RunContext& run = Deref(RunContext::Current());
  const MapData& map = Deref(run.Map());
  const BattleEntity& player = Deref(run.HeroEntity());
  const float weight = GetAttackingWeight(&enemy);
  WalkingToInfo walk{.playerPoint = map.PositionToPoint(player.Position2D()), .weight = weight};
  const float range = Random::Range(attackRange / 2, attackRange);
  float distance = player.Size() + range + enemy.Size();
  const int ring = map.FloatDisToPointDisRound(distance);
  // The reference points into a vector that another RingWeight call may reallocate, so it must not
  // be used after the call in the else branch.
  float& ringWeight = RingWeight(ring);
  // Here too the weight is tested before it is added: a ring at 3 accepts a weight of 2 and, at 5,
  // turns the next one away.
  if (ringWeight < MaxWalkToPerDis) {
    ringWeight += weight;
    walk.intDis = ring;
    // An enemy that is already within the distance skips this block and gets a random waiting
    // point below, though its weight stays on the ring.
    if (Distance(enemy.Position2D(), player.Position2D()) > distance) {
      // Only approaching walks enter this total. They leave isKeepDistance false, which is how
      // EndWalk knows to subtract them.
      curWalkingTo += weight;
      const MapPathController* paths = run.Paths();
      walk.targetPos = paths ? paths->GetPathPosTo(&enemy, map.PositionToPoint(enemy.Position2D()),
                                                   walk.playerPoint, distance)
                             : map.PointToCenterPosition(walk.playerPoint);
      walk.targetPoint = map.PositionToPoint(walk.targetPos);
      walk.keepDistance =
          Distance(map.PointToCenterPosition(walk.targetPoint), map.PointToCenterPosition(walk.playerPoint));
      walk.time = LevelTime();
      return walk;
    }
  } else {
    // With a reach of 20 the wait is 10 to 20 away, with 10 it is 8 to 10, and with 3 it is 8 to
    // 12.
    const float reach = std::max(attackRange, map.tileSize.x);
    distance = reach >= kMinKeepDistance ? Random::Range(std::max(reach / 2, kMinKeepDistance), reach)
                                         : Random::Range(kMinKeepDistance, kMaxShortKeepDistance);
    walk.intDis = map.FloatDisToPointDisRound(distance);
    RingWeight(walk.intDis) += weight;
  }
  walk.targetPoint = run.GetRandomPointNearPlayerInView(map.FloatDisToPointDisRound(distance));
  walk.targetPos = map.PointToCenterPosition(walk.targetPoint);
  walk.keepDistance = Distance(walk.targetPos, map.PointToCenterPosition(walk.playerPoint));
  walk.isKeepDistance = true;
  walk.time = LevelTime();
  return walk;
}

// Adds a ring at weight 0 when it is first asked for. The reference lasts until the list next
// grows or is cleared.
float& GlobalEnemyController::RingWeight(int ring) {
  const auto found = std::ranges::find(walkToDistanceCount, ring, &std::pair<int, float>::first);
  return found != walkToDistanceCount.end() ? found->second
                                            : walkToDistanceCount.emplace_back(ring, 0.f).second;
}

// The record stays in the map, inactive, until RecountWalks removes it.
void GlobalEnemyController::EndWalkingTo(EnemyEntity* enemy) {
  if (WalkingToInfo* walk = walkingToEnemy.Find(enemy)) EndWalk(*walk);
}

// The record keeps the weight that it counted, so that a walk of an enemy that has gone can still be ended.
void GlobalEnemyController::EndWalk(WalkingToInfo& walk) {
  if (walk.isActive && !walk.isKeepDistance) curWalkingTo -= walk.weight;
  // Makes a second call for the same walk subtract nothing.
  walk.isActive = false;
}

std::vector<IntVector2> GlobalEnemyController::GetEnemyTargetPoints() const {
  std::vector<IntVector2> points;
  for (const auto& [enemy, walk] : walkingToEnemy) {
    if (enemy && !enemy->IsDead() && !enemy->IsTrash() && enemy->IsActive())
      points.push_back(walk.targetPoint);
  }
  return points;
}

void GlobalEnemyController::OnFrame() {
  ForgetOldActions();
  RecountWalks();
}

// A record is kept while the limits of its kind, or those of all monsters, still look back at it.
void GlobalEnemyController::ForgetOldActions() {
  const float now = LevelTime();
  const auto [allAttackCd, allStateCd] = LongestLimits(kAllMonsters);
  int lastKind = kAllMonsters;
  std::pair<float, float> limits = {allAttackCd, allStateCd};
  // erase_if keeps the order of what remains, which CountRecent depends on. The limits are looked
  // up again only when the kind differs from that of the record before. With a cd of 5 for the
  // kind and 8 for all monsters, a record stays until it is older than 8.
  std::erase_if(monsterActionRecords, [&](const MonsterActionRecord& record) {
    if (record.monsterId != lastKind) {
      lastKind = record.monsterId;
      const auto [attackCd, stateCd] = LongestLimits(lastKind);
      limits = {std::max(attackCd, allAttackCd), std::max(stateCd, allStateCd)};
    }
    const float age = now - record.time;
    return (record.IsAttack() && age > limits.first) || (record.IsAiState() && age > limits.second);
  });
}

// A walk counts while its enemy walks, or while it is younger than the reset interval, so that a walk that
// has just been planned is not lost before its first step.
void GlobalEnemyController::RecountWalks() {
  const float now = LevelTime();
  // The rings are summed afresh each frame, which is why EndWalk has no ring weight to take off.
  walkToDistanceCount.clear();
  for (auto& [enemy, walk] : walkingToEnemy) {
    const bool alive = enemy && enemy->IsActive() && !enemy->IsTrash() && !enemy->IsDead();
    const bool current =
        alive && (enemy->GetStatus() == RoleState::Walk || now - walk.time < WalkTargetResetInterval);
    if (walk.isActive && current) {
      RingWeight(walk.intDis) += walk.weight;
    } else {
      // Erasing here would disturb the map while the loop walks over it, so the keys are collected
      // first.
      enemiesWalkingToRemove.push_back(enemy);
    }
  }
  for (const Ref<EnemyEntity>& enemy : enemiesWalkingToRemove) {
    // The weight has to be given back before the record that holds it is erased.
    if (WalkingToInfo* walk = walkingToEnemy.Find(enemy)) EndWalk(*walk);
    walkingToEnemy.erase(enemy);
  }
  enemiesWalkingToRemove.clear();
}

// The total and the walks have to go together: a walk left behind would later subtract its weight
// from 0. The ring weights are rebuilt by the next RecountWalks.
void GlobalEnemyController::Clear() {
  curAttacking = 0;
  curWalkingTo = 0;
  attackingEnemy.clear();
  walkingToEnemy.clear();
  monsterActionRecords.clear();
}

}  // namespace game
