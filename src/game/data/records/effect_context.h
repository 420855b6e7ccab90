#pragma once

#include "game/data/records/effect_source.h"
#include "game/foundation/types/effect_types.h"
#include "game/prelude.h"

namespace game {

class AttackArea;
class BattleEntity;
class BulletEntity;
class EffectStatus;
struct ItemData;
class SkillState;

// The circumstances of an event that effects react to. It lasts only for the call; all of it is optional.
struct EffectContext {
  BattleEntity* target = nullptr;  // The other party: who was hit, or who attacks.
  SkillState* fromSkill = nullptr;
  EffectStatus* fromEffect = nullptr;  // The effect that caused the event.
  SceneObject* attacker = nullptr;
  AttackArea* attackArea = nullptr;
  int reserved = 0;  // The event's own number: an attack id, the incoming damage, a potion's value.
  const ItemData* checkEquip = nullptr;  // Effects that come from other equipment stay out.
  AttackActionType action = AttackActionType::None;
  BulletEntity* attackBullet = nullptr;  // The bullet of the hit.
};

// What the effects of one event hand back for the caller to apply. A negative ratio dodges a hit that is
// being taken; with a negative value too, a hit that is being dealt kills outright.
struct EffectPower {
  bool IsKill() const { return ratio < 0 && value < 0; }

  float ratio = 1;
  int value = 0;
};

// How strongly an effect's graded conditions hold.
struct ConditionStrength {
  float conditionEffectRatio = 1;
  int conditionEffectIntValue = 0;
};

// How an effect is added. A negative time override or multiplier means none. The base engine reads no
// power: it is the adder's word on how strong the effect is meant to be.
struct EffectAdding {
  int level = 1;
  float timeOverride = -1;
  float timeMult = -1;
  float timeStart = 0;
  int stack = 1;
  std::optional<EffectSource> source = std::nullopt;
  std::vector<Ref<EffectStatus>> additionalEnhances = {};
  const std::vector<EffectSource>* copySources = nullptr;  // Taken in place of `source`.
  float power = 1;
};

// Folds one parameter of several effects into one number.
struct EffectParameterAgent {
  static constexpr EffectParameterAgent Sum(EffectParameter parameter) {
    return {parameter, FuncCalcValue_Sum, 0, 0};
  }
  static constexpr EffectParameterAgent Mult(EffectParameter parameter) {
    return {parameter, FuncCalcValue_Mult, 1, 1};
  }
  static constexpr EffectParameterAgent EffectRatioAgent() { return Mult(EffectParameter::EffectRatio); }
  static constexpr EffectParameterAgent EffectValueAgent() { return Sum(EffectParameter::EffectValue); }
  // The ratio first, then the value.
  static constexpr std::array<EffectParameterAgent, 2> EffectRatioAndValueAgents() {
    return {EffectRatioAgent(), EffectValueAgent()};
  }

  static constexpr float FuncCalcValue_Sum(float soFar, float next) { return soFar + next; }
  static constexpr float FuncCalcValue_Mult(float soFar, float next) { return soFar * next; }

  EffectParameter parameter;
  float (*calcValueFunc)(float soFar, float next);
  float initValue;
  float outputValue;
};

}  // namespace game
