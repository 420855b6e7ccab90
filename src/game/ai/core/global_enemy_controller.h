#pragma once

#include <vector>

#include "engine/core/ordered_map.h"
#include "game/foundation/int_vector2.h"
#include "game/foundation/singleton.h"
#include "game/foundation/types/ai_state.h"

namespace game {

class EnemyEntity;

// An attack, or an entry into an AI state, that was granted.
struct MonsterActionRecord {
  bool IsAttack() const { return attackId >= 0; }
  bool IsAiState() const { return aiState != AIState::None; }

  int monsterId = 0;
  int objId = 0;
  float time = 0;  // level time
  int attackId = -1;
  AIState aiState = AIState::None;
};

// Keeps a crowd fair. It caps how often the monsters of a kind, and all of them together, attack or enter a
// state, and spreads those who walk up to the player over rings around them.
class GlobalEnemyController final : public SingletonComponent<GlobalEnemyController> {
  ENGINE_CLASS(GlobalEnemyController)

 public:
  struct WalkingToInfo {
    bool isActive = true;
    bool isKeepDistance = false;
    IntVector2 playerPoint;
    IntVector2 targetPoint;
    Vec2 targetPos{};
    float keepDistance = 0;
    float time = 0;  // level time
    int intDis = 0;  // the ring, in cells
    float weight = 0;
  };

  static constexpr float DistanceUnlimited = 2;  // not consulted: no distance escapes the limits
  static constexpr float WalkTargetResetInterval = 3;
  static constexpr float MaxWalkToPerDis = 4;

  void OnCreate() override;
  void OnFrame() override;
  void Clear();

  bool ApplyForAttack(EnemyEntity* enemy, float distance, bool checkOnly = false);
  bool CheckCanAttack(EnemyEntity* enemy, float distance) { return ApplyForAttack(enemy, distance, true); }
  void EndAttack(EnemyEntity* enemy);
  bool ApplyForAI(EnemyEntity* enemy, float distance, AIState state, bool checkOnly = false);
  bool CheckCanActAi(EnemyEntity* enemy, AIState state) { return ApplyForAI(enemy, 0, state, true); }
  // The state None asks about an attack; the monster id 0 about all monsters together.
  bool CheckCanActionByMonsterId(int monsterId, AIState state) const;
  void AddActionRecord(int monsterId, const MonsterActionRecord& record);

  // Says where to walk. Answers true to approach the player, false to wait at `keepDistance` from them.
  bool ApplyForWalkToPlayer(EnemyEntity* enemy, float attackRange, Vec2& targetPos, float& keepDistance);
  bool CheckCanWalkToPlayer(EnemyEntity* enemy) const;
  void EndWalkingTo(EnemyEntity* enemy);
  std::vector<IntVector2> GetEnemyTargetPoints() const;
  static float GetAttackingWeight(const EnemyEntity* enemy);

  float maxAttacking = 3;
  float maxWalkingTo = 10;
  float curAttacking = 0;
  float curWalkingTo = 0;  // the attack weight that is approaching the player

 private:
  WalkingToInfo PlanWalk(EnemyEntity& enemy, float attackRange);
  void EndWalk(WalkingToInfo& walk);
  void ForgetOldActions();
  void RecountWalks();
  float& RingWeight(int ring);

  bool IsAttacking(const EnemyEntity* enemy) const;

  // Flat, and kept at their size, so that a crowd that attacks all the time allocates nothing.
  std::vector<Ref<EnemyEntity>> attackingEnemy;  // in the order they began
  OrderedMap<Ref<EnemyEntity>, WalkingToInfo> walkingToEnemy;
  std::vector<MonsterActionRecord> monsterActionRecords;   // of every kind, oldest first
  std::vector<std::pair<int, float>> walkToDistanceCount;  // attack weight by ring, a few rings in all
  std::vector<Ref<EnemyEntity>> enemiesWalkingToRemove;
};

}  // namespace game
