#pragma once

#include "game/foundation/coop/messages.h"
#include "game/prelude.h"

namespace game {

// Where a shared run meets its transport: it gathers what this peer did in a frame, and applies the frames of
// the others. The game ships without a transport; one would call TakeFrame and ProcessFrame every frame.
class NetworkingMainGameProcessor {
 public:
  static NetworkingMainGameProcessor* Instance();

  void AddRoleAction(const MessageMainGame::RoleAction& action) { frame.RoleActions.push_back(action); }
  void AddEquipItem(int playerId, MessageMainGame::Item item) {
    frame.EquipItems.push_back({playerId, std::move(item)});
  }
  // Tells the peers that this side has loaded.
  void GameReady() { frame.GameReady = true; }
  // Hands over all that was gathered since the last call.
  MessageMainGame::Frame TakeFrame() { return std::exchange(frame, {}); }

  void ProcessFrame(const MessageMainGame::Frame& received);
  void ProcessRoleAction(const MessageMainGame::RoleAction& action);
  void RealStartGame();

 private:
  void ProcessEquipItem(const MessageMainGame::EquipItem& equipped);

  MessageMainGame::Frame frame;
};

}  // namespace game
