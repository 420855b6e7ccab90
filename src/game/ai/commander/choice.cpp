// How an AI chooses its state: each frame the behaviour of its state reports conditions and the shared graph
// moves on, up to ten times; which states may be entered depends on the AI's settings, their cooldowns and
// the crowd's limits.

#include "engine/core/clock.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/ai/core/ai_graph.h"
#include "game/combat/attack_setting.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/skill_data.h"
#include "game/foundation/coop/messages.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/game_state.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {
namespace {

// One frame processes the state at most this often, so that it takes at most one transition fewer.
constexpr int kMaxPassesPerFrame = 11;
// Seconds that Idle lasts when no setting supplies a duration. Another state without a setting
// starts with a duration of 0.
constexpr float kIdleWithoutSetting = 0.5f;
// Compared with a squared length, so it stands for a distance of 0.00001.
constexpr float kMinSyncError = 1e-10f;
constexpr float kSyncCatchUpShare = 0.5f;  // of the role's top speed

}  // namespace

// Not the opposite of IsNetworkSlave: outside multiplayer both are false, so code for either role
// must ask for that role and not negate the other.
bool AiCommander::IsNetworkMaster() const {
  return GameState::IsMultiplayer && netControlState == NetControlState::Master;
}

bool AiCommander::IsNetworkSlave() const {
  return GameState::IsMultiplayer && netControlState != NetControlState::Master;
}

AIState AiCommander::GetStatus() const { return stateMachine ? stateMachine->State : AIState::None; }

bool AiCommander::IsStartingState() const { return stateMachine && stateMachine->IsStartingState; }

// A condition is a value of 1 in the state machine. An accepted transition clears them all in
// OnAiTransationing, and ResetAITime takes back EndOfTime alone.
void AiCommander::SetCondition(AICondition condition) { stateMachine->SetValue(condition, 1); }

Vec2 AiCommander::Position() const { return role ? role->Position2D() : Vec2{}; }

Vec2 AiCommander::Facing() const { return role ? role->Up() : Vec2{0, 1}; }

// One frame of the commander. Attack counters and cooldowns are brought up to date before
// UpdateAI, because that is where states are chosen by them. A false result can mean that the
// frame ended early, on a pause or in CheckOutsideTriggerRoom, before any state was processed.
bool AiCommander::Update() {
  RoleEntity& self = Deref(role);
  if (self.DeltaTime == 0) return false;  // paused or frozen: nothing ages
  if (aiStatusData->todoInitAI) {
    GotoAiState(initAi, 0);
    UpdateInitAI();
    aiStatusData->todoInitAI = false;
  }
  CheckMultiplayerDisconnect();
  if (CheckOutsideTriggerRoom()) return false;
  CheckWeaponOut(/*isCheckOnly=*/false);
  CheckSummons();
  CheckBulletsRealEnd();
  UpdateAttackStatuses();
  UpdateAiCd();
  return UpdateAI();
}

// Lets the initial state run once with a target already looked for. The steering is thrown away;
// movement comes from UpdateAI, which can follow in the same frame.
void AiCommander::UpdateInitAI() {
  FindTarget();
  Steering steering;
  ProcessCurrentAI(steering);
}

