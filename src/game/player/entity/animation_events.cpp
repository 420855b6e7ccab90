// What each event of a hero's animation means. The animation outlives its state, so a reaction that needs
// the skill in use, the roll skill or the combo step ends where that is missing.
#include "engine/physics/physics.h"
#include "engine/scene/layers.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_area.h"
#include "game/combat/bullets/bullet.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/role_rows.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/run_control.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/input_controller.h"
#include "game/level/objects/hints/skill_hint_entity.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_animation_events.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_pair.h"
#include "game/player/player_shift_controller.h"
#include "game/player/player_skill_run.h"
#include "game/player/views/player.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using hero::LevelTime;

// Turns the timed events of the hero's animation into casts, shots, moves and changes of state.
// OnAnimationEvent_Real handles short reactions in place and passes the longer ones, with the
// event's numbers and words as arguments, to methods of their own. Flags carry results from one
// event to the next: isAttackFaced lets an attack turn to its target once, and isAttackMoved marks
// a dash until OnEndEvent takes it back. Many reactions first test the state or the skill in use,
// as either may have changed since the animation began.
constexpr float kEventFps = 30;
// Bounds the search in OnSprintEvent, where each target whose goal lies behind a wall costs one
// try.
constexpr int kSprintTries = 10;
constexpr float kThrowedWeaponShotInterval = 0.2f;
constexpr float kSnapVolume = 1.5f;
constexpr float kTimeStopMaskFade = 0.2f;

// Drag of a dash by the event's integer.
DragType DashDrag(int kind) {
  // Any number but 2 and 3 slides. That includes 4 and 5, which have a further meaning in
  // OnMoveEvent.
  switch (kind) {
    case 2: return DragType::NoDrag;
    case 3: return DragType::Default;
    default: return DragType::Slide;
  }
}

// The whole word must be a number: "12" gives 12 and "-1" gives -1, while "12a", "+1" and an empty
// word give nothing.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void PlayerAnimationEvents::FaceTargetForEvent() {
  // When a skill's target has been selected, the hero keeps its direction. The attack still counts
  // as faced, so later events do not turn the hero either.
  if (!(hero._status == RoleState::Skill && hero.skillRun->isSkillTargetSelected))
    hero.TryFaceToControlOrLockingTarget(/*immediate=*/true);
  hero.attackState->isAttackFaced = true;
}

void PlayerAnimationEvents::FaceTargetOncePerAttack() {
  if (!hero.attackState->isAttackFaced) FaceTargetForEvent();
}

// The combo step's sound comes first, then the weapon's, then the plain attack sound; None means
// that the next one is asked.
AudioUseType PlayerAnimationEvents::SwingAudio() const {
  if (hero.currentUsingCombo && hero.currentUsingCombo->audioType != AudioUseType::None)
    return hero.currentUsingCombo->audioType;
  const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
  if (weapon && weapon->attackAudioType != AudioUseType::None) return weapon->attackAudioType;
  return AudioUseType::Attack;
}

// A buffered press may start the next step as soon as an event opens it.
void PlayerAnimationEvents::CheckBufferedAction() {
  // Copies and heroes under a commander are left out. The ending flag is passed on, so an event
  // that sets it has to do so before calling this.
  if (!hero.commander && !hero.IsCopy())
    hero.CheckActionInState(hero._status, false, false, hero.isCurrentAttackEnding);
}

bool PlayerAnimationEvents::IsLaterChargeHeld() const {
  // A later charge grows only out of a running attack that is not being released. True also
  // promises that nextLaterChargeCombos has an entry, and the ToCharge event relies on that when
  // it takes the front one.
  if (hero._status != RoleState::Attack || hero.isChargeReleasing || !hero.currentUsingCombo) return false;
  return !hero.currentUsingCombo->nextLaterChargeCombos.empty() &&
         InputController::TryCreateInstance()->GetCmdStayPressing(InputCmd::Attack);
}

