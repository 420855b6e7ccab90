#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "engine/reflect/raw_value.h"
#include "game/foundation/int_vector2.h"
#include "game/foundation/types/item_types.h"

namespace game {

struct ItemData;
struct ExtraRoomData;
class ItemEntity;
class RenderEntity;
class EnemyStatusData;

ENGINE_ENUM(ItemGroupType, None, TreasureBox, TreasureRoom, SelectOfThree, Shop, Elite, Enemy);

// The container that the items end in: a box or a stand, a treasure room or a shop, or the status of the
// enemy that drops them. A save holds an enemy's status, which comes back only as its bytes.
using ItemGroupSource = std::variant<std::monostate, Ref<RenderEntity>, std::weak_ptr<ExtraRoomData>,
                                     std::shared_ptr<EnemyStatusData>, RawValue>;

// What one container will hold: a box, a stand, a shop or an enemy. The level's item budget is shared out
// over these before the containers get their items.
struct ItemGroup {
  ENGINE_RECORD(ItemGroup)

  ItemGroup() = default;
  ItemGroup(ItemGroupType type, ItemGroupSource source, int dropId, int extraValue)
      : type(type), dropId(dropId), source(std::move(source)), extraValue(extraValue) {}

  ItemGroupType type = ItemGroupType::None;
  int dropId = 0;  // the drop list that it rolls from; 0 for none
  // None while a box's group has no box yet, and for the drops planned for enemies still to come.
  ItemGroupSource source;
  int extraValue = 0;    // a box's level
  bool isBonus = false;  // granted by a talent, and outside the budget
  std::vector<std::shared_ptr<ItemData>> datas;
  std::vector<Ref<ItemEntity>> items;  // never saved
  std::vector<IntVector2> points;      // where its goods stand

  template <class T>
  T* SourceAs() const {
    const auto* entity = std::get_if<Ref<RenderEntity>>(&source);
    return entity ? entity->As<T>() : nullptr;
  }
  EnemyStatusData* SourceEnemy() const;
  std::shared_ptr<ExtraRoomData> SourceRoom() const;

  RawValue SavedSource() const;
  void SetSavedSource(RawValue value) { source = std::move(value); }
};

using ItemGroupList = std::vector<std::shared_ptr<ItemGroup>>;

// How much of one kind of item a level has still to hand out.
struct UsageNum {
  Usage usage{};
  float num = 0;
  float fraction = 0;
};

}  // namespace game
