// How hard a blow of the hero lands: its source (bullet, skill, combo step), the ratios and passives, its
// stagger, the enemy's intake, the knock-back, the effects it carries, and the MP and energy that it earns.
#include "engine/physics/collider.h"
#include "game/combat/attack_area.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/combat/trails/sword_trail_auto_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/session_player_info.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/item_rows.h"
#include "game/data/settings/game_const.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/flow/game.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/game_functions.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_hits.h"
#include "game/player/player_shift_controller.h"
#include "game/player/player_skill_slots.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {
namespace {

// Works out one blow on one enemy. MakeDamageToEnemy finds the source and the raw damage, from the
// bullet's record or from the hero's current state, and keeps them in a HitInProgress that the
// helpers of PlayerHits read and fill. Combo and stagger come next, then the effects that scale
// the damage, then the enemy's own intake, whose result decides over knock-back, hit and kill
// effects, magic and catching. The order matters, since later steps read what earlier ones stored.
// Damage from effects that the hero cast comes in separately, through OnCastedEffectProcessed.
constexpr float kDefaultFreezeTime = 0.5f;
constexpr int kDefaultFreezeLevel = 2;
constexpr float kEffectBulletFreezeTime = 0.3f;
constexpr int kUltraBreakDefendLevel = 5;
constexpr float kTrueParrySlowScale = 0.2f;
constexpr float kTrueParrySlowTime = 1;
constexpr float kTrueParryHurtTime = 0.5f;
constexpr float kTrueParryKnockSpeed = 3;
// Caps the speed that a body blow takes over from the hero's own movement; the roll branch of
// KnockEnemyBack works without this cap.
constexpr float kMaxCarriedSpeed = 10;
constexpr float kBulletKnockShare = 0.3f;
// The square of kTinyLength, for tests on squared lengths: both treat anything shorter than
// 0.00001 as no length at all.
constexpr float kTinySquared = 0.0000000001f;
constexpr float kTinyLength = 0.00001f;

// A zero vector stays zero.
Vec2 UnitOrZero(Vec2 v) { return Length(v) < kTinyLength ? Vec2(0) : Normalized(v); }

// The first setting of the type wins if several share it. Null means that the blow carries no
// magic, and AddMagicEffect then does nothing.
const WeaponMagicSetting* MagicSettingOf(DamageType type) {
  if (type == DamageType::None) return nullptr;
  for (const WeaponMagicSetting* setting : DataManager::Instance().weaponMagicSettings) {
    if (setting && setting->type == type) return setting;
  }
  return nullptr;
}

// Null for a blow without an area as well as for an area that belongs to no trail, so callers need
// only one test.
SwordTrailAutoEntity* TrailOf(AttackArea* area) {
  return area ? FindEntityInParent<SwordTrailAutoEntity>(&area->Object()) : nullptr;
}

}  // namespace

// The state of one blow while it is worked out.
struct PlayerHits::HitInProgress {
  Blow blow;
  EnemyEntity& enemy;
  // The skill credited with the blow. It may be null, and it may also be a switched-on skill that
  // TriggerSkillsOnFirstHit added to a plain attack.
  SkillPtr skill;
  // Set only for bullets that an effect fired; a blow of the body leaves it null.
  EffectStatus* originEffect = nullptr;
  // The attack that the blow belongs to. It can be empty, for instance when a bullet's attack id
  // is below 1, and then there is no combo and the action type is None.
  AttackRecord record;
  int attackId = 0;
  // Time and level are both filled by ApplyComboAndFreeze, which must therefore run before the
  // enemy takes the damage.
  float freezeTime = 0;
  int freezeLevel = 0;
  PlayerEntity::DamageDealt dealt;
};

int PlayerEntity::GetSkillMainDamage(int attack, const SkillState& skill) const {
  return skill.Data() ? skill.Data()->GetMainDamage(attack, skill.Level()) : 0;
}

int PlayerEntity::GetSkillExtraDamage(const SkillState& skill) const {
  return skill.Data() ? skill.Data()->GetExtraDamage(skill.Level()) : 0;
}

int PlayerEntity::GetSkillDamage(int attack, const SkillState& skill) const {
  return skill.Data() ? skill.Data()->GetDamage(attack, skill.Level()) : 0;
}

// Both halves of the cache entry must match: the skill's real data as the key and this very state
// as the value. Another state of the same skill, such as the partner's, is not the hero's own.
bool PlayerEntity::IsOwnSkillState(const SkillPtr& skillState) const {
  if (!skillState) return false;
  const SkillDataNew* skill = skillState->RealData();
  return std::ranges::any_of(skillSlots->skillStateCache, [&](const auto& entry) {
    return entry.first.get() == skill && entry.second == skillState;
  });
}

EffectStatus* PlayerEntity::AddEffectToTarget(BattleEntity& target, const EffectDataNew* effect,
                                              const EffectAdding& adding) {
  return target.AddEffect(effect, adding);
}

