// Aiming an ultra: time slows (or stops) while the player picks an enemy, a point or a direction, shown by
// the level's skill hint. It ends when the command is let go and the wind-up has reached its ready point,
// or when time has crept back to normal.
#include "engine/core/clock.h"
#include "game/data/records/skill_state.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/run_control.h"
#include "game/foundation/types/skill_hint_types.h"
#include "game/input/input_controller.h"
#include "game/level/objects/hints/skill_hint_entity.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_skill_run.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

// Long enough to hold the slow until a later notice replaces or ends it.
constexpr float kForever = 999;
constexpr float kHideTime = 0.2f;
// The slow's remaining time once aiming ends, so it runs out shortly after instead of lasting for
// kForever.
constexpr float kLastSlow = 0.1f;
constexpr float kStickPushed = 0.1f;
constexpr float kPointSpeed = 0.1f;
constexpr float kTurnFraction = 10;
constexpr float kMinTurn = 1;
constexpr float kTurnDeadAngle = 0.1f;
constexpr float kTinyDistance = 0.00001f;
// More than a full turn in degrees, so the first enemy measured always beats it.
constexpr float kNoAngleYet = 400;
constexpr int kUltraChargeLevel = 10;

// Null when there is no run or the run has no hint, so aiming has to work without one.
SkillHintEntity* Hint() {
  const RunControl* run = RunControl::Current();
  return run ? run->SkillHint() : nullptr;
}

Vec2 StickAxis() {
  InputController* input = InputController::Instance();
  return input ? input->GetAxisL() : Vec2(0);
}

bool MouseAims() {
  InputController* input = InputController::Instance();
  return input && input->IsUsingMouseControlDirection();
}

SkillPivotType PivotOf(const SkillState& skill) {
  return static_cast<SkillPivotType>(skill.GetInt(SkillParameter::HintPivot));
}

}  // namespace

// The aim turns a tenth of the way each frame, at least a degree, and never past the stick.
Vec2 PlayerEntity::TurnAimTowards(Vec2 current, Vec2 stick) {
  const float angle = SignedAngle(current, stick);
  if (std::abs(angle) <= kTurnDeadAngle) return current;
  // A gap of 50 degrees turns by 5. One of 5 degrees would turn by 0.5 and is raised to 1, with
  // the sign kept. One of 0.4 is also raised to 1 and then cut back to 0.4, so the aim doesn't
  // swing past the stick.
  float turn = angle / kTurnFraction;
  if (std::abs(turn) < kMinTurn) turn = std::copysign(kMinTurn, angle);
  if (std::abs(turn) > std::abs(angle)) turn = angle;
  return Rotated(current, turn);
}

// Shows the charge effect alone, without slowing time or starting to aim. Only a visible hero with
// an ultra gets it.
void PlayerEntity::TrySkillFocusBegin(const SkillPtr& skillState) {
  const SkillDataNew* skill = skillState ? skillState->Data() : nullptr;
  if (!skill || !skill->HasFlag(SkillFlag::Ultra) || !IsShowing(ShowPart::Renderer)) return;
  ShowChargeEffect(kUltraChargeLevel, nullptr, SkillNumUltra, false);
}

void PlayerEntity::SkillFocusEnd() { skillRun->isGettingReadyForUsingSkillEffect = false; }

