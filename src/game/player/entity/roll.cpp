// The dodge: a dash that passes through roles with a window of invincibility, or a blink that stops short of
// walls. Held, it lasts longer; tapped, it ends early and gives back part of its cooldown.
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/layers.h"
#include "game/combat/attack_area.h"
#include "game/combat/attack_detect_trigger.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/events/statistics_events.h"
#include "game/input/input_controller.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_skill_run.h"
#include "game/player/player_skill_slots.h"
#include "game/world/entity/render_object.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

using hero::IsZero;
using hero::LevelTime;

// A tapped roll aims at this share of the dash time: a 0.5 s dash becomes 0.25 s.
constexpr float RollShortTimeRatio = 0.5f;
// The share of the cooldown that a short roll still pays. MakeRollShort gives back the rest, so
// 0.6 s of a 2 s cooldown.
constexpr float RollShortCdRatio = 0.7f;
constexpr float kDefaultDashDuration = 0.5f;
// Widens the cast circle to slightly more than one block, so a blink ends with a small gap to the
// wall and not in touch with it.
constexpr float kBlinkClearance = 1.01f;
// These levels become animation names in ChangeToRollEndWithLevel: 1 plays "Roll01" and 4 plays
// "Roll04".
constexpr int kShortRollEnd = 1;
constexpr int kLongRollEnd = 4;

bool RollHeld() {
  return InputController::TryCreateInstance()->GetCmdStayPressing(PlayerEntity::skillRollCmd);
}

}  // namespace

// The state of the roll power-up. Once that power-up is lost there is no roll skill.
PlayerEntity::SkillPtr PlayerEntity::GetRollSkill() {
  // Only the first roll power-up in the list counts; a second one further on is ignored.
  std::shared_ptr<PowerUpStatus> powerUp;
  for (const std::shared_ptr<PowerUpStatus>& owned : data->powerUps) {
    if (owned && owned->data && owned->data->type == PowerUpType::RollSkill) {
      powerUp = owned;
      break;
    }
  }
  // As long as the dodge still holds the state for this power-up, that same state is handed back.
  // Building a new one on each call would lose what the state has gathered, such as its running
  // cooldown.
  if (powerUp && dodge->IsRollSkillOf(powerUp)) return dodge->RollSkillState();
  if (!powerUp) {
    // The dirty flag is raised only when there was a state to drop, so repeated calls without the
    // power-up don't raise it again.
    if (dodge->RollSkillState()) skillSlots->skillStateDirty = true;
    dodge->KeepRollSkillState(nullptr);
    dodge->KeepRollSkillPowerUp(nullptr);
    return nullptr;
  }
  // A power-up the dodge has not seen yet gets a state built at its own level, and the slots are
  // told that their skill states have changed.
  skillSlots->skillStateDirty = true;
  dodge->KeepRollSkillPowerUp(powerUp);
  dodge->KeepRollSkillState(GetSkillState(DataManager::Instance().GetSkill(powerUp->data->dataId),
                                          powerUp->level, 0, AttackActionType::Roll));
  return dodge->RollSkillState();
}

// Used at both ends of the window: RollProcess grants invincibility at once when this holds, and
// RollTick then doesn't clear it at the window's end.
bool PlayerDodge::HaveExtraInvincible() const {
  return hero.Effects().HaveEffect(EffectTypeNew::SpecialExtraInvincible);
}

void PlayerEntity::Roll(bool interupt) {
  // With the stick at rest the hero rolls the way it faces. The stick is passed on without being
  // normalized, because its length scales the dash speed.
  const Vec2 direction = IsZero(controllMoveDirection) ? Up() : controllMoveDirection;
  RollProcess(direction, usingSkillState, interupt);
  OnStatisticsNotice(CountNotice(RecordItem::PlayerRollBeforeHurt));
}