// Before its first hit, an action can set off the switched-on skills that ride on it.
PlayerEntity::SkillPtr PlayerHits::TriggerSkillsOnFirstHit(const AttackRecord& record) {
  SkillPtr newlyTriggered;
  if (!record->haveHit && !record->activeSkills.empty()) {
    // Walks a copy, so that a change to activeSkills while a skill is paid for or added cannot
    // upset the loop.
    for (const SkillPtr& active : std::vector(record->activeSkills)) {
      const SkillDataNew* skill = active ? active->Data() : nullptr;
      if (!skill || !skill->HasAction(SkillActionFlag::Hit)) continue;
      bool paid = false;
      // The hero's own skill is really paid for, and None makes TryConsumeMp go by the type of the
      // current attack. Any other skill needs a pair of two, and then the hero's MP is only
      // tested, not spent.
      if (hero.IsOwnSkillState(active)) {
        paid = hero.TryConsumeMp(active->MP(), false, AttackActionType::None, false);
        if (paid) LogInfo("actionStatus.AddTriggeredSkill {}", skill->name);
      } else if (hero.shifter && !hero.shifter->IsSingle) {
        paid = hero.TryConsumeMp(active->MP(), false, AttackActionType::None, /*checkOnly=*/true);
      }
      if (!paid) continue;
      record->AddTriggeredSkill(active);
      // Keeps the last skill paid for, while the skill returned below is the first suitable one in
      // triggeredSkills. With several switched on, the two can differ.
      newlyTriggered = active;
    }
  }
  SkillPtr fromSkill;
  // Runs on every hit and not just the first, so a skill triggered by the first hit is credited
  // with the later hits of the same action too.
  for (const SkillPtr& triggered : record->triggeredSkills) {
    if (triggered && triggered->Data() && triggered->Data()->HasAction(SkillActionFlag::Hit)) {
      fromSkill = triggered;
      break;
    }
  }
  // The start of the action is announced only when this cooldown has run out, and announcing it
  // starts the cooldown again. The skill still rides on the blow in the meantime.
  if (newlyTriggered && newlyTriggered->CDTriggerPassive <= 0) {
    newlyTriggered->CDTriggerPassive = newlyTriggered->GetFloat(SkillParameter::CdTriggerPassive);
    AttackActionType type = AttackActionType::None;
    PlayerEntity* back = hero.shifter ? hero.shifter->GetBackPlayer() : nullptr;
    // The type tells the ActionStarting effects whose skill it is: the hero's normal or ultra
    // skill by its slot, or the back partner's normal skill as Support. Anything else stays None.
    if (newlyTriggered == hero.skillSlots->_weaponSkillStates[0]) {
      type = AttackActionType::NormalSkill;
    } else if (newlyTriggered == hero.skillSlots->_ultraSkillState) {
      type = AttackActionType::UltraSkill;
    } else if (back && back != &hero && hero.shifter && !hero.shifter->IsSingle &&
               newlyTriggered == back->GetNormalSkill()) {
      type = AttackActionType::Support;
    }
    // Only noted here. MakeDamageToEnemy fires the effects once it has finished with the source of
    // the blow.
    pendingActionStarting = {newlyTriggered, type};
  }
  return fromSkill;
}