bool AiCommander::UpdateAI() {
  AiStatusData& status = *aiStatusData;
  const float frameTime = Clock::DeltaTime();
  // The timer's value before this step is kept beside the new one, so that a moment crossed during
  // the frame can be recognised.
  status.aiStateLastTime = status.aiStateTime;
  // Once below zero the timer stops: 0.01 less a frame of 0.02 gives -0.01 and stays there.
  if (status.aiStateTime >= 0) status.aiStateTime -= frameTime;
  status.aiStatePassTime += frameTime;
  FindTarget();
  if (const MapData* map = ai::LevelMap()) {
    const IntVector2 cell = map->PositionToPoint(Position());
    // Off the floor the previous cell is kept, so lastValidPoint remains the last floor cell the
    // role stood on.
    if (map->IsFloor(cell)) lastValidPoint = cell;
  }

  // One Steering goes through all passes of the frame, so what an earlier state wrote stands
  // unless a later state overwrites it. It is applied once, after the loop.
  Steering steering;
  bool result = false;
  bool beganInFreshIdle = false;
  for (int pass = 1;; ++pass) {
    // Has to be read before ProcessCurrentAI and Tick, since either can move the machine on.
    beganInFreshIdle = stateMachine->IsStartingState && stateMachine->State == AIState::Idle;
    result = ProcessCurrentAI(steering);
    // The pass limit is tested before Tick, so the last pass cannot move the machine into a state
    // that would go unprocessed this frame.
    if (pass == kMaxPassesPerFrame || !stateMachine->Tick()) break;
  }
  // The idle animation starts only when the final pass began in a newly entered Idle and the
  // machine is still there. An Idle that is merely passed through within the frame doesn't flash
  // up.
  if (beganInFreshIdle && stateMachine->State == AIState::Idle) PlayAnimation(ObjectAnimation::Idle, true);
  if (steering.setVelocity) ApplySteering(steering);
  TryParryOrRoll();
  return result;
}

// Steering is taken by value, because a slave's correction alters the velocity for this call
// alone. The role also turns to the corrected velocity, provided that it isn't zero.
void AiCommander::ApplySteering(Steering steering) {
  if (IsNetworkSlave()) CorrectTowardsMaster(steering.velocity);
  RoleEntity& self = Deref(role);
  self.SetTargetVelocity(steering.velocity, DragType::Default, AccType::Default, 0);
  if (steering.autoSetRotate && steering.velocity != Vec2{}) self.FaceDirection(steering.velocity);
}

// Closes the distance to where the master peer has this role, at half its top speed on top of its own
// steering, and exactly when that is less than a frame away.
void AiCommander::CorrectTowardsMaster(Vec2& velocity) {
  // Also keeps a zero difference away from Normalized.
  if (LengthSquared(syncPositionDiff) < kMinSyncError) return;
  const float frameTime = Clock::DeltaTime();
  const float error = Length(syncPositionDiff);
  const Vec2 direction = Normalized(syncPositionDiff);
  const float maxSpeed = callbacks.GetMaxMoveSpeed ? callbacks.GetMaxMoveSpeed() : role->GetMaxMoveSpeed();
  const Vec2 correction = direction * maxSpeed * kSyncCatchUpShare;
  const float speed = Length(correction);
  // The last step adds just the speed that covers the remainder. With a top speed of 4 the
  // correction is 2, which covers 0.04 in a frame of 0.02. An error of 0.03 therefore adds 1.5 and
  // is cleared, while an error of 0.1 adds the full 2 and shrinks to 0.06. Testing frameTime keeps
  // a zero out of the division.
  if (speed * frameTime > error && frameTime > 0) {
    velocity += Normalized(correction) * error / frameTime;
    syncPositionDiff = {};
  } else {
    syncPositionDiff = direction * (error - speed * frameTime);
    velocity += correction;
  }
}

// A history whose state has lost its setting, as a restored one can, is dropped.
void AiCommander::UpdateAiCd() {
  AiStatusData& status = *aiStatusData;
  const float now = ai::LevelTime();
  // Must come before the loop, which looks up the setting of each remaining state with at.
  status.aiLastUse.EraseIf([this](const auto& entry) { return !aiSetting.contains(entry.first); });
  for (auto& [state, history] : status.aiLastUse) {
    const float interval = aiSetting.at(state)->interval;
    // Uses are appended as they happen, so the oldest stands first and everything before the first
    // recent one can go. With an interval of 5 at time 12, a history of 3, 8, 11 becomes 8, 11.
    // What remains is what IsAiInCd counts.
    const auto expired = std::ranges::find_if(history, [&](float time) { return now - time <= interval; });
    history.erase(history.begin(), expired);
  }
  for (auto& [setting, history] : status.aiSettingLastUse) {
    if (!setting) continue;
    const auto expired =
        std::ranges::find_if(history, [&](float time) { return now - time <= setting->interval; });
    history.erase(history.begin(), expired);
  }
  // Unlike the histories, which compare points of level time, this one runs down by the role's own
  // frame time.
  if (status.walkCd > 0) status.walkCd -= role->DeltaTime;
}

