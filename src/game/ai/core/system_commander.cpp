/*
 * Walks a role along a list of points by setting its transform directly, or keeps it idle.
 * WalkPath copies the points and resets the clock; each Update then makes one step, and a reached
 * point sends the walk back to its Begin phase, which starts the next leg or ends the walk. Init
 * must have supplied an object before a walk with points is updated, since the step dereferences
 * its transform. Both ways out, arrival and timeout, return the role to idle before the callback
 * runs.
 */
#include "game/ai/core/system_commander.h"

#include "engine/core/clock.h"
#include "game/data/records/player_role_data.h"
#include "game/player/player_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

// Guards the division by the leg's length in StepTowards.
constexpr float kMinStep = 1e-5f;
// Compared with a squared speed, so it stands for a speed of 1e-5.
constexpr float kStill = 1e-10f;

}  // namespace

void SystemCommander::SetCallbacks(RoleCallbacks callbacks) {
  sprite = callbacks.sprite;
  GetMaxMoveSpeed = std::move(callbacks.GetMaxMoveSpeed);
  SetRoleStatus = std::move(callbacks.SetRoleStatus);
}

void SystemCommander::ResetSprite(ObjectSprite* newSprite) { sprite = newSprite; }

void SystemCommander::Init(SceneObject* object, Team side) {
  gameObject = object;
  transform = object ? &object->GetTransform() : nullptr;
  team = side;
  status = State::Idle;
}

// Resetting the phase makes the next Update run the state's entry work, even when the state is
// entered again.
void SystemCommander::GotoState(State state) {
  status = state;
  subStatus = SubState::Begin;
}

// The points are taken now: moving their transforms later changes nothing. A timeout of 0 allows the time
// of a straight walk to the last point; with no points there is no such walk, and the walk ends at once.
void SystemCommander::WalkPath(const std::vector<Ref<Transform>>& points, float timeout,
                               WalkCallback onFinished, WalkCallback onTimeout) {
  walkingPath.clear();
  for (const Ref<Transform>& point : points) {
    if (point) walkingPath.push_back(point->Position());
  }
  walkingIndex = 0;
  OnWalkPathFinished = std::move(onFinished);
  OnWalkPathTimeout = std::move(onTimeout);
  walkTimeLimit = timeout;
  walkTimePassed = 0;
  // For example, a last point 6 units away at a basicMoveSpeed of 3 gives 2 seconds. Without a
  // player or a positive speed the limit stays 0, which StepTowards treats as no limit.
  if (timeout == 0 && !walkingPath.empty() && player && player->data && player->data->basicMoveSpeed > 0) {
    walkTimeLimit = Distance(player->Position2D(), Vec2(walkingPath.back())) / player->data->basicMoveSpeed;
  }
  GotoState(State::WalkPath);
}

void SystemCommander::EndWalkPath() {
  GotoState(State::Idle);
  if (sprite) sprite->PlayAnimation(ObjectAnimation::Idle);
  if (SetRoleStatus) SetRoleStatus(RoleState::Idle);
}

bool SystemCommander::Update() {
  switch (status) {
    case State::WalkPath: UpdateWalk(); break;
    case State::Idle:
      if (subStatus == SubState::Begin) {
        if (sprite) sprite->PlayAnimation(ObjectAnimation::Idle);
        subStatus = SubState::Main;
      }
      break;
    case State::None: break;
  }
  return true;
}

// The index is checked in Begin alone. That suffices because StepTowards returns to Begin whenever
// it advances the index, so Main always has a valid point.
void SystemCommander::UpdateWalk() {
  switch (subStatus) {
    case SubState::Begin:
      if (walkingIndex >= walkingPath.size()) return EndWalkWith(OnWalkPathFinished);
      BeginLeg();
      [[fallthrough]];
    case SubState::Main: StepTowards(walkingPath[walkingIndex]); break;
    case SubState::End: break;
  }
}

void SystemCommander::BeginLeg() {
  if (player) player->SetTargetVelocity({}, DragType::Default, AccType::Replace, 0);
  if (SetRoleStatus) SetRoleStatus(RoleState::Walk);
  if (sprite) sprite->PlayAnimation(ObjectAnimation::Walk);
  subStatus = SubState::Main;
}

// Moves the transform itself: physics and collisions do not stop a scripted walk.
void SystemCommander::StepTowards(Vec3 point) {
  Transform& moved = Deref(transform);
  const float frameTime = player ? player->DeltaTime : Clock::DeltaTime();
  const Vec3 offset = point - moved.Position();
  if (player) player->FaceDirection(Vec2(offset));
  const float length = Length(offset);
  const float speed = GetMaxMoveSpeed ? GetMaxMoveSpeed() : 0;
  velocity = length <= kMinStep ? Vec2{} : Vec2(offset) / length * speed;
  // Snaps to the point when this frame's step would pass it. With offset (3, 4, 0), speed 5 and a
  // frame of 0.02 s, the step is 0.1 against a length of 5, so the role moves by (0.06, 0.08)
  // instead. A speed of 0 also snaps, so the walk goes on to the next point.
  if (LengthSquared(velocity) < kStill || length < Length(velocity) * frameTime) {
    moved.SetPosition(point);
    subStatus = SubState::Begin;
    ++walkingIndex;
  } else {
    moved.SetPosition(moved.Position() + ToVec3(velocity * frameTime));
  }
  walkTimePassed += frameTime;
  if (walkTimeLimit > 0 && walkTimeLimit < walkTimePassed) EndWalkWith(OnWalkPathTimeout);
}

// The callback comes by value and runs last, so it may call WalkPath itself: replacing the stored
// callbacks does not destroy the one running, and the new walk is not reset to idle.
void SystemCommander::EndWalkWith(WalkCallback callback) {
  EndWalkPath();
  if (callback) callback(player);
}

}  // namespace game
