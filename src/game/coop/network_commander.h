#pragma once

#include <memory>

#include "game/ai/core/role_commander.h"
#include "game/foundation/coop/messages.h"

namespace game {

struct ItemData;
class RoleEntity;

// Drives another player's hero by replaying its actions. It moves and poses the role itself, and leaves the
// rest to the hero's handlers.
class NetworkCommander final : public IRoleCommander {
 public:
  void SetCallbacks(RoleCallbacks roleCallbacks) override { callbacks = std::move(roleCallbacks); }
  void ResetSprite(ObjectSprite* sprite) override;
  void Init(SceneObject*, Team) override {}
  bool Update() override;
  AIState GetStatus() const override { return AIState::None; }

  void DoRoleAction(const MessageMainGame::RoleAction& action);

  Ref<RoleEntity> role;
  std::function<void(bool interrupt, Vec2 direction)> Roll;
  std::function<void(int hp)> DropHp;
  std::function<void(SceneObject* attacker, int damage, float freezeTime, int freezeLevel, bool defend,
                     Vec2 velocity)>
      BeHurt;
  std::function<void(int effectId, int targetId)> TriggerPassive;
  std::function<void(int slot)> SwitchWeapon;
  std::function<void(std::shared_ptr<ItemData>)> AddItem;

 private:
  RoleCallbacks callbacks;
  Vec2 velocity{};
  Vec2 positionError{};  // from the role to where its owner last had it
};

}  // namespace game