// Tells whether a state could be entered now, without recording anything. The gates are bans that
// lie on the role, the setting with its cooldown, the attack checks and the crowd; one refusal is
// enough. IsAlwaysAvailable waives the setting and cooldown gate alone.
bool AiCommander::IsAiAvailable(AIState state) {
  if (state == AIState::None) return false;
  if (state == AIState::Patrol && role && role->HaveStaticFlag(ObjectStaticFlag::NoMove)) return false;
  if ((state == AIState::Transport || state == AIState::TransportAway) && role &&
      role->HaveEffect(EffectTypeNew::Imprison)) {
    return false;
  }
  // A state that needs no setting is still held to the crowd's limits below.
  if ((!HaveAiSetting(state) || IsAiInCd(state)) && !IsAlwaysAvailable(state, team)) return false;
  if (state == AIState::Attack && !IsAttackStateAvailable()) return false;
  GlobalEnemyController* crowd = ai::Crowd();
  return !(crowd && enemy && !crowd->CheckCanActAi(enemy, state));
}

// The screen and the crowd hold back only enemies of Team::Enemy; the CantAttack effect holds back
// any role. After that, one attack that is ready is enough.
bool AiCommander::IsAttackStateAvailable() {
  if (enemy && team == Team::Enemy) {
    if (IsOutsideScreen()) return false;
    GlobalEnemyController* crowd = ai::Crowd();
    if (crowd && !crowd->CheckCanAttack(enemy, GetDistanceToTarget())) return false;
  }
  if (role && role->HaveEffect(EffectTypeNew::CantAttack)) return false;
  // An enemy without attacks falls through the loop and cannot attack, whereas a commander with
  // neither an enemy nor attack settings is not restricted here.
  if (enemy || !attackSettings.empty()) {
    const auto& counters = aiStatusData->attackStatuses;
    for (size_t index = 0; index < attackSettings.size(); ++index) {
      const AttackSetting& attack = *attackSettings[index];
      const AttackStatus counter = index < counters.size() ? counters[index] : AttackStatus{};
      // An attack is ready if it has no cooldown, its counter has run out, or uses are left in the
      // running period. With a count of 2 and time remaining, one use still leaves it ready and
      // two block it. An attack that has no counter yet is judged by a default one.
      if (attack.cd <= 0 || counter.time <= 0 || counter.count < attack.count) return true;
    }
    return false;
  }
  return true;
}

bool AiCommander::IsOutsideScreen() const {
  const RunContext* run = RunContext::Current();
  return run && role && run->CheckIsRoleOutsideScreen(*role, /*asCircle=*/true);
}

// For a state with several settings, cooldown means that none of them is usable, which includes an
// empty list. For a single setting it means that the uses still in the history have reached its
// count: with a count of 2 and an interval of 10, a third use waits until the first is more than
// 10 old.
bool AiCommander::IsAiInCd(AIState state) {
  if (state == AIState::WalkToTarget && aiStatusData->walkCd > 0) return true;
  if (const auto* several = aiMultiSetting.Find(state)) {
    return std::ranges::none_of(*several, [this](const AiSettingPtr& one) { return IsSettingUsable(one); });
  }
  const AiSettingPtr* setting = aiSetting.Find(state);
  // No setting means no cooldown; IsAiAvailable judges the missing setting itself.
  if (!setting) return false;
  if (CheckSpecialAiInCd(**setting)) return true;
  const auto* history = aiStatusData->aiLastUse.Find(state);
  return history && std::ssize(*history) >= (*setting)->count;
}

// The counterpart for one setting among several. Its uses are kept under the setting and not under
// the state, so the settings of a state cool down independently.
bool AiCommander::IsAiInCd(const AiSettingPtr& setting) {
  if (CheckSpecialAiInCd(*setting)) return true;
  const auto* history = aiStatusData->aiSettingLastUse.Find(setting);
  return history && std::ssize(*history) >= setting->count;
}

