// An attack that can be held: the wind-up, the charge through the levels of the steps that may follow,
// and the release of the step of the level reached. The charge keeps the attack id of its wind-up.
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/events/statistics_events.h"
#include "game/fx/audio/audio_manager.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_entity.h"
#include "game/player/player_skill_run.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

// ChargeTick counts nothing as charge before the button has been held this long, so a short press
// does not begin to charge.
constexpr float ChargePreMinTime = 0.2f;
constexpr float kChargeSoundFade = 0.3f;

// Steps that a release can strike with. RealReleaseAttack counts its levels among these alone, so
// another type in the list does not shift the level.
bool IsReleasable(const WeaponComboSetting* combo) {
  return combo && (combo->type == WeaponComboType::Light || combo->type == WeaponComboType::Charge ||
                   combo->type == WeaponComboType::LaterCharge);
}

// A weapon without any value in its defence cannot defend.
bool HasDefence(const OneWeaponTypeSetting& weapon) {
  const WeaponDefendSetting& defence = weapon.defendSetting;
  return defence.isChargeDefend || defence.parry || defence.damageScale > 0 || defence.mpPerHit > 0 ||
         defence.mpPerSecond > 0;
}

}  // namespace

// In the wind-up this just leaves the flag, and OnAttackPreComplete strikes when the animation
// ends. In the charge it strikes at once. In other states it returns false, though the flag stays
// set.
bool PlayerEntity::ReleaseAttack() {
  isChargeReleasing = true;
  if (_status == RoleState::AttackPre) return true;
  if (_status == RoleState::AttackCharge) {
    RealReleaseAttack(chargePhase);
    return true;
  }
  return false;
}

// Attacks as if the button were let go immediately. The flag is set after UseSkill, since starting
// a charge may clear it, as ChargeAttack does.
void PlayerEntity::PlayAttack(int setToComboNum) {
  UseSkill(SkillNumAttack, {.setToComboNum = setToComboNum});
  isChargeReleasing = true;
  if (_status == RoleState::AttackCharge) RealReleaseAttack(chargePhase);
}

// Stores a level that CheckChargedBefore spends on a later strike; a negative one asks for the
// highest, 0 means none. The look shown is that of level 2, whatever level is granted.
void PlayerEntity::ChargeForNextAttack(int level) {
  chargeForNext = level;
  ShowChargeEffect(2, nullptr, SkillNumAttack, /*dontShowFlash=*/false);
}

// The wind-up's animation has ended: charge if the button is still held, or else strike.
void PlayerEntity::OnAttackPreComplete() {
  switch (_status) {
    case RoleState::AttackPre: {
      // Holding the button leads to a charge only if one of the possible steps is a Charge step;
      // without one the attack strikes as if released.
      const bool hasCharge = std::ranges::any_of(attackState->currentCombos, [](Combo combo) {
        return combo && combo->type == WeaponComboType::Charge;
      });
      if (!isChargeReleasing && hasCharge) {
        // A level fixed when the attack was used replaces the charge: with 2, the step of level 2
        // is released right away, even though the button is held.
        if (attackState->chargeAtUsing >= 0) {
          RealReleaseAttack(attackState->chargeAtUsing);
        } else {
          GotoState(RoleState::AttackCharge);
          // Before the minimum hold time the effect is left to ChargeTick, which shows it once the
          // time is reached.
          if (attackState->chargePreTime > ChargePreMinTime)
            ShowChargeEffect(0, nullptr, SkillNumAttack, false);
        }
      } else {
        // Has to run first, because it may raise the chargePhase that the next line passes on.
        CheckChargedBefore();
        RealReleaseAttack(chargePhase);
      }
      break;
    }
    case RoleState::Attack: RealReleaseAttack(0); break;
    case RoleState::AttackCharge:
      LogInfo("isChargeReleasing {}", isChargeReleasing);
      if (isChargeReleasing) RealReleaseAttack(chargePhase);
      break;
    default: break;
  }
}

