// A skill once it has started: what it does each frame, its dash steps and transformation, its next step,
// and its end.
#include "engine/core/clock.h"
#include "engine/physics/collider.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/input/input_controller.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_pair.h"
#include "game/player/player_skill_run.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr float kLoopCommandWindow = 0.1f;
constexpr float kWalkUpFadeTime = 0.3f;
// This is compared with a squared length, so the cut-off is a control velocity of about 0.01 in
// magnitude.
constexpr float kStillSpeed = 0.0001f;
// Also a squared limit, for a length of about 0.00001. Below it a vector is treated as having no
// direction, and callers use a fallback instead of normalising it.
constexpr float kTinySquared = 1e-10f;

// Finds the button that ends a looped skill from the slot it was started in. Backup and Second
// share one command. None means the slot has no such button, and CheckUsingSkill then skips the
// press test.
InputCmd LoopCommandOf(int skillNum) {
  switch (skillNum) {
    case PlayerEntity::SkillNumNormal: return PlayerEntity::skillWeaponCmd;
    case PlayerEntity::SkillNumRoll: return PlayerEntity::skillRollCmd;
    case PlayerEntity::SkillNumBackup:
    case PlayerEntity::SkillNumSecond: return PlayerEntity::skillBackCmd;
    case PlayerEntity::SkillNumCharacterSpecial: return PlayerEntity::skillCharacterSpecialCmd;
    default: return InputCmd::None;
  }
}

}  // namespace

// Turns a countdown into a share of the way covered. With totalTime 0.4 and timeLeft 0.1 the
// result is 0.75. A timer that overshoots below zero is clamped to 1, so the last frame lands
// exactly on the target.
float PlayerEntity::BlinkProgress(float totalTime, float timeLeft) {
  // A blink with no length has arrived at once.
  if (totalTime <= 0) return 1;
  return Clamp01((totalTime - timeLeft) / totalTime);
}

// Returns the MP earned this frame and carries the remainder over in chargeTime. With interval
// 0.5, value 2, enhance 1, chargeTime 0.4, realChargeTime 0.9 and a frame of 0.2, chargeTime
// reaches 0.6, one interval completes and 0.1 stays. The base gain is 2 and the bonus adds 1,
// giving 3.
float PlayerEntity::ChargeMpGain(float& chargeTime, float& realChargeTime, float deltaTime, float value,
                                 float interval, std::optional<float> enhance) {
  chargeTime += deltaTime;
  realChargeTime += deltaTime;
  // Without an interval there is nothing to count.
  if (interval <= 0 || chargeTime < interval) return 0;
  // A long frame can complete several intervals at once. They are all paid here, so the gain does
  // not depend on the frame rate.
  const int completed = FloorToInt(chargeTime / interval);
  chargeTime -= completed * interval;
  float gain = value * completed;
  if (enhance) {
    // realChargeTime is not reduced here, so this counts the intervals of the whole charge,
    // including those just completed. The bonus grows with that count: the first interval adds 0
    // times enhance, the second 1 times, the third 2 times. The loop covers just the intervals
    // completed in this call.
    const int before = FloorToInt(realChargeTime / interval);
    if (before >= 1) {
      for (int k = std::max(0, before - completed); k <= before - 1; ++k) gain += *enhance * k;
    }
  }
  return gain;
}

// Subtracts two rounded-down totals, both measured from usedTime, so fractions of a point are not
// lost between checks. At rate 3, used at 10, last checked at 10.3 and now 10.7, it is floor(2.1)
// minus floor(0.9), which is 2.
int PlayerEntity::TimedMpCost(float ratePerSecond, float now, float lastCheck, float usedTime) {
  return FloorToInt(ratePerSecond * (now - usedTime)) - FloorToInt(ratePerSecond * (lastCheck - usedTime));
}