bool AiCommander::IsSettingUsable(const AiSettingPtr& setting) {
  return IsAiSettingSelfAvailable(*setting) && !IsAiInCd(setting);
}

// A copy never uses a skill that copies.
bool AiCommander::CheckSpecialAiInCd(const AiSetting& setting) const {
  if (!enemy || !enemy->IsCopy() || setting.state != AIState::UseBuffSkill) return false;
  // In a UseBuffSkill setting context1 is the skill's id, as EliteEnhanceSetting::Enhance also
  // writes it.
  const SkillDataNew& skill = Deref(DataManager::Instance().GetSkill(setting.context1));
  return skill.HasAction(SkillActionFlag::Copy);
}

// Gives each available entry the same chance by counting them first and then walking to the drawn
// one. A state listed twice counts twice, and Idle is the answer when nothing is available.
AIState AiCommander::RandomSelectFromAi(std::span<const AIState> states) {
  int available = 0;
  for (AIState state : states) available += IsAiAvailable(state) ? 1 : 0;
  if (available == 0) return AIState::Idle;
  int pick = Random::Range(0, available);
  for (AIState state : states) {
    // The draw is lowered for available states only, because && stops before pick-- for the
    // others. With A and C available, B not, and a pick of 1, A lowers it to 0 and C is returned.
    if (IsAiAvailable(state) && pick-- == 0) return state;
  }
  return AIState::Idle;
}

// The order of the list is the priority. Unlike RandomSelectFromAi, this answers None when nothing
// is available, so the caller can tell that apart from a chosen Idle.
AIState AiCommander::SelectFirstFromAi(std::span<const AIState> states) {
  for (AIState state : states) {
    if (IsAiAvailable(state)) return state;
  }
  return AIState::None;
}

// Runs on a transition, and false refuses it. That happens when the crowd turns down an attack,
// before StartAi or LeaveState has changed anything. An attack on a destroyable object doesn't ask
// for this permission.
bool AiCommander::OnAiTransationing(AIState from, AIState to) {
  GlobalEnemyController* crowd = ai::Crowd();
  if (to == AIState::Attack && enemy && crowd && !aiStatusData->isAttackingDestroyableObject &&
      !crowd->ApplyForAttack(enemy, GetDistanceToTarget())) {
    return false;
  }
  if (crowd && enemy) crowd->ApplyForAI(enemy, 0, to);
  // Comes before RestartStateTime, which takes the duration from the currentAiSetting chosen here.
  // LeaveState therefore already runs with the new state's setting in place.
  StartAi(to);
  const bool changed = from != to;
  if (changed && callbacks.SetRoleStatus) {
    if (const std::optional<RoleState> shown = RoleStateOf(to)) callbacks.SetRoleStatus(*shown);
  }
  LeaveState(from, to);
  // A walk takes its goal from the state it follows. Walking entered again from itself keeps the
  // goal it had.
  if (to == AIState::WalkToTarget) {
    if (from == AIState::Patrol) {
      aiStatusData->walkTargetType = WalkTargetType::Patrol;
    } else if (from == AIState::FollowMaster) {
      aiStatusData->walkTargetType = WalkTargetType::Master;
    } else if (changed) {
      aiStatusData->walkTargetType = WalkTargetType::AttackTarget;
    }
  }
  if (role) role->SetAvoidCollide(to == AIState::WalkToTarget);
  RestartStateTime(to);
  // Conditions raised by the old state, or while leaving it, must not drive the transitions of the
  // new one, so they are wiped at the end.
  stateMachine->ClearValues();
  stateMachine->SetValue(AICondition::None, 1);
  return true;
}

