// A developer's level that shows in one walk what a run would hand out: a corridor that snakes through a row
// for each chapter, with a room for each level.

#include "engine/core/clock.h"
#include "game/data/data_manager.h"
#include "game/data/records/item_data.h"
#include "game/data/rows/level_rows.h"
#include "game/devtools/test_drops_level_gap.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_functions.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/population/item_distribution.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/items/select_from_two_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// The y of this cell is the slot line of the first row. With a row height of 12, the slot lines
// lie at 8, 20, 32 and so on.
constexpr IntVector2 kStartCell{6, 8};
constexpr int kBorder = 4;
// A room reaches from 4 cells below its slot line to 3 above it, and the rooms of the next row
// begin 8 above it. That leaves 4 cells of wall between them, which only the shafts at the turns
// cut through.
constexpr int kRowHeight = 12;
// The length a row starts with, before any rooms; each level shown adds its room and one gap to
// it.
constexpr int kEmptyRowLength = 20;
constexpr int kFirstRoomX = 12;
constexpr int kCorridorWidth = 4;
constexpr int kSlotSize = 8;  // also the height of a room
constexpr int kRoomGap = 4;

}  // namespace

// The same stages as a generated level's, each shown in the developer's step mode, with the layout made in
// one go instead of the frame and its rooms.
Routine LevelGeneratorNew::InitTestDropsCoroutine() {
  timeForLog = Clock::RealTime();
  CreateCommonLevelMap();
  InitDatas(nullptr, nullptr, /*overrideChapter=*/1);
  co_await EndStage();

  genStartPoint = {0, 0};
  co_await GenTestDropsMap();
  LogTime();
  co_await EndStage();

  LogInfo("size 1 {}", size.ToString());
  map->size = size;
  // Has to wait for GenTestDropsMap(), which settles the final size and the list of floor cells.
  InitDataAfterSizeSet();
  LogInfo("size {}", size.ToString());
  LogTime();
  co_await PauseStage();

  InitMidDatas(floorPointsList);
  co_await PauseStage();
  GenTileFlagsFromWall();
  GenTileFlagsBeforeSetTiles();
  co_await PauseStage();
  SetTiles();
  LogTime();
  co_await PauseStage();
  SetMiniTiles();
  co_await EndStage();

  InitPlayersPositionSpecial(testDropsStartPoint);
  SetExitPointSpecial(testDropsExitPoint, /*dontSave=*/false, /*realPosition=*/false);
  BuildMapAndMiniMap();
  co_await EndStage();
  DecorateWithLights(floorPointsList);
  LogTime();
  co_await EndStage();
  GenTreasuresItemForTestDrops();
  co_await EndStage();
  GenTileFlagsFromDescorateObjs();
  co_await EndStage();
  GenHighObjects(outWallForFix);
  LateProcessFloorObjects();
  LogTime();
  co_await EndStage();
}