// A level granted in advance. An empty list of steps counts as none.
void PlayerEntity::CheckChargedBefore() {
  if (chargeForNext == 0 || attackState->currentCombos.empty()) return;
  const int count = static_cast<int>(attackState->currentCombos.size());
  // With 3 steps, a grant of 1 picks index 1, while 3, 5 or -1 pick the last, index 2.
  const int index = chargeForNext < 0 || chargeForNext >= count ? count - 1 : chargeForNext;
  attackState->chargePhaseCombo = attackState->currentCombos[index];
  // The level beyond the steps needs a grant of more than their number, or a negative one. With 3
  // steps, 3 still means the last step and 4 reaches the extra level.
  if (attackState->extraChargeLevel >= 1 && (chargeForNext < 0 || chargeForNext > count)) {
    chargePhase = attackState->extraChargeLevel;
    chargeTime = attackState->extraChargeTime;
  } else if (attackState->chargePhaseCombo) {
    chargePhase = attackState->chargePhaseCombo->level;
    chargeTime = attackState->chargePhaseCombo->chargeTime;
  }
  // A grant is good for one strike. With an empty list the early return above leaves it for a
  // later one.
  chargeForNext = 0;
}

// Advances the held charge by one tick: wait out the minimum hold, add time, climb at most one
// level, then show the look of the level reached. A ChargeFree effect can jump to a level instead.
void PlayerAttackState::ChargeTick(float dt) {
  // The tick that crosses the limit counts in full. With ticks of 0.15 the first returns here, and
  // the second brings the hold to 0.30 and adds 0.15 to the charge.
  if (chargePreTime < ChargePreMinTime) {
    chargePreTime += dt;
    if (chargePreTime < ChargePreMinTime) return;
  }
  PlayerPassiveController& effects = hero.Effects();
  float scale = 1;
  for (const Ref<EffectStatus>& effect : effects.TryTriggerAllEffectsByType(EffectTypeNew::ChargeTimeScale)) {
    if (effect) scale *= effect->GetFloat(EffectParameter::EffectRatio);
  }
  const int count = static_cast<int>(currentCombos.size());
  const int oldLevel = hero.chargePhase;
  bool reachedStep = false;
  bool freeCharged = false;
  // Free charging is looked for just while no charge time has been counted, so it replaces the
  // beginning of a charge and does not cut into one under way.
  if (hero.chargeTime == 0 && count > 0) {
    if (EffectStatus* free =
            effects.TryTriggerTopEffectByType(EffectTypeNew::ChargeFree, EffectParameter::EffectValue)) {
      const int wanted = TruncateToInt(free->GetFloat(EffectParameter::EffectValue));
      if (Combo step = currentCombos[std::clamp(wanted, 0, count - 1)]) {
        hero.chargeTime = step->chargeTime;
        chargePhaseCombo = step;
        hero.chargePhase = step->level;
        // A wish beyond the steps may reach the extra level but not pass it. With 3 steps up to
        // level 2, an extra level of 3 and a wish of 5, the last step is taken and the phase
        // becomes 3.
        if (hero.chargePhase < wanted && extraChargeLevel >= 1)
          hero.chargePhase = std::min(extraChargeLevel, wanted);
        reachedStep = freeCharged = true;
      }
    }
  }
  if (!freeCharged) {
    // Scales multiply, and a smaller one charges faster: two effects of 0.5 give 0.25, so a tick
    // of 0.02 counts as 0.08. A scale of 0 is ignored to avoid dividing by it.
    const float step = scale != 0 ? dt / scale : dt;
    hero.chargeTime += step;
    hero.realChargeTime += step;
    // With an MP rate the charge does not climb through the steps; it waits for the extra time and
    // then turns further holding into MP.
    if (extraChargeMp > 0) {
      if (hero.chargeTime >= extraChargeTime) {
        hero.chargePhase = extraChargeLevel;
        GainMpInsteadOfCharge();
      } else if (oldLevel == extraChargeLevel) {
        GainMpInsteadOfCharge();
      }
    } else {
      // An empty list, or one that ends at the current level, has no next step.
      Combo next = oldLevel + 1 >= 0 && oldLevel + 1 < count ? currentCombos[oldLevel + 1] : nullptr;
      // The place in the list serves as the level, so just the step directly above the current
      // level is tested, and a long tick still climbs by one.
      if (next && next->type == WeaponComboType::Charge) {
        if (hero.chargeTime >= next->chargeTime) {
          chargePhaseCombo = next;
          ++hero.chargePhase;
          reachedStep = true;
        }
      } else if (hero.chargePhase < extraChargeLevel && hero.chargeTime >= extraChargeTime) {
        ++hero.chargePhase;
      }
    }
  }
  // Happens on leaving level 0 by reaching a step, so the ready bullet and the middle animation
  // are not started again at higher levels.
  if (oldLevel == 0 && reachedStep && hero.chargePhase >= 1) {
    hero.ammo->TryCreateBulletReadyOnCharged();
    hero.TryPlayChargeMidAnimation();
  }
  // With two steps, level 1 is the top and holding on would gain nothing, so the attack strikes
  // without waiting for the button.
  if (hero.chargePhase == 1 && count == 2) {
    hero.isChargeReleasing = true;
    if (hero._status == RoleState::AttackCharge) hero.RealReleaseAttack(1);
    return;
  }
  // Called on each tick that gets this far; ShowChargeEffect itself returns early while the look
  // is unchanged.
  hero.ShowChargeEffect(hero.chargePhase, chargePhaseCombo, PlayerEntity::SkillNumAttack,
                        /*dontShowFlash=*/false);
}

