// What a blow does to a hero once it arrives: the invincibilities and passives that may turn it away, the
// sharing with summons and others, armour, the guard, and then the HP lost, the stagger and the flashes.
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_area.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/effects/summon_unit.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_pair.h"
#include "game/player/player_shift_controller.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {
namespace {

using RoleAction = MessageMainGame::RoleActionType;

// The hurt level is the index into this table, read through GetHurtId, so the order of the entries
// is a rule: level 0 gives PlayerHurtS, level 2 PlayerHurtL, level 5 PlayerHurtProtectStand.
constexpr std::array HurtsEffectId{EffectId::PlayerHurtS,       EffectId::PlayerHurtM,
                                   EffectId::PlayerHurtL,       EffectId::PlayerHurtParried,
                                   EffectId::PlayerHurtProtect, EffectId::PlayerHurtProtectStand};

constexpr float kDyingSlowScale = 0.1f;
constexpr float kDyingSlowTime = 1;
constexpr float kEffectHurtFlash = 0.3f;
constexpr float kHitStopTime = 0.03f;
constexpr float kLightHitVibration = 0.3f;
constexpr float kLightHitVibrationTime = 0.1f;
// Serves twice in AddHurtEffect: as the length of the full stop and as the length of the vibration
// of a heavy hurt.
constexpr float kHeavyHurtStop = 0.12f;
constexpr float kLightHurtStop = 0.05f;
constexpr float kLightHurtVibration = 0.7f;
constexpr float kLightHurtVibrationTime = 0.1f;
constexpr float kFrozenWaggleAmount = 0.1f;

// The attack area decides first; a bullet is asked for its own area only when the hit carries
// none. Whatever is left, a hit without an attacker included, counts as Melee.
DamageType DamageTypeOf(const DamageInfo& hit) {
  if (hit.attackArea) return hit.attackArea->GetDamageType();
  if (auto* bullet = GetEntity<BulletEntity>(hit.attacker); bullet && bullet->GetAttackArea()) {
    return bullet->GetAttackArea()->GetDamageType();
  }
  return DamageType::Melee;
}

// Armour takes from these; poison, traps and the rest get past it.
bool IsPhysicalForDefence(DamageType type) { return GameFunctions::IsPhysicsDamage(type); }
bool IsMagicalForDefence(DamageType type) { return GameFunctions::IsMagicDamage(type); }

// The enemy that is to blame for a hit, for the statistics.
EnemyEntity* CulpritOf(const DamageInfo& hit) {
  if (auto* enemy = dynamic_cast<EnemyEntity*>(hit.attackingBattleObject)) return enemy;
  if (auto* enemy = GetEntity<EnemyEntity>(hit.attacker)) return enemy;
  // A caster that is gone or is no enemy gives null here, and the caller must cope with that.
  if (hit.attackingBullet) return dynamic_cast<EnemyEntity*>(hit.attackingBullet->Caster.Get());
  return nullptr;
}

// Empty slots, trashed units and the dead are left out. The list is a copy of borrowed pointers,
// meant for use at once and not for keeping.
std::vector<EnemyEntity*> LiveSummons(const std::vector<std::shared_ptr<SummonUnit>>& summons) {
  std::vector<EnemyEntity*> live;
  for (const std::shared_ptr<SummonUnit>& unit : summons) {
    EnemyEntity* pet = unit ? unit->unit.Get() : nullptr;
    if (pet && !pet->IsTrash() && !pet->IsDead()) live.push_back(pet);
  }
  return live;
}

}  // namespace

