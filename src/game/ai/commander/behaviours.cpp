// What an AI does in each of its states. A behaviour only reports conditions and says how the role is to
// move; the shared graph decides where the AI goes next. Entry steps run on the first processing after a
// transition.

#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/ai/core/ai_graph.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/settings/game_const.h"
#include "game/effects/effect_status.h"
#include "game/foundation/generated_level.h"
#include "game/foundation/run_context.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

using enum AIState;

// Runs one processing step of the AI's current state. ProcessCurrentAI reads the state, checks its
// time and hands it to RunState, which does the entry steps through EnterState on the first
// processing and then the state's own step. The steps report conditions to the state machine,
// which the graph reads, and fill in the steering passed by the caller. They share aiStatusData
// for timers and flags, so what an entry step stores there, such as whether a buff animation
// plays, is read by later processings of the same state.
constexpr float kNearMeleeDistance = 6;
constexpr float kWaitTurnSpeed = 180;
constexpr int kFarFromMasterCells = 4;
constexpr float kLostTargetDelay = 0.5f;
// Time given to TransportStep4, whose entry only turns the role to its target before the graph
// moves on.
constexpr float kStepTime = 0.05f;

// Awake counts as sleeping, because the role is still playing its waking animation.
bool IsSleeping(AIState state) { return state == Sleep || state == SleepHide || state == Awake; }

}  // namespace

// The callback does the showing, so a commander without one changes nothing. Hide works the same
// way.
void AiCommander::Show(ShowPart part) const {
  if (callbacks.OnShow) callbacks.OnShow(part);
}

void AiCommander::Hide(ShowPart part) const {
  if (callbacks.OnHide) callbacks.OnHide(part);
}

// The state is read once, before anything can change it. The result therefore tells of the state
// that was processed, even when its entry step has already gone on to another, as a failed attack
// goes to Idle.
bool AiCommander::ProcessCurrentAI(Steering& steering) {
  const AIState state = GetStatus();
  CheckStateTime();
  RunState(state, steering);
  return !IsSleeping(state);
}

// Ends a state whose time is up. A state with a total time of 0 or less has no countdown and ends
// through a condition, an animation or the limit below.
void AiCommander::CheckStateTime() {
  AiStatusData& status = *aiStatusData;
  const AIState state = GetStatus();
  // An end left over from the state before would otherwise end the new one on its first
  // processing.
  if (IsStartingState()) stateMachine->ClearValue(AICondition::EndOfTime);
  if (status.aiStateTotalTime > 0 && status.aiStateTime <= 0) status.isAiStateTimeEnd = true;
  // Sleep may last for as long as nothing wakes the role, so it has no limit.
  if (state != Sleep && state != SleepHide) {
    const ai::StateTimeOuts timeOuts = ai::TimeOuts();
    float limit = timeOuts.normal;
    // A looping state may run longer than the normal limit, but not beyond the maximum. With
    // normal 10, extra 5 and maximum 30, a loop timeout of 20 gives 25, one of 2 gives 10 and one
    // of 40 gives 30.
    if (status.aiStateLoopTimeOut > 0) {
      limit =
          std::min(std::max(status.aiStateLoopTimeOut + timeOuts.loopExtra, timeOuts.normal), timeOuts.max);
    }
    if (status.aiStatePassTime > limit) {
      LogWarning("AI超时 {} {} {} {}", role ? role->Name() : std::string(), EnumName(state),
                 sprite ? EnumName(sprite->CurrentAnimation()) : std::string_view(), status.aiStatePassTime);
      // A state stuck past its limit is ended like one whose time ran out, so the AI cannot hang
      // in it.
      status.isAiStateTimeEnd = true;
    }
  }
  if (status.isAiStateTimeEnd) SetCondition(AICondition::EndOfTime);
  stateMachine->ClearValues({AICondition::EndOfTime, AICondition::EndOfAttack, AICondition::None});
}