// Sprint and blink share this timer and this pair of positions. The place is worked out from the
// fixed start each time rather than by adding steps, so errors do not build up. Callers read
// waitForBlinking afterwards: zero or less means the hero has arrived.
void PlayerSkillRun::MoveAlongBlink() {
  waitForBlinking -= hero.DeltaTime;
  const float t = PlayerEntity::BlinkProgress(totalBlinkingTime, waitForBlinking);
  hero.SetPosition(Lerp(blinkStartPosition, blinkTargetPosition, t));
}

// Runs one frame of the skill, using the running state when none is passed. The pointer is taken
// by value, so the state stays alive even if a step below ends the skill. Movement comes first,
// then the input that may end or release the skill, then the step timer and the MP drain.
void PlayerEntity::CheckUsingSkill(SkillPtr skillState) {
  if (!skillState) skillState = usingSkillState;
  const SkillDataNew* skill = skillState ? skillState->Data() : nullptr;
  if (!skill) return;
  skillRun->ContinueSprintAndBlink(*skillState);
  // Comes after the blink step on purpose of order: a blink that arrives in this frame has just
  // set waitForHiding, and its countdown starts at once.
  if (skillRun->isHidingAsBullet) {
    skillRun->waitForHiding -= DeltaTime;
    if (skillRun->waitForHiding <= 0) ForceEndHidingAsBullet();
  }
  skillRun->SteerSkillMove(*skillState);
  InputController* input = InputController::Instance();
  // Pressing the skill's own button again ends a looped skill. The press is consumed so that it is
  // spent on the ending, and the early return skips the step timer and the MP drain for this
  // frame.
  if (skill->useType == SkillUseType::ActiveLoop && input) {
    if (input->IsUsingMouseControlDirection()) CheckLocking();
    const InputCmd command = LoopCommandOf(usingSkillNum);
    if (command != InputCmd::None && input->GetCmdDown(command, kLoopCommandWindow)) {
      input->ConsumeCmd(command);
      GotoIdle();
      return;
    }
  }
  if (skill->useType == SkillUseType::Charge && !isChargeReleasing) skillRun->ContinueCharge(*skillState);
  if (skill->HasAction(SkillActionFlag::Cast)) skillRun->SteerControlledBullets();
  // A negative timer means no step is waiting. It runs on the Clock's delta, not on the hero's own
  // DeltaTime. CheckSkillNext may set it again, which is how a hidden dash chains its hops.
  if (skillRun->skillStepTimer >= 0) {
    skillRun->skillStepTimer -= Clock::DeltaTime();
    if (skillRun->skillStepTimer <= 0) CheckSkillNext();
  }
  skillRun->DrainMpOverTime(*skillState);
  // A maximum of zero or less sets no time limit on the loop. The flag is cleared before
  // BreakLoop, so the break is not asked for again on the next frame.
  if (_status == RoleState::Skill && skillRun->isAnimationInLoop && skillRun->animationLoopMaxTime > 0 &&
      skillRun->animationLoopPassedTime >= skillRun->animationLoopMaxTime) {
    skillRun->isAnimationInLoop = false;
    if (ObjectSprite* sprite = GetSpriteController().Get()) sprite->BreakLoop();
  }
}