// The damage is read and written: armour, passives and sharing shrink the caller's own number, and
// TryShareDamage shows that number after the call. The order of the steps matters, since each one
// works on what the step before it left. Pass means the blow did not touch the hero, Parry that it
// was turned away; Defend and Receive may still cost HP through BeHurt.
DamageResult PlayerEntity::TakeDamage(int& damage, const DamageInfo& hit) {
  // A hero restored from a save stands in the level a few frames before its effects are back; it joins the
  // fight only then.
  if (IsDead() || !playerPassiveController()) return DamageResult::Pass;
  // A backup hero never loses HP here. The blow goes to the partner, except while the backup skill
  // is ending, when it is dropped altogether.
  if (IsBackup) {
    if (SubStatus == PlayerSubState::EndingBackupSkill) return DamageResult::Pass;
    if (SubStatus == PlayerSubState::UsingBackupSkill && (isCurrentStateEnding || isCurrentAttackEnding)) {
      return DamageResult::Pass;
    }
    if (PlayerEntity* partner = Partner()) return partner->TakeDamage(damage, hit);
    return DamageResult::Pass;
  }
  if (hit.attacker) EndSelectSkillTarget();
  EnemyEntity* attackingEnemy = GetEntity<EnemyEntity>(hit.attacker);
  if (GameFunctions::IsMultiplayer && !multiplayer) return DamageResult::Receive;
  RecordWhereAndWhoAttacking(hit.attacker, hit.attackArea);

  const DamageType type = DamageTypeOf(hit);
  // A counter attack sets this pass aside, so the blow goes on to the checks below.
  if (HaveEffect(EffectTypeNew::InvinciblePass) && !IsCounteringAttack()) return DamageResult::Pass;
  // Ends the blow as a parry with its flash, but without the parry count and the Parry effects
  // that follow a real one from TryDefendOrParry.
  const auto parryAsInvincible = [&] {
    AddEffect(EffectId::PlayerHurtParryFlash);
    InvincibleParryEnemy(attackingEnemy);
    return DamageResult::Parry;
  };
  if (HaveEffect(EffectTypeNew::Invincible)) return parryAsInvincible();
  if (!CanBeHurt() || (_status == RoleState::Skill && pairState->isShiftingIn)) return DamageResult::Pass;

  // Set for each blow that gets past the invincibilities, even if it is dodged or parried further
  // down.
  lastTakeDamageTimePoint = hero::LevelTime();
  Effects().ProcessEffects(EffectTiming::TakeDamageRaw, {.target = hit.attackingBattleObject,
                                                         .attacker = hit.attacker,
                                                         .attackArea = hit.attackArea,
                                                         .reserved = damage});
  // The parry window includes its last moment. A parrying hero skips both the early sharing and
  // the TakeDamage effects, so nothing is handed to others and no dodge can take the place of the
  // parry.
  const bool isParrying = hero::LevelTime() <= defence->parryEndTime || _status == RoleState::Parry;
  if (!isParrying && damage > 1) defence->TryShareDamage(damage, hit, /*beforeDefence=*/true);

  // Comes after the early sharing, so a transferred part is cut from the raw blow and only the
  // rest meets the hero's armour.
  if (IsPhysicalForDefence(type)) {
    damage = GameFunctions::CalcDamageByDef(damage, 0, data->Def());
  } else if (IsMagicalForDefence(type)) {
    damage = GameFunctions::CalcDamageByResistMagic(damage, 0, data->ResistMagic());
  }

  EffectPower power;
  if (!isParrying) {
    Effects().ProcessEffects(EffectTiming::TakeDamage, power.ratio, power.value,
                             {.target = hit.attackingBattleObject,
                              .attacker = hit.attacker,
                              .attackArea = hit.attackArea,
                              .reserved = damage});
    // A negative ratio is the sign of a dodge, not a factor to multiply by; it must be caught
    // before PassiveTakenDamage uses it.
    if (power.ratio < 0) {
      Effects().ProcessEffects(EffectTiming::Dodge,
                               {.attacker = hit.attacker, .attackArea = hit.attackArea, .reserved = damage});
      return DamageResult::Pass;
    }
  }
  damage = PassiveTakenDamage(damage, power);
  // A blow that the passives bring to exactly zero ends as a parry, and the guard is not asked at
  // all.
  if (damage == 0) return parryAsInvincible();

  const DamageResult result = TryDefendOrParry(hit.attacker, hit.attackArea, damage);
  // A guarded blow and a parried one both count as a parry in the statistics; only the parried one
  // returns below without HP lost.
  if (result == DamageResult::Defend || result == DamageResult::Parry) {
    OnStatisticsNotice(CountNotice(RecordItem::PlayerParryAttack));
  }
  if (result == DamageResult::Parry) {
    AddEffect(EffectId::PlayerHurtParryFlash);
    Effects().ProcessEffects(EffectTiming::Parry, {.target = hit.attackingBattleObject,
                                                   .attacker = hit.attacker,
                                                   .attackArea = hit.attackArea,
                                                   .reserved = attackState->_attackId});
    if (data->characterId() == 1) OnStatisticsNotice(CountNotice(RecordItem::WarriorParry));
    return DamageResult::Parry;
  }
  // Runs before the sacrifice and the late sharing, so these effects fire even when the blow is
  // then taken off the hero entirely.
  if (result == DamageResult::Receive) Effects().OnHurt();
  // A flat reduction larger than the blow can leave a number below zero, which must not reach the
  // sharing or the caller.
  damage = std::max(damage, 0);

  if (Effects().TryTriggerOneEffectByType(EffectTypeNew::ResistDamageByKillSummon) && !summons.empty()) {
    defence->TrySacrificeSummon(damage);
  }
  if (damage > 1) defence->TryShareDamage(damage, hit, /*beforeDefence=*/false);
  // With nothing left there is no flash, stagger or statistic, but the caller still learns how the
  // blow was met.
  if (damage <= 0) return result;

  // A copy, because the hit is constant. BeHurt and the methods it calls read the guard from
  // isDefend and not from the result.
  DamageInfo landed = hit;
  landed.isDefend = result == DamageResult::Defend;
  BeHurt(damage, landed);

  if (EnemyEntity* culprit = CulpritOf(hit)) {
    OnStatisticsNotice(CountNotice(RecordItem::EnemyDamageToPlayer, int{culprit->IsElite()},
                                   culprit->monsterData ? culprit->monsterData->id : 0, damage));
  } else {
    LogWarning("Somebody hurt me but who?");
  }
  return result;
}

