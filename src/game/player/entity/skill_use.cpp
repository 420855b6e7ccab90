// The one door through which every action but walking starts. It picks the skill for the number asked for,
// refuses what is not allowed, pays, starts the cooldown, enters the state and does what happens at once.
#include "game/ai/boss/boss_entity.h"
#include "game/ai/commander/ai_commander.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/events/statistics_events.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/options/options.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_shift_controller.h"
#include "game/player/player_skill_run.h"
#include "game/player/player_skill_slots.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/run/hud/skill_slot_button.h"
#include "game/world/battle/destroyable_entity.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using RoleAction = MessageMainGame::RoleActionType;

// FinishUse drops the front entry before it appends once five are held, so the list stays at five
// and runs from oldest to newest.
constexpr int kRecentCombosKept = 5;
// Given to stateLeftTime when a skill plays no animation: above zero, yet shorter than any real
// frame.
constexpr float kEndsNextFrame = 0.0001f;
constexpr int kSkillChargeFlash = 10;
// Compared with squared lengths, so a direction shorter than 0.00001 counts as not held.
constexpr float kTinySquared = 1e-10f;

// Every action value whose bits the skill has, in ascending order; None always leads.
std::vector<SkillActionFlag> ActionListOf(const SkillDataNew& skill) {
  // The order matters because RunSkillAtUse and RunImmediateSkillActions walk this list from front
  // to back. A skill with two actions therefore runs the one with the lower flag value first.
  std::vector<SkillActionFlag> actions;
  for (const SkillActionFlag action : EnumValues<SkillActionFlag>()) {
    if (action == SkillActionFlag::None || HasAllFlags(skill.skillActionFlag, action))
      actions.push_back(action);
  }
  // Sorting goes by the 64-bit value of the flag, whatever order EnumValues yields.
  std::ranges::sort(actions, {}, [](SkillActionFlag action) { return static_cast<int64_t>(action); });
  return actions;
}

}  // namespace

// Defend and Roll count as skills here, while Parry, which is a RoleState of its own, does not.
bool PlayerEntity::IsSkill(RoleState status) {
  return status == RoleState::Skill || status == RoleState::Defend || status == RoleState::Roll;
}

// With the auto-swap option on, the hero first changes to weapon 0 so that the skill comes from
// the right hand. A toggle skill of that weapon which is already on stops the swap, but UseSkill
// is still called.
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

// Mirrors UseFirstSkill for weapon index 1 and reads slot 1 for the toggle test. With the option
// off, no weapon is changed and the skill number alone decides.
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

// Returns what the chosen path returns. A false result does not prove that nothing happened, since
// switching a toggle skill also ends in false.
bool PlayerEntity::UseSkill(int skillNum, const SkillUse& use) {
  // The effects linked to the combo wait hint go before the use is judged, so a use that is
  // refused later has removed them too.
  if (EffectStatus* hint = CheckPassiveController().FindOneEffectByType(EffectTypeNew::ComboWaitHint)) {
    for (int linked : hint->FindLinkEffects(LinkEffectType::AddToSelf)) RemoveEffect(linked);
  }
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  // Plain attacks go to the attack state. The character special follows them when the weapon in
  // use has its own combos for it, and otherwise runs as an ordinary skill.
  if (skillNum == SkillNumAttack ||
      (skillNum == SkillNumCharacterSpecial && weapon && weapon->HasSpecialAttackCombos)) {
    return attackState->UseAttackSkill(skillNum, use);
  }
  return skillRun->UseSkillState(skillNum, use);
}

// Besides returning the state, this fills in type, which later picks the payment, the attack
// record and the matching cooldown effects.
PlayerEntity::SkillPtr PlayerSkillRun::ChooseSkillState(int skillNum, const SkillUse& use,
                                                        AttackActionType& type) {
  // A state handed in by the caller beats skillNum, and fromBackup beats fromEffect when both are
  // set. The type is then NormalSkill even if the number says otherwise.
  if (use.fromBackup || use.fromEffect) {
    type = AttackActionType::NormalSkill;
    return use.fromBackup ? use.fromBackup : use.fromEffect;
  }
  type = AttackActionType::NormalSkill;
  switch (skillNum) {
    case PlayerEntity::SkillNumNormal:
      // isUltra is looked at for this number alone; for the other numbers it does not change which
      // skill is picked.
      type = use.isUltra ? AttackActionType::UltraSkill : AttackActionType::NormalSkill;
      return use.isUltra ? hero.GetUltraSkill(true) : hero.GetSkillFromWeapon(0);
    case PlayerEntity::SkillNumRoll: type = AttackActionType::Roll; return hero.GetRollSkill();
    case PlayerEntity::SkillNumShiftIn: return hero.GetShiftInSkill();
    case PlayerEntity::SkillNumSummonBackup: return hero.shifter ? hero.shifter->GetSkillState() : nullptr;
    case PlayerEntity::SkillNumBackup: return hero.GetWeaponSkillStateAsBackup();
    case PlayerEntity::SkillNumCharacterSpecial:
      type = AttackActionType::CharacterSpecial;
      return hero.GetCharacterSpecialSkill();
    case PlayerEntity::SkillNumSecond: return hero.GetSecondSkill();
    default: return nullptr;
  }
}

