// The tests that any effect must pass before it fires. Kinds that an engine does not know pass in that
// engine.

#include "game/combat/bullets/bullet_entity.h"
#include "game/effects/obj_passive_controller.h"
#include "game/effects/rules/surroundings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/run_context.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {
namespace {

using Condition = EffectConditionType;

constexpr float kFallbackInterval = 3;  // seconds

template <class E>
E AsEnum(float value) {
  return static_cast<E>(TruncateToInt(value));
}

// Replaces an interval of exactly 0, which would let the condition pass at every check, and logs
// each time it does.
float IntervalOrFallback(const EffectStatus& status, float interval) {
  if (interval != 0) return interval;
  LogError("{} {} interval == {}", status.data->id, status.data->name, interval);
  return kFallbackInterval;
}

// Whoever is behind an attacking object: a bullet's caster, or the role itself.
BattleEntity* AttackerBehind(SceneObject* attacker) {
  // A bullet answers with its caster even when that is null; the search for a role is for
  // attackers that belong to no bullet.
  if (auto* bullet = FindEntityInParent<BulletEntity>(attacker)) return bullet->Caster;
  return FindEntityInParent<RoleEntity>(attacker);
}

// Each call counts, so asking is not free of effects. With a count of 3 the first two calls fail,
// and the third passes and starts again from 0. Count and SummonedSmallEvil share this one counter
// within a status.
bool CountsUpTo(EffectStatus& status, float count) {
  if (static_cast<float>(++status.savedInt) < count) return false;
  status.savedInt = 0;
  return true;
}

// GainCharges fills what is spent here. With checkOnly the answer is the same but the charge
// stays.
bool SpendCharge(EffectStatus& status, bool checkOnly) {
  int& charges = status.GetSavedValues(Condition::ChargeOverTime).int1;
  if (charges < 1) return false;
  if (!checkOnly) --charges;
  return true;
}

// UpdateConditionTimers lengthens the saved time while the condition keeps being asked, and clears
// it after a gap.
bool HasLasted(EffectStatus& status, float seconds) {
  const float needed = IntervalOrFallback(status, seconds);
  const float lasted = status.GetSavedValues(Condition::ContinueTime, /*toUpdate=*/true).float1;
  // The stretch must have begun no earlier than the last trigger. With a trigger at 10, a stretch
  // of 5 seconds at time 14 began at 9 and fails; as both numbers grow together it goes on failing
  // until the stretch breaks and a new one begins.
  return lasted >= needed && effects::SessionTime() - lasted >= status.lastTriggeredOrStartTime;
}

// value1 turns the cone from the reference's facing, and value2 is its whole opening.
bool ComesFromCone(const EffectConditionNode& node, const BattleEntity* reference, SceneObject* attacker) {
  // Without an attacker or a reference there is no direction, and the condition fails.
  if (!attacker || !reference) return false;
  const auto* bullet = FindEntityInParent<BulletEntity>(attacker);
  const Vec2 from = bullet ? bullet->LastPosition() : attacker->GetTransform().Position2D();
  const Vec2 direction = Normalized(from - reference->Position2D());
  // The cosine falls as the angle grows, so a larger dot product means closer to the axis. A
  // value2 of 90 allows 45 degrees to either side, that is a product above about 0.707; the edge
  // itself does not count.
  return std::cos(node.value2 / 2 * kDegToRad) < Dot(direction, Rotated(reference->Up(), node.value1));
}

// Goes by the object's name, with case counting: "FireArrow" passes and "ArrowExplosion" does not,
// so renaming a bullet can change which effects fire.
bool IsArrow(const BulletEntity* bullet) {
  return bullet && bullet->Name().find("Arrow") != std::string::npos &&
         bullet->Name().find("Explosion") == std::string::npos;
}

bool IsMagicArrow(const BulletEntity* bullet) {
  AttackArea* area = IsArrow(bullet) ? bullet->GetAttackArea() : nullptr;
  return area && GameFunctions::IsMagicDamage(area->GetDamageType());
}

bool IsOfDamageType(DamageType wanted, BattleEntity& owner, EffectTiming timing, AttackArea* area) {
  if (area) return GameFunctions::IsDamageTypeOf(area->GetDamageType(), wanted);
  // Without an attack area the type can still be read from the player who is just attacking. At
  // any other timing the answer is false.
  auto* player = timing == EffectTiming::AttackAction ? dynamic_cast<PlayerEntity*>(&owner) : nullptr;
  return player && GameFunctions::IsDamageTypeOf(player->GetCurrentAttackDamageType(), wanted);
}

// None when the condition is not about what kind of monster the target is.
std::optional<bool> CheckTargetKind(Condition condition, BattleEntity* target) {
  const bool isBoss = effects::IsBoss(target);
  // A boss is never counted as an elite as well, which keeps the kinds below apart.
  const bool isElite = !isBoss && effects::IsElite(target);
  switch (condition) {
    case Condition::EnemyTarget: return effects::IsEnemy(target);
    case Condition::NormalEnemyTarget: return effects::IsEnemy(target) && !isBoss && !isElite;
    case Condition::EliteTarget: return isElite;
    // The cast is unchecked, so it depends on IsElite holding for nothing but an EnemyEntity.
    case Condition::EliteNotCloneTarget: return isElite && !static_cast<EnemyEntity*>(target)->IsCopy();
    case Condition::BossTarget: return isBoss;
    case Condition::EliteOrBossTarget: return isBoss || isElite;
    // An empty answer sends CheckCondition on to the next group, whereas false would end the test
    // there.
    default: return std::nullopt;
  }
}

// None when the condition is not about the effect that caused the event.
std::optional<bool> CheckCause(const EffectConditionNode& node, const EffectStatus* cause) {
  using namespace EffectTagExtension;
  // Without a cause, NotFromOtherEffect passes and the other kinds here fail, IsPositiveEffect
  // among them.
  const EffectDataNew* data = cause ? cause->data : nullptr;
  switch (node.type) {
    case Condition::NotFromOtherEffect: return !data;
    case Condition::IsEffectId: return data && data->id == TruncateToInt(node.value1);
    case Condition::IsEffectType: return data && data->type == AsEnum<EffectTypeNew>(node.value1);
    case Condition::IsEffectTag:
      return data &&
             IsTagMatch(data->tags, AsEnum<EffectTag>(node.value1), AsEnum<TagMatchMode>(node.value2));
    case Condition::IsNegetiveEffect: return data && IsNegetiveEffect(data->tags);
    case Condition::IsPositiveEffect: return data && !IsNegetiveEffect(data->tags);
    default: return std::nullopt;
  }
}

// Two types of effect have a condition built in.
bool SuitsType(const EffectDataNew& data, EffectTiming timing, const EffectContext& context) {
  if (data.type == EffectTypeNew::SkillDamageUp)
    return context.fromSkill || timing == EffectTiming::SkillStart;
  if (data.type != EffectTypeNew::ResistControl) return true;
  const EffectDataNew* control = context.fromEffect ? context.fromEffect->data : nullptr;
  // ResistControl needs a control effect as the cause, so an event without one does not set it
  // off.
  return control && EffectTypeNewExtension::IsControl(control->type) &&
         control->subType != EffectSubType::HurtChangePhase;
}

}  // namespace

