// Path searches share a budget of steps each frame, so that a crowd that cannot reach its goal never stalls a
// frame, and a search that runs short still gives its walker a way to start on.
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/flow/game_controller.h"
#include "game/foundation/map/map_data.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/support/bare_level.h"
#include "support/engine_test.h"

namespace game {
namespace {

constexpr IntVector2 kCells{80, 80};
constexpr float kTile = 1.28f;
constexpr IntVector2 kVault{60, 60};  // a cell walled in on every side

class PathBudget : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& root = engine::SceneObject::Create("Field");
    auto& level = root.AddComponent<ClockLevel>();
    map = std::make_shared<MapData>();
    map->size = kCells;
    map->tileSize = {kTile, kTile};
    map->ClearFlags();
    for (const IntVector2 cell : map->AllCells()) {
      const bool border = cell.x == 0 || cell.y == 0 || cell.x == kCells.x - 1 || cell.y == kCells.y - 1;
      const bool vaultWall = std::abs(cell.x - kVault.x) <= 2 && std::abs(cell.y - kVault.y) <= 2 &&
                             (std::abs(cell.x - kVault.x) == 2 || std::abs(cell.y - kVault.y) == 2);
      if (border || vaultWall) map->AddFlag(cell, TileFlag::Wall);
    }
    level.map = map;
    path = &root.AddComponent<MapPathController>();
    path->Init(map);
    level.CurrentPhase = GameController::Phase::Game;
    Step(1);
  }

  Vec2 At(IntVector2 cell) const { return map->PointToCenterPosition(cell); }
  // A search across the field to the walled-in cell: it can only end by running out of steps.
  std::vector<Vec2> HopelessSearch() {
    return path->FindPathInter({.src = At({10, 10}), .dst = At(kVault), .fullSearch = true});
  }

  std::shared_ptr<MapData> map;
  MapPathController* path = nullptr;
};

TEST_F(PathBudget, SearchesOfOneFrameShareTheBudgetAndANewFrameRenewsIt) {
  const int perSearch = MapPathController::MaxSearchCountPerTask;
  const int perFrame = MapPathController::MaxSearchCountPerFrame;
  const int least = MapPathController::ExceedSearchCount;

  // The first two take a search's share each, which spends the frame's budget; later ones get the least.
  const std::vector<Vec2> partial = HopelessSearch();
  EXPECT_EQ(path->currentFrameSearchCount, perSearch);
  EXPECT_FALSE(partial.empty()) << "a search that ran short gave no way to start on";
  HopelessSearch();
  EXPECT_EQ(path->currentFrameSearchCount, perFrame);
  for (int i = 0; i < 5; ++i) HopelessSearch();
  EXPECT_EQ(path->currentFrameSearchCount, perFrame + 5 * least);

  Step(1);
  EXPECT_EQ(path->currentFrameSearchCount, 0);
  HopelessSearch();
  EXPECT_EQ(path->currentFrameSearchCount, perSearch);

  // A search with a limit of its own keeps to it.
  Step(1);
  path->FindPathInter({.src = At({10, 10}), .dst = At(kVault), .fullSearch = true, .maxSearchCount = 100});
  EXPECT_EQ(path->currentFrameSearchCount, 100);
}

TEST_F(PathBudget, AReachableGoalIsFoundWithinTheBudgetFrameAfterFrame) {
  // More searches than a one-byte stamp could tell apart: old marks must not count as this search's.
  for (int frame = 0; frame < 300; ++frame) {
    const IntVector2 goal{20 + frame % 5, 12 + frame % 7};  // inside the search's reach
    const std::vector<Vec2> way = path->FindPathInter({.src = At({10, 10}), .dst = At(goal)});
    ASSERT_FALSE(way.empty()) << "frame " << frame;
    EXPECT_LT(Distance(way.back(), At(goal)), kTile) << "frame " << frame;
    EXPECT_LE(path->currentFrameSearchCount, MapPathController::MaxSearchCountPerTask);
    Step(1);
  }
}

TEST_F(PathBudget, AStartOrGoalOffTheMapFindsNothing) {
  for (const auto& [from, to] : {std::pair{Vec2(-5, -5), At({10, 10})}, std::pair{At({10, 10}), Vec2(500, 3)},
                                 std::pair{At({10, 10}), Vec2(3, -40)}}) {
    EXPECT_TRUE(path->FindPathInter({.src = from, .dst = to}).empty());
  }
  EXPECT_EQ(path->currentFrameSearchCount, 0);
}

}  // namespace
}  // namespace game
