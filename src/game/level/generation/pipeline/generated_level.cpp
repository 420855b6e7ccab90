#include "game/foundation/generated_level.h"

#include "game/foundation/run_context.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/roles/enemy/enemy_spawn.h"

namespace game {

GeneratedLevel* GeneratedLevel::Of(const RunContext* run) { return run ? run->LevelGenerator() : nullptr; }

Enemy* LevelGeneratorNew::GenOneEnemy(EnemySpawn spawn) {
  return GenOneEnemy(spawn.position, spawn.prefabInfo, spawn.monsterData, /*level=*/0, spawn.isGhost,
                     spawn.isTrigger, spawn.isElite, spawn.showGenningFX, spawn.dontTryDeactive,
                     spawn.setDropItemGroup, spawn.settingItemGroup);
}

}  // namespace game