// The checks run from free to costly: state and cooldown first, then target, then payment. Nothing
// is paid and no cooldown starts until all of them have passed. Reordering them could charge the
// player for a use that is then refused.
bool PlayerSkillRun::UseSkillState(int skillNum, const SkillUse& use) {
  // These two are cleared before any check, so even a refused use drops the upper-body skill and
  // the target selection.
  hero.usingUpperSkillState = nullptr;
  hero.isSelectingSkillTarget = false;
  AttackActionType type = AttackActionType::None;
  const SkillPtr state = ChooseSkillState(skillNum, use, type);
  const SkillDataNew* skill = state ? state->Data() : nullptr;
  if (!skill) return false;
  // While mana is locked, which PayForSkill does for an ultra that casts the weapon, the roll and
  // the character special still go through. Other numbers are refused without a message.
  if (skillNum != PlayerEntity::SkillNumRoll && skillNum != PlayerEntity::SkillNumCharacterSpecial &&
      hero.IsMpLocking)
    return false;
  const bool passive = state->IsPassive();
  // A passive skill on cooldown fails silently, because the player did not ask for it.
  if (state->IsInCD()) {
    if (!passive) hero.ShowFailMessageML(MLKey::game_battle_skillCd);
    return false;
  }
  // A passive skill may run when an effect hands it in, but not from a button.
  if (passive && !use.fromEffect) {
    hero.ShowFailMessageML(MLKey::game_battle_skillPassive);
    return false;
  }
  if (!state->IsUsable) {
    hero.ShowFailMessageML(MLKey::game_battle_skillUnusable);
    return false;
  }
  if (skill->HasFlag(SkillFlag::NeedTarget)) {
    // A positive search range refreshes the lock for this skill first, so the test below sees the
    // newest target. Without a range, the lock already held is judged.
    if (state->GetFloat(SkillParameter::RangeFindTarget) > 0)
      hero.CheckLocking({.forUsingSkill = state.get()});
    // A negative reach range also rules out Huge enemies: with reach -1 a locked Huge enemy is
    // refused, with reach 0 it is accepted.
    if (!hero.lockOn->lockingEnemy || (state->GetFloat(SkillParameter::RangeReachTarget) < 0 &&
                                       hero.lockOn->lockingEnemy->HaveStaticFlag(ObjectStaticFlag::Huge))) {
      hero.ShowFailMessageML(MLKey::game_battle_skillUnusable);
      return false;
    }
  }
  // Asked before payment, so a skill with no attack to join costs nothing.
  if (skill->HasAction(SkillActionFlag::SpecialChangeAttack) && !CanJoinRunningAttack(state)) return false;
  // Zeroed before payment because the attack record copies both values further down; a leftover
  // amount would be booked on the wrong use.
  CurrentSkillUsedMp = 0;
  CurrentSkillUsedEp = 0;
  // Toggle skills skip the payment step and its check for a valid target.
  if (skill->useType != SkillUseType::Active && !PayForSkill(skillNum, use, state, type)) return false;
  // Passing true leaves out the weapon-back animation and the return to idle, which would get in
  // the way of the skill about to start.
  if (skill->variant == WeaponTypeSettingVariant::NotTransform)
    hero.TryTransformToDefaultFormAndDestroyThrowing(true);

  state->LastCheckMpTime = hero::LevelTime();
  const bool isToggle = skill->useType == SkillUseType::Active;
  // Toggles and AnimationUp skills open no attack record of their own. For the others the record
  // has to exist before the actions below run, and it stores what was just paid.
  if (!isToggle && !skill->HasFlag(SkillFlag::AnimationUp)) {
    if (const AttackRecord record = hero.StartNewAttackId(type, skillNum)) {
      record->usedMp = CurrentSkillUsedMp;
      record->usedEp = CurrentSkillUsedEp;
    }
  }
  hero.TryTriggerDamageType();
  // All CoolDown effects are triggered, but just those matching the action type count. Their
  // ratios multiply: 0.8 and 0.5 give 0.4. With no match the ratio stays 1.
  float cdRatio = 1;
  for (const Ref<EffectStatus>& cooler : hero.Effects().TryTriggerAllEffectsByType(EffectTypeNew::CoolDown)) {
    if (hero.Effects().CheckActionMatch(*cooler, type))
      cdRatio *= cooler->GetFloat(EffectParameter::EffectRatio);
  }
  state->Use(cdRatio, 0);
  if (skill->HasFlag(SkillFlag::LookFromStartPos)) skillStartPosition = hero.Position2D();
  if (skillNum == PlayerEntity::SkillNumNormal || skillNum == PlayerEntity::SkillNumBackup ||
      skillNum == PlayerEntity::SkillNumCharacterSpecial) {
    hero.ShowChargeFlash(kSkillChargeFlash, hero.Position(), skillNum);
  }

  // The toggle path ends here with false, so it skips the statistics and the ActionStarted effects
  // in FinishUse.
  if (isToggle) {
    ToggleSkill(state, use.isUltra);
    return false;
  }
  if (skill->HasAction(SkillActionFlag::SpecialChangeAttack)) {
    AudioManager::PlayRandomSfx(skill->audioStart, hero.Position2D());
    if (const AttackRecord record = hero.GetCurrentAttackStatus()) {
      // The skill must be on the record before TryBeginSpecialChangeAttack runs, because
      // BeginSpecialUp finds its skill by searching triggeredSkills. The cost is added to what the
      // record already holds: 10 plus 5 gives 15.
      record->AddTriggeredSkill(state);
      record->usedMp += CurrentSkillUsedMp;
    }
    // With -1 no slot is opened here; slots already marked Begun start their animation now, and
    // the others wait for their own index.
    hero.TryBeginSpecialChangeAttack(-1);
  } else if (skill->HasAction(SkillActionFlag::SpecialDefend) ||
             skill->HasAction(SkillActionFlag::SpecialParry)) {
    hero.UseDefendOrParrySkill(state);
  } else {
    // AnimationUp skills play over the current state, while the rest take the hero into
    // RoleState::Skill.
    const bool enteredSkill = !skill->HasFlag(SkillFlag::AnimationUp);
    if (enteredSkill) {
      EnterSkill(skillNum, state);
    } else {
      StartUpperBodySkill(skillNum, state);
    }
    // Both branches above have filled skillActions by now, and RunSkillAtUse depends on that list.
    RunSkillAtUse(state, enteredSkill);
  }
  RecordSkillUse(skillNum, *state, use.isUltra);
  FinishUse(use);
  return true;
}

