#pragma once

#include <functional>

#include "game/foundation/types/ai_state.h"
#include "game/foundation/types/battle_types.h"
#include "game/foundation/types/role_types.h"
#include "game/prelude.h"

namespace game {

class ObjectSprite;

// What a role lets its commander ask and do. Any of the functions may be left empty.
struct RoleCallbacks {
  Ref<ObjectSprite> sprite;
  std::function<void(Vec3 direction, bool immediately, float speed)> FaceDirection;
  std::function<void(bool)> SetAttackColliderEnable;
  std::function<void(Vec3)> SetScale;
  std::function<float()> GetMaxMoveSpeed;
  std::function<float()> GetAttackRange;
  std::function<bool()> GetIsRangeAttack;
  std::function<bool()> GetIsRangeAttackIgnoreWall;
  std::function<Vec2()> GetCurentVelocity;
  std::function<void(RoleState)> SetRoleStatus;
  std::function<RoleState()> GetRoleStatus;
  std::function<void(ShowPart)> OnHide;
  std::function<void(ShowPart)> OnShow;
  std::function<void(int skillId)> UseSkill;
};

// Drives a role in place of a player's input: an AI, a script or a remote peer. The role owns it and updates
// it once a frame.
class IRoleCommander {
 public:
  virtual ~IRoleCommander() = default;

  virtual void SetCallbacks(RoleCallbacks callbacks) = 0;
  virtual void ResetSprite(ObjectSprite* sprite) = 0;
  virtual void Init(SceneObject* object, Team side) = 0;
  // Answers whether the commander processed the frame.
  virtual bool Update() = 0;
  // None for a commander that is no AI.
  virtual AIState GetStatus() const = 0;
};

}  // namespace game