// A summon that dies in the hero's stead takes the whole blow.
void PlayerDefence::TrySacrificeSummon(int& damage) {
  std::vector<EnemyEntity*> candidates;
  for (EnemyEntity* pet : LiveSummons(hero.summons)) {
    // Units marked SummonedEvil are spared unless they are marked SummonedSmallEvil as well.
    const bool evil = pet->HaveStaticFlag(ObjectStaticFlag::SummonedEvil);
    if (!evil || pet->HaveStaticFlag(ObjectStaticFlag::SummonedSmallEvil)) candidates.push_back(pet);
  }
  // The shuffle makes the victim a random one, as the loop below stops at the first summon that
  // really dies.
  CommonFunctions::Shuffle(candidates);
  for (EnemyEntity* pet : candidates) {
    int none = 0;
    // A summon that does not take the killing blow is passed over and the next is tried. If none
    // dies, the damage stays as it was. The loop walks its own list, so a death that changes the
    // hero's summons does not disturb it.
    if (pet->Kill(none, hero.mountedSceneObject) != DamageResult::Receive) continue;
    CastShareDamageLink(*pet, nullptr);
    damage = 0;
    return;
  }
}

void PlayerDefence::CastShareDamageLink(BattleEntity& target, EffectStatus* fromEffect) {
  hero.CastBullet(PrefabInfo(ResType::PrefabSkillEffect, "ShareDamageLink"), &target,
                  BulletOrigin{.fromEffect = fromEffect});
}