// Decides whether a SpecialChangeAttack skill can be laid over the attack in progress. It changes
// nothing and shows no message.
bool PlayerSkillRun::CanJoinRunningAttack(const SkillPtr& state) const {
  const AttackRecord record = hero.GetCurrentAttackStatus();
  if (!record) return false;
  const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
  // Three things can allow it: a combo step that permits specials, the wind-up, or a rapier. The
  // next test still demands a combo step or a wind-up, so a rapier alone is not enough.
  const bool allowed = (record->comboSetting && record->comboSetting->canUseSpecialUp) ||
                       record->type == AttackActionType::PreAttack ||
                       (weapon && weapon->type == WeaponType::Rapier);
  if (!allowed || (!record->comboSetting && record->type != AttackActionType::PreAttack)) return false;
  // One record takes the same skill once. A slot that has already Ended also closes the attack to
  // further skills, since its moment has passed.
  if (std::ranges::find(record->triggeredSkills, state) != record->triggeredSkills.end()) return false;
  return std::ranges::none_of(hero.attackState->specialUps, [](const PlayerAttackState::SpecialUp& slot) {
    return slot.status == PlayerAttackState::SpecialUp::Status::Ended;
  });
}

// True means the use may go on, not that mana was taken: special energy and the weapon-casting
// ultra are merely checked here.
bool PlayerSkillRun::PayForSkill(int skillNum, const SkillUse& use, const SkillPtr& state,
                                 AttackActionType type) {
  const SkillDataNew& skill = *state->Data();
  if (!hero.CheckHaveValidTarget(state)) {
    if (!state->IsPassive()) hero.ShowFailMessageML(MLKey::game_battle_noTarget);
    return false;
  }
  PlayerEntity* payer = &hero;
  AttackActionType payType = type;
  // A backup skill is paid by the other player of the pair, under the Support type. With no such
  // player the use fails quietly.
  if (skillNum == PlayerEntity::SkillNumBackup) {
    payer = hero.shifter ? hero.shifter->GetOtherPlayer(&hero) : nullptr;
    payType = AttackActionType::Support;
  }
  if (!payer) return false;
  if (skill.HasFlag(SkillFlag::UseSpecialEnergy)) {
    // The callback has to be set and has to agree; an unset one counts as not enough energy. No
    // mana is touched on this path.
    if (state->IsEnergyEnoughToUse && state->IsEnergyEnoughToUse()) return true;
    hero.ShowFailMessageML(MLKey::game_battle_noSp);
    return false;
  }
  if (type == AttackActionType::UltraSkill && skill.HasAction(SkillActionFlag::CastWeapon)) {
    // The mana is tested but not taken. Setting IsMpLocking instead keeps most other skills from
    // being used in the meantime.
    if (!payer->TryConsumeMp(state->MP(), true, payType, /*checkOnly=*/true)) return false;
    hero.IsMpLocking = true;
    return true;
  }
  (void)use;
  return payer->TryConsumeMp(state->MP(), /*showMsg=*/true, payType);
}