// MP flows at its rate for each second of charge beyond the extra time, in whole points.
void PlayerAttackState::GainMpInsteadOfCharge() {
  // Computes the whole amount due so far and subtracts what was paid, so fractions are not lost
  // between ticks. At a rate of 10, an extra time of 1 and a charge of 1.25, 2 points are due;
  // with 1 already given, 1 follows now.
  const int amount = TruncateToInt(extraChargeMp * (hero.chargeTime - extraChargeTime)) - extraChargeMpGained;
  if (amount <= 0) return;
  extraChargeMpGained += amount;
  hero.RecoverMp(static_cast<float>(amount), /*dontShowNumber=*/true);
}

// Plays the middle animation of the first Light step. If no step is in use, there is no Light step
// or the sprite lacks the animation, it returns false and the running animation goes on.
bool PlayerEntity::TryPlayChargeMidAnimation() {
  if (!currentUsingCombo) return false;
  const auto light = std::ranges::find_if(
      attackState->currentCombos, [](Combo combo) { return combo && combo->type == WeaponComboType::Light; });
  if (light == attackState->currentCombos.end()) return false;
  const std::string name = TryOverrideAttackAnimationByDamageType((*light)->GetMidAnimationName());
  const ObjectSprite* sprite = SpriteController();
  if (!sprite || !sprite->HaveAnimation(name)) return false;
  PlayAnimation(ObjectAnimation::AttackPre, {.name = name, .noMix = true});
  return true;
}

