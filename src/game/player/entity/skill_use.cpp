// The one door through which every action but walking starts. It picks the skill for the number asked for,
// refuses what is not allowed, pays, starts the cooldown, enters the state and does what happens at once.
#include "game/ai/boss/boss_entity.h"
#include "game/ai/commander/ai_commander.h"
#include "game/coop/multiplayer_role_syncer.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/options/options.h"
#include "game/level/objects/level_access.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_entity.h"
#include "game/player/player_skill_run.h"
#include "game/player/player_skill_slots.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/player_shift_controller.h"
#include "game/storage/statistics_manager.h"
#include "game/ui/run/hud/skill_slot_button.h"
#include "game/world/battle/destroyable_entity.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using RoleAction = MessageMainGame::RoleActionType;

constexpr int kRecentCombosKept = 5;
constexpr float kEndsNextFrame = 0.0001f;
constexpr int kSkillChargeFlash = 10;
constexpr float kTinySquared = 1e-10f;

// Every action value whose bits the skill has, in ascending order; None always leads.
std::vector<SkillActionFlag> ActionListOf(const SkillDataNew& skill) {
  std::vector<SkillActionFlag> actions;
  for (const SkillActionFlag action : EnumValues<SkillActionFlag>()) {
    if (action == SkillActionFlag::None || HasAllFlags(skill.skillActionFlag, action))
      actions.push_back(action);
  }
  std::ranges::sort(actions, {}, [](SkillActionFlag action) { return static_cast<int64_t>(action); });
  return actions;
}

}  // namespace

bool PlayerEntity::IsSkill(RoleState status) {
  return status == RoleState::Skill || status == RoleState::Defend || status == RoleState::Roll;
}

bool PlayerEntity::UseFirstSkill() {
  if (Options::GetValue(Options::Item::AutoSwapWeapons).IntValue() != 0 && data->Equipping() &&
      data->Equipping()->GetCurrentWeaponIndex() != 0) {
    const SkillPtr first = skillSlots->_weaponSkillStates[0];
    const bool toggledOn =
        first && first->Data() && first->Data()->useType == SkillUseType::Active && first->IsActive;
    if (!toggledOn) SwitchWeapon(-1);
  }
  return UseSkill(SkillNumNormal);
}

bool PlayerEntity::UseSecondSkill() {
  if (Options::GetValue(Options::Item::AutoSwapWeapons).IntValue() != 0 && data->Equipping() &&
      data->Equipping()->GetCurrentWeaponIndex() != 1) {
    const SkillPtr second = skillSlots->_weaponSkillStates[1];
    const bool toggledOn =
        second && second->Data() && second->Data()->useType == SkillUseType::Active && second->IsActive;
    if (!toggledOn) SwitchWeapon(-1);
  }
  return UseSkill(SkillNumSecond);
}

bool PlayerEntity::UseSkill(int skillNum, const SkillUse& use) {
  if (EffectStatus* hint = CheckPassiveController().FindOneEffectByType(EffectTypeNew::ComboWaitHint)) {
    for (int linked : hint->FindLinkEffects(LinkEffectType::AddToSelf)) RemoveEffect(linked);
  }
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  if (skillNum == SkillNumAttack ||
      (skillNum == SkillNumCharacterSpecial && weapon && weapon->HasSpecialAttackCombos)) {
    return UseAttackSkill(skillNum, use);
  }
  return UseSkillState(skillNum, use);
}

