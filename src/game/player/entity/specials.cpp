// What changes a hero's attacks: the weapon's second form, turning into another character, skills that play
// on the upper body over a combo, the rapier's dash through its enemy, and the two special commands.
#include "engine/physics/physics.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/input/input_controller.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_entity.h"
#include "game/player/player_specials.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/sprite/object_sprite.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

using RoleAction = MessageMainGame::RoleActionType;

// Speed of the base animation track while a special plays over it, before effects change it.
constexpr float kBaseTrackSlowdown = 0.5f;
constexpr float kWalkUpFadeTime = 0.3f;
// Measured against a squared length, so input shorter than 0.01 counts as standing still.
constexpr float kStillSpeed = 0.0001f;
// Divides MpTimeConsume to get the amount checked when a defence starts.
constexpr float kPerMinute = 60;

bool IsDefendingSpecial(const SkillDataNew& skill) {
  return skill.HasAction(SkillActionFlag::SpecialDefend) || skill.HasAction(SkillActionFlag::SpecialParry);
}

}  // namespace

// Reads isInWeaponSecondForm through the current setting, so callers must change that flag first.
// A hero without a skeleton sprite skips the prefixes but still gets the new starting combo and
// the skill check.
void PlayerSpecials::ApplyWeaponFormLook() {
  auto* sprite = dynamic_cast<SkeletonSprite*>(hero.GetSpriteController().Get());
  const OneWeaponTypeSetting* inUse = hero.CurrentWeaponSetting();
  if (sprite) {
    sprite->animationPrefix = inUse ? inUse->animationPrefix : std::string();
    // The base weapon's prefix is kept as the default while in the second form, and is empty
    // otherwise.
    sprite->defaultAnimationPrefix = hero.isInWeaponSecondForm && hero._currentWeaponSetting
                                         ? hero._currentWeaponSetting->animationPrefix
                                         : std::string();
  }
  hero.attackState->_currentWeaponInitialCombo = inUse ? inUse->GetInitialComboForCurrentLevel() : nullptr;
  hero.CheckSkillChange();
}

// Does nothing for a weapon without a second setting. The effects are processed before the flag
// flips, so they still see the old form.
void PlayerEntity::TryTransformToSecondForm() {
  if (!_currentWeaponSettingTransform) return;
  Effects().ProcessEffects(EffectTiming::TransformActively);
  isInWeaponSecondForm = true;
  specials->ApplyWeaponFormLook();
}

void PlayerEntity::TryTransformToDefaultForm() {
  if (!isInWeaponSecondForm) return;
  Effects().ProcessEffects(EffectTiming::TransformBackActively);
  isInWeaponSecondForm = false;
  specials->ApplyWeaponFormLook();
}

// The forced way back. It handles the thrown weapon first and then reuses
// TryTransformToDefaultForm, so the effects for a passive return run ahead of those for an active
// one.
void PlayerEntity::TryTransformToDefaultFormAndDestroyThrowing(bool dontPlayWeaponBack) {
  if (!isInWeaponSecondForm) return;
  Effects().ProcessEffects(EffectTiming::TransformBackPassively);
  TryDestroySkillThrowedWeapon();
  TryTransformToDefaultForm();
  // UseSkillState passes true here because it enters a state of its own right afterwards.
  if (dontPlayWeaponBack) return;
  PlayAnimation(ObjectAnimation::WeaponBack, {.loop = AnimationLoop::Default, .speed = 1});
  GotoIdle();
}

// The laser is ended while the old character is still in place, and the equipment is refreshed
// once the new one is set up.
void PlayerEntity::InitTransform(int characterId) {
  EndLaser();
  InitCharacter(characterId, /*isTransform=*/true);
  OnEquipChanged();
}

// A negative index starts the slots already marked Begun; a valid index marks its slot and starts
// it. An index past the last slot starts none, but the rapier dash is still tried.
void PlayerEntity::TryBeginSpecialChangeAttack(int onEventIndex) {
  if (onEventIndex < 0) {
    for (int slot = 0; slot < PlayerAttackState::MaxSpecialUpCount; ++slot) {
      if (attackState->specialUps[slot].status == PlayerAttackState::SpecialUp::Status::Begun)
        specials->BeginSpecialUp(slot);
    }
  } else if (onEventIndex < PlayerAttackState::MaxSpecialUpCount) {
    attackState->specialUps[onEventIndex].status = PlayerAttackState::SpecialUp::Status::Begun;
    specials->BeginSpecialUp(onEventIndex);
  }
  TryTriggerRapierSpecialAttack();
}

