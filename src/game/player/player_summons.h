// What a hero keeps of its summons and copies: where they follow it, the effects handed on to later summons,
// the pets' commanded attacks and the copies that each effect made; and the steps that place summons and
// order pets, which work on the hero that it was made with.
#pragma once

#include "game/foundation/int_vector2.h"
#include "game/prelude.h"

namespace game {

class BattleEntity;
struct EffectDataNew;
class EffectStatus;
class EnemyEntity;
class PlayerEntity;
class SkillState;

struct PetSkillAttackStatus {
  std::shared_ptr<SkillState> skillState;
  int count = 0;  // attacks still to order
  bool isAttacking = false;
};

struct RetainedEffect {
  const EffectDataNew* effect;
  int level;
  int stack;
};

struct PlayerSummons {
  explicit PlayerSummons(PlayerEntity& hero) : hero(hero) {}

  using SkillPtr = std::shared_ptr<SkillState>;

  std::vector<IntVector2> summonFollowPoints;
  int _lastGetSummonPointsFrame = -1;
  std::vector<std::vector<RetainedEffect>> retainingSummonEffects;  // Each list goes to one later summon.
  OrderedMap<Ref<EnemyEntity>, PetSkillAttackStatus> petAttackStatus;
  OrderedMap<Ref<EffectStatus>, std::vector<Ref<PlayerEntity>>> effectClones;

  Vec3 FindSummonPosition(Vec3 around);
  void KeepCopyCount(EffectStatus& fromEffect, PlayerEntity& copy);
  void OrderPetAttack(EnemyEntity& pet, const SkillPtr& skillState);
  PetSkillAttackStatus* FindPetAttack(EnemyEntity& pet);
  // The commanded attack of a pet; one for a pet that is no longer listed does nothing.
  void OnPetSkillAttackEnd(EnemyEntity& pet);
  void OnPetSkillAttackCast(EnemyEntity& pet);
  int OnPetSkillGetDamage(EnemyEntity& pet);
  void OnPetSkillAttackHit(EnemyEntity& pet, BattleEntity* target);

  PlayerEntity& hero;
};

}  // namespace game
