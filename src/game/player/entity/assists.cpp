// The back hero stepping in for a moment: with its weapon's skill, or with an attack of its combo, while
// the main hero steps aside or fights on beside it.
#include "game/ai/core/system_commander.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/game_const.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/player/assist_rules.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_pair.h"
#include "game/player/player_shift_controller.h"
#include "game/player/views/player.h"
#include "game/world/sprite/object_sprite.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

// An assist runs through one sequence: the hero's unfinished fade-out is taken over, it is marked
// UsingBackupSkill, placed at the main hero's side, handed to the player's control, and its skill
// or attack is started. Only after that start is it shown; a refused start makes it inactive
// again. Leaving goes through EndingBackupSkill to BackupSkillRealEnd, which a flag in pairState
// can hold back until WeaponBack. The state and cost of the heavy attack lent as an assist are
// cached in pairState per weapon setting.
constexpr float kSummonBackupOffset = 0.1f;
// Applied along the same random direction as the offset above, so a summoned copy moves away from
// the hero it appears beside.
constexpr float kSummonBackupPush = 3;

}  // namespace

// Looks one step past the initial one; a step with a loop animation is replaced by its own
// successors, one level deep. The highest level wins and a tie keeps the earliest: with A at level
// 1 and a looping B leading to C and D, both level 3, the candidates are A, C, D and C is chosen.
// Null when there is no initial step or nothing follows it.
const WeaponComboSetting* ChooseBackupCombo(const WeaponComboSetting* initial) {
  if (!initial) return nullptr;
  std::vector<const WeaponComboSetting*> candidates;
  for (const WeaponComboSetting* next : initial->nextCombos) {
    if (!next) continue;
    if (next->haveLoopAnimation) {
      for (const WeaponComboSetting* after : next->nextCombos) {
        if (after) candidates.push_back(after);
      }
    } else {
      candidates.push_back(next);
    }
  }
  const WeaponComboSetting* best = nullptr;
  for (const WeaponComboSetting* candidate : candidates) {
    if (!best || candidate->level > best->level) best = candidate;
  }
  return best;
}

// Starts the fade-in at the point matching how far the fade-out had got. With a share of 0.25 and
// a fade-in of 0.4 the start is 0.75 * 0.4 = 0.3, so little fading is left; a share of 1 or more
// starts at 0, the full fade-in.
float ShiftFadeInStartTime(float fadeOutShare, float fadeInTime) {
  if (!(fadeOutShare > 0)) return 0;
  const float left = 1 - fadeOutShare;
  return left < 0 ? 0 : std::min(1.f, left) * fadeInTime;
}

bool PlayerEntity::IsInBackupSkillNotEnding() const {
  return SubStatus == PlayerSubState::UsingBackupSkill && !isCurrentStateEnding && !isCurrentAttackEnding;
}

// Gives 1 for a hidden hero, 0 for one shown without a fade-out, and otherwise the share of the
// fade-out reached. It has to run before ShowAssist, which turns the renderer on and would make a
// hidden hero look fully visible. Taking the share also removes the effect, so it can be read only
// once.
float PlayerPair::TakeShiftFadeOutShare() {
  if (!hero.IsShowing(ShowPart::Renderer)) return 1;
  EffectStatus* fading = hero.Effects().FindEffect(static_cast<int>(EffectId::ShiftFadeOut));
  if (!fading) return 0;
  // A fade-out without a positive length counts as 0, which avoids the division and means no
  // fade-in follows.
  const float share = fading->timeMax > 0 ? fading->time / fading->timeMax : 0;
  hero.Effects().RemoveEffect(fading);
  return share;
}

// Copies the main hero's facing, aim, lock direction and control directions, so the assist carries
// on from the same input. The callers skip it when the main hero has already shifted out.
void PlayerPair::PlaceForAssist(PlayerEntity& backupFor, Vec2 place) {
  hero.SetPositionSmoothCamera(place);
  hero.TakeOverUnstuckRecords(backupFor);
  // Reset after the move, so the trail does not span the jump from the old place.
  if (hero.skeletonSprite) hero.skeletonSprite->ResetTrail();
  hero.FaceDirection(backupFor.Direction(), {.immediate = true});
  TakeOverAim(backupFor);
  hero.lockOn->isCurrentLockingForward = backupFor.lockOn->isCurrentLockingForward;
  hero.controllFaceDirection = backupFor.controllFaceDirection;
  hero.controllMoveDirection = backupFor.controllMoveDirection;
}