// Plays the joined skill over the running combo and slows the combo beneath it. Without a record
// or a matching skill it leaves everything as it was.
void PlayerSpecials::BeginSpecialUp(int slot) {
  const AttackRecord record = hero.GetCurrentAttackStatus();
  if (!record || record->triggeredSkills.empty()) return;
  SkillPtr skill;
  // The first triggered skill with SpecialChangeAttack wins; later ones are not looked at.
  for (const SkillPtr& triggered : record->triggeredSkills) {
    if (triggered && triggered->Data() &&
        triggered->Data()->HasAction(SkillActionFlag::SpecialChangeAttack)) {
      skill = triggered;
      break;
    }
  }
  if (!skill) return;
  hero.usingSkill = skill->Data();
  hero.usingSkillState = skill;
  hero.usingUpperSkillState = skill;
  hero.skillAnimationIndex = 0;
  // The track is remembered so that EndSpecialUp can clear exactly this animation.
  hero.attackState->specialUps[slot].track = hero.PlaySkillAnimation(skill, std::to_string(slot), slot);
  float ratio = 1;
  if (EffectStatus* quicker = hero.Effects().TryTriggerTopEffectByType(EffectTypeNew::SpecialAnimationUpTime,
                                                                       EffectParameter::EffectRatio)) {
    ratio = quicker->GetFloat(EffectParameter::EffectRatio);
  }
  if (ObjectSprite* sprite = hero.GetSpriteController().Get()) {
    // A larger ratio slows the base track further: 2 gives 0.25, while 0.5 gives full speed. A
    // ratio of zero or less is ignored, which avoids a division by zero.
    sprite->ChangeAnimationSpeed(0, ratio > 0 ? kBaseTrackSlowdown / ratio : kBaseTrackSlowdown);
  }
  hero.Effects().ProcessEffects(EffectTiming::RealBeginSpecial);
}

// A negative index ends the slots that have Begun and leaves the others alone. The Ended mark also
// matters later: CanJoinRunningAttack refuses new skills once a slot carries it.
void PlayerEntity::TryEndSpecialChangeAttack(int onEventIndex) {
  if (onEventIndex < 0) {
    for (int slot = 0; slot < PlayerAttackState::MaxSpecialUpCount; ++slot) {
      if (attackState->specialUps[slot].status != PlayerAttackState::SpecialUp::Status::Begun) continue;
      attackState->specialUps[slot].status = PlayerAttackState::SpecialUp::Status::Ended;
      specials->EndSpecialUp(slot);
    }
  } else if (onEventIndex < PlayerAttackState::MaxSpecialUpCount) {
    attackState->specialUps[onEventIndex].status = PlayerAttackState::SpecialUp::Status::Ended;
    specials->EndSpecialUp(onEventIndex);
  }
}

void PlayerSpecials::EndSpecialUp(int slot) {
  ObjectSprite* sprite = hero.GetSpriteController().Get();
  // Track 0 is the base animation, so only higher tracks are cleared. Setting -1 keeps a second
  // call from clearing it again.
  if (hero.attackState->specialUps[slot].track > 0) {
    if (sprite) sprite->ClearAnimation(hero.attackState->specialUps[slot].track);
    hero.attackState->specialUps[slot].track = -1;
  }
  // Slots can overlap, so the base track returns to normal speed when the last one has stopped.
  const bool anyPlaying = std::ranges::any_of(
      hero.attackState->specialUps, [](const PlayerAttackState::SpecialUp& up) { return up.track > 0; });
  if (!anyPlaying && sprite) sprite->ChangeAnimationSpeed(0, 1);
}

