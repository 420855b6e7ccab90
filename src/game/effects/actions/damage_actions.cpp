// The frame around every action, and the actions that deal, change and stop damage and control.

#include "game/combat/bullets/bullet_entity.h"
#include "game/effects/effect_status_manager.h"
#include "game/effects/obj_passive_controller.h"
#include "game/effects/rules/surroundings.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/ml_key_extension.h"
#include "game/fx/audio/audio_manager.h"
#include "game/player/player_entity.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using enum EffectParameter;

// Multiplies first and adds afterwards, so PowerRatioAdd is not scaled by PowerRatio: a ratio of 1
// with PowerRatio 1.5 and PowerRatioAdd 0.25 ends at 1.75. A missing or negative PowerRatio leaves
// the ratio alone, and a negative PowerRatioAdd counts as zero. A kill is left as it is.
void BoostSkillDamage(const EffectStatus& status, EffectPower& power) {
  if (power.IsKill()) return;
  if (status.GetFloat(PowerRatio) > 0) power.ratio *= status.GetFloat(PowerRatio);
  power.ratio += std::max(status.GetFloat(PowerRatioAdd), 0.0f);
  power.value += TruncateToInt(status.GetFloat(PowerValue) + status.GetFloat(PowerValueAdd));
}

// The area named by the context wins. Without one it is looked up on the attacker, through the
// bullet if the attacker is one. A hit with no area at all counts as Melee.
DamageType TypeOfHit(const EffectContext& context) {
  AttackArea* area = context.attackArea;
  if (!area && context.attacker) {
    const auto* bullet = GetEntity<BulletEntity>(context.attacker);
    area = bullet ? bullet->GetAttackArea() : context.attacker->GetComponent<AttackArea>();
  }
  return area ? area->GetDamageType() : DamageType::Melee;
}

// Melee resistance asks who attacks and not what type the hit has. Magic covers whatever
// IsMagicDamage accepts, the named elements need an exact match, and a subtype that maps to none
// of these resists every hit.
bool Resists(EffectSubType resistance, const EffectContext& context) {
  const DamageType resisted = GameFunctions::EffectSubTypeToDamageType(resistance);
  switch (resisted) {
    case DamageType::Melee: return effects::IsEnemy(GetEntity<BattleEntity>(context.attacker));
    case DamageType::Magic: return GameFunctions::IsMagicDamage(TypeOfHit(context));
    case DamageType::Range:
    case DamageType::Fire:
    case DamageType::Ice:
    case DamageType::Lightning:
    case DamageType::Poison: return TypeOfHit(context) == resisted;
    default: return true;
  }
}

// The flat part always leaves one point of the hit.
void ResistDamage(const EffectStatus& status, const EffectContext& context, float strength,
                  EffectPower& power) {
  if (!Resists(status.data->subType, context)) return;
  // Only a positive ratio is scaled, so the -1 that a dodge sets stays as it is. With EffectRatio
  // 0.25 and strength 2, a ratio of 1 becomes 0.5.
  if (power.ratio > 0) power.ratio *= 1 - status.GetFloat(EffectRatio) * strength;
  if (!status.HasParam(EffectValue)) return;
  // Here context.reserved is the damage of the hit. An EffectValue of 15 against a hit of 10 is
  // cut to 9, and against a hit of 1 to 0.
  power.value = std::min(power.value + TruncateToInt(status.GetFloat(EffectValue) * strength),
                         std::max(context.reserved - 1, 0));
}

// Without a caster only the damage number is shown; with one, the feedback also carries the hero's
// hue and a hit stop.
void ShowEffectHit(const BattleEntity& target, int damage, const PlayerEntity* caster) {
  if (!caster) {
    return OnFightFeedback(HitTextNotice{target.Position2D(), HitEffectActionType::LightAttack, damage});
  }
  OnFightFeedback(HitFeedback{.pos = target.Position2D(),
                              .actionType = HitEffectActionType::LightAttack,
                              .damageType = HitEffectDamageType::Magic,
                              .hitStopType = HitEffectActionType::L,
                              .damage = damage,
                              .hue = caster->HitEffectHue()});
}

}  // namespace