PlayerEntity::SkillPtr PlayerEntity::ChooseSkillState(int skillNum, const SkillUse& use,
                                                      AttackActionType& type) {
  if (use.fromBackup || use.fromEffect) {
    type = AttackActionType::NormalSkill;
    return use.fromBackup ? use.fromBackup : use.fromEffect;
  }
  type = AttackActionType::NormalSkill;
  switch (skillNum) {
    case SkillNumNormal:
      type = use.isUltra ? AttackActionType::UltraSkill : AttackActionType::NormalSkill;
      return use.isUltra ? GetUltraSkill(true) : GetSkillFromWeapon(0);
    case SkillNumRoll: type = AttackActionType::Roll; return GetRollSkill();
    case SkillNumShiftIn: return GetShiftInSkill();
    case SkillNumSummonBackup: return shifter ? shifter->GetSkillState() : nullptr;
    case SkillNumBackup: return GetWeaponSkillStateAsBackup();
    case SkillNumCharacterSpecial:
      type = AttackActionType::CharacterSpecial;
      return GetCharacterSpecialSkill();
    case SkillNumSecond: return GetSecondSkill();
    default: return nullptr;
  }
}

bool PlayerEntity::UseSkillState(int skillNum, const SkillUse& use) {
  usingUpperSkillState = nullptr;
  isSelectingSkillTarget = false;
  AttackActionType type = AttackActionType::None;
  const SkillPtr state = ChooseSkillState(skillNum, use, type);
  const SkillDataNew* skill = state ? state->Data() : nullptr;
  if (!skill) return false;
  if (skillNum != SkillNumRoll && skillNum != SkillNumCharacterSpecial && IsMpLocking) return false;
  const bool passive = state->IsPassive();
  if (state->IsInCD()) {
    if (!passive) ShowFailMessageML(MLKey::game_battle_skillCd);
    return false;
  }
  if (passive && !use.fromEffect) {
    ShowFailMessageML(MLKey::game_battle_skillPassive);
    return false;
  }
  if (!state->IsUsable) {
    ShowFailMessageML(MLKey::game_battle_skillUnusable);
    return false;
  }
  if (skill->HasFlag(SkillFlag::NeedTarget)) {
    if (state->GetFloat(SkillParameter::RangeFindTarget) > 0) CheckLocking({.forUsingSkill = state.get()});
    if (!lockingEnemy || (state->GetFloat(SkillParameter::RangeReachTarget) < 0 &&
                          lockingEnemy->HaveStaticFlag(ObjectStaticFlag::Huge))) {
      ShowFailMessageML(MLKey::game_battle_skillUnusable);
      return false;
    }
  }
  if (skill->HasAction(SkillActionFlag::SpecialChangeAttack) && !CanJoinRunningAttack(state)) return false;
  CurrentSkillUsedMp = 0;
  CurrentSkillUsedEp = 0;
  if (skill->useType != SkillUseType::Active && !PayForSkill(skillNum, use, state, type)) return false;
  if (skill->variant == WeaponTypeSettingVariant::NotTransform)
    TryTransformToDefaultFormAndDestroyThrowing(true);

  state->LastCheckMpTime = LevelAccess::LevelTime();
  const bool isToggle = skill->useType == SkillUseType::Active;
  if (!isToggle && !skill->HasFlag(SkillFlag::AnimationUp)) {
    if (const AttackRecord record = StartNewAttackId(type, skillNum)) {
      record->usedMp = CurrentSkillUsedMp;
      record->usedEp = CurrentSkillUsedEp;
    }
  }
  TryTriggerDamageType();
  float cdRatio = 1;
  for (const Ref<EffectStatus>& cooler : Effects().TryTriggerAllEffectsByType(EffectTypeNew::CoolDown)) {
    if (Effects().CheckActionMatch(*cooler, type)) cdRatio *= cooler->GetFloat(EffectParameter::EffectRatio);
  }
  state->Use(cdRatio, 0);
  if (skill->HasFlag(SkillFlag::LookFromStartPos)) skillRun->skillStartPosition = Position2D();
  if (skillNum == SkillNumNormal || skillNum == SkillNumBackup || skillNum == SkillNumCharacterSpecial) {
    ShowChargeFlash(kSkillChargeFlash, Position(), skillNum);
  }

  if (isToggle) {
    ToggleSkill(state, use.isUltra);
    return false;
  }
  if (skill->HasAction(SkillActionFlag::SpecialChangeAttack)) {
    AudioManager::PlayRandomSfx(skill->audioStart, Position2D());
    if (const AttackRecord record = GetCurrentAttackStatus()) {
      record->AddTriggeredSkill(state);
      record->usedMp += CurrentSkillUsedMp;
    }
    TryBeginSpecialChangeAttack(-1);
  } else if (skill->HasAction(SkillActionFlag::SpecialDefend) ||
             skill->HasAction(SkillActionFlag::SpecialParry)) {
    UseDefendOrParrySkill(state);
  } else {
    const bool enteredSkill = !skill->HasFlag(SkillFlag::AnimationUp);
    if (enteredSkill) {
      EnterSkill(skillNum, state);
    } else {
      StartUpperBodySkill(skillNum, state);
    }
    RunSkillAtUse(state, enteredSkill);
  }
  RecordSkillUse(skillNum, *state, use.isUltra);
  FinishUse(use);
  return true;
}

