// Treasure boxes, and the objects that show what the other containers were given.

#include "game/data/data_manager.h"
#include "game/data/records/level_preset_data.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/game_const.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/run_control.h"
#include "game/foundation/run_session.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/population/item_distribution.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/level/objects/items/select_from_two_entity.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/storage/statistics_manager.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Out of 1000, so 300 means that 30 in 100 rolls give the better box.
constexpr int kBetterBoxPerMille = 300;
constexpr int kRoomBoxPercent = 70;
constexpr int kLooseBoxLevel = 1;
constexpr int kLooseBoxTries = 100;
constexpr int kCenterSearchRadius = 9;

// Searches in growing diamonds, and falls back on the centre itself.
IntVector2 FreeCellNear(const MapData& map, IntVector2 center) {
  // Radius 0 tests the centre alone. Each later radius visits the cells with |dx| + |dy| equal to
  // it, so the first hit is the nearest one by that measure. At radius 2 and dx 1, dy is -1 and
  // then 1; at the two tips both values are 0 and the same cell is tested twice, which does no
  // harm.
  for (int radius = 0; radius <= kCenterSearchRadius; ++radius) {
    for (int dx = -radius; dx <= radius; ++dx) {
      for (int dy : {std::abs(dx) - radius, radius - std::abs(dx)}) {
        const IntVector2 cell = center + IntVector2{dx, dy};
        // Validity is tested first, so that the flags are asked only of cells on the map.
        if (map.IsValidPoint(cell) && !map.HasFlagWallOrNear(cell) && !map.HasFlagAnyObj(cell)) {
          LogInfo("triggerRoom center {} -> {}", center.ToString(), cell.ToString());
          return cell;
        }
      }
    }
  }
  return center;
}

// Draws with replacement, so it can give up while free cells remain if the floor is crowded. The
// cell is marked as taken before it is returned, which keeps later draws off it.
std::optional<IntVector2> TakeRandomFreeCell(MapData& map, const CellList& floor) {
  for (int tries = 0; tries < kLooseBoxTries; ++tries) {
    const IntVector2 cell = CommonFunctions::RandomElement(floor);
    if (map.HasFlagAnyObj(cell)) continue;
    map.AddFlagAnyObj(cell);
    return cell;
  }
  return std::nullopt;
}

}  // namespace

// Rolls 0 to 299 give level 1, and 300 to 999 give level 0.
int LevelGeneratorNew::GetRandomTreasureBoxLevel() {
  return Random::Range(0, 1000) < kBetterBoxPerMille ? 1 : 0;
}

bool LevelGeneratorNew::RandomTreasureRoomIsBox() { return Random::Range(0, 100) < kRoomBoxPercent; }

// Creates a box and ties it to an item group. A group passed in keeps its data and gains the box
// as its source. Without one, a new group joins itemGroupGenning, for RandomTreasuresData to fill
// later. A negative level asks for a random one.
TreasureBoxEntity* LevelGeneratorNew::GenOneTreasure(Vec3 position, IntVector2 /*point*/, int level,
                                                     bool isHide, std::shared_ptr<ItemGroup> itemGroup,
                                                     bool cannotSell, int dropId) {
  TreasureBoxEntity& box = Deref(GetEntity<TreasureBoxEntity>(
      ObjectsManager::Instance()->CreateObject(ResType::PrefabObjects, "Dung/TreasureBox", position)));
  if (level < 0) level = GetRandomTreasureBoxLevel();
  box.SetLevel(level);
  treasures.emplace_back(&box);
  if (isHide) box.Hide();

  if (itemGroup) {
    itemGroup->source = Ref<RenderEntity>(&box);
  } else {
    // This needs the level after the random roll, since a drop id of 0 is looked up by level.
    if (dropId == 0) dropId = DataManager::GetTreasureBoxDropId(level);
    itemGroup = itemGroupGenning.emplace_back(
        std::make_shared<ItemGroup>(ItemGroupType::TreasureBox, Ref<RenderEntity>(&box), dropId, 0));
  }
  // A group made just above has had nothing distributed to it yet; RandomTreasuresData assigns the
  // list again once it has.
  box.items = itemGroup->datas;
  box.cannotSell = cannotSell;
  const Vec3 at = box.Position();
  LogInfo("=== TreasureBox Gen === ({:.2f}, {:.2f}, {:.2f}) {}", at.x, at.y, at.z, box.id);
  ObjectsManager::Instance()->CheckShouldStoreEntity(box);
  return &box;
}