void PlayerSkillRun::ToggleSkill(const SkillPtr& state, bool isUltra) {
  hero.TrySkillFocusBegin(state);
  hero.TryBeginSelectSkillTarget(state);
  // Presence in activeSkillStates, not the IsActive flag, decides the direction. Both are changed
  // together, so they must stay in step: the first use adds the skill and the second removes it.
  const auto listed = std::ranges::find(activeSkillStates, state);
  if (listed != activeSkillStates.end()) {
    state->IsActive = false;
    activeSkillStates.erase(listed);
  } else {
    // The flash belongs to switching on, and an ultra goes without it.
    if (!isUltra) hero.ShowUseSkillEffectFlashLight();
    state->IsActive = true;
    activeSkillStates.push_back(state);
  }
  if (hero.multiplayer)
    hero.multiplayer->DoSomething(RoleAction::Skill, state->Data()->id, int{state->IsActive});
}

// Sets up the run without GotoState, so the hero's current state carries on underneath.
// usingUpperSkillState is what marks this kind of run, and UseSkillState clears it at the start of
// the next one.
void PlayerSkillRun::StartUpperBodySkill(int skillNum, const SkillPtr& state) {
  hero.usingSkillNum = skillNum;
  hero.skillAnimationIndex = 0;
  hero.usingSkill = state->Data();
  hero.usingSkillState = state;
  hero.usingUpperSkillState = state;
  if (hero.multiplayer)
    hero.multiplayer->DoSomething(
        RoleAction::Skill, hero.lockOn->lockingEnemy ? hero.lockOn->lockingEnemy->id : 0, state->Data()->id);
  skillActions = ActionListOf(*state->Data());
  ResetSkillRunValues();
  if (state->GetFloat(SkillParameter::RangeFindTarget) > 0) {
    hero.CheckLocking({.forUsingSkill = state.get()});
    // A locked enemy is preferred to a locked object.
    BattleEntity* target = hero.lockOn->lockingEnemy
                               ? static_cast<BattleEntity*>(hero.lockOn->lockingEnemy.Get())
                               : hero.lockOn->lockingObj.Get();
    hero.FaceToAttackTarget(target, true, state->Data()->HasAction(SkillActionFlag::Cast) ? 1 : 0);
  }
}