// Moves a running sprint or blink and, in the frame it arrives, undoes the state it needed. A
// sprint gives back visibility, the ability to be hurt and the paused animation. A blink may
// instead go straight on to hiding the hero behind a bullet.
void PlayerSkillRun::ContinueSprintAndBlink(const SkillState& skillState) {
  if (isSkillSprinting) {
    MoveAlongBlink();
    if (waitForBlinking <= 0) {
      // The smoke is detached, not destroyed, so it no longer follows the hero and can finish on
      // its own.
      if (sprintingSmoke) sprintingSmoke->SetParent(nullptr);
      sprintingSmoke = nullptr;
      isSkillSprinting = false;
      hero.Show(ShowPart::All);
      hero.canBeHurt = true;
      if (ObjectSprite* sprite = hero.GetSpriteController().Get()) sprite->ResumeAnimation();
      if (sprintingTarget) hero.FaceTo(sprintingTarget.Get());
      // SprintAndMove has two halves. The sprint is over here, so the same event data is sent
      // again as a plain Move to start the second half. It is copied first, so handling the event
      // cannot change the data in use.
      if (sprintingEventType == AnimationEvent::SprintAndMove) {
        const TimedEvent data = sprintingEventData;
        hero.OnAnimationEvent({.animation = hero.CurrentAnimation(),
                               .name = data.name,
                               .eventData = data,
                               .type = AnimationEvent::Move});
      }
    }
  }
  if (isBlinking) {
    MoveAlongBlink();
    if (waitForBlinking <= 0) {
      isBlinking = false;
      if (ObjectsManager* objects = ObjectsManager::Instance()) {
        objects->CreateObject(ResType::PrefabOtherEffect, "BlinkB", hero.Position());
      }
      const SkillDataNew* skill = skillState.Data();
      // The bullet takes the hero's place for DurationCast. CheckUsingSkill counts that time down
      // and brings the hero back, and EndRunningSkill does so earlier if the skill ends first.
      if (skill && skill->HasAction(SkillActionFlag::BlinkAsBullet)) {
        hero.CastSkillBullet(hero.usingSkillState, 0, false, 0);
        isHidingAsBullet = true;
        hero.Hide(ShowPart::All);
        waitForHiding = skillState.GetFloat(SkillParameter::DurationCast);
      }
    }
  }
}

// Lets the player move and turn the hero during a skill that has ControlMoveSpeed. Other skills
// leave here with their velocity untouched. A SpecialBlink skill is steered just while the roll
// blink lasts.
void PlayerSkillRun::SteerSkillMove(const SkillState& skillState) {
  const SkillDataNew& skill = *skillState.Data();
  if (!skill.HasParam(SkillParameter::ControlMoveSpeed)) return;
  if (skill.HasAction(SkillActionFlag::SpecialBlink) && !hero.dodge->IsRollBlinking()) return;
  const Vec2 velocity = hero.controllVelocity * skillState.GetFloat(SkillParameter::ControlMoveSpeed);
  // The velocity is replaced even when the control input is zero, so letting go stops the hero
  // instead of leaving the last speed in place.
  hero.SetTargetVelocity(velocity, DragType::NoDrag, AccType::Replace);
  if (skill.HasFlag(SkillFlag::WalkUpAnimation)) {
    if (LengthSquared(hero.controllVelocity) < kStillSpeed) {
      hero.ClearAnimation(ObjectAnimation::WalkUp, kWalkUpFadeTime);
    } else {
      hero.UpdateWalkAnimation(RoleState::None, false, true, velocity);
    }
  }
  // LockRotation is tested after the velocity is set: it blocks turning but not moving.
  if (skill.HasFlag(SkillFlag::LockRotation)) return;
  // FaceToVelocity puts the control direction above the locked target. Without it the hero faces
  // the target, unless there is none or targetDirection is practically zero; then the control
  // direction is used after all.
  if (skill.HasParam(SkillParameter::FaceToVelocity)) {
    hero.TryFaceToControlDirection(false);
  } else if (hero.lockOn->lockingTarget && LengthSquared(hero.targetDirection) >= kTinySquared) {
    hero.FaceToAttackTarget(hero.lockOn->lockingTarget.Get(), false,
                            skill.HasAction(SkillActionFlag::Cast) ? 1 : 0);
  } else {
    hero.TryFaceToControlDirection(false);
  }
}