// Works in two passes. The first goes over the levels and measures the rooms and rows; the second
// digs them, since the rows that run backwards are mirrored by the final width and cannot be
// placed before it is known.
Routine LevelGeneratorNew::GenTestDropsMap() {
  floorPointsList.clear();
  testDropsPointsForItem.clear();
  testDropsPointsForGap.clear();
  testDropsGroups = ToolGetDropsToLevel(DebugSettings::Instance().jumpLevelId);

  // By chapter: the row's length and the length of each section's room. A section that shows no level still
  // has a room, of no length.
  std::vector<int> rowLengths;
  std::vector<std::vector<int>> roomLengths;
  for (const auto& [levelId, groups] : testDropsGroups) {
    const LevelMetaSetting& level = Deref(DataManager::Instance().GetLevelMetaSettingById(levelId));
    const auto chapter = static_cast<size_t>(level.chapter);
    const auto section = static_cast<size_t>(level.section);
    // Chapters and sections count from 1, so their index is one less. If the first level seen is
    // of chapter 3, three rows are made at once, and a chapter that shows no level still gets its
    // corridor, which the path needs to reach the next row.
    if (rowLengths.size() < chapter) {
      rowLengths.resize(chapter, kEmptyRowLength);
      roomLengths.resize(chapter);
      testDropsPointsForItem.resize(chapter);
      testDropsPointsForGap.resize(chapter);
    }
    if (roomLengths[chapter - 1].size() < section) {
      roomLengths[chapter - 1].resize(section, 0);
      testDropsPointsForItem[chapter - 1].resize(section);
      testDropsPointsForGap[chapter - 1].resize(section, IntVector2{0, 0});
    }
    // Each group of items gets one slot. A level with 3 groups has a room 24 cells long and adds
    // 28 to its row, which is 48 long if nothing else stands in it.
    const int length = kSlotSize * static_cast<int>(groups.size());
    roomLengths[chapter - 1][section - 1] = length;
    rowLengths[chapter - 1] += length + kRoomGap;
  }
  const int rows = static_cast<int>(rowLengths.size());
  size.x = std::max(size.x, rowLengths.empty() ? 0 : std::ranges::max(rowLengths));
  size.y += kRowHeight * rows + kBorder;
  map->size = size;
  testDropsStartPoint = kStartCell;

  // Corridors, rooms and shafts overlap, and the set sees to it that each cell comes into
  // floorPointsList just once.
  CellSet floor;
  for (int index = 0; index < rows; ++index) {
    // From a row's own coordinates, in which y = 0 is the line of its slots; every other row runs backwards.
    const auto place = [&](IntVector2 cell) {
      // With a width of 60, x = 12 in the second row lands at 48, and y = 0 lands at 12 + 8 = 20.
      return IntVector2{index % 2 == 0 ? cell.x : size.x - cell.x,
                        cell.y + kRowHeight * index + testDropsStartPoint.y};
    };
    const auto dig = [&](IntVector2 corner, IntVector2 extent) {
      for (IntVector2 cell : CellBox::Sized(corner, extent)) floor.insert(place(cell));
    };
    const bool isLast = index + 1 == rows;
    // The last row stops after its own rooms, while the others run the full width, so that they
    // end right where the mirrored row above them begins.
    const int end = (isLast ? rowLengths[index] : size.x) - kBorder;
    dig({kBorder, -kCorridorWidth / 2}, {end - kBorder, kCorridorWidth});

    int x = kFirstRoomX;
    for (size_t section = 0; section < roomLengths[index].size(); ++section) {
      const int length = roomLengths[index][section];
      // One cell before the room, on the slot line. It is recorded for a room of no length as
      // well.
      testDropsPointsForGap[index][section] = place({x - 1, 0});
      // Slots sit in the middle of their share of the room: a first room of length 24 has them at
      // x = 16, 24 and 32. A room of no length gets none.
      for (int slot = kSlotSize / 2; slot < length; slot += kSlotSize)
        testDropsPointsForItem[index][section].push_back(place({x + slot, 0}));
      if (length > 0) dig({x, -kSlotSize / 2}, {length, kSlotSize});
      x += length + kRoomGap;
    }
    if (isLast) {
      testDropsExitPoint = place({end - 2, 0});
    } else {
      // The shaft up to the next row. It starts at the top edge of this corridor and, being 12
      // high, reaches the top edge of the next one, which it meets at that row's start.
      dig({end - kCorridorWidth, kCorridorWidth / 2}, {kCorridorWidth, kRowHeight});
    }
  }
  floorPointsList.assign(floor.begin(), floor.end());
  TryResetFloorPointsSet();
  co_await NextFrame{};
}

// Draws the items of every Classic level before the target, keyed by level id. While a level's
// items are drawn, the session is set to that level; afterwards it returns to the level it had.
OrderedMap<int, ItemGroupList> LevelGeneratorNew::ToolGetDropsToLevel(int toLevelId) {
  const auto shownAt = [](const LevelMetaSetting& level) {
    return std::pair(level.ShowChapter(), level.ShowSection());
  };
  const auto target = shownAt(Deref(DataManager::Instance().GetLevelMetaSettingById(toLevelId)));
  GameSession& session = GameSession::Instance();
  const LevelMetaSetting* current = session.LevelMeta;

  OrderedMap<int, ItemGroupList> drops;
  for (const LevelMetaSetting* level : DataManager::Instance().GetLevelMetaInvariantList(GameMode::Classic)) {
    // Pairs compare by chapter first and then by section, so (1, 5) comes before (2, 1). The
    // target level itself is left out.
    if (shownAt(*level) >= target) continue;
    session.SetLevel(level, /*dontSetLevelType=*/true);
    LogInfo("Auto PowerUpped Level {}", level->id);
    drops[level->id] = ToolGenAllCoreItemsOfLevel(level->id, /*noEnemy=*/false);
  }
  session.SetLevel(current, /*dontSetLevelType=*/true);
  return drops;
}