void PlayerEntity::TryBeginSelectSkillTarget(const SkillPtr& skillState) {
  const SkillDataNew* skill = skillState ? skillState->Data() : nullptr;
  if (!skill || !IsShowing(ShowPart::Renderer) || !skill->HasFlag(SkillFlag::Ultra)) return;
  ShowChargeEffect(kUltraChargeLevel, nullptr, SkillNumUltra, false);
  const bool timeStop = skill->HasFlag(SkillFlag::TimeStop);
  // A time stop holds the scale at 0 throughout; any other ultra starts at a slow scale that
  // CheckSkillSelectingTarget raises.
  skillRun->skillSelectingTimeScale = timeStop ? 0 : SkillSelectingTimeScaleStart;
  if (timeStop) {
    // Moves the sprite on by real time before the notice below brings game time to a halt.
    if (ObjectSprite* sprite = GetSpriteController().Get()) sprite->ManuallyUpdate(/*realTime=*/true);
  }
  OnFightFeedback(TimeSlowNotice{timeStop ? TimeSlowType::SkillTimeStop : TimeSlowType::SkillSelectTarget,
                                 skillRun->skillSelectingTimeScale, kForever});
  // Aiming ends once both flags are set: one by the player's input, one by the animation's ready
  // point, in either order. Both must start out false, or one left from the last ultra would end
  // this one early.
  skillRun->isEndSelectingSkillByInput = false;
  skillRun->isEndSelectingSkillByEvent = false;
  skillRun->isSkillTargetSelected = true;
  isSelectingSkillTarget = true;
  SkillHintEntity* hint = Hint();
  if (hint) hint->InitShape(*skill, Position());

  if (lockOn->lockingTarget) {
    skillRun->currentSkillTarget = lockOn->lockingTarget.Get();
    currentSkillTargetPos = lockOn->lockingTarget->Position2D();
    // The direction points at the locked part if there is one, while the target position stays
    // that of the role itself.
    const Vec2 anchor = lockOn->lockingTargetTrans ? lockOn->lockingTargetTrans->Position2D()
                                                   : lockOn->lockingTarget->Position2D();
    const Vec2 way = anchor - Position2D();
    // A hero standing on the anchor has no direction to normalize, so the direction is left at
    // zero.
    skillRun->currentSkillTargetDirection = Length(way) < kTinyDistance ? Vec2(0) : Normalized(way);
    FaceDirection(skillRun->currentSkillTargetDirection, {.immediate = true});
  } else {
    skillRun->currentSkillTarget = nullptr;
    // With nothing locked the aim starts halfway to its reach, straight ahead: a HintFar of 6 puts
    // it 3 away.
    currentSkillTargetPos = Position2D() + Up() * skillState->GetFloat(SkillParameter::HintFar) * 0.5f;
    skillRun->currentSkillTargetDirection = Up();
  }
  switch (PivotOf(*skillState)) {
    case SkillPivotType::Any:
      if (hint) hint->SetTarget(ToVec3(currentSkillTargetPos), this);
      break;
    case SkillPivotType::Target:
      // The locked enemy is the default, so it is kept unless the stick is already pushed
      // elsewhere.
      SelectTargetRole(*skillState, StickAxis(), lockOn->lockingEnemy.Get(), false);
      break;
    default:
      if (hint) hint->SetTargetDirection(skillRun->currentSkillTargetDirection);
      break;
  }
}