// Handles a charge until its button is let go. Setting isChargeReleasing on release stops
// CheckUsingSkill from calling this again, so the release runs once. If there is no input
// controller, the button counts as still held.
void PlayerSkillRun::ContinueCharge(const SkillState& skillState) {
  InputController* input = InputController::Instance();
  const InputCmd command = hero.usingSkillNum == PlayerEntity::SkillNumCharacterSpecial
                               ? PlayerEntity::skillCharacterSpecialCmd
                               : PlayerEntity::skillWeaponCmd;
  if (input && !input->GetCmdPressDownOrPressing(command)) {
    hero.TryEndBulletReady(-1);
    hero.isChargeReleasing = true;
    // The bullet is cast here only if the animation has already reached its charge cast event.
    if (hero.attackState->isChargeCastEvented) hero.CastChargeBullet();
    hero.EndChargeEffect(false);
    if (ObjectSprite* sprite = hero.GetSpriteController().Get()) sprite->BreakLoop();
    return;
  }
  // MP flows only after the charge has really started, and only for skills with ChargeMp. Other
  // charge skills have nothing more to do while held.
  if (!hero.attackState->isChargeStarted || !skillState.Data()->HasAction(SkillActionFlag::ChargeMp)) return;
  std::optional<float> enhance;
  if (EffectStatus* faster = hero.Effects().TryTriggerOneEffectByType(EffectTypeNew::EnhanceChargeMpSpeed)) {
    enhance = faster->GetFloat(EffectParameter::EffectValue);
  }
  const float gain = PlayerEntity::ChargeMpGain(hero.chargeTime, hero.realChargeTime, hero.DeltaTime,
                                                skillState.GetFloat(SkillParameter::EffectValue),
                                                skillState.GetFloat(SkillParameter::EffectInterval), enhance);
  if (gain > 0) hero.RecoverMp(gain, false, true);
}

// Steers the bullets that carry PlayerControlMove, which is both the mark of such a bullet and its
// speed. The list is copied first, so it may change while the loop runs. The hero turns to each
// steered bullet, so with several the last one decides.
void PlayerSkillRun::SteerControlledBullets() {
  for (const Ref<BulletEntity>& held : std::vector(hero.controllingBullets)) {
    BulletEntity* bullet = held.Get();
    if (!bullet || !bullet->HaveProperty(BulletPropertyKey::PlayerControlMove)) continue;
    Vec2 velocity = hero.controllVelocity * bullet->GetPropertyFloat(BulletPropertyKey::PlayerControlMove);
    hero.FaceTo(bullet);
    const Vec2 out = bullet->Position2D() - hero.Position2D();
    // At the distance limit the outward part of the velocity is removed and the sideways part
    // kept, so the bullet slides round the hero. With the bullet at (5, 0) from the hero, limit 4
    // and velocity (3, 2), the result is (0, 2). Moving back inwards is not limited.
    if (Length(out) >= bullet->GetPropertyFloat(BulletPropertyKey::ControlDistance) &&
        Dot(velocity, out) > 0) {
      const Vec2 side = Perpendicular(Normalized(out));
      velocity = side * Dot(velocity, side);
    }
    bullet->SetVelocity(velocity);
  }
}

// Charges the MP due since the last check. While less than a whole point is due, LastCheckMpTime
// stays as it is, and the next frame measures from the same moment.
void PlayerSkillRun::DrainMpOverTime(SkillState& skillState) {
  const SkillDataNew& skill = *skillState.Data();
  if (!skill.HasParam(SkillParameter::MpTimeConsume)) return;
  const float now = hero::LevelTime();
  const int mp = PlayerEntity::TimedMpCost(skillState.GetFloat(SkillParameter::MpTimeConsume), now,
                                           skillState.LastCheckMpTime, skillState.UsedTime);
  if (mp <= 0) return;
  skillState.LastCheckMpTime = now;
  // A backup hero's drain is paid by its partner. Without a partner it pays for itself.
  PlayerEntity* payer = hero.IsBackup && hero.Partner() ? hero.Partner() : &hero;
  // A thrown weapon may still drain MP after its action's record has gone; then there is nothing to note.
  const AttackRecord record = hero.GetCurrentAttackStatus();
  const AttackActionType type = record ? record->type : AttackActionType::None;
  if (payer->TryConsumeMp(mp, false, type)) {
    if (record) record->usedMp += mp;
    return;
  }
  // The payer is out of MP, so thrown weapons are called back before the skill ends. The loop runs
  // over a copy because FlyBack may change controllingBullets.
  if (skill.HasAction(SkillActionFlag::CastWeapon)) {
    for (const Ref<BulletEntity>& bullet : std::vector(hero.controllingBullets)) {
      if (bullet) bullet->FlyBack();
    }
  }
  hero.GotoIdle();
}