// Carries the hero through the enemy last hit and out on the far side. It needs a rapier, a
// running attack and a joined special, and returns false when the dash does not happen.
bool PlayerEntity::TryTriggerRapierSpecialAttack() {
  const AttackRecord record = GetCurrentAttackStatus();
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  EnemyEntity* enemy = record ? record->lastHittedEnemy.Get() : nullptr;
  if (!enemy || !weapon || weapon->type != WeaponType::Rapier || !IsAttacking() ||
      record->hasTriggerredSpecialSkill) {
    return false;
  }
  const bool hasSpecial = std::ranges::any_of(record->triggeredSkills, [](const SkillPtr& skill) {
    return skill && skill->Data() && skill->Data()->HasAction(SkillActionFlag::SpecialChangeAttack);
  });
  if (!hasSpecial) return false;
  // Set before the wall test, so each record gets one try even if a wall blocks the way.
  record->hasTriggerredSpecialSkill = true;

  const Vec2 near = Vec2(enemy->GetNearestHurtPos(Position()));
  const Vec2 way = near - Position2D();
  // If the hero stands exactly on the nearest point there is no direction to normalize, so up is
  // used.
  const Vec2 direction = LengthSquared(way) > 0 ? Normalized(way) : Up();
  // With the hero at 0, the nearest point at 4, sizes 1 and 0.5 and a lockRange of 2, this is 2.5
  // and the dash aims for 6.5. farSide is then 5.5.
  const float beyond = enemy->Size() + Size() + weapon->lockRange * 0.5f;
  const Vec2 destination = near + direction * beyond;
  const Vec2 farSide = near + direction * (enemy->Size() + Size());
  const Vec2 travel = destination - Position2D();
  const std::optional<CastHit> wall = Physics::CircleCast(Position2D(), BlockSize(), Normalized(travel),
                                                          Length(travel), Layers::Mask({"Wall"}));
  // A wall nearer than the far side would leave the hero inside the enemy, so the dash is dropped.
  // In the example a hit at 5 refuses it, while a hit at 6 ends it at the wall.
  if (wall && wall->distance < Distance(Position2D(), farSide)) return false;
  Effects().ProcessEffects(EffectTiming::RealBeginSpecial);
  SetPositionSmoothCamera(wall ? wall->centroid : destination);
  StopMove();
  // Worked out after the move, so the hero turns back towards the enemy just passed.
  FaceDirection(near - Position2D(), {.immediate = true});
  if (ObjectSprite* sprite = GetSpriteController().Get()) sprite->RestartAnimation();
  return true;
}

// Movement and combo are reset before the animation plays, so the attack starts from a standstill
// and not as a follow-up step.
void PlayerEntity::SpecialAttack() {
  isAttackMoved = false;
  ResetWeaponComboSetting();
  SetTargetVelocity(Vec2(0), DragType::Default, AccType::Replace);
  PlayAnimation(ObjectAnimation::SpecialAttack,
                {.loop = AnimationLoop::Default, .noMix = true, .speed = GetAttackAnimationSpeed()});
}

// Shared gate for both commands below.
bool PlayerSpecials::CanUseSpecialCommands() const {
  return hero.SubStatus == PlayerSubState::None && !hero.IsCopy() && !hero.isZombie;
}

bool PlayerEntity::CheckSpecialAction(float time) {
  if (!specials->CanUseSpecialCommands() || !GetRollSkill()) return false;
  InputController* input = InputController::Instance();
  if (!input || !input->GetCmdDown(PlayerEntity::skillRollCmd, time)) return false;
  // The command is used up before UseSkill judges it. A refused roll therefore still returns true,
  // and the same press is not tried again.
  input->ConsumeCmd(PlayerEntity::skillRollCmd);
  UseSkill(SkillNumRoll);
  return true;
}