void PlayerPair::StepInForAssist() {
  // Comes after PlaceForAssist, so a controlled direction or locked target can replace the facing
  // copied there.
  hero.TryFaceToControlOrLockingTarget(/*immediate=*/false);
  // A partner called again while still leaving its last assist is in play already.
  if (!hero.IsActive()) hero.SetActive(true);
  if (Ref<ObjectSprite> sprite = hero.GetSpriteController())
    sprite->ResumeAnimation(PlayerEntity::kEndingBackupSkillPause);
  if (hero.data) hero.data->SetRest(false);
  hero.SetAsPlayerControl();
  hero.CheckBulletBarActive();
}

// Showing every part also brings back the collider and renderer that the ending steps hid. A
// character's own supportEffect, when 1 or more, takes the place of the common BackupSkill effect.
void PlayerPair::ShowAssist(float fadeOutShare) {
  hero.Show(ShowPart::All);
  const CharacterData* character = hero.characterData();
  if (character && character->supportEffect >= 1) {
    hero.AddEffect(character->supportEffect, {.level = 0});
  } else {
    hero.AddEffect(EffectId::BackupSkill, {.level = 0});
  }
  if (fadeOutShare > 0) {
    hero.AddEffect(EffectId::ShiftFadeIn,
                   {.level = 0,
                    .timeOverride = PlayerEntity::ShiftFadeInTime,
                    .timeStart = ShiftFadeInStartTime(fadeOutShare, PlayerEntity::ShiftFadeInTime)});
  }
}

// Going back to None also lets the next UseBackupAttack take its combo step from the main hero
// again.
void PlayerPair::FailAssist() {
  hero.SetActive(false);
  hero.SubStatus = PlayerSubState::None;
}

// Returns false either before anything has changed, when the hero may not assist, or after
// FailAssist, when the skill does not start.
bool PlayerEntity::UseBackupSkill(PlayerEntity& backupFor, bool isMainAlreadyShiftOut, bool isDual) {
  if (!CanUseBackupAttack()) return false;
  isCurrentDual = isDual;
  const float fadeOutShare = pairState->TakeShiftFadeOutShare();
  SubStatus = PlayerSubState::UsingBackupSkill;

  Vec2 place = backupFor.Position2D();
  const SkillPtr skill = GetWeaponSkillStateAsBackup();
  const SkillDataNew* skillData = skill ? skill->Data() : nullptr;
  const bool standsApart =
      skillData &&
      (skillData->HasAction(SkillActionFlag::Buff) || skillData->HasAction(SkillActionFlag::Summon) ||
       skillData->HasAction(SkillActionFlag::PetAttack) ||
       skillData->HasAction(SkillActionFlag::PetSacrifice) || skillData->HasAction(SkillActionFlag::Attract));
  const RunContext* run = RunContext::Current();
  // In a dual assist, a skill that buffs, summons, attracts or uses pets is cast from a random
  // follow point around the main hero instead of its exact position.
  if (isDual && standsApart && run && run->Map()) {
    place = run->Map()->PointToCenterPosition(backupFor.GetSummonRandomFollowPoint());
  }
  if (!isMainAlreadyShiftOut) pairState->PlaceForAssist(backupFor, place);
  pairState->StepInForAssist();

  if (!UseSkill(SkillNumBackup, {.isBackup = true})) {
    pairState->FailAssist();
    return false;
  }
  pairState->ShowAssist(fadeOutShare);
  return true;
}