bool PlayerEntity::CanJoinRunningAttack(const SkillPtr& state) const {
  const AttackRecord record = GetCurrentAttackStatus();
  if (!record) return false;
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  const bool allowed = (record->comboSetting && record->comboSetting->canUseSpecialUp) ||
                       record->type == AttackActionType::PreAttack ||
                       (weapon && weapon->type == WeaponType::Rapier);
  if (!allowed || (!record->comboSetting && record->type != AttackActionType::PreAttack)) return false;
  if (std::ranges::find(record->triggeredSkills, state) != record->triggeredSkills.end()) return false;
  return std::ranges::none_of(attackState->specialUps, [](const PlayerAttackState::SpecialUp& slot) {
    return slot.status == PlayerAttackState::SpecialUp::Status::Ended;
  });
}

bool PlayerEntity::PayForSkill(int skillNum, const SkillUse& use, const SkillPtr& state,
                               AttackActionType type) {
  const SkillDataNew& skill = *state->Data();
  if (!CheckHaveValidTarget(state)) {
    if (!state->IsPassive()) ShowFailMessageML(MLKey::game_battle_noTarget);
    return false;
  }
  PlayerEntity* payer = this;
  AttackActionType payType = type;
  if (skillNum == SkillNumBackup) {
    payer = shifter ? shifter->GetOtherPlayer(this) : nullptr;
    payType = AttackActionType::Support;
  }
  if (!payer) return false;
  if (skill.HasFlag(SkillFlag::UseSpecialEnergy)) {
    if (state->IsEnergyEnoughToUse && state->IsEnergyEnoughToUse()) return true;
    ShowFailMessageML(MLKey::game_battle_noSp);
    return false;
  }
  if (type == AttackActionType::UltraSkill && skill.HasAction(SkillActionFlag::CastWeapon)) {
    if (!payer->TryConsumeMp(state->MP(), true, payType, /*checkOnly=*/true)) return false;
    IsMpLocking = true;
    return true;
  }
  (void)use;
  return payer->TryConsumeMp(state->MP(), /*showMsg=*/true, payType);
}

void PlayerEntity::ToggleSkill(const SkillPtr& state, bool isUltra) {
  TrySkillFocusBegin(state);
  TryBeginSelectSkillTarget(state);
  const auto listed = std::ranges::find(activeSkillStates, state);
  if (listed != activeSkillStates.end()) {
    state->IsActive = false;
    activeSkillStates.erase(listed);
  } else {
    if (!isUltra) ShowUseSkillEffectFlashLight();
    state->IsActive = true;
    activeSkillStates.push_back(state);
  }
  if (multiplayer) multiplayer->DoSomething(RoleAction::Skill, state->Data()->id, int{state->IsActive});
}