// Effects can set off further effects, and this counter bounds that recursion. A refused call
// takes back its own increment, so LogExitPassiveAction must follow only a call that answered
// true.
bool ObjPassiveController::LogEnterPassiveAction() {
  ++processActionDepth;
  processActionDepthMax = std::max(processActionDepthMax, int{processActionDepth});
  if (processActionDepth <= ProcessActionDepthMax) return true;
  LogError("PassiveAction ReachMaxDepth: {}", processActionDepth);
  --processActionDepth;
  return false;
}

void ObjPassiveController::LogExitPassiveAction() { --processActionDepth; }

// Answers whether the effect acted.
bool ObjPassiveController::PassiveAction(const Action& action) {
  if (!LogEnterPassiveAction()) return false;
  // An action that throws leaves the depth as it found it too.
  struct Exit {
    // Built only after a successful enter, which keeps the count paired. Its destructor runs after
    // OnEndOfPassiveAction, so whatever that sets off still counts as nested.
    ObjPassiveController& engine;
    ~Exit() { engine.LogExitPassiveAction(); }
  } exit{*this};
  // Idle and NotHandled both end here, without the closing step.
  if (Perform(action) != Outcome::Acted) return false;
  OnEndOfPassiveAction(action.status, action.target);
  return true;
}

// Runs an effect that nobody holds: a new status, strength 1, and a local power whose changes are
// dropped on return. Only side effects such as damage or linked effects remain.
bool ObjPassiveController::ActOnce(const EffectDataNew& data, int level, BattleEntity* target,
                                   const EffectContext& context) {
  EffectStatus& status = EffectStatusManager::Instance().Create(data, level);
  EffectPower power;
  return PassiveAction({status, target, context, 1, power});
}

// The base set of actions. Those that change a hit or an attack write their result into the
// caller's power, where the ratio scales and the value is a flat part; the others act on the world
// directly. What is not listed goes on to PerformInWorld.
ObjPassiveController::Outcome ObjPassiveController::Perform(const Action& action) {
  using Type = EffectTypeNew;
  const auto& [status, target, context, strength, power] = action;
  switch (status.data->type) {
    case Type::Damage:
    case Type::DamageUp: ApplyPower(action); break;
    case Type::SkillDamageUp: BoostSkillDamage(status, power); break;
    case Type::DamageReflect: ReflectDamage(action); break;
    case Type::FreezeEnhance: power.value += status.GetInt(EffectValue); [[fallthrough]];
    case Type::AttackSpeed:
      if (status.HasParam(EffectRatio)) power.ratio *= status.GetFloat(EffectRatio);
      break;
    // Both parts at -1 mark a kill. ApplyPower and BoostSkillDamage test for it, so that later
    // boosts do not change the mark.
    case Type::Kill: power = {-1, -1}; break;
    case Type::Shield: AbsorbWithShield(action); break;
    case Type::ResistDamage: ResistDamage(status, context, strength, power); break;
    case Type::Dodge:
      // A negative ratio also keeps shields whole: AbsorbWithShield then finds less than zero
      // coming through and spends nothing.
      power.ratio = -1;
      OnFightFeedback(FloatTextNotice{MLKeyExtension::GetValue(MLKey::game_battle_dodge),
                                      FloatTextStyle::Normal, battleObject->Position2D()});
      break;
    case Type::ResistControl: ResistControl(action); break;
    case Type::PreventDying:
      // Health is raised only when it is below 1, but the linked effects are added in either case.
      if (battleObject->Hp() < 1) battleObject->SetHp(status.GetInt(EffectValue));
      AddLinkedEffects(status, LinkEffectType::AddToSelf, *battleObject);
      break;
    case Type::Frighten:
      if (auto* role = dynamic_cast<RoleEntity*>(target))
        role->BeenFrighten(status.GetFloat(EffectValue), battleObject->mountedSceneObject);
      break;
    case Type::BulletTime:
      OnFightFeedback(TimeSlowNotice{TimeSlowType::Effect, status.GetFloat(EffectRatio),
                                     status.GetFloat(EffectValue), TimeSlowMode::OverrideSameType,
                                     /*ignorePlayerTeam=*/true});
      break;
    case Type::AddAttribute: break;  // It works through GetAttribute.
    default: return PerformInWorld(action);
  }
  return Outcome::Acted;
}