void PlayerEntity::CheckSkillSelectingTarget() {
  // A toggled ultra sets no skill in use: then there is no time stop and no hint shape, and it aims a
  // direction.
  const SkillPtr skillState = usingSkillState;
  const SkillDataNew* skill = skillState ? skillState->Data() : nullptr;
  const bool timeStop = skill && skill->HasFlag(SkillFlag::TimeStop);
  const bool hasShape = skill && skillState->GetInt(SkillParameter::HintShape) != 0;
  if (!timeStop) {
    // Time recovers at one rate while the player picks with a shaped hint, and at another once the
    // input has ended or there is no shape to aim.
    const float slowness = hasShape && !skillRun->isEndSelectingSkillByInput
                               ? SkillSelectingTimeScaleRecoverTime
                               : SkillSelectingTimeScaleRecoverTimeNoSelect;
    // Real time drives the recovery; game time is slowed by this very scale. From 0.2, with a
    // recovery time of 2, the scale reaches 1 after 1.6 s.
    skillRun->skillSelectingTimeScale += Clock::UnscaledDeltaTime() / slowness;
    // Back at normal speed the chance to aim is over, whether or not the command is still held.
    if (skillRun->skillSelectingTimeScale >= 1) {
      EndSelectSkillTarget();
      return;
    }
    OnFightFeedback(TimeSlowNotice{TimeSlowType::SkillSelectTarget, skillRun->skillSelectingTimeScale,
                                   kForever, TimeSlowMode::OverrideSameType});
  }
  InputController* input = InputController::Instance();
  // Letting go of the ultra command confirms the aim, and so does pressing attack while it is
  // held.
  if (input && (!input->GetCmdPressDownOrPressing(skillUltraCmd) || input->GetCmdDown(InputCmd::Attack))) {
    EndSelectSkillTargetByInput();
    return;
  }
  SkillHintEntity* hint = Hint();
  const Vec2 stick = StickAxis();
  const SkillPivotType pivot = skill ? PivotOf(*skillState) : SkillPivotType::Self;
  if (skill && pivot == SkillPivotType::Target) {
    // With the stick at rest the present target stays; the search runs only on a push.
    if (stick != Vec2(0)) SelectTargetRole(*skillState, stick, nullptr, false);
  } else if (skill && pivot == SkillPivotType::Any) {
    // Only a point that the mouse or the stick moves is kept within reach; the one aimed at first stays.
    const bool moved = MouseAims() || stick != Vec2(0);
    if (MouseAims()) {
      currentSkillTargetPos = Vec2(GameFunctions::GetMouseWorldPosition());
    } else if (moved) {
      currentSkillTargetPos += stick * kPointSpeed;
    }
    const float far = skillState->GetFloat(SkillParameter::HintFar);
    const Vec2 offset = currentSkillTargetPos - Position2D();
    // Pulls the point back onto the edge of the reach along the same line: an offset of 8 with a
    // reach of 5 becomes 5.
    if (moved && Length(offset) > far) currentSkillTargetPos = Position2D() + Normalized(offset) * far;
    if (hint) hint->SetTarget(ToVec3(currentSkillTargetPos), this);
    FaceDirection(currentSkillTargetPos - Position2D(), {.immediate = true});
  } else if (!skill || pivot == SkillPivotType::Self) {
    // The mouse sets the direction at once, while the stick turns it step by step. A stick pushed
    // by 0.1 or less leaves it alone.
    if (MouseAims()) {
      skillRun->currentSkillTargetDirection = GameFunctions::GetMousePlayerDirection();
    } else if (Length(stick) > kStickPushed) {
      skillRun->currentSkillTargetDirection = TurnAimTowards(skillRun->currentSkillTargetDirection, stick);
    }
    if (hint) hint->SetTargetDirection(skillRun->currentSkillTargetDirection);
    FaceDirection(skillRun->currentSkillTargetDirection, {.immediate = true});
  }
}

RoleEntity* PlayerEntity::SelectTargetRole(const SkillState& skill, Vec2 direction, RoleEntity* defaultTarget,
                                           bool checkOnly) {
  // A stick that is barely pushed is no choice, so the default is returned at once, with hint,
  // lock and facing untouched.
  if (defaultTarget && Length(direction) < kStickPushed) return defaultTarget;
  if (LengthSquared(direction) == 0) direction = Up();
  direction = Normalized(direction);
  float reach = skill.GetFloat(SkillParameter::HintFar);
  // A skill without a hint reach searches as far as its target range instead.
  if (reach == 0) reach = skill.GetFloat(SkillParameter::RangeFindTarget);
  RoleEntity* winner = nullptr;
  float best = kNoAngleYet;
  for (EnemyEntity* enemy :
       GameFunctions::GetObjectsNearExactly<EnemyEntity>(RenderObjectType::Enemy, Position(), reach, team)) {
    const Vec2 way = enemy->Position2D() - Position2D();
    // An enemy on the very spot of the hero has no direction and counts as dead ahead, with an
    // angle of 0.
    const float angle = LengthSquared(way) == 0 ? 0 : engine::Angle(direction, way);
    // The smallest angle wins, not the shortest distance: an enemy 8 away at 5 degrees beats one 2
    // away at 30. On a tie the first one found stays.
    if (angle < best) {
      best = angle;
      winner = enemy;
    }
  }
  // With checkOnly the search has no effect on the target, the lock, the hint or the facing.
  if (checkOnly) return winner;
  SkillHintEntity* hint = Hint();
  if (winner) {
    if (hint) hint->SetTarget(winner, this);
    skillRun->currentSkillTarget = winner;
    currentSkillTargetPos = winner->Position2D();
    lockOn->lockingEnemy = dynamic_cast<EnemyEntity*>(winner);
    FaceDirection(winner->Position2D() - Position2D(), {.immediate = true});
  } else if (!skillRun->currentSkillTarget && hint) {
    hint->SetTarget(nullptr, this);
  }
  return winner;
}

