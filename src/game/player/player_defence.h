// What a hero keeps of its guard between blows: the parry window and whom it has parried, the attacks it is
// guarding against, and how its guard was raised; and the steps of guarding, sharing and surviving a blow, on
// the hero that it was made with.
#pragma once

#include "game/player/player_entity.h"
#include "game/prelude.h"

namespace game {

class EnemyEntity;

struct PlayerDefence {
  explicit PlayerDefence(PlayerEntity& hero) : hero(hero) {}

  using SkillPtr = PlayerEntity::SkillPtr;

  // Counts recent damaging hits and the share of HP that they took; both drain over time.
  struct HurtProtection {
    // Answers whether this hit earns protection, and then starts counting afresh.
    bool Add(int damage, int hpMax);
    void Drain(float deltaTime);

    float protectHitCount = 0;
    float protectHurtRatio = 0;
  };

  float parryEndTime = -1;                          // level time
  std::vector<Ref<SceneObject>> parryingAttackers;  // Or their bullets.
  OrderedMap<Ref<EnemyEntity>, float> defendingAttack;
  bool isParryingStartMakeDamage = false;
  bool parryShowed = false;
  bool _isSkillDefending = false;
  bool _isWeaponChargeDefend = false;
  int chargeDefendFreeCount = 0;
  Vec2 lastAxis{0};
  bool haveCalledLose = false;
  bool _isCurrentDefendFallback = false;  // MP ran short, and the guard held back less.
  HurtProtection hurtProtection;

  void TryShareDamage(int& damage, const DamageInfo& hit, bool beforeDefence);
  std::vector<BattleEntity*> ShareDamageTargets(EffectStatus& effect, BattleEntity* attackingEntity);
  void CastShareDamageLink(BattleEntity& target, EffectStatus* fromEffect);
  void TrySacrificeSummon(int& damage);
  bool WaggleFree(EffectTypeNew type, float amount);
  Transform* ShieldTransform() const;
  bool IsParriedAlready(const SceneObject* attacker) const;
  DamageResult GuardWithWeapon(SceneObject* attacker, BulletEntity* bullet, EffectStatus* protection,
                               bool backed, Vec2 source, Vec2 hitPoint, int& damage);
  DamageResult Riposte(SceneObject* attacker, BulletEntity* bullet, Vec2 source, Vec2 hitPoint, int& damage);
  void ShowRecovered(int amount, bool isMp, bool showEffect);

  PlayerEntity& hero;
};

}  // namespace game