// Does two jobs. Damage and DamageUp both feed the power of the attack under way, and Damage then
// also strikes the target itself, unless the owner is inactive or neither part is positive.
void ObjPassiveController::ApplyPower(const Action& action) {
  const auto& [status, target, context, strength, power] = action;
  if (!status.data->HavePower()) return;
  const bool onlyBoosts = status.data->type == EffectTypeNew::DamageUp;
  const float value = status.GetFloat(PowerValue) + status.GetFloat(PowerValueAdd) * strength;
  // A DamageUp that has only a flat part must not wipe out the ratio, so a missing PowerRatio
  // counts as 1, and PowerRatioAdd is not read then. For Damage a missing one adds nothing.
  const float ratio = onlyBoosts && !status.HasParam(PowerRatio)
                          ? 1
                          : status.GetFloat(PowerRatio) + status.GetFloat(PowerRatioAdd) * strength;
  if (!power.IsKill()) {
    power.ratio *= ratio;
    power.value += TruncateToInt(value);
  }
  if (onlyBoosts || !battleObject->IsBattleActive() || !target || (ratio <= 0 && value <= 0)) return;
  // Truncated once, after the sum: value 5 and ratio 0.75 with an attack of 21 give 20.75, so 20
  // damage.
  DealDamage(status, *target, TruncateToInt(value + ratio * static_cast<float>(battleObject->Attack())));
}

void ObjPassiveController::DealDamage(EffectStatus& status, BattleEntity& target, int damage) {
  const AssetRef<Template> cast = status.data->GetPrefab(EffectPrefabType::Cast);
  // Set only when the effect has a Cast prefab and the owner is a hero. A hero without that prefab
  // therefore gets the plain number in ShowEffectHit.
  auto* caster = cast ? dynamic_cast<PlayerEntity*>(battleObject) : nullptr;
  if (caster) caster->CastBullet(cast, caster->Position(), Vec3(0), &target, {.fromEffect = &status});
  // Bullets take no damage: one is either destroyed by the attack or left alone, and no feedback
  // or knock back follows.
  if (auto* bullet = dynamic_cast<BulletEntity*>(&target)) {
    if (bullet->HaveStaticFlag(BulletStaticFlag::DestroyByAttack)) bullet->DestroyBullet();
    return;
  }

  SceneObject* self = battleObject->mountedSceneObject;
  const float freezeTime = status.GetFloat(FreezeTime);
  const float knockSpeed = status.GetFloat(OptionValue1);
  const DamageResult result =
      target.TakeDamage(damage, {.freezeTime = freezeTime,
                                 .freezeLevel = status.GetInt(FreezeLevel),
                                 .attacker = freezeTime > 0 || knockSpeed > 0 ? self : nullptr,
                                 .attackingBattleObject = battleObject,
                                 .fromEffect = &status});
  if (target.team == Team::Enemy && result != DamageResult::Pass) ShowEffectHit(target, damage, caster);
  // A hit that passed through does not push. The unchecked cast below relies on IsEnemy accepting
  // nothing but roles, so keep that test in the condition.
  if (knockSpeed > 0 && (result == DamageResult::Receive || result == DamageResult::Defend) &&
      effects::IsEnemy(&target)) {
    const Vec2 direction = Normalized(target.Position2D() - battleObject->Position2D());
    static_cast<RoleEntity&>(target).BeenKnockBack(self, {.speed = knockSpeed, .direction = direction});
  }
}

