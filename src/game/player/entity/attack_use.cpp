// Starting a combo attack through UseSkill: which step comes next, its attack record, and its animation.
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/run_context.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_pair.h"
#include "game/player/player_shift_controller.h"
#include "game/player/player_skill_run.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using RoleAction = MessageMainGame::RoleActionType;

// Turns one attack press into a running combo step. UseAttackSkill first refuses what cannot
// start, then clears the state of the previous attack, chooses the combo, opens an attack record,
// lets affordable active skills ride on it, plays the animation and reports the attack to co-op
// and statistics. The steps share hero.currentUsingCombo, hero.currentComboSource and the record,
// and later steps read what earlier ones set, so their order matters.
constexpr float kTinySquared = 1e-10f;

}  // namespace

// Returns true once the attack has started. The refusals before ResetBeforeAttack leave the usual
// reset of the previous attack undone.
bool PlayerAttackState::UseAttackSkill(int skillNum, const SkillUse& use) {
  if (hero.HaveEffect(EffectTypeNew::CantAttack)) return false;
  if (use.isBackup) {
    hero.CheckBackupAttackCombo();
    const SkillPtr backupState = hero.GetBackupAttackSkillState();
    if (!backupState) return false;
    // The cooldown is tested before any MP is taken, so a press during cooldown costs nothing.
    if (backupState->IsInCD()) {
      hero.ShowFailMessageML(MLKey::game_battle_skillCd);
      return false;
    }
    // The other hero of the pair pays for a backup attack, not the one who performs it; with no
    // partner the attack is refused.
    PlayerEntity* payer = hero.shifter ? hero.shifter->GetOtherPlayer(&hero) : nullptr;
    if (!payer || !payer->TryConsumeMp(backupState->MP(), true, AttackActionType::Support)) return false;
    backupState->Use(1, 0);
    hero.ShowChargeFlash(2, hero.Position(), PlayerEntity::SkillNumBackup);
  }
  // A capacity of 0 skips this test, so weapons without ammunition pass. On an empty magazine the
  // combo goes back to the weapon's initial one and the next press starts the chain afresh.
  if (skillNum == PlayerEntity::SkillNumAttack && hero.BulletCapacity() > 0 && hero.BulletAmount() < 1) {
    hero.ShowFailMessageML(MLKey::game_battle_noArrow);
    hero.currentComboSource = _currentWeaponInitialCombo;
    hero.currentUsingCombo = nullptr;
    return false;
  }
  ResetBeforeAttack(skillNum);
  if (!ChooseCombo(skillNum, use)) return false;
  const AttackRecord record = StartComboAction(skillNum);
  // A PreAttack record is opened without a combo of its own; in that case currentUsingCombo keeps
  // what ChooseCombo selected.
  if (record && record->comboSetting) {
    hero.currentUsingCombo = record->comboSetting;
    hero.StatisticsRecordComboUsing(record->comboSetting);
  }
  // Must run before PlayComboStart, which reads trigerringDamageType to pick the magic ball's
  // animation.
  hero.TryTriggerDamageType();
  RideActiveSkills(record);
  PlayComboStart(record);
  // This ends by checking the lock again, and ReportAttackStart then reads the locked target and
  // direction, so the two calls cannot trade places.
  ResetAttackFlags(use);
  ReportAttackStart(record);

  const AttackActionType type = record ? record->type : AttackActionType::None;
  // Heavy and light attacks are also counted per character; a PreAttack, roll or special adds just
  // the general PlayerAttack notice below.
  if (type == AttackActionType::HeavyAttack)
    OnStatisticsNotice(CountNotice(RecordItem::CharacterHeavyAttack, hero.GetCharacterId()));
  if (type == AttackActionType::LightAttack)
    OnStatisticsNotice(CountNotice(RecordItem::CharacterLightAttack, hero.GetCharacterId()));
  OnStatisticsNotice(CountNotice(RecordItem::PlayerAttack));
  hero.skillRun->FinishUse(use);
  return true;
}