void PlayerAnimationEvents::OnAnimationEvent_Real(const AnimationEventInfo& event) {
  // The role's own reaction comes first for each event, even for types that the switch below
  // ignores.
  hero.RoleEntity::OnAnimationEvent(event);
  const TimedEvent& value = event.eventData;
  ObjectSprite* sprite = hero.SpriteController();
  const Transform* swingAt = hero.obj ? hero.obj->swingSfxPos.Get() : nullptr;
  switch (event.type) {
    case AnimationEvent::Goto: {
      const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
      // Once the beam is over the jump is skipped, or the animation would go back and keep the
      // attack going without it.
      if (hero._status == RoleState::Attack && weapon && weapon->isLaser && hero.ammo->IsLaserEnd()) return;
      if (sprite) sprite->AnimationGotoFrame(value.intValue, 0, kEventFps);
      return;
    }
    case AnimationEvent::Attack: {
      FaceTargetOncePerAttack();
      if (hero._status == RoleState::Attack) hero.PlayAudio(SwingAudio(), 1, swingAt);
      hero.isAttackOut = true;
      if (AttackRecord record = hero.GetCurrentAttackStatus()) {
        // Loops over a copy of the list, since a cast may add skills to the record and move the
        // vector's storage under the loop.
        for (const SkillPtr& skill : AttackActionStatus::Skills(record->activeSkills)) {
          hero.SkillCastBullet(skill, 0, /*dontConsumeMp=*/true, /*isAttack=*/false, 0);
        }
      }
      if (hero._status == RoleState::Attack || hero._status == RoleState::RollAttack) {
        // The shared pointer keeps the weapon alive while the effects work with its raw address.
        const std::shared_ptr<ItemData> weapon =
            hero.data->Equipping() ? hero.data->Equipping()->CurrentWeapon() : nullptr;
        hero.Effects().ProcessEffects(EffectTiming::AttackAction, {.target = hero.lockOn->lockingTarget.Get(),
                                                                   .checkEquip = weapon.get()});
      }
      if (const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting(); weapon && !weapon->isRanged) {
        if (RunControl* game = RunControl::Current()) game->GenSwordWind(&hero);
      }
      return;
    }
    case AnimationEvent::Shoot: return OnShootEvent(event);
    case AnimationEvent::Cast: return OnCastEvent(event);
    case AnimationEvent::CastEnd:
      if (hero._status != RoleState::Skill) return;
      // Takes back the defence that OnCastEvent switched on for a skill that defends while it
      // casts.
      if (hero.usingSkill && hero.usingSkill->HasParam(SkillParameter::CastDefend))
        hero.defence->_isSkillDefending = false;
      if (hero.skillRun->skillCastingEffect)
        PlayerEntity::DestroyEffect(hero.skillRun->skillCastingEffect.Get());
      return;
    case AnimationEvent::Move: return OnMoveEvent(event);
    case AnimationEvent::EndMove: hero.StopMove(); return;
    case AnimationEvent::Parry: return OnParryEvent();
    case AnimationEvent::ParryStartMakeDamage: hero.defence->isParryingStartMakeDamage = true; return;
    case AnimationEvent::Blink:
      LogInfo("{} AnimationEvent.Blink", LevelTime());
      // A hero in recovery does not blink, whichever of the two blinks its skill has.
      if (hero.IsInRecovery()) {
        LogInfo("failed Blink!!");
      } else if (hero.usingSkill && hero.usingSkill->HasAction(SkillActionFlag::SpecialBlink)) {
        hero.dodge->OnRollMoveOrStartInvincible();
        hero.dodge->BeginRollBlinking(nullptr);
      } else if (hero.usingSkill && hero.usingSkill->HasAction(SkillActionFlag::BlinkAsBullet)) {
        hero.dodge->BeginBlinkingAsBullet(nullptr);
      }
      return;
    case AnimationEvent::Ready:
    case AnimationEvent::Flash: return hero.ShowUltraSkillFlashAndPauseForSelect();
    case AnimationEvent::Rotate:
      hero.skillRun->isSkillRotating = true;
      // The number counts full turns: 2 limits the rotation to 720 degrees, while 0 leaves it
      // without a limit.
      hero.skillRun->isSkillRotateMax = value.intValue >= 1;
      if (hero.skillRun->isSkillRotateMax) hero.skillRun->skillRotateMax = value.intValue * 360.f;
      return;
    case AnimationEvent::RotateEnd: hero.skillRun->isSkillRotating = false; return;
    case AnimationEvent::StabTrail: hero.skillRun->eventDatasForLateUpdate.push_back(value.intValue); return;
    case AnimationEvent::NextStep: hero.TrySkillNextStep(); return;
    case AnimationEvent::KeepDirection: hero.currentKeepDirection = true; return;
    case AnimationEvent::ResetTime:
      if (hero._status == RoleState::Skill && hero.usingSkillState &&
          hero.usingSkillState->GetFloat(SkillParameter::DurationCast) > 0) {
        // The cast time starts over at this event. The ending flag is taken back with it, or the
        // state would still count as ending while the new time runs.
        hero.stateLeftTime = hero.usingSkillState->GetFloat(SkillParameter::DurationCast);
        hero.isCurrentStateEnding = false;
      }
      return;
    case AnimationEvent::WeaponOut: return hero.WeaponOut();
    case AnimationEvent::TimeStopEnd:
      OnFightFeedback(TimeSlowEndNotice{TimeSlowType::SkillTimeStop});
      if (RunControl* controller = RunControl::Current()) {
        if (SkillHintEntity* hint = controller->SkillHint()) hint->HideMask(kTimeStopMaskFade);
      }
      return;
    case AnimationEvent::CreateBullet:
      if (PlayerEntity::IsSkill(hero._status) && hero.usingSkillState)
        hero.ammo->SkillCreateBullet(hero.usingSkillState, hero.usingSkillState, value.floatValue);
      return;
    case AnimationEvent::BulletGo:
      if (PlayerEntity::IsSkill(hero._status) && hero.usingSkillState) {
        hero.ammo->StartSkillBulletGoing(
            hero.CastSkillReadyBulletCoroutine(hero.usingSkillState, value.floatValue, false, 0));
      }
      return;
    case AnimationEvent::Sprint:
    case AnimationEvent::SprintAndMove: return OnSprintEvent(event);
    case AnimationEvent::SprintBack:
      if (hero.usingSkill && hero.usingSkill->HasFlag(SkillFlag::LookFromStartPos)) {
        // The turn comes before the move: once the hero stands on the start position, the
        // difference between the two is zero and gives no direction.
        hero.FaceDirection(hero.skillRun->skillStartPosition - hero.Position2D(), {.immediate = true});
        hero.SetPositionSmoothCamera(hero.skillRun->skillStartPosition);
      }
      return;
    case AnimationEvent::EndBullet:
      hero.TryDestroySkillControllingBullets(nullptr, /*includeThrowed=*/true);
      return;
    case AnimationEvent::ResetHit:
      // Inactive areas are cleared as well, so that one switched on later in the animation does
      // not keep what it held before.
      for (AttackArea* area : hero.GetViewComponentsInChildren<AttackArea>(/*includeInactive=*/true))
        area->Clear();
      return;
    case AnimationEvent::SlowDown: hero.GetSpeedController().SetDrag(DragType::Default); return;
    case AnimationEvent::DefendEnd: hero.defendingAnimation = ObjectAnimation::None; return;
    case AnimationEvent::FakeWeaponOut: return hero.FakeWeaponOut();
    case AnimationEvent::SpecialBegin:
    case AnimationEvent::SpecialEnd: {
      // The number is read from Word(1); an event without a whole number there does nothing.
      const std::optional<int> num = ParseInt(event.Word(1));
      if (!num) return;
      event.type == AnimationEvent::SpecialBegin ? hero.TryBeginSpecialChangeAttack(*num)
                                                 : hero.TryEndSpecialChangeAttack(*num);
      return;
    }
    case AnimationEvent::Copy: return OnCopyEvent(event);
    case AnimationEvent::AttackFace:
      // An attack that has already faced its target is turned again only by an event that carries
      // 1.
      if (hero.attackState->isAttackFaced && value.intValue != 1) return;
      FaceTargetForEvent();
      return;
    case AnimationEvent::EndAttack:
      // Set before CheckBufferedAction runs, because that call hands the flag on and a waiting
      // press is judged by it.
      hero.isCurrentAttackEnding = true;
      hero.lastAttackEndTime = LevelTime();
      // The AI is told only while it is the one in command of the hero.
      if (hero.aiCommander && hero.commander == hero.aiCommander) hero.aiCommander->OnAttackAnimationEnd();
      CheckBufferedAction();
      return;
    case AnimationEvent::End: return OnEndEvent();
    case AnimationEvent::AttackNextHeavy:
      if (hero.currentUsingCombo && hero.currentUsingCombo->nextWaitCombo) {
        hero.ShowComboRealHint(hero.attackState->nextWaitComboHintIndex);
        hero.attackState->lastAttackToHeavyTime = LevelTime();
        // The step is opened before the buffered press is looked at, so a press that is already
        // waiting can take it.
        hero.canUseWaitCombo = true;
      }
      CheckBufferedAction();
      return;
    case AnimationEvent::ToCharge:
      if (!IsLaterChargeHeld()) return;
      // The state changes before the animation starts, so what reacts to the new animation already
      // finds the hero charging.
      hero.GotoState(RoleState::AttackCharge);
      hero.PlayAnimation(
          ObjectAnimation::AttackPre,
          {.name = hero.currentUsingCombo->nextLaterChargeCombos.front()->GetLaterChargeAnimationName()});
      return;
    case AnimationEvent::CanAttack:
      hero.isCurrentAttackEnding = true;
      CheckBufferedAction();
      return;
    case AnimationEvent::AttackWalkEnable: hero.attackState->currentAttackWalkDisable = false; return;
    case AnimationEvent::AttackWalkDisable: hero.attackState->currentAttackWalkDisable = true; return;
    case AnimationEvent::FootStep: return OnFootStepEvent(event);
    case AnimationEvent::SprintInvincible: hero.AddEffect(EffectId::PlayerRollInvincible); return;
    case AnimationEvent::SprintInvincibleEnd:
      // While the dodge still holds extra invincibility, the end of the sprint leaves the effect
      // on.
      if (!hero.dodge->HaveExtraInvincible()) hero.ClearRollInvincible();
      return;
    case AnimationEvent::SnapFinger: {
      Transform* snap = sprite ? sprite->GetTransform().FindDescendant("SnapEffect") : nullptr;
      if (!snap) return;
      hero.CreateEffectObject({ResType::PrefabOtherEffect, "SnapFinger"}, snap->Position());
      hero.PlayAudioAtPosition(AudioUseType::SnapFinger, snap->Position(), kSnapVolume);
      return;
    }
    case AnimationEvent::BulletReady: {
      const std::optional<int> index = ParseInt(event.Word(1));
      if (!index) return;
      if (value.intValue == 1) {
        hero.ammo->CreateBulletReadyOnCharged(*index);
      } else {
        hero.ammo->CreateBulletReady(*index);
      }
      return;
    }
    case AnimationEvent::BulletReadyEnd:
      if (const std::optional<int> index = ParseInt(event.Word(1))) hero.TryEndBulletReady(*index);
      return;
    case AnimationEvent::AttackSfx: {
      AudioUseType sound = SwingAudio();
      if (hero.usingSkill && hero.usingSkill->audioCast != AudioUseType::None)
        sound = hero.usingSkill->audioCast;
      hero.PlayAudio(sound, 1, swingAt);
      return;
    }
    case AnimationEvent::Invincible:
      if ((hero._status == RoleState::Skill || hero._status == RoleState::Roll) && hero.usingSkill &&
          hero.usingSkill->HasFlag(SkillFlag::EventInvincible)) {
        hero.AddRollInvincible();
      }
      return;
    case AnimationEvent::InvincibleEnd:
      // Extra invincibility holds this off for the roll skill only; any other skill loses its
      // invincibility here even while the dodge has some left.
      if ((hero._status == RoleState::Skill || hero._status == RoleState::Roll) && hero.usingSkill &&
          hero.usingSkill->HasFlag(SkillFlag::EventInvincible) &&
          (hero.usingSkillNum != PlayerEntity::SkillNumRoll || !hero.dodge->HaveExtraInvincible())) {
        hero.ClearRollInvincible();
      }
      return;
    case AnimationEvent::StartCharge:
      if (!hero.usingSkill || hero.usingSkill->useType != SkillUseType::Charge) return;
      hero.attackState->isChargeStarted = true;
      if (hero.usingSkill->HasAction(SkillActionFlag::ChargeMp))
        hero.ShowChargeEffect(11, nullptr, 0, /*dontShowFlash=*/true);
      return;
    case AnimationEvent::Charge:
      // The change of state can make the next test true in the same event, which then freezes the
      // animation in its charging pose. A charge that is already being released is not paused.
      if (IsLaterChargeHeld()) hero.GotoState(RoleState::AttackCharge);
      if (hero._status == RoleState::AttackCharge && !hero.isChargeReleasing && sprite) {
        sprite->PauseAnimation(PauseReason(RoleState::AttackCharge));
      }
      return;
    case AnimationEvent::Transform:
      hero.isInWeaponSecondForm ? hero.TryTransformToDefaultForm() : hero.TryTransformToSecondForm();
      return;
    case AnimationEvent::SprintToWeapon: return OnSprintToWeaponEvent(event);
    default: return;
  }
}