// Takes the hero into the skill state and then fills in the run data. Values written before
// GotoState must be ones the state change may see, while usingSkill and usingSkillState have to
// wait until it has finished.
void PlayerSkillRun::EnterSkill(int skillNum, const SkillPtr& state) {
  const SkillDataNew& skill = *state->Data();
  AudioManager::PlayRandomSfx(skill.audioStart, hero.Position2D());
  hero.SetTargetVelocity(Vec2(0));
  hasSkillCastOut = false;
  hero.skillAnimationIndex = 0;
  hero.stateLeftTime = 0;
  hero.usingSkillNum = skillNum;
  // A looping skill is flagged active without joining activeSkillStates, which holds the toggles.
  if (skill.useType == SkillUseType::ActiveLoop) state->IsActive = true;
  hero.CheckDirectionBeforeAttack(state->Data());
  // The state changes before the new skill is recorded, so that the change ends the previous skill.
  hero.GotoState(RoleState::Skill);
  hero.TrySkillFocusBegin(state);
  hero.TryBeginSelectSkillTarget(state);
  isUsingSpecialAction =
      skillNum == PlayerEntity::SkillNumRoll || skillNum == PlayerEntity::SkillNumCharacterSpecial;
  hero.CompleteRotate();
  hero.usingSkill = state->Data();
  hero.usingSkillState = state;
  if (hero.multiplayer)
    hero.multiplayer->DoSomething(RoleAction::Skill,
                                  hero.lockOn->lockingEnemy ? hero.lockOn->lockingEnemy->id : 0, skill.id);
  skillActions = ActionListOf(skill);
  ResetSkillRunValues();
  // A skill with no search range keeps the direction settled above and looks for no target.
  if (state->GetFloat(SkillParameter::RangeFindTarget) <= 0) return;
  hero.CheckLocking({.forUsingSkill = state.get()});
  const int ranged = skill.HasAction(SkillActionFlag::Cast) ? 1 : 0;
  if (skill.HasAction(SkillActionFlag::Dash)) {
    // A dash follows the player's stick. It turns to the enemy if that enemy lies ahead or if
    // neither facing nor moving is being steered; otherwise the held direction wins.
    const bool noDirections = LengthSquared(hero.controllFaceDirection) < kTinySquared &&
                              LengthSquared(hero.controllMoveDirection) < kTinySquared;
    if (hero.lockOn->lockingEnemy && (hero.lockOn->isCurrentLockingForward || noDirections))
      hero.FaceToAttackTarget(hero.lockOn->lockingEnemy.Get(), true, ranged);
  } else if (hero.lockOn->lockingEnemy) {
    hero.FaceToAttackTarget(hero.lockOn->lockingEnemy.Get(), true, ranged);
  } else if (hero.lockOn->lockingObj && hero.lockOn->isCurrentLockingForward) {
    // Objects are a second choice, taken when no enemy is locked and the object is in front.
    hero.FaceToAttackTarget(hero.lockOn->lockingObj.Get(), true, ranged);
  }
}

// Shared by both ways of starting a skill, so that no progress of the previous run leaks into the
// next.
void PlayerSkillRun::ResetSkillRunValues() {
  hero.isAttackMoved = false;
  hero.isShootOut = false;
  transformed = false;
  loopCount = 0;
}

void PlayerSkillRun::RunSkillAtUse(const SkillPtr& state, bool enteredSkill) {
  const SkillDataNew& skill = *state->Data();
  // A negative result means no animation was played, so the cast sound and the immediate actions
  // happen right here. For an entered skill the state time is cut short as well, as nothing is
  // left to wait for.
  if (hero.PlaySkillAnimation(state) < 0) {
    AudioManager::PlayRandomSfx(skill.audioCast, hero.Position2D());
    if (enteredSkill) hero.stateLeftTime = kEndsNextFrame;
    RunImmediateSkillActions(state);
    if (enteredSkill) hero.EndSelectSkillTarget();
  }
  // This loop runs whether or not an animation was played.
  for (const SkillActionFlag action : skillActions) {
    switch (action) {
      case SkillActionFlag::Control:
        // Bosses cannot be taken over. A missing scale parameter counts as 1, so hit points and
        // attack stay unscaled.
        if (hero.lockOn->lockingEnemy && !dynamic_cast<BossEntity*>(hero.lockOn->lockingEnemy.Get())) {
          const float hp = skill.HasParam(SkillParameter::ControlHpScale)
                               ? state->GetFloat(SkillParameter::ControlHpScale)
                               : 1;
          const float attack = skill.HasParam(SkillParameter::ControlAttackScale)
                                   ? state->GetFloat(SkillParameter::ControlAttackScale)
                                   : 1;
          hero.lockOn->lockingEnemy->FightForPlayer(&hero, hp, attack);
        }
        break;
      case SkillActionFlag::BuffAtStart: hero.ProcessSkillBuff(state, true, false); break;
      case SkillActionFlag::BuffInUsing: hero.ProcessSkillBuff(state, true, true); break;
      case SkillActionFlag::SpecialRoll:
      case SkillActionFlag::SpecialBlink: hero.Roll(false); break;
      default: break;
    }
  }
  // Every charge value starts from zero, otherwise time or phase from the last charge would carry
  // over.
  if (skill.useType == SkillUseType::Charge) {
    hero.attackState->chargeShooted = false;
    hero.attackState->isChargeStarted = false;
    hero.isChargeReleasing = false;
    hero.attackState->isChargeCastEvented = false;
    hero.attackState->chargePreTime = 0;
    hero.chargeTime = 0;
    hero.realChargeTime = 0;
    hero.chargePhase = 0;
  }
  // Runs last so that a kept animation's own duration replaces a short time set above.
  if (skill.loop == AnimationLoop::Keep)
    hero.stateLeftTime = state->GetFloat(SkillParameter::DurationAnimation);
}