PlayerEntity::DamageDealt PlayerEntity::MakeDamageToEnemy(Blow blow, EnemyEntity& enemy,
                                                          Collider* enemyCollider, float spreadRatio) {
  PlayerHits::HitInProgress hit{.blow = blow, .enemy = enemy};
  const DebugSettings& debug = DebugSettings::Instance();
  int damage = debug.setAttack ? TruncateToInt(debug.setAttackValue) : Attack();
  // Drops whatever an earlier blow left behind, so that its skill is not announced again for this
  // one.
  hitting->pendingActionStarting.reset();

  if (blow.bullet) {
    const BulletInfo* info = ammo->FindBulletInfo(blow.bullet);
    BulletEntity* parent = info ? info->fromBullet.Get() : nullptr;
    if (info) {
      hit.skill = info->fromSkill;
      hit.originEffect = info->fromEffect.Get();
      hit.attackId = info->fromAttackId;
      if (hit.attackId >= 1) hit.record = GetAttackStatus(hit.attackId, /*dontCreate=*/true);
    }
    // The two parts stay separate because only base goes through the bullet's GetCurrentDamage;
    // extra is added afterwards and is not scaled by it.
    int base = damage;
    int extra = 0;
    // The parent bullet's ratio counts only when neither a skill nor an effect fired the bullet,
    // since those bring their own power.
    if (!hit.skill && !hit.originEffect && parent) {
      base = TruncateToInt(base * parent->GetPropertyFloat(BulletPropertyKey::PowerRatio));
    }
    if (hit.skill) {
      base = GetSkillMainDamage(damage, *hit.skill);
      extra = GetSkillExtraDamage(*hit.skill);
    }
    // Works on top of the skill's figures when both are present. With a base of 100, a ratio of
    // 0.5 and a value of 10, base becomes 50 and extra grows by 10.
    if (hit.originEffect) {
      if (hit.originEffect->HasParam(EffectParameter::PowerRatio)) {
        base = TruncateToInt(base * hit.originEffect->GetFloat(EffectParameter::PowerRatio));
      }
      extra += hit.originEffect->GetInt(EffectParameter::PowerValue);
    }
    damage = extra + blow.bullet->GetCurrentDamage(base) + blow.bullet->GetExtraDamage();
    // A bullet that deals no damage still sets off its skill's on-hit effects, then leaves before
    // stagger, intake, MP gain and knock-back.
    if (blow.bullet->HaveStaticFlag(BulletStaticFlag::NoDamage)) {
      hitting->TryTriggerSkillEffectOnHit(hit.skill, enemy, blow);
      hit.dealt.result = DamageResult::Pass;
      return hit.dealt;
    }
    // Comes after the damage is fixed, so a switched-on skill does not change what the bullet
    // deals. It does count from here on, for stagger, effects and knock-back.
    if (!hit.skill && hit.record) hit.skill = hitting->TriggerSkillsOnFirstHit(hit.record);
    Effects().ProcessEffects(EffectTiming::BulletHitEnemy, {.target = &enemy, .attackBullet = blow.bullet});
  } else {
    if (_status == RoleState::Parry) {
      hit.skill = usingDefendSkillState;
      const bool listed = defence->IsParriedAlready(enemy.mountedSceneObject);
      // An enemy already on the parry list is struck again only once isParryingStartMakeDamage is
      // set; until then the touch passes without effect.
      if (!defence->isParryingStartMakeDamage && listed) {
        hit.dealt.result = DamageResult::Pass;
        return hit.dealt;
      }
      if (!listed) RealParryEnemy(&enemy, true);
      const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
      OnFightFeedback(HitFeedback{.pos = (enemy.Position2D() + Position2D()) * 0.5f,
                                  .actionType = HitEffectActionType::Parry,
                                  .hitStopType = HitEffectActionType::Parry,
                                  .hue = weapon ? weapon->hitEffectHue : Color::Clear()});
      hit.dealt.isParried = true;
    } else if (_status == RoleState::Skill) {
      hit.skill = usingSkillState;
    }
    if (SwordTrailAutoEntity* trail = TrailOf(blow.area)) {
      // A trail listed in skillUpTrails belongs to the upper skill, which then replaces the skill
      // taken from the hero's state.
      const bool isSkillUpTrail =
          std::ranges::any_of(attackState->skillUpTrails, [&](const auto& up) { return up.Get() == trail; });
      if (isSkillUpTrail && usingUpperSkillState) hit.skill = usingUpperSkillState;
      // Scales the attack before the skill's formula sees it, and rounds up: 25 at a ratio of 0.5
      // goes on as 13.
      if (trail->IsSub) damage = CeilToInt(damage * trail->PowerRatio);
    }
    hit.attackId = attackState->_attackId;
    hit.record = GetCurrentAttackStatus();
    // A skill already found from the hero's state or trail keeps the credit, and switched-on
    // skills are then not tried at all.
    if (!hit.skill && hit.record) {
      hit.skill = hitting->TriggerSkillsOnFirstHit(hit.record);
      if (hit.skill && hit.skill->Data()) LogInfo("fromSkill = {}", hit.skill->Data()->name);
    }
    if (hit.skill && hit.skill->Data()) {
      const SkillDataNew& skill = *hit.skill->Data();
      if (!skill.HavePower()) {
        damage = 0;
      } else if (skill.useType == SkillUseType::Charge) {
        // An uncharged release counts as phase 1. With an attack of 100, DamageValue 0.5,
        // DamageAttackMult 1.5 and phase 2, the factor is 0.5 + 1 + 0.5 * 2 = 2.5 and the damage
        // 250.
        const int phase = chargePhase == 0 ? 1 : chargePhase;
        damage = TruncateToInt(damage * (hit.skill->GetFloat(SkillParameter::DamageValue) + 1 +
                                         hit.skill->GetFloat(SkillParameter::DamageAttackMult) / 3 * phase));
      } else {
        damage = GetSkillDamage(damage, *hit.skill);
      }
    }
    // The area that the roll carries deals damage only while the hero rolls with
    // SpecialRollAttack. Otherwise the figure worked out above is thrown away for 0, though the
    // blow itself goes on.
    if (dodge->RollAttackArea() && blow.area == dodge->RollAttackArea().Get()) {
      EffectStatus* roll = CheckPassiveController().FindOneEffectByType(EffectTypeNew::SpecialRollAttack);
      damage = roll && _status == RoleState::Roll
                   ? TruncateToInt(roll->GetFloat(EffectParameter::PowerRatio) * damage) +
                         roll->GetInt(EffectParameter::PowerValue)
                   : 0;
    }
  }
  // Must come before CalcDamage below, so that whatever the start of the action sets off is in
  // place when the damage is scaled.
  if (hitting->pendingActionStarting) {
    Effects().ProcessEffects(EffectTiming::ActionStarting,
                             {.target = &enemy,
                              .fromSkill = hitting->pendingActionStarting->first.get(),
                              .fromEffect = hit.originEffect,
                              .action = hitting->pendingActionStarting->second});
    hitting->pendingActionStarting.reset();
  }
  const AttackActionType actionType = hit.record ? hit.record->type : AttackActionType::None;
  // A ratio of zero or less means no spreading and leaves the damage whole. Otherwise it rounds
  // down: 15 at 0.5 gives 7.
  if (spreadRatio > 0) damage = FloorToInt(damage * spreadRatio);
  if (hit.skill && hit.skill->Data() && hit.skill->Data()->HasParam(SkillParameter::DamageFirstScale)) {
    // The flag sits on the skill state and not on the enemy, so once one enemy has taken the
    // scaled blow, a second one gets the plain damage while the flag stays set.
    if (!hit.skill->HaveCurrentMadeDamage) {
      damage = TruncateToInt(damage * hit.skill->GetFloat(SkillParameter::DamageFirstScale));
    }
    hit.skill->HaveCurrentMadeDamage = true;
  }
  // Striking out of stealth adds its ratio and ends the stealth, unless it is of the persistent
  // kind. The ratio is read before the removal because the effect is not to be used after it.
  if (EffectStatus* stealth = CheckPassiveController().FindOneEffectByType(EffectTypeNew::Stealth)) {
    const float ratio = stealth->GetFloat(EffectParameter::PowerRatio);
    if (ratio > 0) damage = TruncateToInt(damage * ratio);
    if (stealth->data->subType != EffectSubType::StealthPersist)
      CheckPassiveController().RemoveEffect(stealth);
  }

  // Changes damage in place as well as the stagger, so it belongs before the effects that scale
  // damage.
  hitting->ApplyComboAndFreeze(hit, actionType, damage);
  enemy.TakingDamageFromDireciton(hitting->DamageDirection(hit));

  EffectPower power;
  // A sleeping enemy skips these effects, so the power keeps its starting values and no passive
  // can raise or force the outcome.
  if (!enemy.IsSleep())
    Effects().ProcessEffects(EffectTiming::CalcDamage, power.ratio, power.value,
                             hitting->HitContext(hit, actionType));
  hit.dealt.isForceKill = power.IsKill();
  // The critical level is read from the ratio alone; a flat value, however large, does not count.
  // A ratio of 1.6 gives M and 2 gives L.
  if (power.ratio >= 2) {
    hit.dealt.critical = CriticalLevel::L;
  } else if (power.ratio >= 1.5f) {
    hit.dealt.critical = CriticalLevel::M;
  }
  // The flat value is added after scaling, so the ratio does not touch it: 40 at a ratio of 1.5
  // with a value of 5 deals 65.
  damage = power.value + ScaleDealtDamage(damage, power.ratio);

  // Only an attack area carries a damage type, so a bullet that arrives without one has no magic
  // to pass on.
  const DamageType damageType = blow.area ? blow.area->GetDamageType() : DamageType::None;
  const bool fixedMagic = blow.area && blow.area->IsDamageTypeFromFixedWeaponMagic;
  const WeaponMagicSetting* magic = MagicSettingOf(damageType);
  const EffectStatus* armorIgnore = CheckPassiveController().FindOneEffectByType(EffectTypeNew::ArmorIgnore);
  const bool isUltra = hit.skill && hit.skill->Data() && hit.skill->Data()->HasFlag(SkillFlag::Ultra);

  DamageResult result;
  // A forced kill goes around TakeDamage, so stagger, armor and the breaking of a defence play no
  // part in it.
  if (hit.dealt.isForceKill) {
    result = enemy.Kill(damage, mountedSceneObject);
  } else {
    // In a combo only a step with nothing after it asks for the intake's knock-back; steps in the
    // middle do not. Blows outside a combo do.
    const bool knock = !currentUsingCombo || currentUsingCombo->nextCombos.empty();
    result = enemy.TakeDamage(
        damage, {.freezeTime = hit.freezeTime,
                 .freezeLevel = hit.freezeLevel,
                 .isKnockBack = knock,
                 .attacker = mountedSceneObject,
                 .attackArea = blow.area,
                 .hittingCollider = enemyCollider,
                 .armorIgnore = armorIgnore ? armorIgnore->GetFloat(EffectParameter::EffectRatio) : 0,
                 .breakDefendLevel = isUltra ? kUltraBreakDefendLevel : 0,
                 .attackingBattleObject = this,
                 .attackingBullet = blow.bullet});
  }
  // The damage sent to the enemy, whatever the result. A caller must read both to know whether it
  // landed.
  hit.dealt.damage = damage;
  hit.dealt.result = result;

  const SwordTrailAutoEntity* trail = TrailOf(blow.area);
  const bool isWave = trail && trail->IsWave();
  // Waves, blows from effects and skills other than heavy attacks earn nothing. This stands before
  // the result is looked at, so earning does not depend on how the enemy took the blow.
  if (!isWave && !hit.originEffect &&
      (!hit.skill || (hit.skill->Data() && hit.skill->Data()->HasFlag(SkillFlag::HeavyAttack)))) {
    GainMpEpAfterMakeDamage(hit.record.get());
  }
  // A catching blow holds the enemy, so KnockEnemyBack is told not to push it away.
  const bool catches =
      (hit.skill && hit.skill->Data() && hit.skill->Data()->HasFlag(SkillFlag::CollideCatch)) ||
      (currentUsingCombo && currentUsingCombo->isCatch);

  if (result == DamageResult::TrueParry) {
    tmpCurrentAttacker = enemy.mountedSceneObject;
    // Only a blow of the body is thrown back at the hero with slow motion, a hurt state and a
    // push. Bullets, waves and skills are parried without that, and all of them go on to the steps
    // after this chain.
    if (!blow.bullet && !isWave && _status != RoleState::Skill) {
      OnFightFeedback(TimeSlowNotice{TimeSlowType::Effect, kTrueParrySlowScale, kTrueParrySlowTime});
      AddHurtEffect({.timeHurt = kTrueParryHurtTime, .level = 2, .attacker = enemy.mountedSceneObject});
      BeenKnockBack(enemy.mountedSceneObject,
                    {.isForce = true, .speed = kTrueParryKnockSpeed, .showHurt = true});
    }
  } else if (result == DamageResult::Pass) {
    // Leaves before magic, skill effects and catching, none of which may follow a blow that
    // passed.
    return hit.dealt;
  } else if (result == DamageResult::Receive) {
    const bool rollKnocks = _status == RoleState::Roll && HaveEffect(EffectTypeNew::SpecialRollKnock);
    const EffectContext context = hitting->HitContext(hit, actionType);
    // A blow without damage knocks back and sets off Hit effects only when a roll with
    // SpecialRollKnock delivers it.
    if (damage >= 1 || rollKnocks) {
      hitting->KnockEnemyBack(hit, catches);
      Effects().ProcessEffects(EffectTiming::Hit, context);
    }
    // Asked after the Hit effects have run, so a death that they bring about would count as a kill
    // too.
    if (enemy.IsDead()) {
      Effects().ProcessEffects(EffectTiming::Kill, context);
      if (IsBackup) {
        if (PlayerEntity* main = Partner()) {
          // The partner gets a copy with Support as its action, so that her effects can tell a
          // helper's kill from her own. The hero's context stays as it was.
          EffectContext asSupport = context;
          asSupport.action = AttackActionType::Support;
          main->Effects().ProcessEffects(EffectTiming::Kill, asSupport);
        }
      }
      hitting->TryTriggerSkillEffectOnKill(hit.skill, enemy, blow);
      OnStatisticsNotice(
          CountNotice(RecordItem::PlayerKillEnemy, enemy.monsterData ? enemy.monsterData->id : 0));
      Game::Progression().OnPlayerKillEnemy(enemy);
    }
  }
  // Every result except Pass reaches this point, a true parry included.
  hitting->AddMagicEffect(hit, magic, fixedMagic);
  hitting->AddSkillEffectsAtTarget(hit);
  if (catches) TryCatchRole(&enemy, /*includeTeam=*/false);
  return hit.dealt;
}

