// The steps of a hero's blow once it has met an enemy: the skills that a first hit sets off, combo and
// freeze, knock-back, the effects a blow adds, and catching. Each works on the hero that it was made with.
#pragma once

#include "game/player/player_entity.h"

namespace game {

struct PlayerHits {
  explicit PlayerHits(PlayerEntity& hero) : hero(hero) {}

  using SkillPtr = PlayerEntity::SkillPtr;
  using Blow = PlayerEntity::Blow;
  using AttackRecord = PlayerEntity::AttackRecord;
  using Combo = PlayerEntity::Combo;
  struct HitInProgress;

  SkillPtr TriggerSkillsOnFirstHit(const AttackRecord& record);
  EffectContext HitContext(const HitInProgress& hit, AttackActionType actionType) const;
  void ApplyComboAndFreeze(HitInProgress& hit, AttackActionType actionType, int& damage);
  Vec2 DamageDirection(const HitInProgress& hit) const;
  void KnockEnemyBack(const HitInProgress& hit, bool catches);
  void AddMagicEffect(const HitInProgress& hit, const WeaponMagicSetting* magic, bool fixedMagic);
  void AddSkillEffectsAtTarget(const HitInProgress& hit);
  void TryTriggerSkillEffectOnHit(const SkillPtr& skillState, EnemyEntity& enemy, Blow blow);
  void TryTriggerSkillEffectOnKill(const SkillPtr& skillState, EnemyEntity& enemy, Blow blow);
  void AddSkillSelfEffect(const SkillPtr& skillState, SkillParameter parameter);
  float ScaleGain(EffectTypeNew type, float amount);
  void CatchRole(RoleEntity& role);
  bool OnTriggerEnterOrStayPassFromCatching(RoleEntity& held, Collider& collider);

  // A skill that a first hit set off, whose ActionStarting waits for the damage to be known.
  std::optional<std::pair<SkillPtr, AttackActionType>> pendingActionStarting;

  PlayerEntity& hero;
};

}  // namespace game
