// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/coop/multiplayer_role_syncer.h"

namespace game {

using engine::Unwritten;

auto MultiplayerRoleSyncer::DoSomething(game::MessageMainGame::RoleActionType, int, int, int, float,
                                        float) const -> void {
  Unwritten("MultiplayerRoleSyncer::DoSomething");
}

}  // namespace game