void AiCommander::EnterState(AIState state) {
  AiStatusData& status = *aiStatusData;
  switch (state) {
    case WaitHide: ResetAITime(1, 3); break;
    case MoveBack: PlayAnimation(ObjectAnimation::Back); break;
    case Sleep:
      if (sprite && sprite->HaveAnimation(ObjectAnimation::Sleep)) PlayAnimation(ObjectAnimation::Sleep);
      break;
    case Patrol: status.walkTargetType = WalkTargetType::Patrol; break;
    case Wait: PlayAnimation(ObjectAnimation::Idle); break;
    case Transport:
    case TransportAway: EnterTransport(); break;
    case TransportStep2: EnterTransportStep2(); break;
    case TransportStep3: EnterTransportStep3(); break;
    case TransportStep4:
      // Turned at once, since the step is too short for a gradual turn.
      if (BattleEntity* target = Target()) FaceToTarget(target, /*immediately=*/true);
      ResetAITime(kStepTime);
      break;
    case UseBuffSkill: EnterUseBuffSkill(); break;
    case ReadyAttack: PlayAnimation(ObjectAnimation::ReadyAttack); break;
    case RealAttack: EnterRealAttack(); break;
    case SleepHide: EnterSleepHide(); break;
    case Awake:
      Show(ShowPart::Renderer);
      PlayAnimation(ObjectAnimation::Awake);
      break;
    case WeaponBack: EnterWeaponBack(); break;
    case WalkHide: {
      status.isWalkHide = true;
      status.walkTargetType = WalkTargetType::AttackTarget;
      const AiSetting* setting = FindAiSetting(WalkHide);
      // Without a setting for the state the multiplier is 0.
      status.walkToSpeedMult = setting ? setting->speed : 0;
      break;
    }
    case WalkHideEnd:
      // The animation was paused partway and now plays on to its end. If it is not playing there
      // is nothing to wait for, so the state ends at once.
      if (sprite && sprite->IsPlaying(ObjectAnimation::WalkHide)) {
        sprite->ResumeAnimation("PauseReasonEventLoop");
      } else {
        SetCondition(AICondition::EndOfTime);
      }
      break;
    case LostTargetWait:
      isLostingTarget = false;
      PlayAnimation(ObjectAnimation::Idle);
      break;
    case TurnToTarget: EnterTurnToTarget(); break;
    case Roll: EnterRoll(); break;
    case DefendParry:
      PlayAnimation(ObjectAnimation::Defend);
      // RunState keeps the role facing its target only while this step is 1.
      defendStep = 1;
      break;
    case WalkAround: EnterWalkAround(); break;
    // These states have no entry steps.
    case Idle:
    case WalkToTarget:
    case KeepWalk:
    case AIState::Attack:
    case WaitAttack:
    case AttackEnd:
    case AIState::Hide:
    case EndHide:
    case Jump:
    case JumpToPlayer:
    case WaitJump:
    case WaitToIdle:
    case Defend:
    case MoveCurve:
    case WaitMoveCurve:
    case StartPatrol:
    case UseBuffSkillStep2:
    case IdleDefend:
    case WalkDefend:
    case KeepDistance:
    case WaitKeepDistance:
    case Dead:
    case FollowMaster:
    case TransportToMaster:
    case AIState::ShiftIn:
    case AIState::ShiftOut:
    case WaitForCommand:
    case BossSplit:
    case BossSplitCreate:
    case BossAngry:
    case BossRandomAngry:
    case HurtTransport:
    case None:
    case End: break;
  }
}

