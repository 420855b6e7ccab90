#pragma once

#include <vector>

#include "game/level/generation/pipeline/item_group.h"

namespace game {

struct LevelMetaSetting;
struct LevelPresetData;

inline constexpr int kTriggerRoomBoxLevel = 2;
inline constexpr int kBossBoxLevel = 3;
// A shop or a stand shows this many items, of which the player is expected to take one.
inline constexpr int kStandChoices = 3;

// A group for a box of that level which does not stand anywhere yet.
std::shared_ptr<ItemGroup> NewBoxGroup(int boxLevel);
// Where the three goods of a shop stand.
std::vector<IntVector2> ShopPlaces(IntVector2 center);

// Spends one level's budget of items. Weapons and power-ups go one by one into its containers, which then
// roll the rest of their contents; enemies carry what the budget still holds, and the next level inherits
// what is left.
class ItemDistribution {
 public:
  // Adds to `groups` the boxes that the level is still short of.
  ItemDistribution(const LevelMetaSetting& level, ItemGroupList& groups);

  void Run(ItemGroupList& enemies);
  // The gold that enemies would have carried lies in a room of its own.
  void RunWithoutEnemies();

 private:
  void FillContainers();
  void PlaceCoreItems(float UsageNum::* amount);
  void AddMissingBoxes();
  static void RollContents(ItemGroup& group);
  void DeductContents(UsageNum& entry);
  void HandToEnemies(ItemGroupList& enemies);
  void CarryOver() const;

  const LevelMetaSetting& level;
  const LevelPresetData& preset;
  ItemGroupList& groups;
  std::vector<UsageNum> budget;
  int targetBoxes = 0;
  int boxCount = 0;
};

}  // namespace game