// Decides what follows when a step is over: another dash, the next step, the transformation or
// idle. A transformation happens once; with transformed set, the next call falls through to
// GotoIdle.
void PlayerEntity::CheckSkillNext() {
  const SkillDataNew* skill = usingSkill.get();
  if (!skill || !usingSkillState) {
    GotoIdle();
    return;
  }
  if (skill->HasAction(SkillActionFlag::Dash)) {
    if (!skill->HasParam(SkillParameter::CountCast)) {
      if (!TrySkillNextStep()) GotoIdle();
      return;
    }
    skillRun->NextDashStep(*skill);
    return;
  }
  if (skill->HasAction(SkillActionFlag::Transform) && !skillRun->transformed) {
    const int character = usingSkillState->GetInt(SkillParameter::TransformToCharacter);
    // There is no character to change into, so the hero is made vulnerable again before the skill
    // ends.
    if (character < 1) {
      canBeHurt = true;
      GotoIdle();
      return;
    }
    InitTransform(character);
    // Played after InitTransform, so that the animation runs on the new form.
    PlaySkillAnimation();
    skillRun->transformed = true;
    if (skill->HasParam(SkillParameter::EffectAtSelf)) {
      if (const EffectDataNew* effect =
              DataManager::Instance().GetEffectNew(usingSkillState->GetInt(SkillParameter::EffectAtSelf))) {
        AddEffect(effect, {.level = usingSkillState->Level(), .source = EffectSource(*usingSkillState, id)});
      }
    }
    SkillFocusEnd();
    // The hero stays untouchable from here until EndRunningSkill gives it back.
    canBeHurt = false;
    return;
  }
  GotoIdle();
}

