// A walker that searches again from time to time must not find that its way changes price as it nears it:
// it would turn back to the other way, and then back again, for good.
#include <gtest/gtest.h>

#include <ranges>

#include "engine/render/debug_lines.h"
#include "engine/scene/scene_object.h"
#include "game/flow/game_controller.h"
#include "game/foundation/map/map_data.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/level/generation/path/path_finder.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/support/bare_level.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

constexpr IntVector2 kCells{90, 40};
constexpr float kTile = 1.28f;
constexpr int kLaneRow = 20;  // a lane three cells wide runs along this row, from x 5 to 85
constexpr float kWalkerRadius = 1;

class PathChoice : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& root = engine::SceneObject::Create("Lane");
    auto& level = root.AddComponent<ClockLevel>();
    map = std::make_shared<MapData>();
    map->size = kCells;
    map->tileSize = {kTile, kTile};
    map->ClearFlags();
    for (const IntVector2 cell : map->AllCells()) {
      const bool besideWall = std::ranges::any_of(Near8PointAdd, [&](IntVector2 step) {
        return !map->IsValidPoint(cell + step) || !IsOpen(cell + step);
      });
      if (!IsOpen(cell)) {
        map->AddFlag(cell, TileFlag::Wall);
      } else if (besideWall) {
        map->AddFlag(cell, TileFlag::NearWall);
      }
    }
    level.map = map;
    path = &root.AddComponent<MapPathController>();
    path->Init(map);
    level.CurrentPhase = GameController::Phase::Game;
  }

  virtual bool IsOpen(IntVector2 cell) const {
    return std::abs(cell.y - kLaneRow) <= 1 && cell.x >= 5 && cell.x <= 85;
  }
  Vec2 At(IntVector2 cell) const { return map->PointToCenterPosition(cell); }
  // Along the middle of the lane, in steps of half a cell.
  std::vector<Vec2> Stretch(int fromX, int toX) const {
    std::vector<Vec2> way;
    for (float x = At({fromX, kLaneRow}).x; x <= At({toX, kLaneRow}).x; x += kTile / 2)
      way.emplace_back(x, At({0, kLaneRow}).y);
    return way;
  }
  float Cost(const std::vector<Vec2>& way) const {
    const PathQuery query{.src = way.front(), .dst = way.back(), .costs = {.objRadius = kWalkerRadius}};
    return path->PathCost(query, way).value();
  }

  std::shared_ptr<MapData> map;
  MapPathController* path = nullptr;
};

TEST_F(PathChoice, ANarrowLaneCostsAsMuchFromAfarAsFromClose) {
  const std::vector<Vec2> stretch = Stretch(60, 70);
  path->UpdateSubMap(At({20, kLaneRow}));  // the finer grid lies far from the stretch
  const float fromAfar = Cost(stretch);
  path->UpdateSubMap(At({65, kLaneRow}));  // and now all over it
  const float fromClose = Cost(stretch);
  EXPECT_NEAR(fromAfar, fromClose, fromClose * 0.1f) << fromAfar << " " << fromClose;
  // Every step of it is too close to the walls for the walker: far dearer than open ground.
  EXPECT_GT(fromClose, 10 * (stretch.size() - 1) * MapPoint::CostGround);
}

// A way found while the finer grid lay round its start keeps its price when the grid has moved on with the
// walker, as a way found afresh there is priced: the walker compares the two to choose.
TEST_F(PathChoice, AWayFoundEarlierIsPricedAsAWayFoundNow) {
  const Vec2 start = At({25, kLaneRow});
  const PathQuery query{.src = start, .dst = At({70, kLaneRow}), .costs = {.objRadius = kWalkerRadius}};
  path->UpdateSubMap(start);
  std::vector<Vec2> found;
  path->FindPathInter(query, found);
  ASSERT_GT(found.size(), 20u);
  const float before = path->PathCost(query, found).value();
  for (const int x : {40, 60, 70}) {
    path->UpdateSubMap(At({x, kLaneRow}));
    EXPECT_FLOAT_EQ(path->PathCost(query, found).value(), before) << "with the finer grid at x " << x;
  }
}

TEST_F(PathChoice, AWayIsPricedAsLongAsItStaysOnTheMap) {
  path->UpdateSubMap(At({20, kLaneRow}));
  EXPECT_LT(Cost(Stretch(10, 20)), Cost(Stretch(10, 40)));
  const PathQuery query{.src = At({10, kLaneRow}), .dst = At({12, kLaneRow + 1})};
  EXPECT_FALSE(path->PathCost(query, std::vector{At({11, kLaneRow}), Vec2(-3, -3)}));
  // A way found before the grid's finer level moved on may seem to cut a corner now; it still has a price.
  path->UpdateSubMap(At({70, kLaneRow}));
  EXPECT_TRUE(path->PathCost(query, std::vector{At({11, kLaneRow + 1})}));
}

TEST_F(PathChoice, ThePathIsDrawnFromItsNextPointOnForOneFrame) {
  std::unique_ptr<PathFinder> finder = path->CreatePathFinder();
  finder->path = Stretch(10, 15);
  finder->pathNodeIndex = 3;
  finder->DrawPath({1, 1, 1, 1});
  EXPECT_EQ(engine::DebugLines::Count(), static_cast<int>(finder->path.size()) - 4);
  Step(1);
  EXPECT_EQ(engine::DebugLines::Count(), 0);
}

