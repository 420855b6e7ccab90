/*
 * Turns a monster in timed cycles matched to a turn animation, and falls back to the plain role
 * rotation when its sprite has no TurnLeft. RealTweenRotate starts a cycle or retargets the
 * running one, and ProcessTurnCycle then moves the angle a little per call until the cycle's time
 * is used up. They share currentTurningCycle, whose enable flag decides between starting and
 * retargeting. The remaining overrides log stops, or settle whether the monster may turn or bend
 * before handing over to RoleEntity.
 */
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_setting.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

using enum ObjectAnimation;

constexpr float kDefaultCycleSpeed = 180;
constexpr float kDefaultCycleAngle = 360;
constexpr float kSpeedChangePerFrame = 1.5f;
constexpr float kUnbendBlend = 0.3f;
constexpr float kTurnEndBlend = 0.1f;

float CycleSpeedOf(const RoleEntity& role) {
  return role.TryGetPropertyFloat(ObjectPropertyKey::TurnSpeed).value_or(kDefaultCycleSpeed);
}

// A monster stops at many turns of its thinking, which takes no memory: nor does the line that says so.
void LogStop(std::string_view what) {
  std::array<char, 64> line{};
  // format_to_n returns the length the full text would have had, not what it wrote: a text of 70
  // characters reports 70, so the view has to be cut to 64.
  const auto written = fmt::format_to_n(line.data(), line.size(), "{}{}", Clock::TimeSinceLevelLoad(), what);
  WriteLog(LogLevel::Info, std::string_view(line.data(), std::min(written.size, line.size())));
}

}  // namespace

void EnemyEntity::StopMove(bool force) {
  LogStop(" StopMove ");
  RoleEntity::StopMove(force);
}

void EnemyEntity::StopAllMove(bool force) {
  LogStop(" StopAllMove ");
  RoleEntity::StopAllMove(force);
}

void EnemyEntity::FaceDirection(Vec2 direction, const Turn& turn) {
  const AttackSetting* attack = usingAiCommander ? usingAiCommander->currentAttackSetting.get() : nullptr;
  // An attack with enableTurnAngle lets even a NoRotate monster turn while that attack is current.
  if ((attack && attack->enableTurnAngle) || !HaveStaticFlag(ObjectStaticFlag::NoRotate)) {
    RoleEntity::FaceDirection(direction, turn);
  }
}

void EnemyEntity::FaceToAttackTarget(BattleEntity* target, bool immediate, int isRanged) {
  // -1 means the caller leaves the choice to haveRangedAttack.
  RoleEntity::FaceToAttackTarget(target, immediate, isRanged == -1 ? haveRangedAttack : isRanged);
}

void EnemyEntity::CheckTurnAngleAnimationToWalk() {
  if (aiCommander && !aiCommander->CanTurnAngle()) return ClearAnimation(TurnAngle, kUnbendBlend);
  RoleEntity::CheckTurnAngleAnimationToWalk();
}

void EnemyEntity::RealTweenRotate(float rotation, float rotateTime, float rotateSpeedMax, bool setSpeed,
                                  float rotateSpeedStart) {
  const ObjectSprite* sprite = GetSpriteController();
  if (!sprite || !sprite->HaveAnimation(TurnLeft))
    return RoleEntity::RealTweenRotate(rotation, rotateTime, rotateSpeedMax, setSpeed, rotateSpeedStart);
  currentTurningCycle.enable ? UpdateTurnCycle(rotation) : StartTurnCycle(rotation, rotateTime);
}

void EnemyEntity::OnRotateTweenComplete() {
  RoleEntity::OnRotateTweenComplete();
  currentTurningCycle.enable = false;
}

void EnemyEntity::StartTurnCycle(float toAngle, float seconds) {
  // No time means no cycle. Negative seconds mean that the turn goes at the monster's own cycle
  // speed; otherwise a delta of -90 over 0.5 seconds gives -180, the sign carrying the direction.
  if (seconds == 0) return SetAngle(toAngle);
  ObjectSprite& sprite = *GetSpriteController();
  const ObjectAnimation playing = sprite.CurrentAnimation();
  const float delta = DeltaAngle(Angle(), toAngle);

  TurningCycle& cycle = currentTurningCycle;
  cycle = {.enable = true,
           .isUp = playing != Idle && playing != TurnLeft && playing != TurnRight,
           .isLeft = delta < 0,
           .speed = seconds > 0 ? delta / seconds : Sign(delta) * CycleSpeedOf(*this),
           .targetRotation = toAngle,
           .aniAngle =
               TryGetPropertyFloat(ObjectPropertyKey::FixedTurnAnimationAngle).value_or(kDefaultCycleAngle)};
  const ObjectAnimation animation =
      cycle.isLeft ? (cycle.isUp ? TurnLeftUp : TurnLeft) : (cycle.isUp ? TurnRightUp : TurnRight);
  if (std::abs(delta) > MinAngleToPlayTurnAnimation && sprite.HaveAnimation(animation))
    cycle.animation = animation;

  // An Up turn, or one without an animation, lasts as long as aniAngle takes at its speed: 360 at
  // 180 per second is 2 seconds. A speed of 0 gives no duration, and ProcessTurnCycle then ends
  // the cycle at once.
  if (cycle.isUp || cycle.animation == None) {
    cycle.aniDuration = cycle.speed != 0 ? std::abs(cycle.aniAngle / cycle.speed) : 0;
  } else {
    cycle.aniDuration = sprite.GetAnimationDuration(animation);
    cycle.trackIndex = sprite.PlayAnimation(animation);
  }
  IsTurning = true;
}

void EnemyEntity::UpdateTurnCycle(float toAngle) {
  TurningCycle& cycle = currentTurningCycle;
  const float delta = DeltaAngle(Angle(), toAngle);
  // When a turn without an animation grows past the threshold, its cycle is ended, so that the
  // next request can start one with an animation.
  if (cycle.animation == None && std::abs(delta) > MinAngleToPlayTurnAnimation)
    return TryEndCurrentTurnCycle();
  // The animation cannot turn back.
  cycle.targetRotation = (cycle.isLeft ? delta > 0 : delta < 0) ? Angle() : toAngle;
  GetSpeedController().SetDirection(Direction());
}

void EnemyEntity::ProcessTurnCycle() {
  TurningCycle& cycle = currentTurningCycle;
  const float remaining = cycle.aniDuration - cycle.aniTime;
  cycle.enable &= remaining > 0;
  if (!cycle.enable) return;

  const float needed = DeltaAngle(Angle(), cycle.targetRotation) / remaining;
  const float wanted = std::min(CycleSpeedOf(*this), std::abs(needed));
  const float speed = std::abs(cycle.speed);
  // The speed changes by a factor of at most 1.5 per call: after 180 the next one lies between 120
  // and 270, even if only 60 is needed.
  cycle.speed = Sign(needed) * Clamp(wanted, speed / kSpeedChangePerFrame, speed * kSpeedChangePerFrame);
  SetAngle(Angle() + cycle.speed * DeltaTime);
  cycle.aniTime += DeltaTime;
}

void EnemyEntity::TryEndCurrentTurnCycle() {
  TurningCycle& cycle = currentTurningCycle;
  cycle.enable = false;
  if (cycle.animation != None) cycle.isUp ? ClearAnimation(cycle.animation, kTurnEndBlend) : PlayIdle();
  IsTurning = false;
}

}  // namespace game
