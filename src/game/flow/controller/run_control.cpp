/*
 * Stores what other parts of the run hand to the controller. A treasure room added under an id
 * already in use replaces the earlier one, and BuildSaveData later copies these rooms.
 */
#include "game/flow/game_controller.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/objects/hints/skill_hint_entity.h"
#include "game/level/objects/items/item_entity.h"

namespace game {

SkillHintEntity* GameController::SkillHint() const { return skillHint.Get(); }
void GameController::SetPickingSkillBookItem(ItemEntity* item) { pickingSkillBookItem = item; }

void GameController::AdoptBossMap(BossMap* made) { bossMap = made; }

void GameController::AddTreasureBoxRoom(int treasureId, std::shared_ptr<TriggerRoom> room) {
  treasureBoxRoom[treasureId] = std::move(room);
}

}  // namespace game