// Picks who shares the blow by the target type of the effect. An empty result is normal and means
// that the effect does nothing this time.
std::vector<BattleEntity*> PlayerDefence::ShareDamageTargets(EffectStatus& effect,
                                                             BattleEntity* attackingEntity) {
  std::vector<BattleEntity*> targets;
  const EffectTargetType targetType = effect.data->target;
  if (targetType == EffectTargetType::Pet) {
    const auto ofNoSource = [](const EffectSource& source) {
      return source.sourceType == EffectSourceType::None;
    };
    // One source of type None opens the effect to each living summon. Otherwise a summon must come
    // from a skill named among the sources: with a single Skill source of id 7, only summons whose
    // skill has id 7 share.
    const bool anySource = std::ranges::any_of(effect.effectSources, ofNoSource);
    for (const std::shared_ptr<SummonUnit>& unit : hero.summons) {
      EnemyEntity* pet = unit ? unit->unit.Get() : nullptr;
      if (!pet || pet->IsTrash() || pet->IsDead()) continue;
      const auto bySkill = [&](const EffectSource& source) {
        return source.sourceType == EffectSourceType::Skill && unit->fromSkill &&
               unit->fromSkill->RealData() && unit->fromSkill->RealData()->id == source.sourceId;
      };
      if (anySource || std::ranges::any_of(effect.effectSources, bySkill)) targets.push_back(pet);
    }
  } else if (targetType == EffectTargetType::Clone) {
    for (const Ref<PlayerEntity>& clone : hero.clones) {
      if (clone && !clone->IsTrash() && !clone->IsDead()) targets.push_back(clone.Get());
    }
  } else {
    // The search centres on the attacker, or on the locked target when there is none; both may be
    // missing. Targets that are not roles are dropped.
    BattleEntity* around = attackingEntity ? attackingEntity : hero.lockOn->lockingTarget.Get();
    for (BattleEntity* target : hero.Effects().TargetsOf(effect, around)) {
      if (dynamic_cast<RoleEntity*>(target)) targets.push_back(target);
    }
  }
  return targets;
}

// Both steps round down. Damage 25 at ratio 0.5 gives a share of 12, and five targets get 2 each;
// the 2 left over are taken off the hero but reach nobody. The check for zero targets prevents a
// division by zero.
PlayerEntity::DamageShare PlayerEntity::SplitShare(int damage, float ratio, int targets) {
  const int share = FloorToInt(ratio * damage);
  return {.share = share, .part = targets > 0 ? share / targets : 0};
}

void PlayerDefence::TryShareDamage(int& damage, const DamageInfo& hit, bool beforeDefence) {
  const EffectTypeNew type = beforeDefence ? EffectTypeNew::DamageTransfer : EffectTypeNew::ShareDamage;
  // Each effect works on what the one before it left: two effects of ratio 0.5 turn a blow of 100
  // into 50 and then 25 for the hero.
  for (const Ref<EffectStatus>& effect : hero.Effects().TryTriggerAllEffectsByType(type)) {
    if (!effect || effect->IsEnd) continue;
    const std::vector<BattleEntity*> targets = ShareDamageTargets(*effect, hit.attackingBattleObject);
    if (targets.empty()) continue;
    effect->RecordTriggerEvent(hero.attackState->_attackId);
    const auto [share, part] = PlayerEntity::SplitShare(
        damage, effect->GetFloat(EffectParameter::EffectRatio), static_cast<int>(targets.size()));
    // The whole share leaves the hero before it is handed out, so a target skipped below does not
    // give its part back.
    damage -= share;
    int handedOut = 0;
    for (BattleEntity* target : targets) {
      if (share != 0 && handedOut >= share) break;
      if (DebugSettings::Instance().enableFakeGod && target->team == hero.team) continue;
      CastShareDamageLink(*target, effect.Get());
      int taken = part;
      // Only the freeze values travel on, without attacker or attack area. The target may change
      // its copy of the part, so the count of what was handed out uses the part itself.
      const DamageResult result =
          target->TakeDamage(taken, {.freezeTime = hit.freezeTime, .freezeLevel = hit.freezeLevel});
      handedOut += part;
      auto* enemy = dynamic_cast<EnemyEntity*>(target);
      if (result == DamageResult::Receive && enemy && enemy->team != hero.team) {
        hero.ShowVfxSfxOnHitEnemy(enemy, enemy->Position(), {.result = result, .damage = taken}, {});
      }
      // A share that rounds down to zero, such as 0.2 of 3, is still shown on one target, with a
      // link and a blow of 0, and then the loop ends.
      if (share == 0) break;
    }
  }
}

