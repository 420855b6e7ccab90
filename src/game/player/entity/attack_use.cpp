// Starting a combo attack through UseSkill: which step comes next, its attack record, and its animation.
#include "game/coop/multiplayer_role_syncer.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/flow/game_controller.h"
#include "game/level/objects/level_access.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_entity.h"
#include "game/player/player_pair.h"
#include "game/player/player_skill_run.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/player_shift_controller.h"
#include "game/storage/statistics_manager.h"
#include "game/world/battle/destroyable_entity.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using RoleAction = MessageMainGame::RoleActionType;

constexpr float kTinySquared = 1e-10f;

}  // namespace

bool PlayerEntity::UseAttackSkill(int skillNum, const SkillUse& use) {
  if (HaveEffect(EffectTypeNew::CantAttack)) return false;
  if (use.isBackup) {
    CheckBackupAttackCombo();
    const SkillPtr backupState = GetBackupAttackSkillState();
    if (!backupState) return false;
    if (backupState->IsInCD()) {
      ShowFailMessageML(MLKey::game_battle_skillCd);
      return false;
    }
    PlayerEntity* payer = shifter ? shifter->GetOtherPlayer(this) : nullptr;
    if (!payer || !payer->TryConsumeMp(backupState->MP(), true, AttackActionType::Support)) return false;
    backupState->Use(1, 0);
    ShowChargeFlash(2, Position(), SkillNumBackup);
  }
  if (skillNum == SkillNumAttack && BulletCapacity() > 0 && BulletAmount() < 1) {
    ShowFailMessageML(MLKey::game_battle_noArrow);
    currentComboSource = attackState->_currentWeaponInitialCombo;
    currentUsingCombo = nullptr;
    return false;
  }
  ResetBeforeAttack(skillNum);
  if (!ChooseCombo(skillNum, use)) return false;
  const AttackRecord record = StartComboAction(skillNum);
  if (record && record->comboSetting) {
    currentUsingCombo = record->comboSetting;
    StatisticsRecordComboUsing(record->comboSetting);
  }
  TryTriggerDamageType();
  RideActiveSkills(record);
  PlayComboStart(record);
  ResetAttackFlags(use);
  ReportAttackStart(record);

  StatisticsManager& statistics = StatisticsManager::Instance();
  const AttackActionType type = record ? record->type : AttackActionType::None;
  if (type == AttackActionType::HeavyAttack)
    statistics.CommonRecord(RecordItem::CharacterHeavyAttack, GetCharacterId());
  if (type == AttackActionType::LightAttack)
    statistics.CommonRecord(RecordItem::CharacterLightAttack, GetCharacterId());
  statistics.CommonRecord(RecordItem::PlayerAttack);
  FinishUse(use);
  return true;
}

void PlayerEntity::ResetBeforeAttack(int skillNum) {
  SetTargetVelocity(Vec2(0));
  attackState->haveShowedWaitPreHint = false;
  attackState->haveShowedWaitRealHint = false;
  skillRun->hasSkillCastOut = false;
  skillAnimationIndex = 0;
  attackState->nextWaitComboPressTime = -1;
  attackState->currentAttackShootCount = 0;
  attackState->chargeAtUsing = -1;
  attackState->currentAttackWalkDisable = false;
  usingSkillNum = skillNum;
  CheckDirectionBeforeAttack(nullptr);
  TryEndSpecialChangeAttack(-1);
  for (PlayerAttackState::SpecialUp& slot : attackState->specialUps) slot = {};
  TrySetLastAttackEndTimeOnShiftingOut();
}