// Sets up either kind of roll. The skill state is stored in the dodge first, since
// AddRollInvincible and the animation callbacks read it from there.
void PlayerEntity::RollProcess(Vec2 direction, SkillPtr skillState, bool interupt) {
  if (!skillState || !skillState->Data()) return;
  const SkillDataNew& skill = *skillState->Data();
  dodge->UseRollSkill(skillState);
  stateLeftTime = skillState->GetFloat(SkillParameter::DurationDash);
  float speedFactor = 1;
  if (EffectStatus* faster = Effects().FindOneEffectByType(EffectTypeNew::SpecialRollSpeed)) {
    speedFactor = faster->GetFloat(EffectParameter::EffectRatio);
    // The ratio shortens the time here and raises the velocity below, so the reach stays the same:
    // at ratio 2 a 0.5 s dash takes 0.25 s at double speed. A ratio of zero can't be divided by
    // and leaves the time alone.
    if (speedFactor != 0) stateLeftTime /= speedFactor;
  }
  if (multiplayer) {
    multiplayer->DoSomething(MessageMainGame::RoleActionType::Roll, interupt ? 1 : 0, 0, 0, direction.x,
                             direction.y);
  }
  FaceDirection(direction, {.immediate = true});
  // Flags left from the last roll must go before the new one ticks. A leftover isInRollPost, for
  // example, would make RollTick skip its hold and tap checks for the whole roll.
  dodge->ResetRollPhases();
  dodge->TryRecoverBurnOnRoll();
  if (skill.HasAction(SkillActionFlag::SpecialRoll)) {
    // Lets the dash pass through roles. ClearRollInvincible takes the flag off again.
    AddDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
    const float timeLeft = stateLeftTime;
    GotoState(RoleState::Roll, interupt, timeLeft);
    if (!skill.HasParam(SkillParameter::SpecialRollByEvent)) {
      // The stick as it is pushed: a half push dashes at half speed.
      SetTargetVelocity(direction * skillState->GetFloat(SkillParameter::DashSpeed) * speedFactor,
                        DragType::Slide, AccType::Replace);
    }
    PlayerPassiveController& effects = Effects();
    EffectStatus* attack = effects.FindOneEffectByType(EffectTypeNew::SpecialRollAttack);
    EffectStatus* knock = effects.FindOneEffectByType(EffectTypeNew::SpecialRollKnock);
    // If the hero has both effects, the attack effect wins and its radius alone is used.
    if (attack || knock) dodge->ArmRollAttackArea(attack ? *attack : *knock);
  } else if (skill.HasAction(SkillActionFlag::SpecialBlink)) {
    // The hero stands still until BeginRollBlinking. How long the blink lasts is counted in
    // waitForBlinking, not in stateLeftTime.
    GotoState(RoleState::Roll, interupt);
    stateLeftTime = 0;
    SetTargetVelocity(Vec2(0), DragType::Default, AccType::Default);
  }
  // A window that starts at 0 opens right here; one that starts at 0.1 is left to RollTick.
  // HasParam tells a start of 0 from no start being set.
  if (dodge->HaveExtraInvincible() || (skill.HasParam(SkillParameter::TimeInvincibleStart) &&
                                       skillState->GetFloat(SkillParameter::TimeInvincibleStart) == 0)) {
    AddRollInvincible();
  }
  canUseWaitCombo = false;
  dodge->NoteRollStarted();
}

// Keeps data and state apart from the hero's usingSkillState, so EndRollBlinking can still find
// them once the hero has dropped its own. The state must not be null.
void PlayerDodge::UseRollSkill(const SkillPtr& skillState) {
  usingRollSkill = skillState->Data();
  usingRollSkillState = skillState;
}

void PlayerDodge::ResetRollPhases() {
  isRollBlinking = isRollAnimationLooping = currentRollIsShort = isInRollPreEnd = isInRollPost = false;
}