// Expects the final damage, after armour and sharing. The debug modes skip only the loss of HP, so
// flashes, stagger and numbers still show.
void PlayerEntity::BeHurt(int damage, const DamageInfo& hit) {
  const DebugSettings& debug = DebugSettings::Instance();
  if (!debug.enableGod && !debug.enableFakeGod) data->DropHp(damage);
  // These effects may still lift the HP, which is why it is read again on the next line before
  // death is settled. Copies get no such chance.
  if (data->Hp() < 1 && !IsCopy()) Effects().ProcessEffects(EffectTiming::AboutToDie);
  if (data->Hp() < 1) {
    if (!IsCopy()) {
      OnFightFeedback(TimeSlowNotice{TimeSlowType::Hit, kDyingSlowScale, kDyingSlowTime});
      OnFightFeedback(ShakeNotice{ShakeNotice::Kind::M});
      OnFightFeedback(FlashNotice{FlashColorType::Hurt, 1});
    }
    if (multiplayer) {
      const Vec2 velocity = GetVelocity();
      multiplayer->DoSomething(RoleAction::Hurt, 0, damage, 0, velocity.x, velocity.y);
    }
    PlayerShiftController* pair = shifter.Get();
    PlayerEntity* other = pair && !pair->IsSingle ? Partner() : nullptr;
    // A partner in the middle of a backup skill is staggered at level 2 when the hero falls.
    if (other && other->IsInBackupSkill()) {
      other->AddHurtEffect({.timeHurt = hit.freezeTime, .level = 2, .attacker = hit.attacker});
    }
    Die(hit.attacker, DeadEffectType::None);
  } else if (!hit.isDefend && damage > 0 && !IsCopy()) {
    OnFightFeedback(FlashNotice{FlashColorType::Hurt, hit.fromEffect ? kEffectHurtFlash : 1});
  }
  // Must follow the loss of HP, since the flash is chosen by the HP that is left.
  ShowHurtFlash(damage, hit);
  if (damage > 0) {
    CheckHurtFreeze(damage, hit);
    OnFightFeedback(FloatTextNotice{fmt::format("-{0}", damage), FloatTextStyle::DamagePlayer, Position2D()});
  }
  if (IsDead()) OnFightFeedback(VibrationNotice{1, 1});
}

void PlayerEntity::ShowHurtFlash(int damage, const DamageInfo& hit) {
  // The hero is standing aside, so the partner shows the flash. If both stand aside, nobody does.
  if (_status == RoleState::ShiftOutAttack) {
    // Two heroes that both stand aside would pass the flash back and forth for ever.
    PlayerEntity* other = Partner();
    if (other && other->Status() != RoleState::ShiftOutAttack) other->ShowHurtFlash(damage, hit);
    return;
  }
  // Death outranks the guard: a guarded blow that takes the last HP shows the death flash.
  if (data->Hp() == 0) {
    AddEffect(EffectId::PlayerHurtDie);
  } else if (hit.isDefend) {
    AddEffect(damage > 0 ? EffectId::PlayerHurtDefend : EffectId::PlayerHurtParryFlash);
  } else {
    AddEffect(EffectId::PlayerHurtFlash);
  }
}

// Works out the stagger through the base class, adds the small hit stop and feeds the hurt
// protection. The level returned is the one from the base class, even if the protection adds a
// stagger of its own.
int PlayerEntity::CheckHurtFreeze(int damage, const DamageInfo& hit) {
  DamageInfo freeze = hit;
  const bool resisting = Effects().TryTriggerOneEffectByType(EffectTypeNew::ResistInterrupt) != nullptr;
  // Only the copy loses its freeze and knockback; the original hit is still needed below for the
  // protection.
  if (resisting) {
    freeze.freezeTime = 0;
    freeze.isKnockBack = false;
  }
  const int hurtLevel = RoleEntity::CheckHurtFreeze(damage, freeze);
  if (damage < 1 || hit.isDefend) return hurtLevel;

  // Level 0 means that no real stagger came of the blow, so a very short stop, a small shake and a
  // light vibration mark it instead.
  if (hurtLevel == 0 && !IsCopy()) {
    OnFightFeedback(TimeSlowNotice{TimeSlowType::Hit, 0, kHitStopTime});
    OnFightFeedback(ShakeNotice{ShakeNotice::Kind::S});
    OnFightFeedback(VibrationNotice{kLightHitVibration, kLightHitVibrationTime});
  }
  // When the protection fills up, the hero gets the protect reaction in place of more ordinary
  // hits. A hero who resists interruption gets the standing form, with a hurt time of 0.
  if (defence->hurtProtection.Add(damage, HpMax())) {
    AddHurtEffect({.timeHurt = resisting ? 0 : hit.freezeTime,
                   .isDefend = hit.isDefend,
                   .level = resisting ? PlayerHurtProtectStandLevel : PlayerHurtProtectLevel,
                   .isDying = data->Hp() < 1,
                   .attacker = hit.attacker});
  }
  return hurtLevel;
}