void PlayerAnimationEvents::OnShootEvent(const AnimationEventInfo& event) {
  hero.isShootOut = true;
  // Raised before the charge steps are tested, so the first shot of an attack counts as 1.
  ++hero.attackState->currentAttackShootCount;
  FaceTargetOncePerAttack();
  const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
  AttackRecord record = hero.GetCurrentAttackStatus();
  // A weapon without a magazine has a capacity of 0 and counts as loaded.
  const bool hasAmmunition = hero.BulletCapacity() < 1 || hero.BulletAmount() >= 1;
  bool cast = false;
  bool heavyShot = false;
  if (hasAmmunition) {
    if (hero.CanComboAutoAttack() && hero.currentUsingCombo) {
      Combo heavy = nullptr;
      for (Combo next : hero.currentUsingCombo->nextCombos) {
        // A chargeCount of zero is passed over here, before the remainder below would divide by
        // it.
        if (!next || next->type != WeaponComboType::Charge || next->chargeCount <= 0) continue;
        // A step with a chargeCount of 3 is due at shots 3, 6 and 9. For a back hero the step
        // chosen for its assist is due at each shot, whatever the count.
        const bool due = hero.attackState->currentAttackShootCount % next->chargeCount == 0 ||
                         (hero.IsBackup && next == hero.pairState->_backupComboSetting);
        // Where several steps fall due together the highest level wins: counts of 2 and 3 meet at
        // shot 6. Of equal levels the first stays.
        if (due && (!heavy || next->level > heavy->level)) heavy = next;
      }
      // A due step makes a heavy shot only if it yields a skill; otherwise the shot goes on as an
      // ordinary one.
      if (heavy && hero.GetCurrentComboSkill(heavy)) {
        heavyShot = true;
        hero.attackState->attackSkillState->Use(1, 0);
        hero.skillRun->hasSkillCastOut = false;
        hero.ShowChargeFlash(heavy->level, hero.Position(), PlayerEntity::SkillNumAttack);
        hero.Effects().ProcessEffects(EffectTiming::ActionStarting,
                                      {.target = hero.FacingTarget.Get(),
                                       .reserved = hero.attackState->_attackId,
                                       .action = AttackActionType::HeavyAttack});
      } else {
        // The result is not used here; the test that follows reads attackSkillState instead.
        hero.GetCurrentComboSkill(nullptr);
      }
    } else {
      if (hero.currentUsingCombo && hero.currentUsingCombo->type == WeaponComboType::RollAttack) {
        hero.ShowChargeFlash(1, hero.Position(), PlayerEntity::SkillNumAttack);
      }
      hero.GetCurrentComboSkill(nullptr);
    }
    if (hero.attackState->attackSkillState) {
      int cost = hero.BulletConsume();
      // The step's surcharge is left out of a heavy shot: with a consumption of 1 and a surcharge
      // of 2, an ordinary shot costs 3 and a heavy one 1.
      if (!heavyShot && hero.currentUsingCombo) cost += hero.currentUsingCombo->chargeBulletConsumeAdd;
      hero.ammo->SpendBullets(cost);
      hero.SkillCastBullet(hero.attackState->attackSkillState, event.eventData.intValue,
                           /*dontConsumeMp=*/true,
                           /*isAttack=*/true, 0);
      cast = true;
    }
  }
  // The skills that ride on the action are tried only when no combo skill was cast. This needs no
  // ammunition and spends none.
  if (!cast && record) {
    for (const SkillPtr& skill : AttackActionStatus::Skills(record->activeSkills)) {
      // `|=` does not short-circuit, so each skill is cast even after an earlier one has
      // succeeded.
      cast |= hero.SkillCastBullet(skill, 0, true, false, 0);
    }
  }
  // A weapon without a bullet prefab shoots from the weapons it has already thrown. The index
  // gives each of them its own place in the 0.2 second spacing, and the loop runs over a copy
  // because a started routine may change the list.
  if (weapon && !weapon->defaultBulletPrefab) {
    int index = 0;
    for (const Ref<BulletEntity>& bullet : std::vector(hero.controllingBullets)) {
      if (!bullet || !bullet->HaveProperty(BulletPropertyKey::PlayerControlAttack)) continue;
      hero.StartRoutine(hero.ShootThrowedWeaponCoroutine(bullet, index++, kThrowedWeaponShotInterval));
      cast = true;
    }
  }
  // The plain shot is the last resort, for when neither a combo skill, nor a riding skill, nor a
  // thrown weapon has fired.
  if (!cast) {
    if (hasAmmunition) {
      int cost = hero.BulletConsume();
      if (hero.currentUsingCombo) cost += hero.currentUsingCombo->chargeBulletConsumeAdd;
      hero.ammo->ShootAttackBullets(weapon, cost);
    } else {
      hero.EndLoopAttack(/*showNoBullets=*/true, /*immediately=*/false);
      hero.ShowFailMessageML(MLKey::game_battle_noArrow);
    }
  }
  const std::shared_ptr<ItemData> item =
      hero.data->Equipping() ? hero.data->Equipping()->CurrentWeapon() : nullptr;
  // Reached by each shoot event, also by one that found the magazine empty.
  hero.Effects().ProcessEffects(EffectTiming::AttackAction,
                                {.target = hero.lockOn->lockingTarget.Get(), .checkEquip = item.get()});
}