// Each state is listed, so that a new one cannot slip through without a behaviour.
void AiCommander::RunState(AIState state, Steering& steering) {
  // The switch below works on the state passed in, not on the one an entry step may have changed
  // to.
  AiStatusData& status = *aiStatusData;
  // An entry that gives up on its state (an attack that cannot start) still finishes this processing.
  if (IsStartingState()) EnterState(state);
  switch (state) {
    case Idle:
      // States that clear setVelocity leave the steering's velocity unapplied; those that move the
      // role themselves fill it in instead.
      steering.setVelocity = false;
      ProcessIdle();
      break;
    case WalkToTarget:
      steering.setVelocity = false;
      ProcessWalkToTarget(IsStartingState());
      break;
    case WalkAround: ProcessWalkAround(steering); break;
    case KeepWalk: ProcessKeepWalk(steering); break;
    case AIState::Attack:
      steering.setVelocity = false;
      ProcessAttack();
      break;
    case EndHide: ProcessEndHide(); break;
    case Jump:
    case JumpToPlayer: ProcessJump(state, steering); break;
    case WaitJump: ProcessWaitJump(steering); break;
    case WaitToIdle:
      if (BattleEntity* target = Target()) FaceToTarget(target);
      break;
    case Defend: ProcessDefend(); break;
    case MoveBack:
      steering.setVelocity = false;
      ProcessMoveBack();
      break;
    case MoveCurve: ProcessMoveCurve(); break;
    case WaitMoveCurve: ProcessWaitMoveCurve(steering); break;
    case Wait:
      FindTarget();
      // Waiting turns the role at a set speed, where the other states use FaceToTarget's default.
      if (BattleEntity* target = Target()) FaceToTarget(target, false, kWaitTurnSpeed);
      break;
    case UseBuffSkill: ProcessUseBuffSkill(); break;
    case RealAttack:
      steering.setVelocity = false;
      ProcessAiWaitAttack();
      break;
    case KeepDistance: ProcessKeepDistance(steering); break;
    case WaitKeepDistance:
      // Carries on with the velocity worked out last while facing against it, so the role backs
      // away: a velocity of (3, 0) faces (-1, 0). Automatic rotation is off because it would
      // compete with this facing.
      steering.velocity = Vec2(status.lastCalcVelocity);
      steering.autoSetRotate = false;
      role->FaceDirection(-Normalized(Vec2(status.lastCalcVelocity)));
      break;
    case SleepHide: ProcessSleepHide(); break;
    case FollowMaster: status.walkTargetType = WalkTargetType::Master; break;
    case TransportToMaster: ProcessTransportToMaster(); break;
    case AIState::ShiftIn:
      steering.setVelocity = false;
      ProcessShiftIn();
      break;
    case AIState::ShiftOut: steering.setVelocity = false; break;
    case TurnToTarget: ProcessTurnToTarget(); break;
    case Roll: steering.setVelocity = false; break;
    case DefendParry:
      steering.setVelocity = false;
      // Facing follows the target only in the first step of the parry.
      if (BattleEntity* target = Target(); target && defendStep == 1) FaceToTarget(target);
      break;
    // Only their entry steps, or nothing at all: the graph or a reaction moves them on.
    case WaitHide:
    case Sleep:
    case Patrol:
    case Transport:
    case TransportAway:
    case TransportStep2:
    case TransportStep3:
    case TransportStep4:
    case ReadyAttack:
    case Awake:
    case WeaponBack:
    case WalkHide:
    case WalkHideEnd:
    case LostTargetWait:
    case WaitAttack:
    case AttackEnd:
    case AIState::Hide:
    case StartPatrol:
    case UseBuffSkillStep2:
    case IdleDefend:
    case WalkDefend:
    case Dead:
    case WaitForCommand:
    case BossSplit:
    case BossSplitCreate:
    case BossAngry:
    case BossRandomAngry:
    case HurtTransport:
    case None:
    case End: break;
  }
}

void AiCommander::ProcessIdle() {
  // A network slave does not look for targets itself and works with the one it has.
  if (!IsNetworkSlave()) FindTarget();
  if (BattleEntity* target = Target()) {
    const bool fixedFacing = enemy && enemy->HaveStaticFlag(ObjectStaticFlag::NoRotate);
    // A role with a TurnToTarget state turns there, with its own animation, so it must not turn
    // here.
    if (!fixedFacing && !HaveAiSetting(TurnToTarget)) FaceToTarget(target);
    CheckAttackReadiness();
  } else if (team == Team::Player) {
    CheckDistanceToMaster();
  } else {
    SetNoTargetCondition(/*checkLosting=*/true, 0);
    // With no target left, a thrown weapon is still called back.
    if (CheckWeaponOut(/*isCheckOnly=*/true)) SetCondition(AICondition::WeaponFlyBack);
  }
}