void PlayerEntity::StartUpperBodySkill(int skillNum, const SkillPtr& state) {
  usingSkillNum = skillNum;
  skillAnimationIndex = 0;
  usingSkill = state->Data();
  usingSkillState = state;
  usingUpperSkillState = state;
  if (multiplayer)
    multiplayer->DoSomething(RoleAction::Skill, lockingEnemy ? lockingEnemy->id : 0, state->Data()->id);
  skillActions = ActionListOf(*state->Data());
  ResetSkillRunValues();
  if (state->GetFloat(SkillParameter::RangeFindTarget) > 0) {
    CheckLocking({.forUsingSkill = state.get()});
    BattleEntity* target = lockingEnemy ? static_cast<BattleEntity*>(lockingEnemy.Get()) : lockingObj.Get();
    FaceToAttackTarget(target, true, state->Data()->HasAction(SkillActionFlag::Cast) ? 1 : 0);
  }
}

void PlayerEntity::EnterSkill(int skillNum, const SkillPtr& state) {
  const SkillDataNew& skill = *state->Data();
  AudioManager::PlayRandomSfx(skill.audioStart, Position2D());
  SetTargetVelocity(Vec2(0));
  skillRun->hasSkillCastOut = false;
  skillAnimationIndex = 0;
  stateLeftTime = 0;
  usingSkillNum = skillNum;
  if (skill.useType == SkillUseType::ActiveLoop) state->IsActive = true;
  CheckDirectionBeforeAttack(state->Data());
  // The state changes before the new skill is recorded, so that the change ends the previous skill.
  GotoState(RoleState::Skill);
  TrySkillFocusBegin(state);
  TryBeginSelectSkillTarget(state);
  skillRun->isUsingSpecialAction = skillNum == SkillNumRoll || skillNum == SkillNumCharacterSpecial;
  CompleteRotate();
  usingSkill = state->Data();
  usingSkillState = state;
  if (multiplayer) multiplayer->DoSomething(RoleAction::Skill, lockingEnemy ? lockingEnemy->id : 0, skill.id);
  skillActions = ActionListOf(skill);
  ResetSkillRunValues();
  if (state->GetFloat(SkillParameter::RangeFindTarget) <= 0) return;
  CheckLocking({.forUsingSkill = state.get()});
  const int ranged = skill.HasAction(SkillActionFlag::Cast) ? 1 : 0;
  if (skill.HasAction(SkillActionFlag::Dash)) {
    const bool noDirections = LengthSquared(controllFaceDirection) < kTinySquared &&
                              LengthSquared(controllMoveDirection) < kTinySquared;
    if (lockingEnemy && (isCurrentLockingForward || noDirections))
      FaceToAttackTarget(lockingEnemy.Get(), true, ranged);
  } else if (lockingEnemy) {
    FaceToAttackTarget(lockingEnemy.Get(), true, ranged);
  } else if (lockingObj && isCurrentLockingForward) {
    FaceToAttackTarget(lockingObj.Get(), true, ranged);
  }
}

void PlayerEntity::ResetSkillRunValues() {
  isAttackMoved = false;
  isShootOut = false;
  skillRun->transformed = false;
  skillRun->loopCount = 0;
}