void PlayerAnimationEvents::OnCastEvent(const AnimationEventInfo& event) {
  SkillPtr skill;
  // The state decides which skill is cast. A defence, a roll or a skill uses the one already
  // running; an attack takes the skill of its combo step and makes it the one in use, so that
  // later events of the animation find it.
  if ((hero._status == RoleState::Defend || hero._status == RoleState::Roll ||
       hero._status == RoleState::Skill) &&
      hero.usingSkillState) {
    skill = hero.usingSkillState;
  } else if (hero.IsAttacking()) {
    if ((skill = hero.GetCurrentComboSkill(nullptr))) {
      hero.usingSkill = skill->Data();
      hero.usingSkillState = skill;
    }
  }
  // Two casts need no skill in use: the shield of a special attack and the effect of a defence.
  // Either way the event ends here, so the code below can rely on the skill and its data.
  if (!skill || !skill->Data()) {
    const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
    if (hero._status == RoleState::SpecialAttack && weapon &&
        weapon->specialAction == SpecialAction::Shield) {
      auto* shield = ObjectsManager::Instance()->CreateObject<Bullet>(
          {ResType::PrefabOtherEffect, "MageShield"}, hero.Position());
      if (BulletEntity* bullet = shield ? GetEntity<BulletEntity>(&shield->Object()) : nullptr) {
        bullet->Init({.position = hero.Position(), .team = Team::Player, .caster = &hero});
        // The callback is in place before Go sets the bullet off. It tests its Ref because the
        // shield may still be hit when the hero is gone; such hits pass.
        bullet->OnHitCollider = [self = Ref(&hero)](AttackArea* area, BulletEntity& from, Collider& other) {
          return self ? self->OnMageShieldHitCollider(area, from, other) : DamageResult::Pass;
        };
        bullet->Go();
      }
    } else if (hero._status == RoleState::Defend && hero.usingDefendSkillState &&
               hero.usingDefendSkillState->Data()) {
      hero.PlayAudio(hero.usingDefendSkillState->Data()->audioCast);
      hero.TryCreateSkillEffect(hero.usingDefendSkillState, hero.Position(), /*asChild=*/true,
                                /*dontSetTime=*/true);
    }
    return;
  }
  const SkillDataNew& data = *skill->Data();
  hero.PlayAudio(data.audioCast);
  hero.EndSelectSkillTarget();
  if (data.HasParam(SkillParameter::CastDefend)) hero.defence->_isSkillDefending = true;
  // The first match wins, so a skill with several of these actions runs only the earliest branch.
  // Hit, for example, is reached only by a skill that is not a charge.
  if (data.HasAction(SkillActionFlag::Buff)) {
    hero.ProcessSkillBuff(skill, false, false);
  } else if (data.HasAction(SkillActionFlag::PetAttack)) {
    hero.ProcessSkillPetAttack(skill);
  } else if (data.HasAction(SkillActionFlag::Attract)) {
    hero.ProcessSkillAttract(skill);
  } else if (data.HasAction(SkillActionFlag::Summon)) {
    if (data.prefab.empty()) return;
    const CharacterData* character = hero.characterData();
    const PrefabInfo prefab(character ? character->GetSkeletonPrefabResType() : ResType::CharacterSkeleton,
                            data.prefab);
    const int count = skill->GetInt(SkillParameter::CountCast);
    // A summon that fails is skipped and not made up for, so Summons may gain fewer units than
    // CountCast asks for.
    for (int i = 0; i < count; ++i) {
      if (EnemyEntity* unit = hero.SummonFromPrefab(prefab, nullptr, skill,
                                                    skill->GetFloat(SkillParameter::DurationEffect))) {
        skill->Summons.emplace_back(unit);
      }
    }
  } else if (data.useType == SkillUseType::Charge) {
    // The release and this event can come in either order. If the release came first, the bullet
    // leaves now; otherwise the flag records that the event has passed.
    hero.attackState->isChargeCastEvented = true;
    if (hero.isChargeReleasing) hero.CastChargeBullet();
  } else if (data.HasAction(SkillActionFlag::Hit)) {
    hero.SkillCastAttackPrefab(skill);
  } else {
    // Without a number in Word(1), the last argument is 0.
    hero.SkillCastBullet(skill, event.eventData.intValue, false, false, ParseInt(event.Word(1)).value_or(0));
  }
}