// Covers the actions of a skill that plays no animation; flags not named here are passed over.
void PlayerSkillRun::RunImmediateSkillActions(const SkillPtr& state) {
  const SkillDataNew& skill = *state->Data();
  for (const SkillActionFlag action : skillActions) {
    switch (action) {
      case SkillActionFlag::Buff: hero.ProcessSkillBuff(state, false, false); break;
      case SkillActionFlag::Copy: hero.ProcessSkillCopy(state); break;
      case SkillActionFlag::Attract:
        // When the skill also has PetAttack, the attraction is skipped here.
        if (!skill.HasAction(SkillActionFlag::PetAttack)) hero.ProcessSkillAttract(state);
        break;
      case SkillActionFlag::PetAttack: hero.ProcessSkillPetAttack(state); break;
      case SkillActionFlag::PetSacrifice: hero.ProcessSkillPetSacrifice(state); break;
      case SkillActionFlag::CopyAttack: hero.ProcessSkillCopyAttack(state); break;
      case SkillActionFlag::SummonBackup: hero.ProcessSkillSummonBackup(state); break;
      default: break;
    }
  }
}

// Each use is counted once under the skill's id and, for the numbers listed, once more by kind. An
// ultra sent as SkillNumNormal is told apart by isUltra.
void PlayerSkillRun::RecordSkillUse(int skillNum, const SkillState& state, bool isUltra) {
  const SkillDataNew* skill = state.Data();
  OnStatisticsNotice(CountNotice(RecordItem::SkillUseCount, skill ? skill->id : 0));
  switch (skillNum) {
    case PlayerEntity::SkillNumNormal:
      OnStatisticsNotice(
          CountNotice(isUltra ? RecordItem::PlayerUseUltraSkill : RecordItem::PlayerUseNormalSkill));
      break;
    case PlayerEntity::SkillNumUltra: OnStatisticsNotice(CountNotice(RecordItem::PlayerUseUltraSkill)); break;
    case PlayerEntity::SkillNumRoll:
      OnStatisticsNotice(CountNotice(RecordItem::PlayerUseSpecialSkill));
      break;
    case PlayerEntity::SkillNumBackup:
      OnStatisticsNotice(CountNotice(RecordItem::PlayerUseBackupSkill));
      break;
    default: break;
  }
}

// Runs after the action has started, because it reads the current attack record and reports that
// record's type to the effects.
void PlayerSkillRun::FinishUse(const SkillUse& use) {
  if (use.isBackup) {
    if (PlayerEntity* partner = hero.Partner())
      partner->Effects().ProcessEffects(EffectTiming::UseBackupSkill);
  }
  const AttackRecord record = hero.GetCurrentAttackStatus();
  // A skill's or a wind-up's record has no combo step, and there may be no record at all.
  if (record && record->comboSetting && record->comboSetting->nextCombos.empty()) {
    // A combo is noted when its step has no follow-up, that is, at its end.
    if (hero.attackState->recentUsedCombos.size() >= kRecentCombosKept)
      hero.attackState->recentUsedCombos.erase(hero.attackState->recentUsedCombos.begin());
    hero.attackState->recentUsedCombos.emplace_back(record->comboSetting, hero::LevelTime());
  }
  hero.canUseWaitCombo = false;
  // Being the backup outranks the record, so its actions are reported as Support. Without a record
  // the type is None.
  const AttackActionType type = hero.IsBackup ? AttackActionType::Support
                                : record      ? record->type
                                              : AttackActionType::None;
  hero.Effects().ProcessEffects(EffectTiming::ActionStarted,
                                {.target = hero.FacingTarget.Get(), .action = type});
}

}  // namespace game
