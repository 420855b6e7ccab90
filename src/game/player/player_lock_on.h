// How a hero under the player's hand renews its lock each frame: the lock command switches the mode, and the
// target is found again, by rules that the skill, the attack under way or the weapon give.
#pragma once

#include "game/player/player_entity.h"

namespace game {

// Orders candidates by how far their bodies are from a pivot; those without a view go last.
struct PlayerEntity::EnemyDistanceCompare {
  static float DistanceOf(BattleEntity& entity, Vec3 from);
  // Negative, zero or positive, as a sorts before, with or after b.
  int Compare(BattleEntity* a, BattleEntity* b) const;
  bool operator()(BattleEntity* a, BattleEntity* b) const { return Compare(a, b) < 0; }

  Vec3 pos{0};
};

struct PlayerLockOn {
  using Combo = PlayerEntity::Combo;
  using LockMode = PlayerEntity::LockMode;
  using LockSearch = PlayerEntity::LockSearch;
  struct LockRules;

  explicit PlayerLockOn(PlayerEntity& owner) : hero(owner) {}

  // Each frame under the player's control, after the input is read: the lock command switches the mode, and
  // the lock is renewed.
  void RefreshLock();
  void UpdateLockMode();
  void UpdateLockingTarget();
  LockRules GetLockRules(const LockSearch& search, SkillState* skill);

  PlayerEntity& hero;

  // The lock itself: what is locked, and how it was found.
  LockMode lockMode = LockMode::LockOff;
  Ref<BulletEntity> lockingBullet;
  Ref<EnemyEntity> lockingEnemy;
  Ref<DestroyableEntity> lockingObj;
  std::optional<PlayerEntity::EnemyDistanceCompare> enemyDistanceComparer;  // Made at the first search.
  Ref<BattleEntity> lockingTarget;
  Ref<Transform> lockingTargetTrans;
  bool isCurrentLockingForward = false;  // It lies where the hero aims, and is not merely the nearest.
};

}  // namespace game