// The area is created on the first call, mounted on the hero, and afterwards only switched on and
// off. The radius is set on each call because the effect behind it can differ from roll to roll.
void PlayerDodge::ArmRollAttackArea(EffectStatus& attackOrKnock) {
  if (!rollAttackArea) {
    RenderObject* made = ObjectsManager::Instance()->CreateUnmanagedObject(
        {ResType::PrefabOtherEffect, "CircleAttackArea"}, hero.Position());
    if (made) {
      made->Object().GetTransform().SetParent(hero.mountedTransform.Get());
      made->Object().SetLayer(Layers::IndexOf("PlayerAttack"));
      rollAttackArea = &made->Object().GetOrAddComponent<AttackArea>();
      // The handlers hold a Ref to the hero and test it, so an area that outlives the hero answers
      // with a plain default: Melee here, and Pass for a hit.
      rollAttackArea->OnGetDamageType = [self = Ref(&hero)](AttackArea& area) {
        return self ? self->OnGetWeaponDamageType(area) : DamageType::Melee;
      };
      rollAttackArea->OnHitCollider = [self = Ref(&hero)](AttackArea& area, Collider& other) {
        return self ? self->OnAttackAreaHitCollider(area, other) : DamageResult::Pass;
      };
      if (auto* circle = made->Object().GetComponent<CircleCollider>()) circle->SetRadius(hero.Size());
    }
  }
  if (rollAttackArea) {
    if (auto* circle = rollAttackArea->Object().GetComponent<CircleCollider>()) {
      circle->SetRadius(attackOrKnock.GetFloat(EffectParameter::Radius));
    }
    // The new attack id is taken before the area goes active, so that contacts made on activation
    // already belong to this roll.
    hero.StartNewAttackId(AttackActionType::Roll, PlayerEntity::SkillNumRoll);
    rollAttackArea->Object().SetActive(true);
  }
}

// Returns true only if the area was on, which tells the caller whether this call changed anything.
bool PlayerDodge::DisarmRollAttackArea() {
  if (!rollAttackArea || !rollAttackArea->Object().IsActive()) return false;
  rollAttackArea->Object().SetActive(false);
  return true;
}

void PlayerDodge::NoteRollStarted() { lastRollStartTimePoint = LevelTime(); }

void PlayerDodge::SetRollAnimationTimes(float length, float longAddTime, float shortAddTime) {
  rollAnimationOriginalTime = length;
  rollAnimationLongAddTime = longAddTime;
  rollAnimationShortAddTime = shortAddTime;
}

// The roll's animation has started: a held roll loops it until the dash time, a tapped one for less.
void PlayerDodge::OnRollAnimationPlayed(float animationDuration) {
  rollAnimationOriginalTime = animationDuration;
  const float dash =
      usingRollSkillState && usingRollSkill && usingRollSkill->HasParam(SkillParameter::DurationDash)
          ? usingRollSkillState->GetFloat(SkillParameter::DurationDash)
          : kDefaultDashDuration;
  // With a 0.5 s dash and a 0.2 s clip, a held roll loops for 0.3 s more and a tapped one for 0.05
  // s. With a 0.3 s clip the tapped value would be negative and is raised to 0.
  rollAnimationLongAddTime = std::max(0.f, dash - animationDuration);
  rollAnimationShortAddTime = std::max(0.f, dash * RollShortTimeRatio - animationDuration);
}

// Gives cooldown back on each call, so it must run once per roll at most. Both callers test
// currentRollIsShort first.
void PlayerDodge::MakeRollShort() {
  currentRollIsShort = true;
  if (usingRollSkillState)
    usingRollSkillState->CDForward((1 - RollShortCdRatio) * usingRollSkillState->CurrentCDMax());
}