// The circumstances of a blow, as the effects of its damage, hit and kill see them.
EffectContext PlayerHits::HitContext(const HitInProgress& hit, AttackActionType actionType) const {
  const std::shared_ptr<ItemData> weapon =
      hero.data->Equipping() ? hero.data->Equipping()->CurrentWeapon() : nullptr;
  // Holds bare pointers into the blow, its skill and its effect, so it is good only while the blow
  // is being worked out. The reserved field carries the attack id, 0 when none was found.
  return {.target = &hit.enemy,
          .fromSkill = hit.skill.get(),
          .fromEffect = hit.originEffect,
          .attacker = hero.mountedSceneObject,
          .attackArea = hit.blow.area,
          .reserved = hit.attackId,
          .checkEquip = weapon.get(),  // The equipment keeps it.
          .action = actionType};
}

// A product that truncates to 0 still deals 1, unless the ratio or the damage was 0.
int PlayerEntity::ScaleDealtDamage(int damage, float ratio) {
  int product = TruncateToInt(ratio * damage);
  // A damage of 3 at a ratio of 0.25 comes to 0.75, truncates to 0 and lands as 1, while a ratio
  // of 0 keeps it at 0.
  if (product == 0 && ratio > 0 && damage > 0) product = 1;
  return product;
}