void PlayerAnimationEvents::OnMoveEvent(const AnimationEventInfo& event) {
  if (hero._status == RoleState::Parry) LogInfo("hey");
  FaceTargetOncePerAttack();
  Vec2 direction = hero.Up();
  // Up to 3 the kind chooses the drag and the float is a speed. For 4 and 5 the float is a
  // distance to jump, so the speed has to come from the combo step or the skill.
  const int kind = event.eventData.intValue;
  float speed = event.eventData.floatValue;
  const SkillDataNew* roll =
      hero.dodge->UsingRollSkillState() ? hero.dodge->UsingRollSkillState()->Data() : nullptr;
  // During a roll the event counts only for a roll skill that asks for it. Past this line a
  // rolling hero has a `roll`, which the next test dereferences.
  if (hero._status == RoleState::Roll && (!roll || !roll->HasParam(SkillParameter::SpecialRollByEvent)))
    return;
  if (hero._status == RoleState::Roll && roll->HasParam(SkillParameter::DashSpeed)) {
    speed = hero.dodge->UsingRollSkillState()->GetFloat(SkillParameter::DashSpeed);
    if (roll->HasParam(SkillParameter::DashBack)) speed = -speed;
  } else if (speed == 0 || kind > 3) {
    // Cleared first, because for the higher kinds it still holds the jump distance. States without
    // a branch below keep 0 and get no dash.
    speed = 0;
    // The step's dash is given once: after a first move event in the attack, this one adds no
    // speed of its own.
    if (hero._status == RoleState::Attack && !hero.isAttackMoved) {
      speed = hero.currentUsingCombo ? hero.currentUsingCombo->dashSpeed : 0;
    } else if (hero._status == RoleState::Parry) {
      if (!roll) return;
      speed = hero.dodge->UsingRollSkillState()->GetFloat(SkillParameter::DashSpeed);
    } else if (hero._status == RoleState::Skill) {
      if (!hero.usingSkillState) return;
      speed = hero.usingSkillState->GetFloat(SkillParameter::DashSpeed);
    }
  }
  if (hero._status == RoleState::Roll) {
    hero.dodge->OnRollMoveOrStartInvincible();
    if (EffectStatus* faster = hero.Effects().FindOneEffectByType(EffectTypeNew::SpecialRollSpeed)) {
      speed *= faster->GetFloat(EffectParameter::EffectRatio);
    }
    // Read before it is set below, so a roll with several move events makes its sound once.
    if (!hero.isAttackMoved) hero.PlayAudio(AudioUseType::Roll);
  }
  // Set together with the flag below: OnEndEvent removes IgnoreRoleBlock only when it finds
  // isAttackMoved true.
  hero.isAttackMoved = true;
  hero.AddDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  // A hero that is playing its hurt animation is driven backwards.
  if (hero.CurrentAnimation() == ObjectAnimation::Hurt) direction = -direction;
  Vec2 velocity = direction * speed;
  DragType drag = DashDrag(kind);
  // With a distance of 2 and a dash speed of 6, kind 4 only jumps 2 ahead, while kind 5 jumps 2
  // and then slides on at 6.
  if (kind == 4 || kind == 5) {
    if (event.eventData.floatValue > 0) hero.MoveInstant(direction * event.eventData.floatValue);
    if (kind == 4) velocity = Vec2(0);
    drag = DragType::Slide;
  }
  // A velocity of zero is not handed over, as Replace would wipe out the motion the hero already
  // has.
  if (!hero::IsZero(velocity)) hero.SetTargetVelocity(velocity, drag, AccType::Replace);
}