bool PlayerEntity::CheckCharacterSpecialAction(float time) {
  if (!specials->CanUseSpecialCommands()) return false;
  const SkillPtr special = GetCharacterSpecialSkill();
  const SkillDataNew* skill = special ? special->Data() : nullptr;
  if (!skill) return false;
  InputController* input = InputController::Instance();
  // Defending and parrying depend on the button being held, so they have their own path instead of
  // going through UseSkill.
  if (IsDefendingSpecial(*skill)) return specials->CheckDefendingSpecial(special, time);

  // During the attack states a special that joins the attack needs no press; UseSkill decides
  // whether it fits.
  const bool joinsAttack = skill->HasAction(SkillActionFlag::SpecialChangeAttack) &&
                           (_status == RoleState::AttackPre || _status == RoleState::AttackCharge ||
                            _status == RoleState::Attack || _status == RoleState::RollAttack);
  if (!joinsAttack && !(input && input->GetCmdDown(PlayerEntity::skillCharacterSpecialCmd, time)))
    return false;
  if (input) input->ConsumeCmd(PlayerEntity::skillCharacterSpecialCmd);
  UseSkill(SkillNumCharacterSpecial);
  return true;
}

// Called repeatedly, it both starts the defence and keeps it going. True means the special has
// control of the hero; false leaves the hero to other actions.
bool PlayerSpecials::CheckDefendingSpecial(const SkillPtr& special, float time) {
  const SkillDataNew& skill = *special->Data();
  InputController* input = InputController::Instance();
  const bool pressing = input && input->GetCmdPressDownOrPressing(PlayerEntity::skillCharacterSpecialCmd);
  if (hero._status != RoleState::Defend && pressing) {
    // Read before the command is consumed, because it tells a fresh press from a held button. A
    // fresh press may show the message about missing mana, while holding stays quiet.
    const bool show = input->GetCmdDown(PlayerEntity::skillCharacterSpecialCmd, time);
    input->ConsumeCmd(PlayerEntity::skillCharacterSpecialCmd);
    if (special->IsInCD()) return false;
    int cost = 0;
    // A fixed cost comes first, then a cost over time: 120 gives 2, and 30 rounds down to 0 and is
    // raised to 1. With neither, the defence starts free of charge.
    if (skill.HasParam(SkillParameter::MpConsume)) {
      cost = special->GetInt(SkillParameter::MpConsume);
    } else if (special->GetFloat(SkillParameter::MpTimeConsume) > 0) {
      cost = std::max(1, FloorToInt(special->GetFloat(SkillParameter::MpTimeConsume) / kPerMinute));
    } else {
      special->Use();
      hero.UseDefendOrParrySkill(special);
      return true;
    }
    // This checks that the mana is there without taking it.
    if (hero.TryConsumeMp(cost, show, AttackActionType::CharacterSpecial, /*checkOnly=*/true)) {
      special->Use(1);
      hero.UseDefendOrParrySkill(special);
      return true;
    }
    // With too little mana, holding does nothing, but a fresh press still starts the cooldown and
    // enters the parry state.
    if (!show) return false;
    special->Use();
    hero.defence->parryShowed = false;
    hero.GotoState(RoleState::Parry);
    return true;
  }
  // Stops here unless the hero is defending or this special is the one in use.
  if (hero._status != RoleState::Defend && special != hero.usingDefendSkillState) return false;
  // A parry carries on without the button. A defence needs it held and, if it has a
  // DurationEffect, time left as well.
  const bool holds =
      skill.HasAction(SkillActionFlag::SpecialParry) ||
      (pressing && (!skill.HasParam(SkillParameter::DurationEffect) || hero.stateLeftTime > 0));
  if (holds) {
    // Lets the hero walk while defending, at the input velocity times the skill's factor. Below
    // the stillness limit the walk animation fades out.
    if (skill.HasParam(SkillParameter::ControlMoveSpeed)) {
      const Vec2 velocity = hero.controllVelocity * special->GetFloat(SkillParameter::ControlMoveSpeed);
      hero.SetTargetVelocity(velocity, DragType::NoDrag, AccType::Replace);
      if (LengthSquared(hero.controllVelocity) < kStillSpeed) {
        hero.ClearAnimation(ObjectAnimation::WalkUp, kWalkUpFadeTime);
      } else {
        hero.UpdateWalkAnimation(RoleState::None, false, true, velocity);
      }
    }
    return true;
  }
  // Reached when the hold has ended: the other players are told before the hero goes idle.
  if (hero.multiplayer) hero.multiplayer->DoSomething(RoleAction::StopDefend);
  hero.GotoIdle();
  return false;
}

}  // namespace game