// Makes one hop per call, with skillCount as the number left. With CountCast 3 the calls at 3, 2
// and 1 hop, and the call at 0 tries the next step or ends the dash. A hidden dash leaves the hero
// where it stands and moves only skillSprintGotoPos; an open one moves the hero itself.
void PlayerSkillRun::NextDashStep(const SkillDataNew& skill) {
  const bool hidden = skill.HasFlag(SkillFlag::Hide);
  const int countCast = hero.usingSkillState->GetInt(SkillParameter::CountCast);
  if (skillCount < 1) {
    if (hero.TrySkillNextStep()) return;
    hero.RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
    if (hidden) {
      hero.Show(ShowPart::All);
      hero.canBeHurt = true;
    }
    hero.GotoIdle();
    return;
  }
  if (hidden) {
    // A full count marks the first hop, so the chain starts from the hero's real position and has
    // no earlier target to hit.
    if (skillCount == countCast) {
      skillSprintLastTarget = nullptr;
      skillSprintGotoPos = hero.Position2D();
      hero.Hide(ShowPart::All);
    }
    // The hops share DurationDash equally: 0.6 over 3 casts gives 0.2 each.
    skillStepTimer =
        hero.usingSkillState->GetFloat(SkillParameter::DurationDash) / static_cast<float>(countCast);
    // The enemy reached by the previous hop is hit as the next one begins, once the trail has had
    // its time. Clearing the reference afterwards prevents a second hit.
    if (EnemyEntity* reached = skillSprintLastTarget.Get()) {
      hero.OnAttackHitEnemy({}, reached, reached->GetHurtArea());
    }
    skillSprintLastTarget = nullptr;
  }
  --skillCount;
  if (!hero.lockOn->lockingEnemy || hero.lockOn->lockingEnemy->IsDead()) hero.CheckLocking();
  EnemyEntity* enemy = hero.lockOn->lockingEnemy && !hero.lockOn->lockingEnemy->IsDead()
                           ? hero.lockOn->lockingEnemy.Get()
                           : nullptr;
  // With no living enemy the remaining hops are dropped. A hidden dash returns without going idle,
  // because the timer set above calls again with skillCount at 0, and that call moves on or ends
  // the skill.
  if (!enemy) {
    skillCount = 0;
    hero.RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
    if (hidden) {
      hero.Show(ShowPart::All);
      hero.canBeHurt = true;
      if (hero.CurrentAnimation() == ObjectAnimation::Skill) {
        hero.GenLightningTrailEffect(skillSprintGotoPos, hero.Position2D(), 0, {});
      }
      return;
    }
    hero.GotoIdle();
    return;
  }
  if (!hidden) hero.PlaySkillAnimation();
  hero.FaceTo(enemy);
  const float reach = hero.usingSkillState->GetFloat(SkillParameter::RangeReachTarget);
  const Vec2 from = hidden ? skillSprintGotoPos : hero.Position2D();
  Vec2 gotoPos;
  // A hidden hop goes through the enemy and stops reach beyond it: from (0, 0) past an enemy at
  // (4, 0) with reach 1 it ends at (5, 0). An open hop stops on the near side, at (3, 0). If both
  // stand on one spot, the hero's up direction replaces the missing one.
  if (hidden) {
    const Vec2 through = enemy->Position2D() - skillSprintGotoPos;
    gotoPos = enemy->Position2D() +
              (LengthSquared(through) < kTinySquared ? hero.Up() : Normalized(through)) * reach;
  } else {
    const Vec2 back = hero.Position2D() - enemy->Position2D();
    gotoPos =
        enemy->Position2D() + (LengthSquared(back) < kTinySquared ? -hero.Up() : Normalized(back)) * reach;
  }
  skillSprintGotoPos = gotoPos;
  hero.Hide(ShowPart::Renderer);
  skillSprintLastTarget = enemy;
  std::function<void()> arrived;
  if (!hidden) {
    // Runs when the trail arrives. The hero may be gone by then, so the reference is tested first.
    // The position is captured by value, since a later hop overwrites skillSprintGotoPos.
    arrived = [self = Ref<PlayerEntity>(&hero), gotoPos] {
      if (!self) return;
      self->Show(ShowPart::Renderer);
      self->SetPositionSmoothCamera(gotoPos);
      self->canBeHurt = true;
    };
  }
  hero.GenLightningTrailEffect(from, gotoPos, 0, std::move(arrived));
}

// Moves the running skill to its next step, or returns false and leaves the hero as it is.
// Catching is released while usingSkill is still the old step; after that the definition and the
// dash count are read from the new one.
bool PlayerEntity::TrySkillNextStep() {
  if (!usingSkillState || !usingSkillState->TryNextStep()) return false;
  ReleaseCatching(usingSkill.get(), false);
  skillAnimationIndex = 0;
  usingSkill = usingSkillState->Data();
  skillRun->skillCount = usingSkill ? usingSkillState->GetInt(SkillParameter::CountCast) : 0;
  StopMove();
  return true;
}

// The effect is remembered so that EndRunningSkill can destroy it when a Hit skill ends.
void PlayerEntity::SkillCastAttackPrefab(const SkillPtr& skillState) {
  skillRun->skillEffectEntity =
      TryCreateSkillEffect(skillState ? skillState : usingSkillState, Position(), /*asChild=*/true);
}