// Gives each trigger room a hidden box near its middle and stores the box's id in the room, so
// that the run's controller can match the two.
void LevelGeneratorNew::GenTriggerTreasure() {
  for (const auto& room : triggerRooms) {
    // The midpoint is in whole cells: min (2, 4) and max (9, 10) give (5, 7).
    const IntVector2 cell = FreeCellNear(*map, (room->min + room->max) / 2);
    room->treasureBoxId = GenOneTreasure(ToVec3(map->PointToCenterPosition(cell)), cell, kTriggerRoomBoxLevel,
                                         /*isHide=*/true, nullptr, /*cannotSell=*/false, /*dropId=*/0)
                              ->id;
    room->isTriggerByFloor = true;
    if (RunControl* controller = RunControl::Current())
      controller->AddTreasureBoxRoom(room->treasureBoxId, room);
  }
}

// Answers null unless there is a boss map with a treasure point. The id is also kept in the map
// data, since the box starts hidden.
TreasureBoxEntity* LevelGeneratorNew::GenBossMapTreasure() {
  if (!bossMap || !bossMap->treasurePoint) return nullptr;
  const int dropId = BossTreasureDropId();
  LogInfo("GenBossMapTreasure {}", dropId);
  TreasureBoxEntity* box =
      GenOneTreasure(ToVec3(map->PositionToMagnetPosition(bossMap->treasurePoint->Position2D())), {},
                     kBossBoxLevel, /*isHide=*/true, nullptr, /*cannotSell=*/false, dropId);
  map->bossTreasureBoxId = box->id;
  return box;
}

// 0 leaves it to the box's level.
int LevelGeneratorNew::BossTreasureDropId() const {
  // While the statistic is still 0, the fixed first drop wins over all the difficulty settings
  // below.
  if (StatisticsManager::Instance().QueryInt(RecordItem::PlayerOpenedLv3Treasure) == 0)
    return DataManager::Instance().gameConst->firstBossTreasureDropId;
  if (!difficultySettings) return 0;
  int dropId = 0;
  // The search goes from the narrowest setting to the widest: this level, its chapter, then the
  // general id. A 0 at either of the first two counts as unset and passes the choice on.
  const auto& byLevel = difficultySettings->bossTreasureIdForLevels;
  const auto own = std::ranges::find_if(
      byLevel, [this](const auto& entry) { return entry.levelId == currentLevelMeta->id; });
  if (own != byLevel.end()) dropId = own->dropId;
  if (const auto& byChapter = difficultySettings->bossTreasureDropIds; dropId == 0 && !byChapter.empty()) {
    // Chapters count from 1 and the list from 0. With three entries, chapter 2 reads index 1, and
    // chapter 5 is clamped to the last, index 2.
    dropId = byChapter[Clamp(currentLevelMeta->ShowChapter() - 1, 0, static_cast<int>(byChapter.size()) - 1)];
  }
  return dropId != 0 ? dropId : difficultySettings->bossTreasureDropId;
}

// Whole items go where the player gets them for sure; fractions go where they are one choice of three.
bool LevelGeneratorNew::TryAddUsageToItemGroup(ItemGroup& group, bool isFraction, Usage usage, float& num) {
  DataManager& data = DataManager::Instance();
  const Usage alternative = usage == Usage::PowerUpScroll ? Usage::PowerUpSpecific : Usage::None;
  const Usage chosen =
      alternative == Usage::None ? usage : data.RandomSelectUsage(group.dropId, usage, alternative);
  // A scroll and its alternative share one limit, so both are counted whichever of them was
  // chosen.
  const auto same = std::ranges::count_if(
      group.datas, [&](const auto& item) { return item->usage == usage || item->usage == alternative; });

  // A group type that matches no case below keeps capacity 0 and is refused even when empty, as
  // when a whole item is offered to a shop.
  int capacity = 0;
  if (isFraction) {
    if (group.type == ItemGroupType::SelectOfThree || group.type == ItemGroupType::Shop)
      capacity = kStandChoices;
  } else if (group.type == ItemGroupType::TreasureRoom) {
    capacity = 1;
  } else if (group.type == ItemGroupType::TreasureBox) {
    capacity = data.CheckDropMaxCoreCount(group.dropId);
  }
  if (std::ssize(group.datas) >= capacity ||
      same >= data.CheckDropMaxUsageCount(group.dropId, usage, alternative))
    return false;

  std::shared_ptr<ItemData> item = data.GetItemOfUsage(chosen);
  if (!item) return false;
  group.datas.push_back(std::move(item));
  // One fraction uses up one share of a stand, so kStandChoices of them together use up one whole
  // item.
  num -= isFraction ? 1.0f / kStandChoices : 1;
  return true;
}