void PlayerHits::ApplyComboAndFreeze(HitInProgress& hit, AttackActionType actionType, int& damage) {
  const GameConst& rules = Game::Const();
  const bool byCombo =
      actionType == AttackActionType::LightAttack || actionType == AttackActionType::HeavyAttack ||
      actionType == AttackActionType::RollAttack || actionType == AttackActionType::CharacterSpecial;
  Combo combo = hit.record ? hit.record->comboSetting : nullptr;
  // Other actions, and blows without a combo setting, keep their damage and take the default
  // stagger.
  if (byCombo && combo) {
    // The combo's ratio is left out when the credited skill is the attack skill itself.
    if (!(hit.skill && hit.skill == hero.attackState->attackSkillState))
      damage = TruncateToInt(damage * combo->powerRatio);
    if (hit.record->heavyLevel > combo->level && hit.record->extraPhasePower > 0) {
      damage = TruncateToInt(damage * hit.record->extraPhasePower);
    }
    // Any 0 at this point becomes 1: a damage of 3 at a ratio of 0.25 truncates to 0 and goes on
    // as 1.
    if (damage == 0) damage = 1;
    hit.freezeTime = combo->freezeTime;
    hit.freezeLevel = combo->freezeLevel;
  } else {
    hit.freezeLevel = kDefaultFreezeLevel;
    hit.freezeTime = kDefaultFreezeTime;
  }
  // These effects change only the combo or default stagger. The bullet and skill settings below
  // replace the result and do not add to it.
  EffectPower freeze;
  hero.Effects().ProcessEffects(EffectTiming::CalcAttackFreeze, freeze.ratio, freeze.value);
  hit.freezeTime *= freeze.ratio;
  hit.freezeLevel += freeze.value;

  if (hit.blow.bullet) {
    // From weakest to strongest: this fixed time for bullets of effects, then the bullet's own
    // properties, then the skill further down.
    if (hit.originEffect) hit.freezeTime = kEffectBulletFreezeTime;
    if (auto time = hit.blow.bullet->TryGetPropertyFloat(BulletPropertyKey::FreezeTime))
      hit.freezeTime = *time;
    if (auto level = hit.blow.bullet->TryGetPropertyInt(BulletPropertyKey::FreezeLevel))
      hit.freezeLevel = *level;
  }
  if (hit.skill && hit.skill->Data()) {
    const SkillDataNew& skill = *hit.skill->Data();
    const bool ultra = skill.HasFlag(SkillFlag::Ultra);
    // With a skill, level and time are both set afresh, first from the game's rules and then from
    // the skill's own parameters where it has them.
    hit.freezeLevel = ultra ? rules.DefaultPlayerUltraFreezeLevel : rules.DefaultPlayerSkillFreezeLevel;
    if (ultra) {
      hit.freezeTime = hit.blow.bullet ? rules.DefaultPlayerUltraSkillBulletFreezeTime
                                       : rules.DefaultPlayerUltraSkillFreezeTime;
    } else {
      hit.freezeTime =
          hit.blow.bullet ? rules.DefaultPlayerSkillBulletFreezeTime : rules.DefaultPlayerSkillFreezeTime;
    }
    if (skill.HasParam(SkillParameter::FreezeLevel))
      hit.freezeLevel = hit.skill->GetInt(SkillParameter::FreezeLevel);
    if (skill.HasParam(SkillParameter::FreezeTime))
      hit.freezeTime = hit.skill->GetFloat(SkillParameter::FreezeTime);
  }
  if (const PowerUpStatus* talent = hero.GetOneTalentByMetaType(EffectSubType::MetaFreezeAttack)) {
    const float chance = talent->GetFloat(EffectParameter::Chance);
    // A chance of 0 is read as certain and not as never; any other value is compared with a random
    // draw.
    if (chance == 0 || Random::Value() < chance)
      hit.freezeLevel += talent->GetInt(EffectParameter::EffectValue);
  }
  // Capped last, so the talent's bonus cannot lift the level over the maximum. The time has no
  // cap.
  hit.freezeLevel = std::min(hit.freezeLevel, rules.MaxPlayerFreezeLevel);
}

// Points from the enemy towards where the blow comes from, which is by default the hero.
Vec2 PlayerHits::DamageDirection(const HitInProgress& hit) const {
  Vec2 direction = Normalized(hero.Position2D() - hit.enemy.Position2D());
  const bool straight =
      hero._status == RoleState::Attack && hero.currentUsingCombo && hero.currentUsingCombo->isStraightAttack;
  if (!straight && hit.blow.area) {
    if (const SwordTrailAutoEntity* trail = TrailOf(hit.blow.area); trail && trail->IsCurve()) {
      // A curved swing strikes across the line between trail and enemy, so that line is turned by
      // a quarter, to the side that fits the swing. A straight combo attack skips this and keeps
      // the hero's direction.
      direction = Rotated(Normalized(trail->Position2D() - hit.enemy.Position2D()),
                          trail->IsClockwise() ? -90.f : 90.f);
    } else if (!trail && hit.blow.bullet) {
      direction = Normalized(hit.blow.bullet->LastPosition() - hit.enemy.Position2D());
    }
  }
  return UnitOrZero(direction);
}