// Clears up after a skill, whether it ran out or was cut short. A null state is allowed. The part
// that depends on the definition runs while usingSkill is set; EndRunningSkill clears it, so a
// second call skips that part.
void PlayerEntity::EndSkillState(const SkillPtr& skillState) {
  if (skillState && skillState->IsActive) {
    skillState->IsActive = false;
    std::erase(skillRun->activeSkillStates, skillState);
  }
  ReleaseCatching(nullptr, true);
  if (pairState->isShiftingIn) {
    pairState->isShiftingIn = false;
    if (!pairState->isShiftShowCollider) Show(ShowPart::Collider);
  }
  skillRun->isSkillRotating = false;
  defence->_isSkillDefending = false;
  if (const SkillDataNew* skill = usingSkill.get()) skillRun->EndRunningSkill(*skill);
  // The list is emptied before the loop, so removing an effect cannot disturb the iteration, and
  // no entry is removed twice.
  for (const auto& [effect, role] : std::exchange(skillRun->_effectsToRemoveBySkillEnding, {})) {
    if (role && !role->IsTrash() && effect) role->RemoveEffect(*effect);
  }
  ammo->StopSkillCasting();
  TryDestroySkillControllingBullets(skillState);
  if (!skillRun->isUsingSpecialAction) {
    // By now usingSkill may be null and the step reset, so the effects get the skill through
    // fromSkill.
    Effects().ProcessEffects(EffectTiming::AfterSkill,
                             {.fromSkill = (skillState ? skillState : usingSkillState).get()});
  }
  CheckFirstAttackIdEnd(false);
}

void PlayerSkillRun::EndRunningSkill(const SkillDataNew& skill) {
  // Only a Hit skill takes its effect with it. For the others just the reference is dropped, and
  // the effect lives on by itself.
  if (skill.HasAction(SkillActionFlag::Hit) && skillEffectEntity) {
    if (skillEffectEntity->IsTrash()) {
      LogWarning("Hey bug");
    } else {
      PlayerEntity::DestroyEffect(skillEffectEntity.Get());
    }
  }
  skillEffectEntity = nullptr;
  if (skill.useType == SkillUseType::Charge) hero.EndChargeEffect(false);
  if (skill.useType == SkillUseType::ActiveLoop) {
    if (hero.usingSkillState) hero.usingSkillState->IsActive = false;
    if (ObjectSprite* sprite = hero.GetSpriteController().Get();
        sprite && sprite->IsPlaying(ObjectAnimation::Skill)) {
      sprite->BreakLoop(sprite->GetAnimationTrack(ObjectAnimation::Skill));
    }
  }
  // A transformation, like a dash, makes its hero untouchable; the end gives that back.
  if (skill.HasAction(SkillActionFlag::Dash) || skill.HasAction(SkillActionFlag::Transform)) {
    hero.canBeHurt = true;
    if (skill.HasAction(SkillActionFlag::Dash)) {
      hero.RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
      hero.Show(ShowPart::All);
    }
  }
  if (skill.HasFlag(SkillFlag::EventInvincible)) hero.ClearRollInvincible();
  if (skill.HasFlag(SkillFlag::WalkUpAnimation))
    hero.ClearAnimation(ObjectAnimation::WalkUp, kWalkUpFadeTime);
  // RepeatCastOnLoop is tested before the effect, so a skill that has it does not try the
  // SkillRepeat trigger at all.
  if (hero.usingSkillState && !skill.HasParam(SkillParameter::RepeatCastOnLoop) &&
      hero.Effects().TryTriggerOneEffectByType(EffectTypeNew::SkillRepeat) &&
      skill.HasAction(SkillActionFlag::Cast) && !skill.HasAction(SkillActionFlag::Hit)) {
    LogInfo("Trigger repeat skill");
    hero.SkillRepeatCastBullet();
  }
  if (hero.usingSkillState && skill.HasParam(SkillParameter::EffectAtSelfOnEnd)) {
    if (const EffectDataNew* effect = DataManager::Instance().GetEffectNew(
            hero.usingSkillState->GetInt(SkillParameter::EffectAtSelfOnEnd))) {
      hero.AddEffect(effect, {.level = hero.usingSkillState->Level()});
    }
  }
  if (isHidingAsBullet) hero.ForceEndHidingAsBullet();
  // The definition may be freed here if this was its last reference, so `skill` must not be read
  // below. The step goes back to 0 last, because the reads above need the step that was running.
  hero.usingSkill = nullptr;
  if (hero.usingSkillState) hero.usingSkillState->SetStep(0);
}

}  // namespace game