void PlayerDodge::RollTick(float dt, bool timeUp) {
  if (timeUp) {
    // The roll is over, so the hero can be hurt again. An action that CheckActionInState accepts
    // takes over; otherwise the hero goes idle.
    hero.canBeHurt = true;
    if (!hero.CheckActionInState(RoleState::Roll, /*isEnding=*/true)) hero.GotoIdle();
    return;
  }
  // While blinking, only the countdown matters; the hold, tap and invincibility steps below are
  // for the dash.
  if (isRollBlinking) {
    skillRun.waitForBlinking -= dt;
    if (hero.usingSkillState) hero.CheckUsingSkill();
    if (skillRun.waitForBlinking <= 0) {
      // The blink is finished before GotoIdle, so the jump to the target and the return of
      // canBeHurt happen while the hero is still in the roll.
      EndRollBlinking(nullptr);
      hero.GotoIdle();
    }
    return;
  }
  if (!hero.usingSkill || !hero.usingSkill->HasAction(SkillActionFlag::SpecialRoll) || !hero.usingSkillState)
    return;
  // Once an end animation plays, the loop is over: no more shortening and no second end.
  if (!isInRollPost) {
    // Counts only the time spent in the loop, not the time of the first pass of the clip.
    if (rollAnimationLongAddTime > 0 && isInRollPreEnd) skillRun.animationLoopPassedTime += dt;
    // Letting go shortens the roll only up to the short add time. With 0.05 s short and 0.3 s
    // long, a release 0.04 s into the loop counts as a tap, while one at 0.1 s leaves the roll
    // long. If both times are 0 there is no loop to cut, so nothing is shortened here.
    if (rollAnimationShortAddTime < rollAnimationLongAddTime && !currentRollIsShort &&
        (!isInRollPreEnd || skillRun.animationLoopPassedTime <= rollAnimationShortAddTime) && !RollHeld()) {
      MakeRollShort();
    }
    if (isInRollPreEnd && rollAnimationLongAddTime > 0) {
      if (skillRun.animationLoopPassedTime >= rollAnimationLongAddTime) {
        ChangeToRollEnd();
      } else if (skillRun.animationLoopPassedTime >= rollAnimationShortAddTime && currentRollIsShort) {
        // A short roll leaves the Slide drag before its end animation; a long one keeps the drag
        // it has.
        hero.GetSpeedController().SetDrag(DragType::Default);
        ChangeToRollEnd();
      }
    }
  }
  const SkillDataNew& skill = *hero.usingSkill;
  if (skill.HasParam(SkillParameter::TimeInvincibleStart) &&
      skill.HasParam(SkillParameter::TimeInvincibleEnd)) {
    // With a window from 0.1 to 0.4, the first tick at or past 0.1 grants invincibility and the
    // first at or past 0.4 ends it. The end is tested second, so one long tick can do both.
    if (hero.statePassedTime >= hero.usingSkillState->GetFloat(SkillParameter::TimeInvincibleStart) &&
        !hero.isCurrentStateEnding && !hero.isRollingInvincible) {
      hero.AddRollInvincible();
    }
    if (hero.statePassedTime >= hero.usingSkillState->GetFloat(SkillParameter::TimeInvincibleEnd) &&
        hero.isRollingInvincible) {
      if (!HaveExtraInvincible()) hero.ClearRollInvincible();
      // Marks the window as used up. Without it the next tick would grant invincibility again,
      // since the passed time is still beyond the start.
      hero.isCurrentStateEnding = true;
    }
  }
}

void PlayerDodge::EndRollWithLevels() {
  // The last chance to count as a tap: a button that is up at this moment makes the roll short,
  // cooldown refund included, before the end level is chosen.
  if (!RollHeld() && !currentRollIsShort) MakeRollShort();
  isInRollPreEnd = false;
  ChangeToRollEndWithLevel(currentRollIsShort ? kShortRollEnd : kLongRollEnd);
}

void PlayerDodge::ChangeToRollEndWithLevel(int level) {
  isInRollPreEnd = false;
  isInRollPost = true;
  hero.PlayAnimation(ObjectAnimation::Skill, {.name = fmt::format("Roll{:02}", level), .noMix = true});
  if (usingRollSkill && usingRollSkill->HasParam(SkillParameter::DashSpeed) && usingRollSkillState) {
    // The end animation carries its own dash along the hero's facing, at full DashSpeed however
    // far the stick is pushed.
    hero.SetTargetVelocity(hero.Up() * usingRollSkillState->GetFloat(SkillParameter::DashSpeed),
                           DragType::Slide, AccType::Replace);
  }
}

void PlayerDodge::ChangeToRollEnd() {
  isInRollPreEnd = false;
  // Set together with the animation so that RollTick, which calls this, does not start it again on
  // the next tick.
  isInRollPost = true;
  hero.PlayAnimation(ObjectAnimation::Skill, {.name = "RollEnd", .noMix = true});
}

void PlayerDodge::RollAttack() {
  // Cleared first so that, after PlayAnimation, it tells whether the attack has set a movement of
  // its own. If not, half of the roll's speed carries on: 8 becomes 4.
  hero.isAttackMoved = false;
  hero.ResetWeaponComboSetting();
  hero.PlayAnimation(ObjectAnimation::AttackAfterRoll);
  if (!hero.isAttackMoved)
    hero.SetTargetVelocity(hero.GetVelocity() * 0.5f, DragType::NoDrag, AccType::Replace);
}