// The speed comes from the first source that gives one: the skill's KnockSpeed, then the bullet,
// then the hero's body. A skill speed of 0 counts as none. Unless the bullet pushes, the enemy is
// driven away from the hero.
void PlayerHits::KnockEnemyBack(const HitInProgress& hit, bool catches) {
  const bool skillKnocks =
      hit.skill && hit.skill->Data() && hit.skill->Data()->HasParam(SkillParameter::KnockSpeed);
  float speed = skillKnocks ? hit.skill->GetFloat(SkillParameter::KnockSpeed) : 0;
  Vec2 direction{0};
  SceneObject* knocker = hero.mountedSceneObject;
  bool byBody = true;
  if (BulletEntity* bullet = hit.blow.bullet; bullet && speed == 0) {
    const bool hasOwn = bullet->HaveProperty(BulletPropertyKey::KnockSpeed) ||
                        bullet->HaveProperty(BulletPropertyKey::KnockSpeedRatio);
    const float bulletSpeed = Length(bullet->GetVelocity());
    // A bullet that stands still and has no knock setting of its own cannot push, so the hero's
    // body does it instead.
    if (!hasOwn && bulletSpeed * bulletSpeed < kTinySquared) {
      byBody = true;
    } else {
      byBody = false;
      if (!hasOwn) {
        // Without settings of its own, a bullet passes on part of its speed: 20 gives 6. A fixed
        // KnockSpeed wins over a ratio when the bullet has both.
        speed = kBulletKnockShare * bulletSpeed;
      } else if (bullet->HaveProperty(BulletPropertyKey::KnockSpeed)) {
        speed = bullet->GetPropertyFloat(BulletPropertyKey::KnockSpeed);
      } else {
        speed = bullet->GetPropertyFloat(BulletPropertyKey::KnockSpeedRatio) * bulletSpeed;
      }
      if (EffectStatus* boost =
              hero.CheckPassiveController().FindOneEffectByType(EffectTypeNew::BulletKnockSpeed)) {
        if (boost->HasParam(EffectParameter::EffectRatio))
          speed *= boost->GetFloat(EffectParameter::EffectRatio);
        speed += boost->GetFloat(EffectParameter::EffectValue);
      }
      direction = hit.enemy.Position2D() - bullet->LastPosition();
      direction = LengthSquared(direction) < kTinySquared ? Vec2(0) : Normalized(direction);
      knocker = bullet->mountedSceneObject;
    }
  }
  if (byBody && speed == 0) {
    const float carried = std::min(Length(hero.GetVelocity()), kMaxCarriedSpeed);
    if (hero.IsAttacking() && hero.currentUsingCombo) {
      // A negative knockSpeed forbids the push. Otherwise the faster of movement and setting
      // counts: with a setting of 4, a hero at speed 2 knocks at 4, and one at 14 knocks at the
      // cap of 10.
      speed =
          hero.currentUsingCombo->knockSpeed < 0 ? 0 : std::max(carried, hero.currentUsingCombo->knockSpeed);
    } else if (hero._status == RoleState::Roll) {
      EffectStatus* roll = hero.CheckPassiveController().FindOneEffectByType(EffectTypeNew::SpecialRollKnock);
      speed = roll ? roll->GetFloat(EffectParameter::EffectRatio) * Length(hero.GetVelocity()) +
                         roll->GetFloat(EffectParameter::EffectValue)
                   : 0;
    } else {
      speed = carried;
    }
  }
  // No usable direction from a bullet means straight away from the hero, and if the two stand on
  // one spot, the way she faces up.
  if (LengthSquared(direction) < kTinySquared) {
    direction = hit.enemy.Position2D() - hero.Position2D();
    direction = LengthSquared(direction) < kTinySquared ? hero.Up() : Normalized(direction);
  }
  if (catches || speed <= 0) return;
  // The callback may run long after this blow, so it holds a Ref and does nothing once the hero is
  // gone.
  hit.enemy.BeenKnockBack(knocker, {.speed = speed,
                                    .direction = direction,
                                    .onKnockBackToWall = [self = Ref<PlayerEntity>(&hero)](
                                                             RoleEntity& other, const Contact& contact) {
                                      if (self) self->OnKnockBackOtherToWall(other, contact);
                                    }});
}

void PlayerHits::AddMagicEffect(const HitInProgress& hit, const WeaponMagicSetting* magic, bool fixedMagic) {
  if (!magic || magic->effectDamage <= 0) return;
  // The chance depends on what dealt the blow and on whether the magic is fixed to the weapon. The
  // same choice sets the source of the effect, which a plain attack leaves empty.
  float chance;
  std::optional<EffectSource> source;
  if (hit.skill) {
    chance = fixedMagic ? magic->weaponSkill : magic->chanceSkill;
    source = EffectSource(*hit.skill, hero.id);
  } else if (hit.originEffect) {
    // The effect's own chance wins. Without one, magic fixed to the weapon does not trigger from
    // effects, and other magic uses its general chance.
    chance = hit.originEffect->HasParam(EffectParameter::MagicEffectChance)
                 ? hit.originEffect->GetFloat(EffectParameter::MagicEffectChance)
             : fixedMagic ? 0
                          : magic->chanceEffect;
    source = EffectSource(*hit.originEffect, hero.id);
  } else {
    chance = fixedMagic ? magic->weaponAttack : magic->chanceAttack;
  }
  if (chance > 0) {
    const EffectStatus* rate =
        hero.CheckPassiveController().FindOneEffectByType(EffectTypeNew::MagicTriggerRate);
    // Raises the chance in proportion and not by points: 0.2 with a rate of 0.5 becomes 0.3.
    chance *= 1 + (rate ? rate->GetFloat(EffectParameter::EffectRatio) : 0);
  }
  if (Random::Value() > chance) return;
  if (const EffectDataNew* effect = DataManager::Instance().GetEffectNew(magic->effectDamage)) {
    hero.AddEffectToTarget(hit.enemy, effect, {.level = 0, .source = source});
  }
}