void PlayerAttackState::ResetBeforeAttack(int skillNum) {
  hero.SetTargetVelocity(Vec2(0));
  haveShowedWaitPreHint = false;
  haveShowedWaitRealHint = false;
  hero.skillRun->hasSkillCastOut = false;
  hero.skillAnimationIndex = 0;
  // Here and for chargeAtUsing, -1 stands for "not set", since 0 could be a real time.
  nextWaitComboPressTime = -1;
  currentAttackShootCount = 0;
  chargeAtUsing = -1;
  currentAttackWalkDisable = false;
  hero.usingSkillNum = skillNum;
  hero.CheckDirectionBeforeAttack(nullptr);
  hero.TryEndSpecialChangeAttack(-1);
  for (PlayerAttackState::SpecialUp& slot : specialUps) slot = {};
  hero.TrySetLastAttackEndTimeOnShiftingOut();
}

// For a hero who is not the backup, setToComboNum decides: a positive number asks for that combo,
// 0 advances to the next one, and a negative number keeps the current combo, advancing only if
// there is none. False means no combo was found.
bool PlayerAttackState::ChooseCombo(int skillNum, const SkillUse& use) {
  if (use.isBackup) {
    hero.ResetWeaponComboSetting();
    hero.SetToNextCombo(WeaponComboType::Light);
    // With at most one combo in the chain, the pair's backup combo replaces whatever
    // SetToNextCombo chose.
    if (currentCombos.size() <= 1 && hero.pairState->_backupComboSetting) {
      hero.currentUsingCombo = hero.pairState->_backupComboSetting;
      chargePhaseCombo = hero.pairState->_backupComboSetting;
    }
  } else if (use.setToComboNum > 0) {
    hero.TrySetToSpecificCombo(use.setToComboNum);
  } else if (use.setToComboNum == 0) {
    hero.SetToNextCombo(skillNum == PlayerEntity::SkillNumCharacterSpecial ? WeaponComboType::SpecialAttack
                                                                           : WeaponComboType::Light);
  } else if (!hero.currentUsingCombo) {
    hero.SetToNextCombo(WeaponComboType::Light);
  }
  return hero.currentUsingCombo != nullptr;
}

// Tries the kinds of attack in a fixed order: heavy after a wait, roll attack, character special,
// immediate light, and last a PreAttack that leaves the outcome open. Each branch opens its record
// before it changes state.
PlayerEntity::AttackRecord PlayerAttackState::StartComboAction(int skillNum) {
  hero.currentComboWaitTime = -1;
  // The effect lets the wait combo of the previous step still count, although the current step may
  // have none.
  const bool lengthened = hero.HaveEffect(EffectTypeNew::ComboWaitLengthen) && hero.lastComboSetting &&
                          hero.lastComboSetting->nextWaitCombo;
  if (hero.canUseWaitCombo && hero.currentComboSource &&
      (hero.currentComboSource->nextWaitCombo || lengthened)) {
    // The current step has no wait combo, so the chain steps back to the previous one, whose
    // nextWaitCombo is used below.
    if (lastAttackToHeavyTime > 0 && hero.lastAttackEndTime == 0 && !hero.currentComboSource->nextWaitCombo) {
      hero.currentComboSource = hero.lastComboSetting;
    }
    // The time waited since lastAttackToHeavyTime: at level time 12.5 with a mark of 11.9 it is
    // 0.6. AddComboWaitHintLinks compares this value, so it has to be set first.
    hero.currentComboWaitTime = hero::LevelTime() - lastAttackToHeavyTime;
    AttackRecord record = hero.StartNewAttackId(AttackActionType::HeavyAttack, skillNum,
                                                hero.currentComboSource->nextWaitCombo);
    hero.GotoState(RoleState::Attack);
    AddComboWaitHintLinks();
    return record;
  }
  if (hero._status == RoleState::Roll) {
    // The first RollAttack combo available at the current level wins. If there is none, the roll
    // falls through to the ordinary kinds below.
    for (Combo combo : hero._currentWeaponSetting ? hero._currentWeaponSetting->GetCombosForCurrentLevel()
                                                  : WeaponComboSetting::List{}) {
      if (!combo || combo->type != WeaponComboType::RollAttack) continue;
      currentCombos = PlayerEntity::emptyComboList;
      AttackRecord record = hero.StartNewAttackId(AttackActionType::RollAttack, skillNum, combo);
      hero.GotoState(RoleState::Attack);
      return record;
    }
  }
  if (skillNum == PlayerEntity::SkillNumCharacterSpecial) {
    AttackRecord record =
        hero.StartNewAttackId(AttackActionType::CharacterSpecial, skillNum, hero.currentUsingCombo);
    hero.GotoState(RoleState::Attack);
    return record;
  }
  // When no charge or hold combo can follow, there is nothing to wait for and the light attack
  // starts at once. Otherwise the press may still become a charge or a hold, so it opens as
  // PreAttack, and StartNewAttackId can later continue under the same id.
  const bool plainLight =
      hero.CanWeaponAutoAttack() || !hero.currentComboSource ||
      (hero.currentComboSource->nextChargeCombos.empty() && !hero.currentComboSource->nextHoldCombo);
  if (plainLight) {
    AttackRecord record = hero.StartNewAttackId(
        AttackActionType::LightAttack, skillNum,
        hero.currentComboSource ? hero.currentComboSource->nextLightCombo : hero.currentUsingCombo);
    hero.GotoState(RoleState::Attack);
    return record;
  }
  AttackRecord record = hero.StartNewAttackId(AttackActionType::PreAttack, skillNum);
  hero.GotoState(RoleState::AttackPre);
  return record;
}