void PlayerEntity::AddRollInvincible() {
  isRollingInvincible = true;
  const bool blinks =
      dodge->UsingRollSkill() && dodge->UsingRollSkill()->HasAction(SkillActionFlag::SpecialBlink);
  // Dash and blink have separate effects, chosen by the skill the dodge is using.
  AddEffect(blinks ? EffectId::PlayerBlinkInvincible : EffectId::PlayerRollInvincible, {.level = 0});
  dodge->OnRollMoveOrStartInvincible();
}

void PlayerEntity::ClearRollInvincible() {
  if (isRollingInvincible) {
    isRollingInvincible = false;
    // Both effects are removed because nothing records which of the two was added.
    RemoveEffect(EffectId::PlayerRollInvincible);
    RemoveEffect(EffectId::PlayerBlinkInvincible);
  }
  // Outside the test on purpose: a dash that never became invincible has the flag too and must
  // lose it.
  RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
}

void PlayerDodge::OnRollMoveOrStartInvincible() {
  // One detector per roll. The flag is set even if the hero has no perfect roll effect, so later
  // calls in the same roll stop here, until OnRollStart clears it.
  if (isCurrentPerfectRollDetecting) return;
  isCurrentPerfectRollDetecting = true;
  if (!hero.Effects().HaveEffectsByTiming(EffectTiming::PerfectRoll)) return;
  if (perfectRollDetector) perfectRollDetector->DestroyThis(true);
  perfectRollDetector =
      hero.CreateEffectObject({ResType::PrefabOtherEffect, "AttackDetectTrigger"}, hero.Position());
  if (!perfectRollDetector) return;
  if (auto* detector = perfectRollDetector->GetViewComponentInChildren<AttackDetectTrigger>()) {
    // The dodge lives as long as its hero, which the Ref tests.
    detector->OnContactAttackArea = [self = Ref(&hero), dodge = this](AttackDetectTrigger&,
                                                                      AttackArea& area) {
      // Only a roll that has not been hurt since it started counts.
      if (self && self->lastTakeDamageTimePoint < dodge->lastRollStartTimePoint)
        dodge->OnInvokePerfectRoll(&area);
    };
  }
}

void PlayerDodge::OnInvokePerfectRoll(AttackArea* attackArea) {
  hero.Effects().ProcessEffects(EffectTiming::PerfectRoll, {.attackArea = attackArea});
}

void PlayerDodge::OnRollStart() { isCurrentPerfectRollDetecting = false; }

void PlayerDodge::OnRollEnd() {
  // The detector belongs to one roll and goes with it, so contacts after the roll can't count as
  // perfect.
  if (perfectRollDetector) perfectRollDetector->DestroyThis();
  perfectRollDetector = nullptr;
}

void PlayerDodge::TryRecoverBurnOnRoll() {
  PlayerPassiveController& effects = hero.Effects();
  if (!effects.HaveEffectTag(EffectTag::Burn)) return;
  for (const Ref<EffectStatus>& burn : effects.FindEffectsByTag(EffectTag::Burn)) {
    // Only burns with a time limit are put out; one whose timeMax is zero or less stays.
    if (burn && burn->timeMax > 0) effects.RemoveEffect(burn.Get());
  }
}

// The blink starts where the hero stands now, whatever skill or sprint sets its end.
void PlayerDodge::SetBlinkTarget(Vec2 target) {
  skillRun.blinkStartPosition = hero.Position2D();
  skillRun.blinkTargetPosition = target;
}