void PlayerHits::AddSkillEffectsAtTarget(const HitInProgress& hit) {
  if (hit.skill && hit.skill->Data()) {
    const SkillState& skill = *hit.skill;
    const SkillDataNew& data = *skill.Data();
    if (data.HasParam(SkillParameter::EffectAtTarget)) {
      const int effectId = skill.GetInt(SkillParameter::EffectAtTarget);
      const EffectDataNew* effect = DataManager::Instance().GetEffectNew(effectId);
      // The struck enemy always heads the list. The spread skips it, so that it is not served
      // twice, and leaves out the dead.
      std::vector<BattleEntity*> targets{&hit.enemy};
      if (data.HasParam(SkillParameter::EffectAtTargetSpread)) {
        const float range = skill.GetFloat(SkillParameter::EffectAtTargetSpread);
        for (BattleEntity* near : GameFunctions::GetBattleObjectsNearExactly(
                 RenderObjectType::Enemy, hit.enemy.Position(), range, hero.team, {.includeHide = true})) {
          if (near != &hit.enemy && !near->IsDead()) targets.push_back(near);
        }
      }
      // The duration meant for targets goes before the general one, and -1 is passed on when the
      // skill has neither.
      float time = -1;
      if (data.HasParam(SkillParameter::DurationEffectToTarget)) {
        time = skill.GetFloat(SkillParameter::DurationEffectToTarget);
      } else if (data.HasParam(SkillParameter::DurationEffect)) {
        time = skill.GetFloat(SkillParameter::DurationEffect);
      }
      const int stack = data.HasParam(SkillParameter::EffectAtTargetStack)
                            ? skill.GetInt(SkillParameter::EffectAtTargetStack)
                            : 1;
      for (BattleEntity* target : targets) {
        if (!effect) break;
        // One attack adds the same effect of the same skill to a target only once, however many of
        // its blows land or spread there. Without a record nothing is remembered, and each blow
        // adds it again.
        if (hit.record) {
          if (hit.record->CheckHaveAddEffect(target, effectId, hit.skill.get())) continue;
          hit.record->RecordAddEffect(target, effectId, hit.skill.get());
        }
        hero.AddEffectToTarget(*target, effect,
                               {.level = skill.Level(),
                                .timeOverride = time,
                                .stack = stack,
                                .source = EffectSource(skill, hero.id)});
      }
    }
    // Runs whether or not the skill has an effect for the target, since its trigger and self
    // effects are separate parameters.
    TryTriggerSkillEffectOnHit(hit.skill, hit.enemy, hit.blow);
  } else if (hit.blow.bullet && hit.originEffect) {
    // A bullet fired by an effect and without a skill passes on the effects linked to its origin,
    // at the level of that origin.
    for (int linked : hit.originEffect->FindLinkEffects(LinkEffectType::AddToTarget)) {
      if (const EffectDataNew* effect = DataManager::Instance().GetEffectNew(linked)) {
        hero.AddEffectToTarget(
            hit.enemy, effect,
            {.level = hit.originEffect->level, .source = EffectSource(*hit.originEffect, hero.id)});
      }
    }
  }
}

void PlayerHits::TryTriggerSkillEffectOnHit(const SkillPtr& skillState, EnemyEntity& enemy, Blow blow) {
  if (!skillState || !skillState->Data()) return;
  const SkillDataNew& skill = *skillState->Data();
  // Acts once on the enemy without going through AddEffect, unlike the self effect below, which
  // the hero receives as a status.
  if (skill.HasParam(SkillParameter::EffectTrigger)) {
    if (const EffectDataNew* passive =
            DataManager::Instance().GetEffectNew(skillState->GetInt(SkillParameter::EffectTrigger))) {
      hero.Effects().ActOnce(*passive, skillState->Level(), &enemy,
                             {.target = &enemy, .attackArea = blow.area, .attackBullet = blow.bullet});
    }
  }
  AddSkillSelfEffect(skillState, SkillParameter::EffectAtSelfOnHit);
}

void PlayerHits::TryTriggerSkillEffectOnKill(const SkillPtr& skillState, EnemyEntity& /*enemy*/,
                                             Blow /*blow*/) {
  AddSkillSelfEffect(skillState, SkillParameter::EffectAtSelfOnKill);
}

void PlayerHits::AddSkillSelfEffect(const SkillPtr& skillState, SkillParameter parameter) {
  if (!skillState || !skillState->Data() || !skillState->Data()->HasParam(parameter)) return;
  if (const EffectDataNew* effect = DataManager::Instance().GetEffectNew(skillState->GetInt(parameter))) {
    hero.AddEffect(effect, {.level = skillState->Level(), .source = EffectSource(*skillState, hero.id)});
  }
}

void PlayerEntity::GainMpEpAfterMakeDamage(const AttackActionStatus* record) {
  // A helper out as backup earns nothing by this path, and neither does a dead hero. A lock on MP
  // stops only the MP; ultra energy is still gained.
  if (IsBackup || IsDead()) return;
  if (!IsMpLocking) {
    float amount = data->MpRecovery();
    // A combo step with a positive gainMp replaces the hero's usual recovery and is not added to
    // it.
    if (record && record->comboSetting && record->comboSetting->gainMp > 0)
      amount = record->comboSetting->gainMp;
    GainMpAfterMakeDamageReal(amount * Game::Const().AttackMpRecoverRatio);
  }
  GainEpAfterMakeDamageReal(data->EpRecovery());
}