void PlayerAttackState::AddComboWaitHintLinks() {
  EffectStatus* hint = hero.CheckPassiveController().FindOneEffectByType(EffectTypeNew::ComboWaitHint);
  if (!hint) return;
  // The window includes its start and excludes its end: with values 0.4 and 0.8, a wait of 0.4
  // gets the linked effects and a wait of 0.8 does not.
  if (hint->GetFloat(EffectParameter::OptionValue1) > hero.currentComboWaitTime ||
      hint->GetFloat(EffectParameter::OptionValue2) <= hero.currentComboWaitTime) {
    return;
  }
  for (int linked : hint->FindLinkEffects(LinkEffectType::AddToSelf)) {
    hero.AddEffect(linked, {.level = hint->level, .source = EffectSource(*hint, hero.id)});
  }
}

void PlayerAttackState::RideActiveSkills(const AttackRecord& record) {
  if (!record) return;
  for (const SkillPtr& active : hero.skillRun->activeSkillStates) {
    const SkillDataNew* skill = active ? active->Data() : nullptr;
    if (!skill) continue;
    const AttackActionType type =
        skill->HasFlag(SkillFlag::Ultra) ? AttackActionType::UltraSkill : AttackActionType::NormalSkill;
    // This call just checks the price and does not take it, so a skill that cannot be afforded is
    // left off the record. Each skill is tested by itself.
    if (!hero.TryConsumeMp(active->MP(), false, type, /*checkOnly=*/true)) continue;
    record->AddActiveSkill(active);
    LogInfo("actionStatus.AddActiveSkill {}", skill->name);
  }
  PlayerEntity* back = hero.shifter && !hero.shifter->IsSingle ? hero.shifter->GetBackPlayer() : nullptr;
  const RunContext* run = RunContext::Current();
  // Skills of the back hero ride along too, except on a rest level. The test against the hero
  // itself keeps its own skills from being added twice.
  if (!back || back == &hero || (run && run->RestLevel())) return;
  for (const SkillPtr& active : back->skillRun->activeSkillStates) {
    const SkillDataNew* skill = active ? active->Data() : nullptr;
    if (!skill) continue;
    const AttackActionType type =
        skill->HasFlag(SkillFlag::Ultra) ? AttackActionType::UltraSkill : AttackActionType::NormalSkill;
    // The attacking hero is asked whether it can afford the back hero's skill, not the back hero.
    if (hero.TryConsumeMp(active->MP(), false, type, /*checkOnly=*/true)) record->AddActiveSkill(active);
  }
}