// First lists the groups that the level's settings call for, then lets RandomTreasuresData() fill
// them, and prices the items last, when they exist. An unknown level gives an empty list.
ItemGroupList LevelGeneratorNew::ToolGenAllCoreItemsOfLevel(int levelId, bool /*noEnemy*/) {
  const LevelMetaSetting* level = DataManager::Instance().GetLevelMetaSettingById(levelId);
  if (!level) return {};
  ItemGroupList groups;
  const auto add = [&](ItemGroupType type, int dropId, int count = 1) {
    for (int i = 0; i < count; ++i)
      groups.push_back(std::make_shared<ItemGroup>(type, ItemGroupSource{}, dropId, 0));
  };

  if (level->isBoss) {
    groups.push_back(NewBoxGroup(kBossBoxLevel));
  } else {
    const LevelBasicSetting& basic = *DataManager::Instance().levelBasicSettings.at(levelId);
    for (int i = basic.dict.at(LevelSettingID::MapTriggerRoom).GetInt(); i > 0; --i)
      groups.push_back(NewBoxGroup(kTriggerRoomBoxLevel));
    // Each treasure room decides for itself whether it is a box or a room with an item, so one
    // level can show both.
    for (int i = basic.dict.at(LevelSettingID::MapTreasureRoom).GetInt(); i > 0; --i) {
      RandomTreasureRoomIsBox() ? groups.push_back(NewBoxGroup(GetRandomTreasureBoxLevel()))
                                : add(ItemGroupType::TreasureRoom, DataManager::DropIdRoom);
    }
    for (const LevelSettingElement& other : basic.multiDict.at(LevelSettingID::Other)) {
      // Only entries that are marked as rooms and name this object count; the number of the entry
      // says how many groups it adds.
      if (!HasAnyFlag(other.options, LevelSettingOption::Room) || other.str != "SelectFromTwo") continue;
      add(ItemGroupType::SelectOfThree, DataManager::DropIdSelectFromThree, other.GetInt());
    }
    add(ItemGroupType::Shop, DataManager::DropIdShop, basic.dict.at(LevelSettingID::MapShop).GetInt());
  }

  RandomTreasuresData(&groups, levelId, nullptr, /*noEnemy=*/true);
  for (const auto& group : groups) {
    for (const auto& item : group->datas) item->RandomPrice();
  }
  return groups;
}

// Puts one object at the recorded doorway of each level and hands it that level's groups. The
// chapter and section find the doorway again, so GenTestDropsMap() must have run with the same
// groups.
void LevelGeneratorNew::GenTreasuresItemForTestDrops() {
  for (const auto& [levelId, groups] : testDropsGroups) {
    const LevelMetaSetting& level = Deref(DataManager::Instance().GetLevelMetaSettingById(levelId));
    const IntVector2 doorway = testDropsPointsForGap.at(level.chapter - 1).at(level.section - 1);
    RenderObject* gap = ObjectsManager::Instance()->CreateUnmanagedObject(
        {ResType::PrefabUndefined, "TestDropsLevelGap"}, ToVec3(map->PointToCenterPosition(doorway)));
    Deref(Deref(gap).GetComponent<TestDropsLevelGap>()).Init(levelId, groups);
  }
}

// Group i goes to slot i. The room was measured from the number of groups, so the two lists agree
// when the level's own groups are passed; any group beyond the last slot is logged and passed
// over.
void LevelGeneratorNew::GenTreasuresGroupsForTestDrops(int levelId, const ItemGroupList& itemGroups) {
  const LevelMetaSetting& level = Deref(DataManager::Instance().GetLevelMetaSettingById(levelId));
  const CellList& slots = testDropsPointsForItem.at(level.chapter - 1).at(level.section - 1);
  for (size_t i = 0; i < itemGroups.size(); ++i) {
    if (i >= slots.size()) {
      LogInfo("testDropsPointsForItem count {} <= {}", slots.size(), i);
      continue;
    }
    ItemGroup& group = *itemGroups[i];
    const Vec2 position = map->PointToCenterPosition(slots[i]);
    if (group.type == ItemGroupType::TreasureBox) {
      GenOneTreasure(ToVec3(position), slots[i], DataManager::GetTreasureBoxLevelFromDropId(group.dropId),
                     /*isHide=*/false, itemGroups[i], /*cannotSell=*/false, /*dropId=*/0);
    } else if (group.type == ItemGroupType::TreasureRoom) {
      if (auto* item = dynamic_cast<ItemEntity*>(GenFloorItem(slots[i], group))) item->SetDontAutoPick();
    } else if (group.type == ItemGroupType::SelectOfThree) {
      const RenderObject* stand =
          ObjectsManager::Instance()->CreateObject(Interactable("SelectFromTwo"), ToVec3(position));
      if (auto* entity = GetEntity<SelectFromTwoEntity>(stand)) entity->InitFromItems(group.datas);
    } else if (group.type == ItemGroupType::Shop) {
      // A shop spreads out around its slot, so its places are worked out before the goods are
      // made.
      group.points = ShopPlaces(slots[i]);
      GenShopGoods(group, /*hasAd=*/false);
    }
  }
}

}  // namespace game