void PlayerAnimationEvents::OnSprintEvent(const AnimationEventInfo& event) {
  if (!hero.usingSkill || !hero.usingSkillState) return;
  const SkillDataNew& skill = *hero.usingSkill;
  // Dropping the lock makes the first round search for a target instead of taking the one already
  // locked.
  if (skill.HasFlag(SkillFlag::RandomFindTarget)) hero.lockOn->lockingEnemy = nullptr;
  const bool fromStart = skill.HasFlag(SkillFlag::LookFromStartPos);
  const Vec2 lookFrom = fromStart ? hero.skillRun->skillStartPosition : hero.Position2D();
  const float reach = hero.usingSkillState->GetFloat(SkillParameter::RangeReachTarget);
  for (int tries = kSprintTries; tries > 0; --tries) {
    // A living locked enemy is tried without a search. A search starts from where the skill began
    // if the skill looks from there.
    if (!hero.lockOn->lockingEnemy || hero.lockOn->lockingEnemy->IsDead()) {
      PlayerEntity::LockSearch search;
      if (fromStart) search.pivot = lookFrom;
      hero.CheckLocking(search);
    }
    EnemyEntity* enemy = hero.lockOn->lockingEnemy.Get();
    // A negative reach asks for a place on the side opposite the enemy's Up; with a Huge enemy
    // that ends the search.
    if (!enemy || (reach < 0 && enemy->HaveStaticFlag(ObjectStaticFlag::Huge))) break;
    const float sign = reach < 0 ? -1.f : 1.f;
    // Half of both sizes is added to the reach, in its direction. With sizes 1 and 2, a reach of 1
    // puts the goal 2.5 along the enemy's Up, and a reach of -1 puts it 2.5 the other way.
    const Vec2 goal = enemy->Position2D() + enemy->Up() * (reach + sign * (hero.Size() + enemy->Size()) / 2);
    const Vec2 toGoal = goal - enemy->Position2D();
    // Cast from the enemy towards the goal, so that a wall between the two rules the goal out.
    if (!Physics::CircleCast(enemy->Position2D(), hero.Size(), Normalized(toGoal), Length(toGoal),
                             Layers::Mask({"Wall"}))) {
      LogInfo("{} Try sprint ok {}", LevelTime(), tries);
      StartSkillSprint(event, goal, enemy);
      return;
    }
    // Without this the next round would find the enemy still locked and test the same blocked goal
    // again.
    hero.lockOn->lockingEnemy = nullptr;
  }
  LogInfo("Try sprint failed ");
  // No goal was found. A skill without a loop goes to Idle at once, while a looping one only
  // leaves its loop and plays out the rest.
  hero.skillRun->skillCount = 0;
  hero.RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  if (!skill.HasParam(SkillParameter::CountLoop) && !skill.HasParam(SkillParameter::DurationLoop)) {
    hero.GotoIdle();
  } else if (ObjectSprite* sprite = hero.SpriteController()) {
    sprite->BreakLoop(0);
  }
}