void PlayerAttackState::PlayComboStart(const AttackRecord& record) {
  const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
  if (weapon && weapon->type == WeaponType::MagicBall) {
    // A damage type already set on the hero takes precedence over the one triggered for this
    // attack.
    const DamageType wanted =
        hero.originalDamageType != DamageType::None ? hero.originalDamageType : hero.trigerringDamageType;
    _currentAttackDamageTypeAnimation = nullptr;
    for (const WeaponDamageTypeAnimation& animation : weapon->damageTypeAnimations) {
      // The pointer leads into the weapon's own list and is valid as long as that list is. With
      // several matches the last one wins; with none it stays null.
      if (animation.damageType == wanted) _currentAttackDamageTypeAnimation = &animation;
    }
  }
  const Combo combo = record && record->comboSetting ? record->comboSetting : hero.currentUsingCombo;
  if (!combo) return;
  std::string name = combo->havePreAnimation ? combo->GetPreAnimationName() : combo->GetAttackAnimationName();
  ObjectAnimation animation = combo->havePreAnimation ? ObjectAnimation::AttackPre : ObjectAnimation::Attack;
  // The first live ChangeAttack effect that carries a name replaces the animation and also skips
  // the pre-attack phase.
  for (const Ref<EffectStatus>& change : hero.CopyEffectsByType(EffectTypeNew::ChangeAttack)) {
    if (change && !change->IsEnd && !change->data->reserve.empty()) {
      name = change->data->reserve;
      animation = ObjectAnimation::Attack;
      break;
    }
  }
  // StartComboAction may have left the hero in AttackPre; playing a real attack animation requires
  // the Attack state to match.
  if (animation == ObjectAnimation::Attack && hero._status != RoleState::Attack)
    hero.GotoState(RoleState::Attack);
  hero.PlayAnimation(animation,
                     {.loop = AnimationLoop::Default, .name = name, .speed = hero.GetAttackAnimationSpeed()});
}

void PlayerAttackState::ResetAttackFlags(const SkillUse& use) {
  isAttackFaced = false;
  hero.isAttackOut = false;
  hero.isAttackMoved = false;
  hero.isCurrentStateEnding = false;
  hero.isShootOut = false;
  hero.chargePhase = 0;
  hero.chargeTime = 0;
  hero.realChargeTime = 0;
  chargePreTime = 0;
  hero.chargeForNext = 0;
  hero.isChargeReleasing = false;
  chargePhaseCombo = use.isBackup ? chargePhaseCombo : nullptr;
  if (use.isBackup) {
    hero.isChargeReleasing = true;
    // A backup attack counts as a charge already released at its last phase: a chain of 3 combos
    // gives phase 2.
    hero.chargePhase = static_cast<int>(currentCombos.size()) - 1;
    chargePhaseCombo = hero.pairState->_backupComboSetting;
  }
  const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
  if (weapon && weapon->isLaser) hero.ammo->RearmLaser();
  hero.CompleteRotate();
  hero.CheckLocking();
}

void PlayerAttackState::ReportAttackStart(const AttackRecord& /*record*/) {
  const int comboNum = hero.currentUsingCombo ? hero.currentUsingCombo->num : 0;
  // Three cases send just a facing: nothing is locked, the direction to the target is practically
  // zero, or the lock is on an object that is not in front. The target id sent is then 0 and the
  // hero is not turned.
  const bool facesOnly =
      !hero.lockOn->lockingTarget || LengthSquared(hero.targetDirection) < kTinySquared ||
      (hero.lockOn->lockingTarget.Get() == static_cast<BattleEntity*>(hero.lockOn->lockingObj.Get()) &&
       !hero.lockOn->isCurrentLockingForward);
  if (facesOnly) {
    if (hero.multiplayer) {
      const Vec2 facing = hero.Direction();
      hero.multiplayer->DoSomething(RoleAction::Attack, 0, comboNum, 0, facing.x, facing.y);
    }
    return;
  }
  if (hero.multiplayer) {
    // A locked enemy takes precedence over a locked object.
    const int targetId = hero.lockOn->lockingEnemy ? hero.lockOn->lockingEnemy->id
                         : hero.lockOn->lockingObj ? hero.lockOn->lockingObj->id
                                                   : 0;
    hero.multiplayer->DoSomething(RoleAction::Attack, targetId, comboNum, 0, hero.targetDirection.x,
                                  hero.targetDirection.y);
  }
  hero.TryFaceToControlOrLockingTarget(true);
}

}  // namespace game