using BreakablesOnTheWay = LevelPlay;

// The level's props stand in rows; a way through one of them is as dear seen from across the level as seen
// from beside it, or the bot walks up to the row, turns away from it, and back once it is out of sight.
TEST_F(BreakablesOnTheWay, CostAsMuchFromAfarAsFromClose) {
  constexpr int kLevel = 202;
  constexpr int kSeed = 3;
  constexpr int kReach = 4;      // cells of the way on either side of the prop
  constexpr float kFarOff = 40;  // well beyond the sub-map
  const LevelGeneratorNew* gen = Generate(kLevel, kSeed);
  ASSERT_TRUE(gen);
  MapPathController& path = Deref(GameController::Instance()->path.Get());
  const MapData& map = *gen->map;
  int checked = 0;
  ObjectsManager& objects = Deref(ObjectsManager::Instance());
  const std::vector<RenderEntity*> props = objects.GetObjects(RenderObjectType::DestroyableObject);
  for (RenderEntity* entity : props) {
    const auto* prop = dynamic_cast<const DestroyableEntity*>(entity);
    if (!prop || prop->IsDead() || checked == 3) continue;
    // Straight through it, in steps of a sub-cell.
    std::vector<Vec2> way;
    for (float x = -kReach * map.tileSize.x; x <= kReach * map.tileSize.x; x += map.tileSize.x / 2)
      way.push_back(prop->Position2D() + Vec2{x, 0});
    if (!std::ranges::all_of(way, [&](Vec2 at) { return map.IsFloor(at); })) continue;
    ++checked;
    SCOPED_TRACE(prop->Name());
    const auto cost = [&](bool mindObjects) {
      const PathQuery query{
          .src = way.front(), .dst = way.back(), .costs = {.objRadius = 1, .checkObj = mindObjects}};
      return path.PathCost(query, way).value();
    };
    // Far from the hero the row sleeps, out of the lists of what is awake.
    const Vec2 farOff = prop->Position2D() + Vec2{kFarOff, kFarOff};
    for (RenderEntity* other : props) objects.StoreEntity(*other);
    ASSERT_FALSE(prop->IsMounted());
    path.UpdateSubMap(farOff);
    const float fromAfar = cost(true);
    for (RenderEntity* other : props) objects.TryRecoverEntity(*other);
    ASSERT_TRUE(prop->IsMounted());
    path.UpdateSubMap(prop->Position2D());
    const float fromClose = cost(true);
    EXPECT_GT(fromClose, cost(false) + 100) << "the prop is priced as open ground";
    EXPECT_NEAR(fromAfar, fromClose, fromClose * 0.25f);
  }
  EXPECT_GT(checked, 0) << "no prop stands in the open";
}

// A ring of corridors six cells wide round a block of wall: two ways lead from its left side to its right.
class PathRound : public PathChoice {
 protected:
  static constexpr int kRow = 23;  // of the start and the goal, above the middle: the way over is shorter
  bool IsOpen(IntVector2 cell) const override {
    const bool inOuter = cell.x >= 5 && cell.x <= 60 && cell.y >= 5 && cell.y <= 35;
    const bool inBlock = cell.x >= 11 && cell.x <= 54 && cell.y >= 11 && cell.y <= 29;
    return inOuter && !inBlock;
  }
  bool GoesOver(const PathFinder& finder) const {
    return std::ranges::any_of(finder.path, [&](Vec2 node) { return node.y > At({0, 29}).y; });
  }
};

// A walker that a blow or a lunge turns for a moment has not turned away from its way: priced from where it
// faces, its way would cost a turn about, and any way that starts ahead of it would win, then lose again.
TEST_F(PathRound, AWalkerTurnedAboutForAMomentKeepsToItsWay) {
  const Vec2 start = At({8, kRow});
  path->UpdateSubMap(start);
  std::unique_ptr<PathFinder> finder = path->CreatePathFinder();
  finder->objRadius = kWalkerRadius;
  finder->fullSearch = finder->ignoreMaxSearchCount = finder->keepCheaperPath = true;
  finder->updateInternal = 1;  // it searches again at each check
  finder->SetTargetPosition(At({57, kRow}), /*restart=*/true);
  ASSERT_TRUE(finder->HasNextPosition(start, {0, 1}));
  ASSERT_TRUE(GoesOver(*finder)) << "heading up, it takes the shorter way, over the block";
  const std::vector<Vec2> way(finder->path.begin() + static_cast<std::ptrdiff_t>(finder->pathNodeIndex),
                              finder->path.end());
  // Turned down, it would be sent down and round again, or under the block.
  ASSERT_TRUE(finder->HasNextPosition(start, {0, -1}));
  EXPECT_TRUE(std::ranges::equal(finder->path | std::views::drop(finder->pathNodeIndex), way))
      << "it took another way, of " << finder->path.size() << " points";
}

}  // namespace
}  // namespace game