// Null lists stand for the generator's own, and level id 0 for the current level.
void LevelGeneratorNew::RandomTreasuresData(ItemGroupList* itemGroups, int levelId,
                                            ItemGroupList* itemGroupsEnemy, bool noEnemy) {
  ItemGroupList& groups = itemGroups ? *itemGroups : itemGroupGenning;
  const LevelMetaSetting& level = Deref(DataManager::Instance().GetLevelMetaSettingById(
      levelId != 0 ? levelId : RunSession::Current().CurrentLevelId()));
  ItemDistribution distribution(level, groups);
  if (noEnemy)
    distribution.RunWithoutEnemies();
  else
    distribution.Run(itemGroupsEnemy ? *itemGroupsEnemy : itemGroupGenningEnemies);
  // Boxes made before the distribution took their list from a group that was not filled yet, so
  // they are given it again.
  for (const auto& group : groups) {
    if (auto* box = group->SourceAs<TreasureBoxEntity>()) box->items = group->datas;
  }
}

// Turns filled groups into objects, so it has to run after RandomTreasuresData. Box groups that
// already have a source are passed over, because their box exists.
void LevelGeneratorNew::GenTreasuresItem() {
  for (const auto& group : itemGroupGenning) {
    if (group->type != ItemGroupType::TreasureBox || group->SourceAs<RenderEntity>()) continue;
    if (const std::optional<IntVector2> cell = TakeRandomFreeCell(*map, floorPointsList)) {
      // Passing the group matters: without one, GenOneTreasure would append to itemGroupGenning
      // while this loop walks it.
      GenOneTreasure(ToVec3(map->PointToCenterPosition(*cell)), *cell, kLooseBoxLevel, /*isHide=*/false,
                     group,
                     /*cannotSell=*/false, /*dropId=*/0);
    } else {
      LogWarning("Random treasureBox failed ");
    }
  }

  int ads = Deref(RunSession::Current().CurrentLevelPreset()).shopAdsNum;
  for (const auto& group : itemGroupGenning) {
    if (group->type == ItemGroupType::TreasureRoom) GenFloorItem(group->points.at(0), *group);
    // The count drops once for each shop. With shopAdsNum 1, the first shop sees 1 and gets an ad,
    // and the second sees 0 and gets none.
    if (group->type == ItemGroupType::Shop) GenShopGoods(*group, /*hasAd=*/ads-- >= 1);
    if (auto* stand = group->SourceAs<SelectFromTwoEntity>()) stand->InitFromItems(group->datas);
  }
}

// Null for a group that rolled nothing.
RenderEntity* LevelGeneratorNew::GenFloorItem(IntVector2 point, const ItemGroup& group) {
  if (group.datas.empty()) return nullptr;
  const Vec3 position = ToVec3(map->PointToCenterPosition(point));
  ItemEntity& item = Deref(GetEntity<ItemEntity>(
      ObjectsManager::Instance()->CreateObject(GameFunctions::GetItemPrefabInfo(), position)));
  item.InitData(group.datas.front(), /*systemHold=*/false);
  return &item;
}

void LevelGeneratorNew::GenShopGoods(const ItemGroup& shop, bool hasAd) {
  // The index -1 matches no stand, so all goods are then sold for gold.
  const int adIndex = hasAd ? Random::Range(0, static_cast<int>(shop.points.size())) : -1;
  // Stops at the shorter list: three points with two goods make two shop items.
  for (int i = 0; i < std::min(std::ssize(shop.points), std::ssize(shop.datas)); ++i) {
    GameFunctions::GenShopItem(ToVec3(map->PointToCenterPosition(shop.points[i])), DataManager::DropIdShop,
                               i == adIndex ? ShopPriceType::AdsOrGold : ShopPriceType::Gold, shop.datas[i]);
  }
}

}  // namespace game