// Conditions are asked in the order of the definition and the first failure stops them. A Count
// placed after a failing condition therefore does not advance, nor does a ChargeOverTime spend a
// charge, so the order of the list matters.
bool ObjPassiveController::CheckPassiveCondition(EffectStatus& status, EffectTiming timing,
                                                 const EffectContext& given, bool ignoreAction) {
  EffectContext context = given;
  // For damage taken, the target means whoever dealt it. A target already given is kept.
  if (timing == EffectTiming::TakeDamage && !context.target)
    context.target = AttackerBehind(context.attacker);
  const auto holds = [&](const EffectConditionNode& node) {
    return CheckCondition(node, status, timing, context, ignoreAction);
  };
  const bool passes = std::ranges::all_of(status.data->conditions, holds) &&
                      SuitsType(*status.data, timing, context) && !status.HasUsedUpTriggers();
  // Noted after the conditions, so SameTarget compares with the target of the check before. It is
  // noted even when the check fails, and by any effect of this controller, as they share the
  // field.
  if (context.target) lastPassiveTarget = context.target;
  return passes;
}

bool ObjPassiveController::CheckCondition(const EffectConditionNode& node, EffectStatus& status,
                                          EffectTiming timing, const EffectContext& context,
                                          bool ignoreAction) {
  if (const auto result = CheckTargetKind(node.type, context.target)) return *result;
  if (const auto result = CheckCause(node, context.fromEffect)) return *result;

  const auto monster = [&] { return dynamic_cast<EnemyEntity*>(context.target); };
  const auto bullet = [&] {
    return context.attackBullet ? context.attackBullet : dynamic_cast<BulletEntity*>(battleObject);
  };
  const auto archer = [&] {
    // When damage is taken the archer is the attacker, held in the target; otherwise it is the
    // owner.
    return dynamic_cast<PlayerEntity*>(timing == EffectTiming::TakeDamage ? context.target : battleObject);
  };
  switch (node.type) {
    // An attack counts as normal when neither a skill nor an effect lies behind it.
    case Condition::NormalAttack: return !context.fromSkill && !context.fromEffect;
    case Condition::SameTarget:
      if (context.target && lastPassiveTarget == context.target) return true;
      // A change of target also clears the count saved for this condition.
      status.GetSavedValues(Condition::SameTarget).int1 = 0;
      return false;
    case Condition::SummonedSmallEvil:
      // The count stands last, so it advances just for a matching summon on the player's team, and
      // not for what this same effect has caused.
      return monster() && monster()->team == Team::Player &&
             monster()->HaveStaticFlag(ObjectStaticFlag::SummonedSmallEvil) &&
             context.fromEffect != &status && CountsUpTo(status, node.value1);
    case Condition::Cycle: return CheckCycle(node, status, timing);
    case Condition::Count: return CountsUpTo(status, node.value1);
    // When actions are ignored, the check leaves the charge in place.
    case Condition::ChargeOverTime: return SpendCharge(status, ignoreAction);
    case Condition::ContinueTime: return HasLasted(status, node.value1);
    case Condition::DamageType:
      return IsOfDamageType(AsEnum<DamageType>(node.value1), *battleObject, timing, context.attackArea);
    case Condition::IsWideAreaDamage: return context.attackArea != nullptr;
    case Condition::TakeDamageDirection:
      // While damage is being calculated the cone is that of the target being hit; otherwise it is
      // the owner's.
      return ComesFromCone(node, timing == EffectTiming::CalcDamage ? context.target : battleObject,
                           context.attacker);
    case Condition::IsArrowBullet: return IsArrow(bullet());
    case Condition::IsMagicArrowBullet: return IsMagicArrow(bullet());
    case Condition::IsBowArrowDamage: return archer() && archer()->IsBowArrowDamage(context.attackArea);
    case Condition::IsBowSpecialDamage: return archer() && archer()->IsBowSpecialDamage(context.attackArea);
    case Condition::IsSummonDamage:
      return timing == EffectTiming::TakeDamage && monster() && monster()->GetMasterPlayer();
    case Condition::IsBossLevel: {
      const RunContext* run = RunContext::Current();
      return run && run->BossLevel();
    }
    default: return true;
  }
}