// Counts blows and the part of the full HP they cost, and returns true once either reaches its
// limit; both then start again from zero. A blow of 30 against 200 HP adds 0.15. The count is
// rounded because Drain makes it fractional: 2.6 counts as 3.
bool PlayerDefence::HurtProtection::Add(int damage, int hpMax) {
  protectHitCount += 1;
  protectHurtRatio += static_cast<float>(damage) / std::max(hpMax, 1);
  if (RoundToInt(protectHitCount) < PlayerEntity::ProtectMaxHit &&
      protectHurtRatio < PlayerEntity::ProtectMaxRatio)
    return false;
  protectHitCount = 0;
  protectHurtRatio = 0;
  return true;
}

// Lets both counters sink with time, so only blows that come close together fill them. The last
// step may end slightly below zero, and the value then rests there until the next blow.
void PlayerDefence::HurtProtection::Drain(float deltaTime) {
  if (protectHitCount > 0) protectHitCount -= deltaTime * PlayerEntity::ProtectHitDropSpeed;
  if (protectHurtRatio > 0) protectHurtRatio -= deltaTime * PlayerEntity::ProtectRatioDropSpeed;
}

void PlayerEntity::UpdateHurtProtect() { defence->hurtProtection.Drain(DeltaTime); }

// Does nothing for a dead hero or one whose TimeHurt property is zero or less. Otherwise it
// settles who is staggered, gives the feedback and leaves the stagger itself to the base class.
void PlayerEntity::AddHurtEffect(const HurtRequest& hurt) {
  if (IsDead() || GetPropertyFloat(ObjectPropertyKey::TimeHurt) <= 0) return;
  if (_status == RoleState::ShiftOutAttack) {
    PlayerEntity* other = Partner();
    // Without this, two heroes who both stand aside would hand the stagger to each other without
    // end.
    if (other && other->Status() == RoleState::ShiftOutAttack) other = nullptr;
    // A level 0 stagger does not break the attack; the partner takes it alone. From level 1 on,
    // the attack is ended and both heroes are staggered.
    if (hurt.level < 1) {
      if (other) other->AddHurtEffect(hurt);
      return;
    }
    GotoIdle();
    if (shifter) shifter->BackAttackEndByMain();
    if (other) other->AddHurtEffect(hurt);
  }
  if (hurt.isDefend) {
    AddEffect(EffectId::PlayerHurtDefend);
    return;
  }
  const EffectId id = GetHurtId(hurt.level);
  // The smallest hurt and the hurts of copies stop no time and shake nothing. A time scale of 0 is
  // a full stop, longer for the two heavy effects.
  if (!IsCopy() && id != EffectId::PlayerHurtS) {
    const bool heavy = id == EffectId::PlayerHurtL || id == EffectId::PlayerHurtProtect;
    OnFightFeedback(TimeSlowNotice{TimeSlowType::Hit, 0, heavy ? kHeavyHurtStop : kLightHurtStop});
    OnFightFeedback(
        VibrationNotice{heavy ? 1 : kLightHurtVibration, heavy ? kHeavyHurtStop : kLightHurtVibrationTime});
    OnFightFeedback(ShakeNotice{ShakeNotice::Kind::M});
  }
  // Only level 2 and above knocks the hero out of a changed form.
  if (hurt.level > 1) TryTransformToDefaultFormAndDestroyThrowing(/*dontPlayWeaponBack=*/false);
  HurtRequest own = hurt;
  own.isDefend = false;
  RoleEntity::AddHurtEffect(own);
}

// Levels outside the table are pulled to its ends, so -1 gives the first entry and 9 the last.
EffectId PlayerEntity::GetHurtId(int level) const {
  return HurtsEffectId[Clamp(level, 0, std::ssize(HurtsEffectId) - 1)];
}

