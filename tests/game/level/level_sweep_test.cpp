// Generates the levels of the content over several seeds and checks what every level must be: one start, its
// exits, a rim of wall, sealed battle rooms, hidden rooms walled off across their whole corridor, enemies
// that stand apart, and a way from the start to the exit.
#include <deque>
#include <set>

#include "engine/assets/assets.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/render/tile_map.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/painting/tile_painter.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "game/level/objects/traps/trap_floor_group.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

constexpr int kRim = 3;  // cells of wall at least between the floor and the map's edge

using LevelSweep = LevelPlay;

// The floor cells that a walker reaches from `from` without crossing `blocked`.
CellLookup Reach(const MapData& map, IntVector2 from, const CellLookup& blocked = {}) {
  CellLookup seen{from};
  std::deque<IntVector2> open{from};
  while (!open.empty()) {
    const IntVector2 cell = open.front();
    open.pop_front();
    for (const IntVector2 step : Near4PointAdd) {
      const IntVector2 next = cell + step;
      if (map.IsFloor(next) && !blocked.contains(next) && seen.insert(next).second) open.push_back(next);
    }
  }
  return seen;
}

// The floor cells whose middle the hero's body cannot stand on for something solid there, its exit rooms'
// cells aside (their door is shut until the level lets the heroes out).
CellLookup CellsTheHeroCannotStandIn(const LevelGeneratorNew& gen) {
  constexpr float kBodyRadius = 0.25f;
  const MapData& map = *gen.map;
  for (RenderEntity* entity : ObjectsManager::Instance()->GetRegisteredObjects()) entity->EnsureMounted();
  Deref(gen.levelMap).UpdateView(IntVector2{0, 0}, map.size);
  Physics::SyncTransforms();
  // What the hero's body meets.
  const QueryFilter solids(Layers::Mask({"Wall", "Object", "ObjectBlock", "Item"}), /*triggers=*/false);
  CellLookup blocked;
  for (const IntVector2 cell : map.AllCells()) {
    if (map.IsFloor(cell) && Physics::OverlapCircle(map.PointToCenterPosition(cell), kBodyRadius, solids))
      blocked.insert(cell);
  }
  for (const ExtraRoomData* room : {gen.exitRoom.get(), gen.exitRoomSp.get()}) {
    if (room)
      for (const IntVector2 cell : room->points) blocked.erase(cell);
  }
  return blocked;
}