bool PlayerEntity::ChooseCombo(int skillNum, const SkillUse& use) {
  if (use.isBackup) {
    ResetWeaponComboSetting();
    SetToNextCombo(WeaponComboType::Light);
    if (attackState->currentCombos.size() <= 1 && pairState->_backupComboSetting) {
      currentUsingCombo = pairState->_backupComboSetting;
      attackState->chargePhaseCombo = pairState->_backupComboSetting;
    }
  } else if (use.setToComboNum > 0) {
    TrySetToSpecificCombo(use.setToComboNum);
  } else if (use.setToComboNum == 0) {
    SetToNextCombo(skillNum == SkillNumCharacterSpecial ? WeaponComboType::SpecialAttack
                                                        : WeaponComboType::Light);
  } else if (!currentUsingCombo) {
    SetToNextCombo(WeaponComboType::Light);
  }
  return currentUsingCombo != nullptr;
}

PlayerEntity::AttackRecord PlayerEntity::StartComboAction(int skillNum) {
  currentComboWaitTime = -1;
  const bool lengthened =
      HaveEffect(EffectTypeNew::ComboWaitLengthen) && lastComboSetting && lastComboSetting->nextWaitCombo;
  if (canUseWaitCombo && currentComboSource && (currentComboSource->nextWaitCombo || lengthened)) {
    if (attackState->lastAttackToHeavyTime > 0 && lastAttackEndTime == 0 &&
        !currentComboSource->nextWaitCombo) {
      currentComboSource = lastComboSetting;
    }
    currentComboWaitTime = LevelAccess::LevelTime() - attackState->lastAttackToHeavyTime;
    AttackRecord record =
        StartNewAttackId(AttackActionType::HeavyAttack, skillNum, currentComboSource->nextWaitCombo);
    GotoState(RoleState::Attack);
    AddComboWaitHintLinks();
    return record;
  }
  if (_status == RoleState::Roll) {
    for (Combo combo : _currentWeaponSetting ? _currentWeaponSetting->GetCombosForCurrentLevel()
                                             : WeaponComboSetting::List{}) {
      if (!combo || combo->type != WeaponComboType::RollAttack) continue;
      attackState->currentCombos.clear();
      AttackRecord record = StartNewAttackId(AttackActionType::RollAttack, skillNum, combo);
      GotoState(RoleState::Attack);
      return record;
    }
  }
  if (skillNum == SkillNumCharacterSpecial) {
    AttackRecord record = StartNewAttackId(AttackActionType::CharacterSpecial, skillNum, currentUsingCombo);
    GotoState(RoleState::Attack);
    return record;
  }
  const bool plainLight =
      CanWeaponAutoAttack() || !currentComboSource ||
      (currentComboSource->nextChargeCombos.empty() && !currentComboSource->nextHoldCombo);
  if (plainLight) {
    AttackRecord record =
        StartNewAttackId(AttackActionType::LightAttack, skillNum,
                         currentComboSource ? currentComboSource->nextLightCombo : currentUsingCombo);
    GotoState(RoleState::Attack);
    return record;
  }
  AttackRecord record = StartNewAttackId(AttackActionType::PreAttack, skillNum);
  GotoState(RoleState::AttackPre);
  return record;
}

void PlayerEntity::AddComboWaitHintLinks() {
  EffectStatus* hint = CheckPassiveController().FindOneEffectByType(EffectTypeNew::ComboWaitHint);
  if (!hint) return;
  if (hint->GetFloat(EffectParameter::OptionValue1) > currentComboWaitTime ||
      hint->GetFloat(EffectParameter::OptionValue2) <= currentComboWaitTime) {
    return;
  }
  for (int linked : hint->FindLinkEffects(LinkEffectType::AddToSelf)) {
    AddEffect(linked, {.level = hint->level, .source = EffectSource(*hint, id)});
  }
}