// Turns the charge into a strike: it ends the charge effect, picks the step for the level, writes
// the outcome into the wind-up's attack record, and starts a new attack from that record.
void PlayerEntity::RealReleaseAttack(int heavyLevel) {
  EndChargeEffect(/*ignoreAudio=*/false);
  // Where charging pays out MP, a charged release has had its reward and goes to idle without a
  // strike. Level 0 still strikes.
  if (heavyLevel >= 1 && attackState->extraChargeMp > 0) {
    GotoIdle();
    return;
  }
  const Combo first = attackState->currentCombos.empty() ? nullptr : attackState->currentCombos.front();
  // A first step with a control speed of its own lets the hero keep moving while striking.
  if (!first || first->controlMoveSpeed == 0) StopMove();
  CompleteRotate();
  std::vector<Combo> candidates;
  std::ranges::copy_if(attackState->currentCombos, std::back_inserter(candidates), IsReleasable);
  if (!candidates.empty()) {
    // The level is clamped to the steps at hand: with two, level 5 uses index 1, and a negative
    // level index 0. If there are none, the step already in use stays.
    currentUsingCombo = candidates[std::min<size_t>(std::max(heavyLevel, 0), candidates.size() - 1)];
  }
  std::string animation = currentUsingCombo ? currentUsingCombo->GetAttackAnimationName() : std::string();
  // An effect's animation name takes the place of the step's, and the damage type may still alter
  // it afterwards.
  if (EffectStatus* change = Effects().FindOneEffectByType(EffectTypeNew::ChangeAttack);
      change && !change->data->reserve.empty()) {
    animation = change->data->reserve;
  }
  animation = TryOverrideAttackAnimationByDamageType(animation);
  // Asks for the record to be created if missing, since it is filled in directly below. The step,
  // level and extra power have to be in it before StartNewAttackId receives it.
  AttackRecord previous = GetAttackStatus(attackState->_attackId, /*dontCreate=*/false);
  previous->comboSetting = currentUsingCombo;
  CheckComboWaitHintTime(currentUsingCombo);
  previous->heavyLevel = heavyLevel;
  previous->extraPhasePower = attackState->extraPhasePower;
  if (SkillPtr skill = GetCurrentComboSkill(nullptr)) {
    skill->Use(1, 0);
    skillRun->hasSkillCastOut = false;
  }
  PlayAnimation(ObjectAnimation::Attack, {.name = animation, .speed = GetAttackAnimationSpeed()});
  const AttackActionType type =
      heavyLevel < 1 ? AttackActionType::LightAttack : AttackActionType::HeavyAttack;
  if (type == AttackActionType::HeavyAttack) {
    OnStatisticsNotice(CountNotice(RecordItem::PlayerChargeAttack, GetCharacterId()));
  }
  StartNewAttackId(type, SkillNumAttack, previous->comboSetting, previous.get());
  Effects().ProcessEffects(EffectTiming::ActionStarted, {.target = FacingTarget.Get(), .action = type});
  StatisticsRecordComboUsing(currentUsingCombo);
  GotoState(RoleState::Attack);
}

// Goes straight into the charge without a wind-up, with its first effect made here and not by
// ShowChargeEffect. A weapon that defends while charging carries the effect on its shield.
bool PlayerEntity::ChargeAttack(bool /*isFromBackup*/) {
  attackState->chargeEffect =
      CreateEffectObject({ResType::PrefabOtherEffect, "ChargeEffect1"}, Position(), mountedTransform.Get());
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  if (attackState->chargeEffect && weapon && weapon->chargeAttackDefend) {
    // Without a shield on the skeleton the effect stays on the hero.
    if (Transform* shield =
            skeletonSprite ? skeletonSprite->Object().GetTransform().FindDescendant("Shield") : nullptr) {
      attackState->chargeEffect->SetParent(shield);
      attackState->chargeEffect->MoveTo(shield->Position());
    }
  }
  GotoState(RoleState::AttackCharge);
  // Clears a release left over from an earlier attack, which would otherwise end this charge
  // early.
  isChargeReleasing = false;
  SetToNextCombo(WeaponComboType::Charge);
  // Weapons without a charge animation use the one named after their combo number: 3 gives
  // "Attack03", and no weapon gives "Attack00".
  const std::string name = weapon && weapon->hasChargeAttackAnimation
                               ? std::string("AttackCharge")
                               : fmt::format("Attack{:02}", weapon ? weapon->combo : 0);
  PlayAnimation(ObjectAnimation::Attack, {.name = name, .speed = GetAttackAnimationSpeed()});
  return true;
}

