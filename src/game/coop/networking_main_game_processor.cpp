/*
 * Applies a received frame to the objects of this game. Role actions and equipment are matched to
 * objects by id and passed on to the commander of the enemy or player found, so a player without a
 * netCommander is left alone. ObjectsManager and RunControl may be absent; what finds no target is
 * dropped.
 */
#include "game/coop/networking_main_game_processor.h"

#include "game/ai/commander/ai_commander.h"
#include "game/coop/network_commander.h"
#include "game/data/records/item_data.h"
#include "game/foundation/run_control.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {

NetworkingMainGameProcessor* NetworkingMainGameProcessor::Instance() {
  // Built on the first call; later calls get the same object.
  static NetworkingMainGameProcessor processor;
  return &processor;
}

void NetworkingMainGameProcessor::ProcessFrame(const MessageMainGame::Frame& received) {
  for (const MessageMainGame::RoleAction& action : received.RoleActions) ProcessRoleAction(action);
  for (const MessageMainGame::EquipItem& equipped : received.EquipItems) ProcessEquipItem(equipped);
  // Comes last, so that the actions and items of the same frame are applied before the game
  // starts.
  if (received.GameReady) RealStartGame();
}

// An enemy that this peer has switched off is switched on again to follow the peer that sees it.
void NetworkingMainGameProcessor::ProcessRoleAction(const MessageMainGame::RoleAction& action) {
  const ObjectsManager* objects = ObjectsManager::Instance();
  RenderEntity* found = objects ? objects->GetObject(action.Id) : nullptr;
  if (!found) {
    LogWarning("cant find id {}", action.Id);
    return;
  }
  if (auto* enemy = dynamic_cast<EnemyEntity*>(found)) {
    if (!enemy->IsActive()) enemy->SetActive(true);
    if (enemy->aiCommander) enemy->aiCommander->DoRoleAction(action);
    return;
  }
  if (auto* player = dynamic_cast<PlayerEntity*>(found); player && player->netCommander) {
    player->netCommander->DoRoleAction(action);
  }
}

void NetworkingMainGameProcessor::ProcessEquipItem(const MessageMainGame::EquipItem& equipped) {
  const ObjectsManager* objects = ObjectsManager::Instance();
  auto* player = objects ? objects->GetObject<PlayerEntity>(equipped.PlayerId) : nullptr;
  // AddItem is a handler that may be unset, and calling an empty std::function throws.
  if (!player || !player->netCommander || !player->netCommander->AddItem) return;
  // Each message gets an ItemData of its own, so two equal messages never share one item.
  auto item = std::make_shared<ItemData>();
  item->id = equipped.Item.MetaId;
  item->level = equipped.Item.Level;
  item->value1 = equipped.Item.Value1;
  item->value2 = equipped.Item.Value2;
  item->amount = equipped.Item.Amount;
  player->netCommander->AddItem(std::move(item));
}

void NetworkingMainGameProcessor::RealStartGame() {
  if (RunControl* controller = RunControl::Current()) controller->NetworkRealStartGame();
}

}  // namespace game
