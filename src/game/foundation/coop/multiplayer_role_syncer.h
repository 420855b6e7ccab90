#pragma once

#include "game/foundation/coop/messages.h"
#include "game/prelude.h"

namespace game {

// Tells the peers of a shared run what one role does, by adding to this frame's messages.
class MultiplayerRoleSyncer {
 public:
  explicit MultiplayerRoleSyncer(int roleId) : id(roleId) {}

  void DoSomething(MessageMainGame::RoleActionType type, int target = 0, int contextValue1 = 0,
                   int contextValue2 = 0, float x = 0, float y = 0) const;
  void Moving(Vec2 velocity, Vec2 position) const;

 private:
  int id;
};

}  // namespace game