bool PlayerEntity::UseBackupAttack(PlayerEntity& backupFor, int fromComboNum, WeaponComboType fromComboType,
                                   float mainAttackEndTime, bool isCharge, bool isMainAlreadyShiftOut,
                                   bool isDual) {
  if (!CanUseBackupAttack()) return false;
  isCurrentDual = isDual;
  // One that is still leaving its last assist goes on with its own chain.
  if (SubStatus == PlayerSubState::None) {
    // The partner continues from the main hero's combo step and attack end time, not from whatever
    // step it last used itself.
    SetWeaponComboSetting({.type = fromComboType, .num = fromComboNum});
    lastAttackEndTime = mainAttackEndTime;
  }
  const float fadeOutShare = pairState->TakeShiftFadeOutShare();
  SubStatus = PlayerSubState::UsingBackupSkill;
  if (!isMainAlreadyShiftOut) pairState->PlaceForAssist(backupFor, backupFor.Position2D());
  pairState->StepInForAssist();

  // ChargeAttack gives no result to check here, so only the plain attack can end in FailAssist.
  if (isCharge) {
    ChargeAttack(/*isFromBackup=*/true);
  } else if (!UseSkill(SkillNumAttack, {.isBackup = true})) {
    pairState->FailAssist();
    return false;
  }
  pairState->ShowAssist(fadeOutShare);
  OnStatisticsNotice(CountNotice(RecordItem::PlayerUseBackupSkill, GetCharacterId()));
  return true;
}

// A repeated call returns at once, so the fade-out is not started over. The collider goes
// immediately while the renderer stays on for the fade-out to be seen.
void PlayerEntity::StartEndingBackupSkill(bool isByEndEvent) {
  if (SubStatus == PlayerSubState::EndingBackupSkill) return;
  pairState->isEndingBackupSkillWaitWeaponBack = false;
  SubStatus = PlayerSubState::EndingBackupSkill;
  AddEffect(EffectId::ShiftFadeOut, {.level = 1, .timeOverride = ShiftFadeOutTime});
  StopAllMove();
  Hide(ShowPart::Collider);
  if (data) data->SetRest(true);
  CheckBulletBarActive();
  SetAsSystemControl();
  if (sysCommander) sysCommander->status = SystemCommander::State::None;
  if (shifter) shifter->BackAttackEndByBack();
  if (isByEndEvent) {
    if (Ref<ObjectSprite> sprite = GetSpriteController()) sprite->PauseAnimation(kEndingBackupSkillPause);
  }
  EndChargeEffect(/*ignoreAudio=*/false);
}

// Hides the hero but leaves it active with its SubStatus unchanged; WeaponBack sees the flag and
// finishes the assist.
void PlayerEntity::BackupSkillWaitForWeaponBack() {
  pairState->isEndingBackupSkillWaitWeaponBack = true;
  Hide(ShowPart::Renderer);
  RemoveEffect(EffectId::BackupSkill);
}

void PlayerEntity::BackupSkillRealEnd() {
  Hide(ShowPart::Renderer);
  GotoIdle();
  RemoveEffect(EffectId::BackupSkill);
  SubStatus = PlayerSubState::None;
  SetActive(false);
}

void PlayerEntity::WeaponBack() {
  isWeaponOut = false;
  isFakeWeaponOut = false;
  if (pairState->isEndingBackupSkillWaitWeaponBack) {
    // Cleared before the real end, so a further WeaponBack does not finish the same assist twice.
    pairState->isEndingBackupSkillWaitWeaponBack = false;
    BackupSkillRealEnd();
  }
  if (_status == RoleState::ShiftOut) {
    if (skeletonSprite && CurrentWeaponSetting()) {
      skeletonSprite->animationPrefix = CurrentWeaponSetting()->animationPrefix;
    }
  } else {
    OnHudNotice(SkillButtonsNotice{});
  }
}

// Drops the assist without hiding or deactivating the hero, unlike BackupSkillRealEnd.
void PlayerEntity::InterruptBackupSkill() {
  SubStatus = PlayerSubState::None;
  RemoveEffect(EffectId::BackupSkill);
  RemoveEffect(EffectId::ShiftFadeIn);
  RemoveEffect(EffectId::ShiftFadeOut);
  if (pairState->isEndingBackupSkillWaitWeaponBack) {
    // Must be cleared before WeaponBack below, which would otherwise run BackupSkillRealEnd and
    // deactivate the hero.
    pairState->isEndingBackupSkillWaitWeaponBack = false;
    TryDestroySkillThrowedWeapon();
    WeaponBack();
  }
}