// The effect's ConditionCycle comes first, then the condition's value1, and then the duration
// spread over the triggers: 6 seconds with a TriggerMax of 3 gives one every 2. If all of these
// are missing, IntervalOrFallback gives 3.
bool ObjPassiveController::CheckCycle(const EffectConditionNode& node, EffectStatus& status,
                                      EffectTiming timing) {
  const int triggerMax = status.GetInt(EffectParameter::TriggerMax);
  const bool isSpreadOverTime = status.timeMax > 0 && triggerMax >= 1;
  float length = status.GetFloat(EffectParameter::ConditionCycle);
  if (!status.HasParam(EffectParameter::ConditionCycle)) {
    const float spread = isSpreadOverTime ? status.timeMax / static_cast<float>(triggerMax) : 0;
    length = IntervalOrFallback(status, node.value1 > 0 ? node.value1 : spread);
  }
  // The effects that shorten a cycle may have a cycle condition of their own, which would lead
  // back here without end. While the flag is set, a nested check uses its unshortened length. A
  // ratio of 0.5 turns 2 seconds into 1.
  if (!isReducingCycle) {
    const effects::ScopedValue reducing(isReducingCycle, true);
    length *= TryTriggerAllEffectsByType(EffectTypeNew::ReducePassiveCD,
                                         EffectParameterAgent::EffectRatioAgent(), timing);
  }
  // The last tick is due as the effect ends, even when frames have made the others late.
  const bool isLastChance = isSpreadOverTime && status.time >= status.timeMax;
  return (effects::SessionTime() - status.lastTriggeredOrStartTime >= length || isLastChance) &&
         !status.HasUsedUpTriggers();
}

}  // namespace game