// Needs a target, which it uses without a check, so ProcessIdle calls it only with one. In attack
// range a ranged role is also near its target. Out of range only a melee role can be near, within
// 6 units: at a distance of 5 it reports NearTarget and a ranged role reports nothing.
void AiCommander::CheckAttackReadiness() {
  const bool ranged = IsRangeAttacker();
  if (IsInAttackRange()) {
    // Being in range is reported even when the attack is not ready, so the graph can tell waiting
    // from approaching.
    if (CheckCanAttack()) SetCondition(AICondition::CanAttackTarget);
    SetCondition(AICondition::InAttackRange);
    if (ranged) SetCondition(AICondition::NearTarget);
  } else if (!ranged && Distance(Target()->Position(), role->Position()) < kNearMeleeDistance) {
    SetCondition(AICondition::NearTarget);
  }
  if (CheckWeaponOut(/*isCheckOnly=*/true)) SetCondition(AICondition::WeaponFlyBack);
}

// A companion without a target keeps up with its master: it follows from 4 cells away and blinks back
// beyond the master's near distance or where there is no way.
void AiCommander::CheckDistanceToMaster() {
  PlayerEntity* master = GetMasterPlayer ? GetMasterPlayer() : nullptr;
  const RunContext* run = RunContext::Current();
  GeneratedLevel* level = GeneratedLevel::Of(run);
  // Without a master or a level there is no distance to measure, so this counts as simply having
  // no target.
  if (!master || !level) return SetNoTargetCondition(false, 0);
  const int cells = level->GetShortest(Position(), master->Position2D());
  // A negative count means that no way was found. This test comes first, since such a count would
  // otherwise pass for being close.
  if (cells < 0 || cells > PlayerEntity::GetNearDistance()) {
    SetCondition(AICondition::TooFarFromMaster);
  } else if (cells >= kFarFromMasterCells) {
    SetCondition(AICondition::FarFromMaster);
  } else {
    SetNoTargetCondition(/*checkLosting=*/false, 0);
  }
}

void AiCommander::ProcessAttack() {
  AiStatusData& status = *aiStatusData;
  // Each processing of the attack state starts without a dash and standing still.
  status.dashStarted = false;
  role->StopMove();
  BattleEntity* faceTarget = AttackTarget();
  const AttackSetting* setting = currentAttackSetting.get();
  // A role that cannot rotate may still turn for an attack whose setting enables a turn angle.
  const bool fixedFacing =
      enemy && enemy->HaveStaticFlag(ObjectStaticFlag::NoRotate) && !(setting && setting->enableTurnAngle);
  const bool keepsFacing = enemy && enemy->HaveProperty(ObjectPropertyKey::DontTurnToAttack);
  if (fixedFacing || keepsFacing || HaveAiSetting(TurnToTarget)) return;
  if (faceTarget) {
    role->FaceToAttackTarget(faceTarget, /*immediate=*/true, -1);
  } else {
    // With nobody to face, the role faces the stored target position.
    role->FaceDirection(Vec2(status.TargetPos) - Position(), {.immediate = true});
  }
}

// A breakable being pushed against is attacked in place of the target; one that has gone is forgotten.
BattleEntity* AiCommander::AttackTarget() {
  if (contactingDestroyableObject) {
    BattleEntity* object = contactingDestroyableObject.Get();
    if (!object->IsTrash() && !object->IsDead()) return object;
    contactingDestroyableObject = nullptr;
  }
  return Target();
}