void CheckLevel(const LevelGeneratorNew& gen, std::string_view where) {
  SCOPED_TRACE(where);
  const MapData& map = *gen.map;
  ASSERT_TRUE(gen.startRoom);
  ASSERT_TRUE(gen.exitRoom);
  EXPECT_TRUE(gen.exitDoor);
  EXPECT_EQ(bool(gen.exitRoomSp), bool(gen.exitDoorSp));

  for (const IntVector2 cell : map.AllCells()) {
    if (!map.IsFloor(cell)) continue;
    const bool inside =
        cell.x >= kRim && cell.y >= kRim && cell.x < map.size.x - kRim && cell.y < map.size.y - kRim;
    EXPECT_TRUE(inside) << "floor at " << cell.x << "," << cell.y;
  }

  const CellLookup fromStart = Reach(map, gen.startRoom->center);
  const auto reached = [&](const ExtraRoomData& room) {
    return std::ranges::any_of(room.points, [&](IntVector2 cell) { return fromStart.contains(cell); });
  };
  EXPECT_TRUE(reached(*gen.exitRoom)) << "exit unreachable";
  if (gen.exitRoomSp) EXPECT_TRUE(reached(*gen.exitRoomSp)) << "second exit unreachable";

  for (const auto& room : gen.triggerRooms) {
    ASSERT_FALSE(room->listPoints.empty());
    ASSERT_FALSE(room->wallPoints.empty());
    const CellLookup walls(room->wallPoints.begin(), room->wallPoints.end());
    // Floor that the room's cells leave out, in a corner of its outline, may lie within its walls.
    IntVector2 low = room->wallPoints.front(), high = low;
    for (const IntVector2 wall : room->wallPoints) {
      low = IntVector2::MinXY(low, wall);
      high = IntVector2::MaxXY(high, wall);
    }
    const auto within = [&](IntVector2 cell) {
      return cell.x > low.x && cell.y > low.y && cell.x < high.x && cell.y < high.y;
    };
    for (const IntVector2 cell : Reach(map, room->listPoints.front(), walls))
      ASSERT_TRUE(within(cell)) << "battle room at " << room->min.x << "," << room->min.y << " leaks at "
                                << cell.x << "," << cell.y;
  }

  // A gap beside a hidden room's wall is too narrow to pass, yet wide enough to get stuck in.
  for (const auto& room : gen.hiddenRooms) {
    auto* wall = ObjectsManager::Instance()->GetActiveObject<DestroyableEntity>(room->breakableWallId);
    ASSERT_TRUE(wall && !room->linkAdjacent1Points.empty());
    wall->EnsureMounted();  // one far from the hero may be stored out of view
    const auto* box = wall->GetViewComponentInChildren<BoxCollider>();
    ASSERT_TRUE(box && !box->isTrigger);
    const bool acrossX = std::ranges::all_of(room->linkAdjacent1Points, [&](IntVector2 cell) {
      return cell.y == room->linkAdjacent1Points.front().y;
    });
    const int axis = acrossX ? 0 : 1;
    const Bounds solid = box->WorldBounds();
    float low = kInfinity, high = -kInfinity;
    for (const IntVector2 cell : room->linkAdjacent2Points) {
      low = std::min(low, map.PointToRealPosition(cell)[axis]);
      high = std::max(high, map.PointToRealPosition(cell + IntVector2{1, 1})[axis]);
    }
    constexpr float kSlack = 0.01f;
    EXPECT_LE(solid.Min()[axis], low + kSlack)
        << "hidden room at " << room->center.x << "," << room->center.y;
    EXPECT_GE(solid.Max()[axis], high - kSlack)
        << "hidden room at " << room->center.x << "," << room->center.y;
  }

  // Painted traps show on every cell they hold: no floor tile of several cells is still drawn over one.
  const auto floor = static_cast<size_t>(MapLayer::Floor);
  for (const TrapFloorGroup* group : Scenes::FindComponents<TrapFloorGroup>(true)) {
    for (const IntVector2 cell : group->points) {
      EXPECT_TRUE(map.prePaletteTiles[floor][cell]) << "bare trap floor at " << cell.x << "," << cell.y;
      for (const IntVector2 anchor : CellBox::Sized(cell - IntVector2{1, 1}, {3, 3})) {
        const IntVector2 cells = map.prePaletteSize[floor][anchor];
        if (anchor == cell || !map.prePaletteTiles[floor][anchor] || cells.x * cells.y <= 1) continue;
        const CellList covered =
            TilePainter::BigTileCells(anchor, cells, map.prePaletteRotate[floor][anchor]);
        EXPECT_EQ(std::ranges::count(covered, cell), 0)
            << "trap floor at " << cell.x << "," << cell.y << " lies under a big tile";
      }
    }
  }

  CellLookup standing;
  for (const auto& group : gen.enemyGroups) {
    for (const int id : group->ids) {
      const RenderEntity* enemy = ObjectsManager::Instance()->GetObject(id);
      ASSERT_TRUE(enemy);
      const IntVector2 cell = map.PositionToPoint(enemy->Position2D());
      EXPECT_TRUE(map.IsFloor(cell)) << "enemy on wall at " << cell.x << "," << cell.y;
      EXPECT_TRUE(standing.insert(cell).second) << "two enemies at " << cell.x << "," << cell.y;
    }
  }
  EXPECT_FALSE(standing.empty());

  // A prop that the solver finds touching a wall is pushed aside once it runs, by as much as it has been
  // stepped: the same seed, or a saved level, would then give another level. Props may stand against each
  // other: one that asks the floor's free space for no margin is put right beside its neighbour, and the
  // solver settles such pairs alike every time.
  constexpr float kSolverReach = 0.02f;  // two skins of 0.01
  std::vector<Collider*> near;
  for (RenderEntity* entity : ObjectsManager::Instance()->GetRegisteredObjects()) {
    auto* prop = dynamic_cast<DestroyableEntity*>(entity);
    if (!prop || prop->IsTrash() || prop->IsDead()) continue;
    const RenderObject& view = Deref(prop->EnsureMounted());
    Physics::SyncTransforms();
    for (const Collider* collider : view.GetComponentsInChildren<Collider>()) {
      if (collider->isTrigger || !collider->IsActiveAndEnabled()) continue;
      Physics::OverlapColliderWithin(*collider, kSolverReach,
                                     Physics::LayerCollisionMask(collider->Object().Layer()), near);
      for (const Collider* other : near) {
        if (other->isTrigger || FindEntityInParent(other)) continue;
        ADD_FAILURE() << prop->ToString() << " at " << prop->Position2D().x << "," << prop->Position2D().y
                      << " touches " << other->Object().name;
      }
    }
  }

  // A hidden room waits behind a wall that breaks; a trap room's corridor is lined with traps.
  for (const auto& room : gen.hiddenRooms)
    EXPECT_GE(room->breakableWallId, 1) << "hidden room without a wall";
  for (const auto& room : gen.trapRooms) EXPECT_FALSE(room->traps.empty()) << "trap room without traps";

  // The way out must be open to the hero's body too: props, chests and breakables across a corridor shut it
  // for a player who takes them for the corridor's end. Only the exit's own door may stand in it.
  const CellLookup open = Reach(map, gen.startRoom->center, CellsTheHeroCannotStandIn(gen));
  const auto walkedTo = [&](const ExtraRoomData& room) {
    return std::ranges::any_of(room.points, [&](IntVector2 cell) { return open.contains(cell); });
  };
  // What stands on the edge of the open floor, for the message.
  const auto edge = [&] {
    std::set<std::string> names;
    const QueryFilter solids(Layers::Mask({"Wall", "Object", "ObjectBlock", "Item"}), /*triggers=*/false);
    for (const IntVector2 cell : fromStart) {
      if (open.contains(cell) ||
          std::ranges::none_of(Near4PointAdd, [&](IntVector2 step) { return open.contains(cell + step); }))
        continue;
      if (const Collider* solid = Physics::OverlapCircle(map.PointToCenterPosition(cell), 0.25f, solids))
        names.insert(fmt::format("{} at {},{}", solid->Object().name, cell.x, cell.y));
    }
    return fmt::format("{}", fmt::join(names, "; "));
  };
  EXPECT_TRUE(walkedTo(*gen.exitRoom)) << "exit shut off: " << open.size() << " of " << fromStart.size()
                                       << " floor cells open, edged by " << edge();
  if (gen.exitRoomSp) EXPECT_TRUE(walkedTo(*gen.exitRoomSp)) << "second exit shut off by " << edge();

  // Walkers plan their way over what the map calls floor, so no wall may stand on it: a hero sent past a
  // doorway's post that the map called floor walked into it for good. Last, as it shows the whole map.
  Deref(gen.levelMap).UpdateView(IntVector2{0, 0}, map.size);
  Physics::SyncTransforms();
  const QueryFilter walls(Layers::Mask({"Wall"}), /*triggers=*/false);
  for (const IntVector2 cell : map.AllCells()) {
    if (map.IsFloor(cell) && Physics::OverlapPoint(map.PointToCenterPosition(cell), walls))
      ADD_FAILURE() << "wall on the floor at " << cell.x << "," << cell.y;
  }
}

