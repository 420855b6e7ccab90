#include "game/coop/network_commander.h"

#include "engine/core/clock.h"
#include "game/roles/role/role_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

using ActionType = MessageMainGame::RoleActionType;

constexpr float kMinError = 1e-4f;
constexpr float kCatchUpShare = 0.5f;  // of the role's top speed

bool IsKnownAnimation(int value) {
  const std::vector<ObjectAnimation> known = EnumValues<ObjectAnimation>();
  return std::ranges::find(known, static_cast<ObjectAnimation>(value)) != known.end();
}

}  // namespace

void NetworkCommander::ResetSprite(ObjectSprite* sprite) { callbacks.sprite = sprite; }

// Moves as its owner last said, and closes the gap to where the owner had it, never overshooting.
bool NetworkCommander::Update() {
  if (!role) return false;
  Vec2 wanted = velocity;
  const float frameTime = Clock::DeltaTime();
  const float error = Length(positionError);
  if (error > kMinError && frameTime > 0) {
    const float maxSpeed = callbacks.GetMaxMoveSpeed ? callbacks.GetMaxMoveSpeed() : role->GetMaxMoveSpeed();
    const float catchUp = std::min(maxSpeed * kCatchUpShare, error / frameTime);
    const Vec2 direction = positionError / error;
    wanted += direction * catchUp;
    positionError -= direction * catchUp * frameTime;
  }
  role->SetTargetVelocity(wanted, DragType::Default, AccType::Replace);
  if (LengthSquared(velocity) > 0) role->FaceDirection(velocity);
  return true;
}

// Actions that need more of the hero than its body go to the hero's handlers; a peer's number that names
// no animation is ignored.
void NetworkCommander::DoRoleAction(const MessageMainGame::RoleAction& action) {
  switch (action.Type) {
    case ActionType::Speed: velocity = {action.X, action.Y}; break;
    case ActionType::Move:
      if (role) positionError = Vec2(action.X, action.Y) - role->Position2D();
      break;
    case ActionType::Roll:
      if (Roll) Roll(action.ContextValue1 > 0, {action.X, action.Y});
      break;
    case ActionType::DropHp:
      if (DropHp) DropHp(action.ContextValue1);
      break;
    case ActionType::Hurt:
      if (BeHurt) BeHurt(nullptr, action.ContextValue1, 0, 0, false, {action.X, action.Y});
      break;
    case ActionType::TriggerPassive:
      if (TriggerPassive) TriggerPassive(action.ContextValue1, action.Target);
      break;
    case ActionType::SwitchWeapon:
      if (SwitchWeapon) SwitchWeapon(action.ContextValue1);
      break;
    case ActionType::PlayAnimation:
      if (role && IsKnownAnimation(action.ContextValue1)) {
        role->PlayAnimation(static_cast<ObjectAnimation>(action.ContextValue1));
      }
      break;
    default: break;
  }
}

}  // namespace game