// Chooses the setting that the new state runs under and notes the time of use. A state with
// several settings draws one that is usable and notes the use under that setting; otherwise the
// use is noted under the state. A use is noted only where a history entry already exists.
void AiCommander::StartAi(AIState state) {
  AiStatusData& status = *aiStatusData;
  const float now = ai::LevelTime();
  if (const auto* several = aiMultiSetting.Find(state)) {
    int usable = 0;
    for (const AiSettingPtr& one : *several) usable += IsSettingUsable(one) ? 1 : 0;
    // Stays null if none is usable, and RestartStateTime then falls back to its fixed durations.
    status.currentAiSetting = nullptr;
    if (usable > 0) {
      int pick = Random::Range(0, usable);
      for (const AiSettingPtr& one : *several) {
        if (IsSettingUsable(one) && pick-- == 0) {
          status.currentAiSetting = one;
          break;
        }
      }
    }
    if (status.currentAiSetting) {
      if (auto* history = status.aiSettingLastUse.Find(status.currentAiSetting)) history->push_back(now);
    }
    return;
  }
  if (const AiSettingPtr* own = aiSetting.Find(state)) {
    status.currentAiSetting = *own;
  } else {
    status.currentAiSetting = ai::DefaultAiSetting(state);
  }
  if (auto* history = status.aiLastUse.Find(state)) history->push_back(now);
}

void AiCommander::RestartStateTime(AIState state) {
  AiStatusData& status = *aiStatusData;
  float duration = state == AIState::Idle ? kIdleWithoutSetting : 0;
  if (const AiSetting* setting = status.currentAiSetting.get()) {
    // A maximum that isn't above the minimum means a fixed duration: a minimum of 2 with a maximum
    // of 0 gives 2.
    duration = setting->minDuration >= setting->maxDuration
                   ? setting->minDuration
                   : Random::Range(setting->minDuration, setting->maxDuration);
  }
  status.rotateEnable = false;
  status.aiStateTotalTime = status.aiStateLastTime = status.aiStateTime = duration;
  status.aiStatePassTime = 0;
  status.aiStateLoopTimeOut = 0;
  status.isAiStateTimeEnd = false;
}

// Undoes what the old state did to the role, above all hiding it. In a sequence of states the next
// step inherits the hidden body, and only a departure from the sequence shows it early.
void AiCommander::LeaveState(AIState from, AIState to) {
  const bool changed = from != to;
  auto show = [this](ShowPart part) {
    if (callbacks.OnShow) callbacks.OnShow(part);
  };
  switch (from) {
    case AIState::WalkToTarget:
      if (changed) LeaveWalk(to);
      break;
    case AIState::TransportStep2:
    case AIState::TransportStep3:
      // Relies on the transport steps having consecutive values: step 2 may pass to step 3 and
      // step 3 to step 4 without the role being shown.
      if (to != static_cast<AIState>(static_cast<int>(from) + 1)) show(ShowPart::All);
      break;
    case AIState::TransportStep4:
    case AIState::Awake: show(ShowPart::All); break;
    case AIState::SleepHide:
      // Awake takes over the hidden body and shows it when it is left itself.
      if (to != AIState::Awake) show(ShowPart::All);
      break;
    case AIState::TransportAway:
      if (to != AIState::TransportStep2) show(ShowPart::All);
      break;
    case AIState::WalkHideEnd:
      if (changed) {
        aiStatusData->isWalkHide = false;
        show(ShowPart::Collider);
      }
      break;
    case AIState::Roll: show(ShowPart::Collider); break;
    case AIState::ShiftIn:
      // ProcessShiftIn normally brings the collider back; this covers a shift that ends before
      // that moment.
      if (!isShiftShowCollider) show(ShowPart::Collider);
      if (role) role->RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
      break;
    case AIState::RealAttack:
      if (changed) LeaveRealAttack();
      break;
    default: break;
  }
}

void AiCommander::LeaveWalk(AIState to) {
  AiStatusData& status = *aiStatusData;
  // A hidden walk that goes on to WalkHideEnd keeps its collider hidden, and leaving that state
  // brings it back. Any other way out restores it here.
  if (to != AIState::WalkHideEnd && status.isWalkHide) {
    status.isWalkHide = false;
    if (callbacks.OnShow) callbacks.OnShow(ShowPart::Collider);
  }
  if (role) {
    role->ClearSpeedMult();
    role->ClearAnimation(ObjectAnimation::WalkFast);
  }
  status.walkToSpeedMult = 0;
  TryReportEndWalking();
}