// Answers how many hidden and trap rooms the levels held in all.
std::pair<size_t, size_t> Sweep(const std::vector<int>& levels, int firstSeed, int lastSeed) {
  std::pair<size_t, size_t> rooms;
  for (int seed = firstSeed; seed <= lastSeed; ++seed) {
    for (const int level : levels) {
      const std::string where = fmt::format("level {} seed {}", level, seed);
      const LevelGeneratorNew* gen = LevelSweep::Generate(level, seed);
      EXPECT_TRUE(gen) << where << " did not finish";
      if (!gen) continue;
      CheckLevel(*gen, where);
      rooms.first += gen->hiddenRooms.size();
      rooms.second += gen->trapRooms.size();
    }
  }
  return rooms;
}

// Hidden and trap rooms come by chance, but not so rarely that a few runs miss them.
TEST_F(LevelSweep, EveryLevelOverAFewSeeds) {
  const auto [hidden, trap] = Sweep(NormalLevels(), 1, 3);
  EXPECT_GE(hidden, 3u);
  EXPECT_GE(trap, 3u);
}

// A hidden room's corridor may leave the floor and turn within two rows of it; the wall must still close it.
// These seeds gave such corridors, or hidden rooms of the same levels once the levels' draws changed.
TEST_F(LevelSweep, HiddenRoomsAreWalledOffWhereTheirCorridorsTurnEarly) {
  for (const auto& [level, seed] : {std::pair{102, 52}, {102, 172}, {402, 23}, {402, 65}}) {
    const std::string where = fmt::format("level {} seed {}", level, seed);
    const LevelGeneratorNew* gen = Generate(level, seed);
    ASSERT_TRUE(gen) << where;
    EXPECT_FALSE(gen->hiddenRooms.empty()) << where;
    CheckLevel(*gen, where);
  }
}