void ObjPassiveController::ReflectDamage(const Action& action) {
  const auto& [status, target, context, strength, power] = action;
  // An owner that is its own target would otherwise be hurt by its own reflection.
  if (!battleObject->IsBattleActive() || !target || target == battleObject) return;
  // Here context.reserved is the damage being reflected. EffectRatio 0.25 of 50 plus EffectValue 2
  // is 14.5, so 14 is dealt; a result below 1 shows and does nothing.
  int damage = TruncateToInt(status.GetFloat(EffectRatio) * static_cast<float>(context.reserved) +
                             status.GetFloat(EffectValue));
  if (damage < 1) return;
  if (auto* player = dynamic_cast<PlayerEntity*>(battleObject)) {
    player->CastBullet(PrefabInfo(ResType::PrefabSkillEffect, "ReflectDamageLink"), target,
                       {.fromEffect = &status});
  }
  const DamageResult result = target->TakeDamage(damage, {.attacker = battleObject->mountedSceneObject,
                                                          .attackingBattleObject = battleObject,
                                                          .fromEffect = &status});
  if (result == DamageResult::Receive) ShowEffectHit(*target, damage, nullptr);
}

void ObjPassiveController::AbsorbWithShield(const Action& action) {
  const auto& [status, target, context, strength, power] = action;
  const int stored = status.GetInt(EffectValue);
  if (stored < 1) return;
  // What is left of the hit after the reductions already in power. A hit of 50 at ratio 0.5 and
  // value 5 leaves 20; an EffectRatio of 0.5 offers 10 of these to the shield; with 8 stored it
  // absorbs 8, and 12 still come through.
  int through =
      CeilToInt(power.ratio * static_cast<float>(context.reserved) - static_cast<float>(power.value));
  if (status.data->HasParam(EffectRatio))
    through = CeilToInt(status.GetFloat(EffectRatio) * static_cast<float>(through));
  // The lower bound matters when earlier effects have already cancelled the hit: a negative amount
  // would refill the shield.
  const int absorbed = Clamp(through, 0, stored);
  TryReduceStackValue(status, EffectValue, static_cast<float>(absorbed));
  power.value += absorbed;
  if (battleObject->IsMounted())
    AudioManager::PlayRandomSfx(AudioUseType::ShieldAbsorb, *battleObject->mountedTransform);
}

// With a ratio, each control effect leaves the next one shorter. Without, none takes hold.
void ObjPassiveController::ResistControl(const Action& action) {
  const auto& [status, target, context, strength, power] = action;
  if (status.HasParam(EffectRatio)) {
    // The factor is kept in the status between calls. From 1, an EffectRatio of 0.5 gives 0.5,
    // then 0.25, and an OptionValue1 of 0.3 stops it at 0.3.
    status.savedFloat *= 1 - status.GetFloat(EffectRatio);
    if (status.HasParam(OptionValue1))
      status.savedFloat = std::max(status.savedFloat, status.GetFloat(OptionValue1));
    power.ratio *= status.savedFloat;
    // Nothing was shortened, so the casters are not told of any resistance.
    if (status.savedFloat >= 1) return;
  } else {
    power.ratio = 0;
  }
  if (!context.fromEffect || !dynamic_cast<RoleEntity*>(battleObject)) return;
  // Loops over a copy, so a handler that changes effectSources cannot invalidate the iteration.
  for (const EffectSource& source : std::vector(context.fromEffect->effectSources)) {
    RoleEntity* caster = effects::FindActiveRole(source.sourceRoleId);
    if (caster)
      caster->OnTargetResistEffect(context.fromEffect->data, *battleObject, context.fromEffect, power.ratio);
  }
}

}  // namespace game