void PlayerDodge::BeginRollBlinking(SkillPtr skillState) {
  // Hands control to the blink branch of RollTick, which counts the time down and then calls
  // EndRollBlinking.
  isRollBlinking = true;
  if (!skillState) skillState = hero.usingSkillState;
  if (!skillState) {
    hero.canBeHurt = false;
    return;
  }
  // Normalized, unlike in Roll: a half push of the stick still blinks the full distance.
  const Vec2 direction =
      IsZero(hero.controllMoveDirection) ? hero.Up() : Normalized(hero.controllMoveDirection);
  SetBlinkTarget(
      hero.GetTargetPosOfBlinkMove(direction * skillState->GetFloat(SkillParameter::DashDistance)));
  if (ObjectSprite* sprite = hero.SpriteController()) sprite->PauseAnimation("RollBlinking");
  hero.CreateEffectObject({ResType::PrefabOtherEffect, "BlinkA"}, hero.Position());
  hero.PlayAudio(AudioUseType::BlinkStart);
  // totalBlinkingTime keeps the full length while RollTick counts waitForBlinking down.
  skillRun.waitForBlinking = skillRun.totalBlinkingTime = skillState->GetFloat(SkillParameter::DurationDash);
  // A skill with ControlMoveSpeed is steered during the blink, so it gets an effect that travels
  // with the hero.
  if (skillState->Data() && skillState->Data()->HasParam(SkillParameter::ControlMoveSpeed)) {
    hero.CreateEffectObject({ResType::PrefabOtherEffect, "BlinkMid"}, hero.Position(),
                            hero.mountedTransform.Get());
  }
  hero.canBeHurt = false;
}

Vec2 PlayerEntity::GetTargetPosOfBlinkMove(Vec2 targetMove) const {
  const Vec2 from = Position2D();
  const float length = Length(targetMove);
  // Casts a circle instead of a ray, so the hero's width counts. With a block size of 1, a wall 5
  // ahead and a move of 8, the centre stops at 3.99.
  if (const auto hit = Physics::CircleCast(from, kBlinkClearance * BlockSize(), Normalized(targetMove),
                                           length, Layers::Mask({"Wall"}))) {
    return hit->centroid;
  }
  return from + targetMove;
}

// Leaving the roll has already forgotten the skill in use; the roll's own state still says how it moves.
void PlayerDodge::EndRollBlinking(SkillPtr skillState) {
  isRollBlinking = false;
  if (!skillState)
    skillState = hero.usingSkill && hero.usingSkillState ? hero.usingSkillState : usingRollSkillState;
  ObjectSprite* sprite = hero.SpriteController();
  if (sprite) sprite->AnimationGotoEventFrame(AnimationEvent::BlinkEnd);
  const bool steered =
      skillState && skillState->Data() && skillState->Data()->HasParam(SkillParameter::ControlMoveSpeed);
  // A steered blink has already moved the hero, so only an unsteered one jumps to the target fixed
  // at its start.
  if (!steered) {
    if (hero.skeletonSprite) hero.skeletonSprite->ManuallyRecordTrail();
    hero.SetPositionSmoothCamera(skillRun.blinkTargetPosition);
  }
  if (sprite) sprite->ResumeAnimation("RollBlinking");
  // Created after the jump, so it shows where the hero lands; "BlinkA" marked where it left.
  hero.CreateEffectObject({ResType::PrefabOtherEffect, "BlinkB"}, hero.Position());
  hero.PlayAudio(AudioUseType::BlinkEnd);
  hero.canBeHurt = true;
}

void PlayerDodge::BeginBlinkingAsBullet(SkillPtr skillState) {
  // Aiming ends first, so its time slow doesn't run on into the blink.
  hero.EndSelectSkillTarget();
  skillRun.isBlinking = true;
  if (!skillState) skillState = hero.usingSkillState;
  if (!skillState) {
    hero.canBeHurt = false;
    return;
  }
  const Vec2 from = hero.Position2D();
  const Vec2 offset = hero.currentSkillTargetPos - from;
  const float length = Length(offset);
  Vec2 target = from + offset;
  if (const auto hit =
          Physics::CircleCast(from, hero.Size(), Normalized(offset), length, Layers::Mask({"Wall"}))) {
    // The distance at which the hero's circle first touches a wall replaces the full length, which
    // keeps the hero on the near side.
    target = from + Normalized(offset) * hit->distance;
  }
  SetBlinkTarget(target);
  // The shortened point is written back so that later readers of the skill target see where the
  // blink really goes.
  hero.currentSkillTargetPos = target;
  hero.Hide(ShowPart::Renderer);
  hero.CreateEffectObject({ResType::PrefabOtherEffect, "BlinkA"}, hero.Position());
  skillRun.waitForBlinking = skillRun.totalBlinkingTime = skillState->GetFloat(SkillParameter::DurationDash);
  hero.canBeHurt = false;
}

}  // namespace game