void PlayerEntity::HurtProtect() { AddEffect(EffectId::RoleHurtProtect, {.level = 0}); }

void PlayerEntity::GotoStun() {
  GotoIdle();
  RoleEntity::GotoStun();
}

// The same talent raises this and FreezeDefendLevel by the same amount. Its value is cut to a
// whole number, so 1.9 adds 1.
int PlayerEntity::FreezeDefence() const {
  const PowerUpStatus* talent = GetOneTalentByMetaType(EffectSubType::MetaFreezeDefence);
  return RoleEntity::FreezeDefence() +
         (talent ? TruncateToInt(talent->GetFloat(EffectParameter::EffectValue)) : 0);
}

int PlayerEntity::FreezeDefendLevel() const {
  const PowerUpStatus* talent = GetOneTalentByMetaType(EffectSubType::MetaFreezeDefence);
  return RoleEntity::FreezeDefendLevel() +
         (talent ? TruncateToInt(talent->GetFloat(EffectParameter::EffectValue)) : 0);
}

bool PlayerEntity::CanBeHurtStatus() const {
  return !(_status == RoleState::Skill && usingSkill && usingSkill->HasFlag(SkillFlag::NoInterupt));
}

bool PlayerEntity::ResistPullOrPush() const {
  // The effect alone is not enough: at least one must carry OptionValue1, whatever its value.
  // Otherwise the base class decides.
  if (const EffectList* passes = FindEffectsByType(EffectTypeNew::InvinciblePass)) {
    for (const Ref<EffectStatus>& effect : *passes) {
      if (effect && effect->HasParam(EffectParameter::OptionValue1)) return true;
    }
  }
  return RoleEntity::ResistPullOrPush();
}

// True when either axis leaves the centre or changes side. From 0.5 to -0.4 counts, and so does 0
// to 0.3; from 0.5 to 0.8 does not, so holding the stick gains nothing.
bool PlayerEntity::IsWaggle(Vec2 axis, Vec2 lastAxis) {
  for (int i = 0; i < 2; ++i) {
    const bool turned = lastAxis[i] == 0 || std::signbit(axis[i]) != std::signbit(lastAxis[i]);
    if (axis[i] != 0 && turned) return true;
  }
  return false;
}

// Rounds up, so a fraction left over still costs a point: damage 9 at ratio 0.5 less 4 is 0.5 and
// becomes 1, while less 5 it is -0.5 and becomes 0.
int PlayerEntity::PassiveTakenDamage(int damage, EffectPower power) {
  return CeilToInt(power.ratio * damage - power.value);
}

// The stick, waggled from side to side, wears a freeze or a stun down.
bool PlayerDefence::WaggleFree(EffectTypeNew type, float amount) {
  // The dead zone has to be removed first, because IsWaggle takes any value other than zero as a
  // push.
  const Vec2 axis = hero.GetAxisLRemoveDeadZone(0);
  const bool waggled = PlayerEntity::IsWaggle(axis, lastAxis);
  if (waggled) {
    hero.Shake(axis, 0, 1);
    hero.CheckPassiveController().AddEffectTime(type, amount);
  }
  // Kept on each call, waggled or not, since the next call compares against it. Freeze and stun
  // share this one memory of the stick.
  lastAxis = axis;
  return waggled;
}

// Tells whether the hero is frozen, not whether the waggle did anything. A hero led by its own AI
// commander stays frozen without the stick being read.
bool PlayerEntity::CheckFrozen() {
  if (!HaveEffect(EffectTypeNew::Frozen)) return false;
  if (aiCommander && commander.get() == static_cast<IRoleCommander*>(aiCommander.get())) return true;
  defence->WaggleFree(EffectTypeNew::Frozen, kFrozenWaggleAmount);
  return true;
}

void PlayerEntity::CheckStunRecover() {
  // Any commander at all rules out the waggle here, whereas CheckFrozen makes an exception only
  // for the AI one.
  if (commander || IsCopy() || !HaveEffect(EffectTypeNew::Stun)) return;
  defence->WaggleFree(EffectTypeNew::Stun, StunRecoverAmount);
}

}  // namespace game