void AiCommander::EnterRealAttack() {
  AiStatusData& status = *aiStatusData;
  RoleEntity& self = Deref(role);
  // Attacking breaks stealth, except the persistent kind. The loop runs over a copy because
  // removing an effect changes the role's own list.
  for (const Ref<EffectStatus>& stealth : self.CopyEffectsByType(EffectTypeNew::Stealth)) {
    if (stealth && stealth->data->subType != EffectSubType::StealthPersist) self.RemoveEffect(*stealth);
  }
  BattleEntity* target = Target();
  // A living target that attracts the role keeps its hold: the target lined up for the next attack
  // is then left waiting, not taken.
  const bool attracted = self.HaveEffect(EffectTypeNew::Attracted) && target && !target->IsDead();
  if (!attracted && nextAttackTarget && !nextAttackTarget->IsDead()) {
    SetTarget(nextAttackTarget);
    nextAttackTarget = nullptr;
  }
  // Looked up after the switch above, so that the attack goes to the new target.
  BattleEntity* attackTarget = AttackTarget();
  bool started = true;
  if (enemy) {
    // Only an enemy's attack can fail to start; the other two branches count as started.
    started = Attack(attackTarget);
  } else if (auto* copy = dynamic_cast<PlayerEntity*>(&self)) {
    copy->PlayAttack(nextAttackComboNum);
  } else {
    self.PlayAnimation(ObjectAnimation::Attack);
  }
  if (status.isAiStateTimeEnd) ResetAITime(kInfinity);  // The animation reports the end.
  if (const AttackSetting* setting = currentAttackSetting.get();
      setting && setting->subType == SubAttackType::NormalSkill) {
    if (ObjectsManager* objects = ObjectsManager::Instance()) {
      objects->CreateObject(ResType::PrefabSkillEffect, "ChargeFlashBoss", self.Position());
    }
  }
  // Left until last, so that the change to Idle is not followed by the timer reset above.
  if (!started) GotoAiState(Idle);
  attackRotateSpeed = 0;
}

void AiCommander::EnterSleepHide() {
  // A role with a sleeping animation stays visible and loses only its collider; one without is
  // hidden completely.
  if (sprite && sprite->HaveAnimation(ObjectAnimation::Sleep)) {
    PlayAnimation(ObjectAnimation::Sleep);
    Hide(ShowPart::Collider);
  } else {
    Hide(ShowPart::All);
  }
}

void AiCommander::ProcessSleepHide() {
  const AiSetting* setting = aiStatusData->currentAiSetting.get();
  // The first context value is the waking distance. Below 1 the role does not wake by nearness,
  // and no target is searched for.
  if (!setting || setting->context1 < 1) return;
  FindTarget();
  BattleEntity* target = Target();
  // The distance itself still wakes the role: with a setting of 5, a target at 5 wakes it and one
  // at 5.1 does not.
  if (!target || Distance(target->Position2D(), Position()) > static_cast<float>(setting->context1)) return;
  FaceToTarget(target, /*immediately=*/true);
  SetCondition(AICondition::NearTarget);
}

void AiCommander::EnterWeaponBack() {
  // The thrown bullets stand for the weapon, so they are destroyed and forgotten as it returns to
  // the role's hand.
  SetIsWeaponThrowOut(false);
  for (const Ref<BulletEntity>& weapon : throwingWeapons) {
    if (weapon) weapon->DestroyBullet();
  }
  throwingWeapons.clear();
  if (sprite) sprite->PlayAnimation(ObjectAnimation::WeaponBack, {.noMix = true, .speed = 1});
}

void AiCommander::EnterUseBuffSkill() {
  AiStatusData& status = *aiStatusData;
  constexpr std::string_view kBuffAnimation = "SkillBuff";
  if (sprite && sprite->HaveAnimation(kBuffAnimation)) {
    role->PlayAnimation(ObjectAnimation::Skill, {.name = kBuffAnimation});
    status.isPlayingSkillBuffAnimation = true;
  } else {
    PlayAnimation(ObjectAnimation::Idle);
    // Tells ProcessUseBuffSkill that it must cast the skill by time, since no buff animation is
    // playing.
    status.isPlayingSkillBuffAnimation = false;
  }
  const AiSetting* setting = status.currentAiSetting.get();
  // Kept for the cast, which comes later in the state. Without a setting it is 0.
  usingSkillId = setting ? setting->context1 : 0;
  if (setting && setting->context2 == 1) {
    if (ObjectsManager* objects = ObjectsManager::Instance()) {
      objects->CreateObject(ResType::PrefabSkillEffect, "ChargeFlashBossUltra", role->Position());
    }
  }
}