// Rows of breakables once shut the way out on these levels: stacked out from a corridor's wall across it, or
// carried on past a wall's end across the doorway there.
TEST_F(LevelSweep, RowsOfBreakablesLeaveTheWayOutOpen) {
  for (const auto& [level, seed] :
       {std::pair{101, 11}, {101, 26}, {101, 27}, {101, 93}, {201, 23}, {203, 24}}) {
    const std::string where = fmt::format("level {} seed {}", level, seed);
    const LevelGeneratorNew* gen = Generate(level, seed);
    ASSERT_TRUE(gen) << where;
    CheckLevel(*gen, where);
  }
}

// Every hidden room of the fourth chapter's first levels over more seeds than the quick sweep takes.
TEST_F(LevelSweep, TheFourthChaptersFirstLevelsOverFortySeeds) {
  const auto [hidden, trap] = Sweep({401, 402}, 1, 40);
  EXPECT_GE(hidden, 10u);
}

// By hand: --gtest_also_run_disabled_tests --gtest_filter='*ThousandSeeds'; DUSKMERE_SEEDS=FIRST-LAST picks
// others, and DUSKMERE_LEVELS=ID,ID,... only those levels.
TEST_F(LevelSweep, DISABLED_AThousandSeeds) {
  int first = 1, last = 1000;
  if (const char* seeds = std::getenv("DUSKMERE_SEEDS")) std::sscanf(seeds, "%d-%d", &first, &last);
  std::vector<int> levels = NormalLevels();
  if (const char* chosen = std::getenv("DUSKMERE_LEVELS")) {
    levels.clear();
    for (const std::string& id : Split(chosen, ',')) levels.push_back(std::stoi(id));
  }
  Sweep(levels, first, last);
}

// What a level is made of: its walls and flags, and every object in it with its place.
struct LevelPrint {
  std::string map;
  std::vector<TileFlag> flags;
  std::vector<std::string> objects;

  static LevelPrint Of(const LevelGeneratorNew& gen) {
    LevelPrint print{.map = gen.map->TryGetSaveData()};
    for (const IntVector2 cell : gen.map->AllCells()) print.flags.push_back(gen.map->tileFlags[cell]);
    for (const RenderEntity* entity : ObjectsManager::Instance()->GetRegisteredObjects()) {
      if (entity->ObjectType == RenderObjectType::Player || entity->ObjectType == RenderObjectType::UI)
        continue;
      const Vec3 at = entity->Position();
      print.objects.push_back(fmt::format("{} {} {:.2f} {:.2f}", int(entity->ObjectType),
                                          entity->prefabInfo.ToString(), at.x, at.y));
    }
    std::ranges::sort(print.objects);
    return print;
  }
  bool operator==(const LevelPrint&) const = default;
};

bool HasProps(const LevelPrint& print) {
  const std::string prop = fmt::format("{} ", int(RenderObjectType::DestroyableObject));
  return std::ranges::any_of(print.objects,
                             [&](const std::string& object) { return object.starts_with(prop); });
}

// The same seed played twice in one process: the physics, which has seen the first level, must still leave
// the props of the second where they were put.
TEST_F(LevelSweep, TheSameSeedGivesTheSameLevelAndAnotherSeedAnother) {
  const int level = NormalLevels().back();
  const LevelPrint first = LevelPrint::Of(Deref(Generate(level, 11)));
  const LevelPrint other = LevelPrint::Of(Deref(Generate(level, 12)));
  const LevelPrint again = LevelPrint::Of(Deref(Generate(level, 11)));
  EXPECT_TRUE(HasProps(first));
  EXPECT_TRUE(first == again);
  EXPECT_FALSE(first.map == other.map);
}

// Saves the level as soon as it may be saved, and loads it again.
std::pair<LevelPrint, LevelPrint> SaveAndLoad() {
  GameController& controller = *GameController::Instance();
  EXPECT_TRUE(LevelSweep::StepUntil([&] { return controller.IsGameReadyForSave; }));
  LevelPrint saved = LevelPrint::Of(*controller.levelGen);
  controller.TestSaveAndLoadGame();
  EXPECT_TRUE(LevelSweep::StepUntil([&] {
    const GameController* loaded = GameController::Instance();
    return loaded && loaded != &controller && loaded->IsGameReady;
  }));
  return {std::move(saved), LevelPrint::Of(*GameController::Instance()->levelGen)};
}