// The share of an effect that triggers: its ratio, when it has one, and then its value.
float PlayerHits::ScaleGain(EffectTypeNew type, float amount) {
  if (EffectStatus* gain = hero.Effects().TryTriggerOneEffectByType(type)) {
    // The ratio comes before the value: 4 at a ratio of 1.5 with a value of 1 gives 7.
    if (gain->HasParam(EffectParameter::EffectRatio)) amount *= gain->GetFloat(EffectParameter::EffectRatio);
    amount += gain->GetFloat(EffectParameter::EffectValue);
  }
  return amount;
}

void PlayerEntity::GainMpAfterMakeDamageReal(float amount) {
  // What a backup skill earns goes to the partner and is scaled there by the partner's own
  // effects. With no partner it is lost.
  if (IsInBackupSkill()) {
    if (PlayerEntity* other = Partner()) other->GainMpAfterMakeDamageReal(amount);
    return;
  }
  RecoverMp(hitting->ScaleGain(EffectTypeNew::MpGain, amount), /*dontShowNumber=*/true,
            /*showRecoverEffect=*/false);
}

void PlayerEntity::GainEpAfterMakeDamageReal(float amount) {
  if (IsInBackupSkill()) {
    if (PlayerEntity* other = Partner()) other->GainEpAfterMakeDamageReal(amount);
    return;
  }
  if (!GetUltraSkill() || !shifter || !shifter->playerInfo) return;
  // Recovery is counted in hundredths of a unit: 5 adds 0.05, and one whole unit pays for an
  // ultra. A hero without an ultra skill or a pair record has gained nothing by now.
  shifter->playerInfo->FillUltraEnergy(hitting->ScaleGain(EffectTypeNew::EpGain, amount) / 100);
}

void PlayerEntity::TryCatchRole(RoleEntity* role, bool includeTeam) {
  if (!role || role == this) return;
  // A role already held is refused, because hits and collisions can report the same one over and
  // over.
  if (std::ranges::any_of(attackState->catchingDict,
                          [&](const Ref<RoleEntity>& held) { return held.Get() == role; }))
    return;
  if ((!includeTeam && role->team == team) || role->HaveStaticFlag(ObjectStaticFlag::NoMove)) return;
  hitting->CatchRole(*role);
}

void PlayerHits::CatchRole(RoleEntity& role) {
  // Listed before the role is told, so a collision reported during the call already finds it held.
  // The list grows only here, and ReleaseCatching empties it.
  hero.attackState->catchingDict.emplace_back(&role);
  role.CatchedByOther([self = Ref<PlayerEntity>(&hero)](RoleEntity& held, Collider& collider) {
    return self ? self->hitting->OnTriggerEnterOrStayPassFromCatching(held, collider) : false;
  });
}

bool PlayerHits::OnTriggerEnterOrStayPassFromCatching(RoleEntity& /*held*/, Collider& collider) {
  // Catching spreads: a role that a held one runs into is tried as well, under the same rules. The
  // answer is true even if nothing new was caught.
  hero.TryCatchRole(FindEntityInParent<RoleEntity>(&collider), false);
  return true;
}

void PlayerEntity::ReleaseCatching(const SkillDataNew* skill, bool includeAttack) {
  if (!skill) skill = usingSkill.get();
  // Without any skill there is nothing that catches.
  const bool catches = skill && skill->HasFlag(SkillFlag::CollideCatch);
  // Releases only at the end of a skill that catches, unless the caller includes attacks, whose
  // combo steps can catch without any skill.
  if (!catches && !includeAttack) return;
  // Walks a copy, as a release may call back into the hero. Roles that are gone or trash are
  // skipped, and the list is cleared of them all the same.
  for (const Ref<RoleEntity>& held : std::vector(attackState->catchingDict)) {
    if (held && !held->IsTrash()) held->ReleaseCatchedBy();
  }
  attackState->catchingDict.clear();
}

void PlayerEntity::OnCastedEffectProcessed(EffectStatus& effect, BattleEntity* target,
                                           const EffectPower& power) {
  const std::shared_ptr<ItemData> weapon = data->Equipping() ? data->Equipping()->CurrentWeapon() : nullptr;
  const ItemData* equipment = nullptr;
  SkillPtr skill;
  AttackActionType actionType = AttackActionType::None;
  // Finds out again what cast the effect. A weapon counts only if it is still the one in hand, and
  // of several skills the first that can be found gives the action type.
  for (const EffectSource& source : effect.effectSources) {
    if (source.sourceType == EffectSourceType::Equip && weapon && source.sourceId == weapon->UniqueID()) {
      equipment = weapon.get();
    }
    if (source.sourceType == EffectSourceType::Skill && !skill) {
      skill = FindSkillFromSkillId(source.sourceId);
      if (skill) actionType = skill->Action;
    }
  }
  if (target && target->team != team && effect.data->type == EffectTypeNew::Damage) {
    const EffectContext context{.target = target,
                                .fromSkill = skill.get(),
                                .fromEffect = &effect,
                                .attacker = mountedSceneObject,
                                .checkEquip = equipment,
                                .action = actionType};
    // Repeats the timing for the main hero when a backup cast the effect. Here the partner sees
    // the action unchanged, not turned into Support as after a direct kill.
    const auto fire = [&](EffectTiming timing) {
      Effects().ProcessEffects(timing, context);
      if (IsBackup) {
        if (PlayerEntity* main = Partner()) main->Effects().ProcessEffects(timing, context);
      }
    };
    if (effect.data->conditionDict.contains(EffectConditionType::Cycle))
      fire(EffectTiming::EnemyDotTriggering);
    // An effect without ratio or value did no harm this time, so a target found dead is not
    // counted as its kill.
    if ((power.ratio > 0 || power.value > 0) && target->IsDead()) fire(EffectTiming::Kill);
  }
  RoleEntity::OnCastedEffectProcessed(effect, target, power);
}

}  // namespace game