// Rebuilds the cached combo and state only when there is none or the weapon setting has changed.
// The same SkillState object is therefore kept between calls, while switching to another weapon
// and back creates a new one.
void PlayerEntity::CheckBackupAttackCombo() {
  const OneWeaponTypeSetting* setting = CurrentWeaponSetting();
  if (pairState->_backupAttackState && setting == pairState->_lastWeaponTypeForBackupAttackState) return;
  // A weapon whose first step leads nowhere has no combo to lend, and costs what the game sets.
  pairState->_backupComboSetting = ChooseBackupCombo(setting ? setting->GetInitialComboFull() : nullptr);
  const GameConst& constants = *DataManager::Instance().gameConst;
  int mp = pairState->_backupComboSetting ? pairState->_backupComboSetting->backupMp : 0;
  // A combo with backupMp 0 costs DefaultBackupAttackMp, just as having no combo does; the
  // cooldown falls back in the same way.
  if (mp < 1) mp = constants.DefaultBackupAttackMp;
  float cd = pairState->_backupComboSetting ? pairState->_backupComboSetting->backupCd : 0;
  if (!(cd > 0)) cd = constants.DefaultBackupAttackCD;
  pairState->_backupAttackState = std::make_shared<SkillState>();
  pairState->_backupAttackState->InitAsAttack(mp, cd, setting);
  pairState->_backupAttackState->Action = AttackActionType::HeavyAttack;
  pairState->_lastWeaponTypeForBackupAttackState = setting;
}

PlayerEntity::SkillPtr PlayerEntity::GetBackupAttackSkillState() {
  CheckBackupAttackCombo();
  return pairState->_backupAttackState;
}

// Refreshes the cache first, so the answer belongs to the weapon held now; without a combo it is
// false.
bool PlayerEntity::IsBackupAttackDual() {
  CheckBackupAttackCombo();
  return pairState->_backupComboSetting && pairState->_backupComboSetting->backupDual;
}

// Null when equipment, weapon, power-up or skill is missing; UseBackupSkill then treats the skill
// as one that does not stand apart.
PlayerEntity::SkillPtr PlayerEntity::GetWeaponSkillStateAsBackup() {
  if (!data || !data->Equipping() || !data->Equipping()->CurrentWeapon()) return nullptr;
  const std::shared_ptr<PowerUpStatus> powerUp = GetWeaponSkillPowerUp(0);
  if (!powerUp || !powerUp->skill) return nullptr;
  return GetSkillState(powerUp->skill, powerUp->level, 0, AttackActionType::Support);
}

// Creates a copy of the partner, not of this hero, and does nothing without a skill state or
// partner.
void PlayerEntity::ProcessSkillSummonBackup(const SkillPtr& skillState) {
  PlayerEntity* partner = Partner();
  if (!skillState || !partner) return;
  const Vec2 direction = Rotated(Vec2(0, 1), Random::Range(0.f, 360.f));
  Player* view = GameFunctions::CreatePlayerObject(ToVec3(Position2D() + direction * kSummonBackupOffset));
  auto* copy = view ? dynamic_cast<PlayerEntity*>(view->entity.Get()) : nullptr;
  if (!copy) return;
  copy->SetOutterVelocity(direction * kSummonBackupPush, SetVelocityMode::Add);
  TryCreateSkillEffect(skillState, Position());
  const int effectId = skillState->GetInt(SkillParameter::EffectAtSelf);
  // An effect id below 1 means no effect, and SetAsCopy then receives null.
  const EffectDataNew* effect = effectId >= 1 ? DataManager::Instance().GetEffectPassive(effectId) : nullptr;
  copy->SetAsCopy(*partner, effect, skillState->GetFloat(SkillParameter::DurationEffect), this);
}

}  // namespace game