// Props among them, which the physics moves: each must be where it was saved, and none may be missing.
TEST_F(LevelSweep, ASavedLevelComesBackWithItsMapAndObjects) {
  FailOnWarning("Skip invalid object");
  Generate(NormalLevels().front(), 5);
  const auto [saved, loaded] = SaveAndLoad();
  EXPECT_EQ(saved.map, loaded.map);
  EXPECT_TRUE(HasProps(saved));
  EXPECT_EQ(saved.objects, loaded.objects);
}

// The two posts of an exit's doorway are painted after the walls were flagged, and must come back as the same
// wall after a load (on level 101 seed 5, cells 7,52 and 7,56). The room and reservation flags, which only
// the generator reads, are left out.
TEST_F(LevelSweep, ASavedLevelComesBackWithItsFlags) {
  Generate(NormalLevels().front(), 5);
  const auto [saved, loaded] = SaveAndLoad();
  constexpr TileFlag kPlayed = TileFlag::Wall | TileFlag::NearWall | TileFlag::OutterWall |
                               TileFlag::StaticWall | TileFlag::TriggerWall | TileFlag::HiddenPath |
                               TileFlag::StaticBlockObj;
  ASSERT_EQ(saved.flags.size(), loaded.flags.size());
  int differing = 0;
  for (size_t i = 0; i < saved.flags.size(); ++i)
    differing += (saved.flags[i] & kPlayed) != (loaded.flags[i] & kPlayed);
  EXPECT_EQ(differing, 0);
}

// A big wall tile is kept at its anchor alone: the cells it covers have no tile of their own, yet a load must
// flag them as the wall they are drawn as, or the floor would run on under the pillar. The chapter's palette
// is given a pillar of 2 x 2 cells for the while.
TEST_F(LevelSweep, ASavedLevelKeepsTheCellsUnderABigWallTileAsWall) {
  const LevelGeneratorNew& gen = Deref(Generate(NormalLevels().front(), 5));
  MapData& map = *gen.map;
  auto& palette = const_cast<PaletteTilesSetting&>(Deref(map.paletteTileSetting));
  const auto ownTiles = palette.typeTypeList;
  const struct Restore {
    PaletteTilesSetting& palette;
    const std::vector<PaletteTilesSetting::TileTypeList>& tiles;
    ~Restore() {
      palette.typeTypeList = tiles;
      palette.Init();
    }
  } restore{palette, ownTiles};
  auto sprite = std::make_unique<Sprite>();
  sprite->pixelSize = palette.basicSize * 2.f;
  engine::Assets::Add("Test/SweepPillar.png", std::move(sprite));
  auto pillar = std::make_unique<Tile>();
  pillar->sprite = AssetRef<Sprite>("Test/SweepPillar.png");
  engine::Assets::Add("Test/SweepPillar.asset", std::move(pillar));
  for (auto& entry : palette.typeTypeList) {
    if (entry.tileType == TileType::Wall4) entry.tileIds.emplace_back("Test/SweepPillar.asset");
  }
  palette.Init();
  ASSERT_EQ(palette.GetTileBigSizes(TileType::Wall4), (std::vector<IntVector2>{{2, 2}}));

  const IntVector2 anchor{1, 1}, cells{2, 2};
  const CellList covered = TilePainter::BigTileCells(anchor, cells, 0);
  ASSERT_EQ(covered.size(), 4u);
  for (const IntVector2 cell : covered) {
    ASSERT_TRUE(map.IsValidAndWallTile(cell)) << cell.ToString();
    if (cell != anchor) map.ClearTile(cell, MapLayer::OutWall1);
  }
  map.SetTileType(anchor, MapLayer::OutWall1, TileType::Wall4, 0, cells,
                  &Deref(AssetRef<Tile>("Test/SweepPillar.asset").Get()));

  SaveAndLoad();
  const MapData& loaded = *GameController::Instance()->levelGen->map;
  for (const IntVector2 cell : covered) {
    SCOPED_TRACE(cell.ToString());
    EXPECT_EQ(loaded.GetTile(cell, MapLayer::OutWall1) != nullptr, cell == anchor);
    EXPECT_TRUE(loaded.HasFlag(cell, TileFlag::Wall));
    EXPECT_TRUE(loaded.HasFlag(cell, TileFlag::StaticWall));
    EXPECT_FALSE(loaded.HasFlag(cell, TileFlag::NearWall));
  }
}

}  // namespace
}  // namespace game