// Without its own animation the skill is cast in the frame in which half the state's time has passed.
void AiCommander::ProcessUseBuffSkill() {
  const AiStatusData& status = *aiStatusData;
  if (status.isPlayingSkillBuffAnimation) return;
  const float half = status.aiStateTotalTime / 2;
  // The state's time counts down, so this holds only in the frame that crosses the middle. With a
  // total of 2, going from 1.01 to 0.99 casts; in the next frame the last time is 0.99, no longer
  // above 1, and nothing is cast again.
  if (status.aiStateLastTime > half && half >= status.aiStateTime && callbacks.UseSkill) {
    callbacks.UseSkill(usingSkillId);
  }
}

void AiCommander::ProcessDefend() {
  PlayAnimation(ObjectAnimation::Defend);
  PlayerEntity* player = ai::MyPlayer();
  if (!player) return;
  const RoleState playerState = player->GetStatus();
  if (playerState == RoleState::Attack || playerState == RoleState::Skill) {
    const AiSetting* setting = FindAiSetting(Defend);
    // While the player attacks, the guard is held for at least the minimum duration and never
    // shortened. With a minimum of 1, 0.3 left becomes 1 and 2 left stays 2.
    ResetAITime(std::max(aiStatusData->aiStateTime, setting ? setting->minDuration : 0));
  }
  role->FaceDirection(player->Position2D() - Position());
  // A player in stealth counts as lost only after the delay.
  if (player->HaveEffect(EffectTypeNew::Stealth)) SetNoTargetCondition(true, kLostTargetDelay);
}

void AiCommander::EnterTurnToTarget() {
  BattleEntity* target = Target();
  // Taken before the turn starts, since the angle shrinks from then on.
  turnToTargetStartAngle = target ? role->CalcAngleToTarget(*target) : 0;
  role->StopMove();
  if (target) FaceToTarget(target);
  // A sprite without a left turn gets the one animation that serves any direction.
  if (sprite && !sprite->HaveAnimation(ObjectAnimation::TurnLeft)) {
    sprite->PlayAnimation(ObjectAnimation::TurnAny, {.speed = 1});
  }
}

// Done once the angle left is less than a sixtieth of the role's turn speed: what it turns in a frame.
void AiCommander::ProcessTurnToTarget() {
  RoleEntity& self = *role;
  BattleEntity* target = Target();
  if (!target) {
    // Both are set, so the state ends and the graph can also tell that it ended for want of a
    // target.
    SetCondition(AICondition::LostTarget);
    SetCondition(AICondition::EndOfTime);
    self.StopRotate();
    return;
  }
  constexpr float kFramesPerSecond = 60;
  const float turnSpeed = self.GetPropertyFloat(ObjectPropertyKey::TurnSpeed);
  // The sign of the angle gives only the side, so its size is compared. A turn speed of 180
  // accepts less than 3.
  if (std::abs(self.CalcAngleToTarget(*target)) < turnSpeed / kFramesPerSecond) {
    SetCondition(AICondition::CanAttackTarget);
    self.StopRotate();
    SetCondition(AICondition::EndOfTime);
  } else if (!self.IsTurning) {
    FaceToTarget(target);
  }
}

// From sleep the role goes straight to Idle. From Awake it only marks the time as ended, which the
// next CheckStateTime reports as EndOfTime, leaving the choice of state to the graph. In other
// states a late animation end is ignored.
void AiCommander::OnWakeAnimationEnd() {
  switch (GetStatus()) {
    case Sleep:
    case SleepHide: GotoAiState(Idle); break;
    case Awake:
      PlayAnimation(ObjectAnimation::Idle);
      aiStatusData->isAiStateTimeEnd = true;
      break;
    default: break;
  }
}

}  // namespace game