void PlayerEntity::RideActiveSkills(const AttackRecord& record) {
  if (!record) return;
  for (const SkillPtr& active : activeSkillStates) {
    const SkillDataNew* skill = active ? active->Data() : nullptr;
    if (!skill) continue;
    const AttackActionType type =
        skill->HasFlag(SkillFlag::Ultra) ? AttackActionType::UltraSkill : AttackActionType::NormalSkill;
    if (!TryConsumeMp(active->MP(), false, type, /*checkOnly=*/true)) continue;
    record->AddActiveSkill(active);
    LogInfo("actionStatus.AddActiveSkill {}", skill->name);
  }
  PlayerEntity* back = shifter && !shifter->IsSingle ? shifter->GetBackPlayer() : nullptr;
  if (!back || back == this || GameController::isRestLevel()) return;
  for (const SkillPtr& active : back->activeSkillStates) {
    const SkillDataNew* skill = active ? active->Data() : nullptr;
    if (!skill) continue;
    const AttackActionType type =
        skill->HasFlag(SkillFlag::Ultra) ? AttackActionType::UltraSkill : AttackActionType::NormalSkill;
    if (TryConsumeMp(active->MP(), false, type, /*checkOnly=*/true)) record->AddActiveSkill(active);
  }
}

void PlayerEntity::PlayComboStart(const AttackRecord& record) {
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  if (weapon && weapon->type == WeaponType::MagicBall) {
    const DamageType wanted =
        originalDamageType != DamageType::None ? originalDamageType : trigerringDamageType;
    attackState->_currentAttackDamageTypeAnimation = nullptr;
    for (const WeaponDamageTypeAnimation& animation : weapon->damageTypeAnimations) {
      if (animation.damageType == wanted) attackState->_currentAttackDamageTypeAnimation = &animation;
    }
  }
  const Combo combo = record && record->comboSetting ? record->comboSetting : currentUsingCombo;
  if (!combo) return;
  std::string name = combo->havePreAnimation ? combo->GetPreAnimationName() : combo->GetAttackAnimationName();
  ObjectAnimation animation = combo->havePreAnimation ? ObjectAnimation::AttackPre : ObjectAnimation::Attack;
  for (const Ref<EffectStatus>& change : FindEffectsByType(EffectTypeNew::ChangeAttack)) {
    if (change && !change->IsEnd && !change->data->reserve.empty()) {
      name = change->data->reserve;
      animation = ObjectAnimation::Attack;
      break;
    }
  }
  if (animation == ObjectAnimation::Attack && _status != RoleState::Attack) GotoState(RoleState::Attack);
  PlayAnimation(animation,
                {.loop = AnimationLoop::Default, .name = name, .speed = GetAttackAnimationSpeed()});
}

void PlayerEntity::ResetAttackFlags(const SkillUse& use) {
  attackState->isAttackFaced = false;
  isAttackOut = false;
  isAttackMoved = false;
  isCurrentStateEnding = false;
  isShootOut = false;
  chargePhase = 0;
  chargeTime = 0;
  realChargeTime = 0;
  attackState->chargePreTime = 0;
  chargeForNext = 0;
  isChargeReleasing = false;
  attackState->chargePhaseCombo = use.isBackup ? attackState->chargePhaseCombo : nullptr;
  if (use.isBackup) {
    isChargeReleasing = true;
    chargePhase = static_cast<int>(attackState->currentCombos.size()) - 1;
    attackState->chargePhaseCombo = pairState->_backupComboSetting;
  }
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  if (weapon && weapon->isLaser) ammo->isLaserEnd = false;
  CompleteRotate();
  CheckLocking();
}

void PlayerEntity::ReportAttackStart(const AttackRecord& /*record*/) {
  const int comboNum = currentUsingCombo ? currentUsingCombo->num : 0;
  const bool facesOnly =
      !lockingTarget || LengthSquared(targetDirection) < kTinySquared ||
      (lockingTarget.Get() == static_cast<BattleEntity*>(lockingObj.Get()) && !isCurrentLockingForward);
  if (facesOnly) {
    if (multiplayer) {
      const Vec2 facing = Direction();
      multiplayer->DoSomething(RoleAction::Attack, 0, comboNum, 0, facing.x, facing.y);
    }
    return;
  }
  if (multiplayer) {
    const int targetId = lockingEnemy ? lockingEnemy->id : lockingObj ? lockingObj->id : 0;
    multiplayer->DoSomething(RoleAction::Attack, targetId, comboNum, 0, targetDirection.x, targetDirection.y);
  }
  TryFaceToControlOrLockingTarget(true);
}

}  // namespace game