void PlayerEntity::RunSkillAtUse(const SkillPtr& state, bool enteredSkill) {
  const SkillDataNew& skill = *state->Data();
  if (PlaySkillAnimation(state) < 0) {
    AudioManager::PlayRandomSfx(skill.audioCast, Position2D());
    if (enteredSkill) stateLeftTime = kEndsNextFrame;
    RunImmediateSkillActions(state);
    if (enteredSkill) EndSelectSkillTarget();
  }
  for (const SkillActionFlag action : skillActions) {
    switch (action) {
      case SkillActionFlag::Control:
        if (lockingEnemy && !dynamic_cast<BossEntity*>(lockingEnemy.Get())) {
          const float hp = skill.HasParam(SkillParameter::ControlHpScale)
                               ? state->GetFloat(SkillParameter::ControlHpScale)
                               : 1;
          const float attack = skill.HasParam(SkillParameter::ControlAttackScale)
                                   ? state->GetFloat(SkillParameter::ControlAttackScale)
                                   : 1;
          lockingEnemy->FightForPlayer(this, hp, attack);
        }
        break;
      case SkillActionFlag::BuffAtStart: ProcessSkillBuff(state, true, false); break;
      case SkillActionFlag::BuffInUsing: ProcessSkillBuff(state, true, true); break;
      case SkillActionFlag::SpecialRoll:
      case SkillActionFlag::SpecialBlink: Roll(false); break;
      default: break;
    }
  }
  if (skill.useType == SkillUseType::Charge) {
    attackState->chargeShooted = false;
    attackState->isChargeStarted = false;
    isChargeReleasing = false;
    attackState->isChargeCastEvented = false;
    attackState->chargePreTime = 0;
    chargeTime = 0;
    realChargeTime = 0;
    chargePhase = 0;
  }
  if (skill.loop == AnimationLoop::Keep) stateLeftTime = state->GetFloat(SkillParameter::DurationAnimation);
}

void PlayerEntity::RunImmediateSkillActions(const SkillPtr& state) {
  const SkillDataNew& skill = *state->Data();
  for (const SkillActionFlag action : skillActions) {
    switch (action) {
      case SkillActionFlag::Buff: ProcessSkillBuff(state, false, false); break;
      case SkillActionFlag::Copy: ProcessSkillCopy(state); break;
      case SkillActionFlag::Attract:
        if (!skill.HasAction(SkillActionFlag::PetAttack)) ProcessSkillAttract(state);
        break;
      case SkillActionFlag::PetAttack: ProcessSkillPetAttack(state); break;
      case SkillActionFlag::PetSacrifice: ProcessSkillPetSacrifice(state); break;
      case SkillActionFlag::CopyAttack: ProcessSkillCopyAttack(state); break;
      case SkillActionFlag::SummonBackup: ProcessSkillSummonBackup(state); break;
      default: break;
    }
  }
}

void PlayerEntity::RecordSkillUse(int skillNum, const SkillState& state, bool isUltra) {
  StatisticsManager& statistics = StatisticsManager::Instance();
  const SkillDataNew* skill = state.Data();
  statistics.CommonRecord(RecordItem::SkillUseCount, skill ? skill->id : 0);
  switch (skillNum) {
    case SkillNumNormal:
      statistics.CommonRecord(isUltra ? RecordItem::PlayerUseUltraSkill : RecordItem::PlayerUseNormalSkill);
      break;
    case SkillNumUltra: statistics.CommonRecord(RecordItem::PlayerUseUltraSkill); break;
    case SkillNumRoll: statistics.CommonRecord(RecordItem::PlayerUseSpecialSkill); break;
    case SkillNumBackup: statistics.CommonRecord(RecordItem::PlayerUseBackupSkill); break;
    default: break;
  }
}

void PlayerEntity::FinishUse(const SkillUse& use) {
  if (use.isBackup) {
    if (PlayerEntity* partner = Partner()) partner->Effects().ProcessEffects(EffectTiming::UseBackupSkill);
  }
  const AttackRecord record = GetCurrentAttackStatus();
  // A skill's or a wind-up's record has no combo step, and there may be no record at all.
  if (record && record->comboSetting && record->comboSetting->nextCombos.empty()) {
    if (attackState->recentUsedCombos.size() >= kRecentCombosKept)
      attackState->recentUsedCombos.erase(attackState->recentUsedCombos.begin());
    attackState->recentUsedCombos.emplace_back(record->comboSetting, LevelAccess::LevelTime());
  }
  canUseWaitCombo = false;
  const AttackActionType type = IsBackup ? AttackActionType::Support
                                : record ? record->type
                                         : AttackActionType::None;
  Effects().ProcessEffects(EffectTiming::ActionStarted, {.target = FacingTarget.Get(), .action = type});
}

}  // namespace game
