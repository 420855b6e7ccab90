/*
 * Turns what a role does into RoleAction records that carry its id, and hands them to
 * NetworkingMainGameProcessor; Moving makes two of them, one for velocity and one for position.
 */
#include "game/foundation/coop/multiplayer_role_syncer.h"

#include "game/coop/networking_main_game_processor.h"

namespace game {

void MultiplayerRoleSyncer::DoSomething(MessageMainGame::RoleActionType type, int target, int contextValue1,
                                        int contextValue2, float x, float y) const {
  NetworkingMainGameProcessor::Instance()->AddRoleAction({.Id = id,
                                                          .Type = type,
                                                          .Target = target,
                                                          .X = x,
                                                          .Y = y,
                                                          .ContextValue1 = contextValue1,
                                                          .ContextValue2 = contextValue2});
}

// The position goes with the velocity, so that the receiver can make up for what the velocity alone misses.
void MultiplayerRoleSyncer::Moving(Vec2 velocity, Vec2 position) const {
  // Both records use X and Y, and only the type tells them apart: NetworkCommander keeps Speed as
  // the velocity to steer by, and measures Move against where its role stands when the action is
  // applied.
  DoSomething(MessageMainGame::RoleActionType::Speed, 0, 0, 0, velocity.x, velocity.y);
  DoSomething(MessageMainGame::RoleActionType::Move, 0, 0, 0, position.x, position.y);
}

}  // namespace game