// Cleans up after a real attack, whether it ran out or was cut short. LeaveState calls it only
// when the state really changes, so an attack that enters RealAttack again keeps its bullets,
// callbacks and hook.
void AiCommander::LeaveRealAttack() {
  CheckAttackEnd();
  TryEndSpecialChangeAttack(-1);
  TryReportEndAttacking();
  aiStatusData->isAttackingDestroyableObject = false;
  if (enemy) enemy->OnAttackEnd(/*fromAnimation=*/false);
  DestroyHoldingBullets();
  CheckDestroyWarning();
  attackRotateStatus = AttackRotateState::None;
  repeatAttackSfxTime = repeatAttackSfxInterval = -1;
  nextAttackHitCall = nullptr;
  // The callback is taken out and the other next-attack data cleared before it is called, so that
  // it can set up a further attack without having that wiped afterwards.
  if (auto onEnd = std::exchange(nextAttackEndCall, nullptr)) {
    ClearNextAttackAll();
    onEnd(enemy);
  }
  if (aiStatusData->isCurrentAttackLostTarget) SetTarget(nullptr);
  // A target still held when the attack is interrupted would otherwise wait for the hand's return.
  TryReleaseHookTarget();
  ultraSkillFlashStartTime = -1;
  if (role) {
    role->StopMove();
    role->StopParticleGoes(ObjectPropertyKey::GoExtraAttackReady);
    role->StopParticleGoes(ObjectPropertyKey::GoExtraAttackArea);
  }
  isSkillRotating = false;
}

// The hook runs and its answer is ignored, so a forced Attack that the crowd refuses still enters Attack,
// keeping the timers of the state before.
void AiCommander::GotoAiState(AIState state, float time, float /*randomMaxTime*/, bool /*force*/) {
  // An explicit change of state replaces a start-up that is still pending, so Update doesn't jump
  // back to initAi afterwards.
  aiStatusData->todoInitAI = false;
  stateMachine->ForceTransition(state);
  // A time of 0 keeps the duration that the transition itself has set.
  if (time != 0) aiStatusData->aiStateTotalTime = aiStatusData->aiStateTime = time;
  if (IsNetworkMaster() && multiplayer) {
    const Vec2 at = Position();
    // The master tells the other peers the state, the time in whole milliseconds (1.5 becomes
    // 1500) and the role's position.
    multiplayer->DoSomething(MessageMainGame::RoleActionType::GoState, 0, static_cast<int>(state),
                             TruncateToInt(time * 1000.0), at.x, at.y);
  }
}

void AiCommander::WaitToAiState(AIState state, float time, float randomMaxTime, float waitTime,
                                float /*randomMaxWaitTime*/) {
  // The state to follow and its duration are stored before Wait is entered, so they are in place
  // as soon as Wait is processed. The duration is drawn at random only if the maximum exceeds the
  // time.
  aiStatusData->waitToState = state;
  aiStatusData->waitToStateTime = time < randomMaxTime ? Random::Range(time, randomMaxTime) : time;
  GotoAiState(AIState::Wait, waitTime);
}

// Gives the current state a new duration without entering it again; the time already passed in it
// keeps counting.
void AiCommander::ResetAITime(float time, float timeMax) {
  AiStatusData& status = *aiStatusData;
  const float duration = time < timeMax ? Random::Range(time, timeMax) : time;
  status.aiStateTotalTime = status.aiStateTime = duration;
  status.isAiStateTimeEnd = false;
  // An end of time raised under the old duration would otherwise still end the state.
  stateMachine->ClearValue(AICondition::EndOfTime);
}

// Within the delay after the loss neither condition is raised. After it NoTarget is, joined by
// LostTarget if the caller asks for it and the target is being lost.
void AiCommander::SetNoTargetCondition(bool checkLosting, float delay) {
  if (ai::LevelTime() - lostingTargetTime < delay) return;
  if (checkLosting && isLostingTarget) SetCondition(AICondition::LostTarget);
  SetCondition(AICondition::NoTarget);
}

}  // namespace game
