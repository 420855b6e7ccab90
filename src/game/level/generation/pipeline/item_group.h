#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/raw_value.h"
#include "game/foundation/int_vector2.h"
#include "game/foundation/types/item_types.h"

namespace game {

struct ItemData;
class RenderEntity;
class EnemyStatusData;

ENGINE_ENUM(ItemGroupType, None, TreasureBox, TreasureRoom, SelectOfThree, Shop, Elite, Enemy);

// What one container will hold: a box, a stand, a shop or an enemy. The level's item budget is shared out
// over these before the containers get their items.
struct ItemGroup {
  ENGINE_RECORD(ItemGroup)

  ItemGroup() = default;
  ItemGroup(ItemGroupType type, int dropId, int extraValue = 0)
      : type(type), dropId(dropId), extraValue(extraValue) {}

  ItemGroupType type = ItemGroupType::None;
  int dropId = 0;        // the drop list that it rolls from; 0 for none
  int extraValue = 0;    // a box's level
  bool isBonus = false;  // granted by a talent, and outside the budget
  std::vector<std::shared_ptr<ItemData>> datas;
  std::vector<IntVector2> points;  // where its goods stand

  // The container, once there is one. Groups that are saved have none yet.
  Ref<RenderEntity> source;
  // The enemy that drops it. A save holds the enemy's status there, which comes back only as its bytes.
  std::shared_ptr<EnemyStatusData> sourceEnemy;
  RawValue savedSource;

  RawValue SavedSource() const;
  void SetSavedSource(RawValue value) { savedSource = std::move(value); }
};

using ItemGroupList = std::vector<std::shared_ptr<ItemGroup>>;

// How much of one kind of item a level has still to hand out.
struct UsageNum {
  Usage usage{};
  float num = 0;
  float fraction = 0;
};

}  // namespace game
