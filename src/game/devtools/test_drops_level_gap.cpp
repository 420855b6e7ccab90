/*
 * Waits at a doorway for the player's first contact, then has the level generator make the
 * treasure groups that Init stored, so Init must come before that contact.
 */
#include "game/devtools/test_drops_level_gap.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/reflect/type.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/player/player_entity.h"

namespace game {

ENGINE_DESCRIBE(TestDropsLevelGap) { type.Base<Component>(); }

void TestDropsLevelGap::Init(int level, std::vector<std::shared_ptr<ItemGroup>> groups) {
  levelId = level;
  itemGroups = std::move(groups);
}

void TestDropsLevelGap::OnContact(const Contact& contact) {
  // The flag is set before the loot is made, so a further contact, even one raised meanwhile,
  // cannot fill the room twice.
  if (isTriggerred || !FindEntityInParent<PlayerEntity>(contact.other)) return;
  isTriggerred = true;
  GameController::Instance()->levelGen->GenTreasuresGroupsForTestDrops(levelId, itemGroups);
}

}  // namespace game