void PlayerEntity::FaceToSkillTarget(BattleEntity* target, bool immediate, const SkillDataNew& skill) {
  FaceToAttackTarget(target, immediate, skill.HasAction(SkillActionFlag::Cast) ? 1 : 0);
}

void PlayerEntity::EndSelectSkillTargetByInput() {
  // The hint is hidden on the first call only. CheckSkillSelectingTarget comes here every time
  // while the command is up and aiming still waits for the ready point.
  if (!skillRun->isEndSelectingSkillByInput) {
    if (SkillHintEntity* hint = Hint()) hint->HideHint(kHideTime);
  }
  skillRun->isEndSelectingSkillByInput = true;
  if (skillRun->isEndSelectingSkillByEvent) EndSelectSkillTarget();
}

// The other half of the pair. If the player still aims when the wind-up is ready, this only sets
// the flag, and the later input ends the aiming.
void PlayerEntity::EndSelectSkillTargetByEvent() {
  skillRun->isEndSelectingSkillByEvent = true;
  if (skillRun->isEndSelectingSkillByInput) EndSelectSkillTarget();
}

void PlayerEntity::ShowUltraSkillFlashAndPauseForSelect() {
  if (!usingSkill || !usingSkill->HasFlag(SkillFlag::Ultra)) return;
  skillRun->isGettingReadyForUsingSkillEffect = false;
  // Paused before the event is reported below. If the input has already ended, that report resumes
  // the animation at once; in the reverse order it would stay paused.
  if (isSelectingSkillTarget) {
    if (ObjectSprite* sprite = GetSpriteController().Get())
      sprite->PauseAnimation(PauseAnimationForSkillSelect);
  }
  EndChargeEffect(false);
  EndSelectSkillTargetByEvent();
}

void PlayerEntity::EndSelectSkillTarget() {
  // Several paths end the aiming, so a second call does nothing.
  if (!isSelectingSkillTarget) return;
  // If time is still slow, the long notice is replaced by one of the same type that lasts 0.1 s.
  // If the scale has reached 1 there is nothing left to fade, and the slow is ended outright.
  if (skillRun->skillSelectingTimeScale < 1) {
    OnFightFeedback(TimeSlowNotice{TimeSlowType::SkillSelectTarget, skillRun->skillSelectingTimeScale,
                                   kLastSlow, TimeSlowMode::OverrideSameType});
  } else {
    OnFightFeedback(TimeSlowEndNotice{TimeSlowType::SkillSelectTarget});
  }
  const bool timeStop = usingSkill && usingSkill->HasFlag(SkillFlag::TimeStop);
  if (SkillHintEntity* hint = Hint()) {
    if (timeStop) {
      hint->HideHint(kHideTime);
    } else {
      hint->HideAll(kHideTime);
    }
  }
  isSelectingSkillTarget = false;
  if (ObjectSprite* sprite = GetSpriteController().Get())
    sprite->ResumeAnimation(PauseAnimationForSkillSelect);
}

// Unlike EndSelectSkillTarget this doesn't ask whether aiming is on. It resumes the animation,
// ends both kinds of slow at once without the short fade, and hides the whole hint.
void PlayerEntity::EndAllSkillTimeSlows() {
  if (ObjectSprite* sprite = GetSpriteController().Get())
    sprite->ResumeAnimation(PauseAnimationForSkillSelect);
  isSelectingSkillTarget = false;
  OnFightFeedback(TimeSlowEndNotice{TimeSlowType::SkillSelectTarget});
  OnFightFeedback(TimeSlowEndNotice{TimeSlowType::SkillTimeStop});
  if (SkillHintEntity* hint = Hint()) hint->HideAll(kHideTime);
}

}  // namespace game