void PlayerAnimationEvents::StartSkillSprint(const AnimationEventInfo& event, Vec2 goal,
                                             BattleEntity* target) {
  hero.skillRun->skillSprintGotoPos = goal;
  // With a sprint duration the hero is hidden, cannot be hurt and has its animation paused, and
  // the event and target are stored instead of acted on now. usingSkillState is used untested
  // because both callers have checked it.
  if (hero.usingSkill && hero.usingSkill->HasParam(SkillParameter::DurationSprint)) {
    hero.canBeHurt = false;
    hero.skillRun->sprintingEventType = event.type;
    hero.skillRun->sprintingEventData = event.eventData;
    hero.skillRun->sprintingTarget = target;
    hero.dodge->SetBlinkTarget(goal);
    hero.skillRun->waitForBlinking = hero.skillRun->totalBlinkingTime =
        hero.usingSkillState->GetFloat(SkillParameter::DurationSprint);
    hero.skillRun->isSkillSprinting = true;
    hero.Hide(ShowPart::All);
    if (ObjectSprite* sprite = hero.SpriteController()) sprite->PauseAnimation("SkillSprint");
    return;
  }
  // Null when there is no target, as in a sprint to a thrown weapon, or when the target is not an
  // enemy.
  hero.skillRun->skillSprintLastTarget = dynamic_cast<EnemyEntity*>(target);
  hero.SetPositionSmoothCamera(goal);
  if (target) hero.FaceToAttackTarget(target, /*immediate=*/true);
  // Comes after the change of place and the turn, since OnMoveEvent dashes along the hero's Up.
  if (event.type == AnimationEvent::SprintAndMove) OnMoveEvent(event);
}

void PlayerAnimationEvents::OnSprintToWeaponEvent(const AnimationEventInfo& event) {
  if (!hero.usingSkillState) return;
  const auto thrown = std::ranges::find_if(hero.controllingBullets, [](const Ref<BulletEntity>& bullet) {
    return bullet && bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon);
  });
  if (thrown == hero.controllingBullets.end()) return;
  Vec2 offset = (*thrown)->Position2D() - hero.Position2D();
  const float most = hero.usingSkillState->GetFloat(SkillParameter::DashDistance);
  // A weapon out of reach keeps its direction but not its distance: an offset of (3, 4) is 5 long,
  // and with a DashDistance of 4 it becomes (2.4, 3.2).
  if (Length(offset) > most) offset = Normalized(offset) * most;
  const Vec2 goal = hero.GetTargetPosOfBlinkMove(offset);
  hero.PlayAudio(AudioUseType::BlinkStart);
  StartSkillSprint(event, goal, nullptr);
  // The weapon goes last: its position was needed for the goal, and `thrown` points into a list
  // that this call may change.
  hero.TryDestroySkillThrowedWeapon();
}

