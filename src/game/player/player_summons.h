// What a hero keeps of its summons and copies: where they follow it, the effects handed on to later summons,
// the pets' commanded attacks and the copies that each effect made.
#pragma once

#include "game/foundation/int_vector2.h"
#include "game/prelude.h"

namespace game {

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
  std::vector<IntVector2> summonFollowPoints;
  int _lastGetSummonPointsFrame = -1;
  std::vector<std::vector<RetainedEffect>> retainingSummonEffects;  // Each list goes to one later summon.
  OrderedMap<Ref<EnemyEntity>, PetSkillAttackStatus> petAttackStatus;
  OrderedMap<Ref<EffectStatus>, std::vector<Ref<PlayerEntity>>> effectClones;
};

}  // namespace game