// Chooses the look of a charge level, as an asset of the step or by name, and replaces the shown
// one if it differs. Plain names are one ahead of the level, so level 2 shows "ChargeEffect3",
// while a shield at level 2 shows "ChargeShield2".
void PlayerEntity::ShowChargeEffect(int level, Combo combo, int skillNum, bool dontShowFlash) {
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  const bool shield = weapon && weapon->chargeAttackDefend;
  std::string name;
  std::string fallbackName;
  if (combo && level >= 1 && shield) {
    name = fmt::format("ChargeShield{}", level);
    fallbackName = name + "_FallBack";
  } else {
    name = fmt::format("ChargeEffect{}", level + 1);
  }
  AssetRef<Template> asset;
  if (!combo) {
    if (name == attackState->lastChargeEffectName) return;
  } else {
    asset = combo->chargingEffect;
    if (weapon && HasDefence(*weapon)) {
      if (!defence->_isWeaponChargeDefend) {
        // Without an active charge defence the step's asset is given up and the look goes by name.
        asset = {};
      } else if (defence->chargeDefendFreeCount < 1 &&
                 !TryConsumeMp(TruncateToInt(weapon->defendSetting.mpPerHit), false,
                               AttackActionType::Charging)) {
        // When neither a free defence nor enough MP is at hand, the weaker look is shown: the
        // step's fallback asset if it has one, or else the fallback name.
        if (combo->chargingEffectFallback) {
          asset = combo->chargingEffectFallback;
        } else if (!fallbackName.empty()) {
          name = fallbackName;
        }
      }
    }
    // Assets are compared with the last asset and names with the last name, as ShowChargeEffectNow
    // remembers one of the two. An empty name shows nothing.
    if (asset ? asset == attackState->lastChargeEffectAsset
              : name.empty() || name == attackState->lastChargeEffectName)
      return;
  }
  attackState->ShowChargeEffectNow(asset ? PrefabInfo(asset) : PrefabInfo(ResType::PrefabOtherEffect, name),
                                   combo);
  // Reached only when the look has changed, so the flash marks a new level and does not repeat
  // while the level is held.
  if (level > 0 && !dontShowFlash)
    ShowChargeFlash(level, attackState->chargeEffect ? attackState->chargeEffect->Position() : Position(),
                    skillNum);
}

void PlayerAttackState::ShowChargeEffectNow(const PrefabInfo& look, Combo /*combo*/) {
  // The loop is started once and its handle kept, so it runs on through the levels of one charge.
  if (!chargePlayingAudio && hero.mountedTransform) {
    chargePlayingAudio = AudioManager::PlayRandomSfx(AudioUseType::AttackChargeLoop, *hero.mountedTransform,
                                                     0, hero.GetCharacterId(), /*loop=*/true);
  }
  // Leaves the sound running. It also clears the remembered name, so the new look must be stored
  // after this call.
  hero.EndChargeEffect(/*ignoreAudio=*/true);
  chargeEffect = hero.CreateEffectObject(look, hero.Position(), hero.mountedTransform.Get(), hero.Rotation());
  lastChargeEffectAsset = look.prefab;
  lastChargeEffectName = look.prefab ? std::string() : look.resName;
  const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
  if (!chargeEffect || !weapon || !weapon->chargeAttackDefend || !hero.skeletonSprite) return;
  if (Transform* shield = hero.skeletonSprite->Object().GetTransform().FindDescendant("Shield")) {
    chargeEffect->SetParent(shield);
    chargeEffect->MoveTo(shield->Position());
  }
}

void PlayerEntity::ShowChargeFlash(int level, Vec3 position, int skillNum) {
  CreateEffectObject({ResType::PrefabSkillEffect, fmt::format("ChargeFlash{}", level)}, position);
  if (skillNum == SkillNumCharacterSpecial) return;
  const AudioUseType sound = skillNum == SkillNumAttack  ? AudioUseType::AttackChargeUp
                             : skillNum == SkillNumUltra ? AudioUseType::UseUltraSkill
                                                         : AudioUseType::UseSkill;
  PlayAudio(sound);
}

// Removes the charge effect and, unless told otherwise, fades out its loop. A change of look
// passes true to keep the sound; the real release passes false. Calling it with nothing shown or
// playing does no harm.
void PlayerEntity::EndChargeEffect(bool ignoreAudio) {
  if (attackState->chargeEffect) {
    attackState->chargeEffect->SetParent(mountedTransform.Get());
    DestroyEffect(attackState->chargeEffect.Get());
    attackState->chargeEffect = nullptr;
    // A look from an asset stays remembered, so that it is not made again; one by name does not.
    attackState->lastChargeEffectName.clear();
  }
  if (!ignoreAudio && attackState->chargePlayingAudio) {
    AudioManager::StopSfx(*attackState->chargePlayingAudio, kChargeSoundFade);
    attackState->chargePlayingAudio.reset();
  }
}

}  // namespace game
