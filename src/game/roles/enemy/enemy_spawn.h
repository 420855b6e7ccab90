#pragma once

#include <optional>

#include "game/prelude.h"
#include "game/world/entity/prefab_info.h"

namespace game {

struct ItemGroup;
struct MonsterData;

// A monster to bring into the level. It needs a template or a row; with both, the template is used.
struct EnemySpawn {
  Vec3 position{};
  std::optional<PrefabInfo> prefabInfo{};
  const MonsterData* monsterData = nullptr;
  bool isGhost = false;
  bool isTrigger = false;  // belongs to a trigger room's fight
  bool isElite = false;
  bool showGenningFX = false;
  bool dontTryDeactive = false;  // stays mounted although out of view
  bool setDropItemGroup =
      false;  // drops what `settingItemGroup` holds, in place of joining the level's budget
  const ItemGroup* settingItemGroup = nullptr;
};

}  // namespace game