void PlayerAnimationEvents::OnEndEvent() {
  hero.isCurrentStateEnding = true;
  const ObjectAnimation current = hero.CurrentAnimation();
  // State and animation must agree. An animation that outlives its state would otherwise send the
  // hero to Idle out of whatever it is doing now.
  const bool attackEnds = hero._status == RoleState::Attack && current == ObjectAnimation::Attack;
  // Either animation will do for both states, since a roll can play the Skill animation.
  const bool skillEnds = (hero._status == RoleState::Roll || hero._status == RoleState::Skill) &&
                         (current == ObjectAnimation::Roll || current == ObjectAnimation::Skill);
  if (attackEnds || skillEnds) {
    // Undoes what OnMoveEvent set: the hero is blocked by others again, and the next attack may
    // dash.
    if (hero.isAttackMoved) {
      hero.RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
      hero.isAttackMoved = false;
    }
    hero.GetSpeedController().StopMove(/*isSelfOnly=*/true);
    hero.lastAttackEndTime = LevelTime();
    if (hero.aiCommander && hero.commander == hero.aiCommander) hero.aiCommander->OnAttackAnimationEnd();
    hero.GotoIdle();
  }
  if (hero.SubStatus == PlayerSubState::UsingBackupSkill ||
      hero.SubStatus == PlayerSubState::EndingBackupSkill) {
    // The backup skill is wound up only when the partner's own check for an action comes back
    // false. Without a partner nothing is ended here.
    PlayerEntity* partner = hero.Partner();
    if (partner && !partner->CheckActionInState(partner->_status, true))
      hero.StartEndingBackupSkill(/*isByEndEvent=*/true);
  }
}

void PlayerAnimationEvents::OnCopyEvent(const AnimationEventInfo& event) {
  // A copy that repeats the attack would meet this event too; returning here keeps copies from
  // making copies.
  if (hero.IsCopy()) return;
  const int wanted = event.eventData.intValue;
  if (wanted < 0) return;
  // Zero stands for one copy; a negative number has already returned above.
  const int count = wanted == 0 ? 1 : wanted;
  const float spread = event.eventData.floatValue;
  ObjectSprite* sprite = hero.SpriteController();
  for (int i = 0; i < count; ++i) {
    // Several copies are spread evenly over the angle: three over 60 stand at -30, 0 and 30. A
    // single copy is handled apart, because count - 1 would be a division by zero, and stands at
    // -30.
    const float angle = count > 1 ? spread * i / (count - 1) - spread / 2 : -spread / 2;
    PlayerEntity* copy = hero.CopySelf(nullptr, nullptr, angle);
    if (!copy) continue;
    // The copy is given its attack and updated at once, so that the jump in time below applies to
    // that attack's animation and brings it level with the hero's own.
    if (AiCommander* ai = copy->GetAiCommander(); ai && hero.currentUsingCombo) {
      ai->Attack(hero.currentUsingCombo->num);
      ai->Update();
    }
    if (ObjectSprite* copySprite = copy->SpriteController(); copySprite && sprite) {
      copySprite->ManuallyUpdate();
      copySprite->AnimationGotoTime(sprite->GetCurrentAnimationTime(0), 0);
    }
  }
}

// Parrying runs effects and damage that can change the list, and its attackers may have ended.
void PlayerAnimationEvents::OnParryEvent() {
  if (!hero.defence->parryingAttackers.empty()) hero.ShowDefendEffect(/*isParry=*/true);
  // Runs even when no attacker is listed, and before any enemy is parried below.
  hero.Effects().ParryEnhanceReturnDamage(0, static_cast<float>(hero.Attack()));
  for (const Ref<SceneObject>& attacker : std::vector(hero.defence->parryingAttackers)) {
    if (!attacker) continue;
    auto* enemy = FindEntityInParent<EnemyEntity>(attacker.Get());
    if (enemy) hero.RealParryEnemy(enemy, true);
  }
}

void PlayerAnimationEvents::OnFootStepEvent(const AnimationEventInfo& event) {
  const std::string_view side = event.Word(1);
  Transform* at = nullptr;
  // With no word, or without a skeleton, `at` stays null and PlayAudio falls back to the mounted
  // transform. A word other than L or R makes no sound.
  if (side == "L" || side == "R") {
    if (hero.skeletonSprite)
      at = side == "L" ? hero.skeletonSprite->FindAndCreateFootStepLPos()
                       : hero.skeletonSprite->FindAndCreateFootStepRPos();
  } else if (!side.empty()) {
    return;
  }
  hero.PlayAudio(AudioUseType::FootStep, event.eventData.floatValue, at);
}

}  // namespace game
