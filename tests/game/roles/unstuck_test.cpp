// A role that finds itself clear of the walls' tiles keeps the box around it in which every probe falls in
// the same cells, and answers from it while it stays there: the answer must be the one worked out afresh.
#include "game/foundation/map/map_data.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {
namespace {

using Unstuck = LevelPlay;

TEST_F(Unstuck, AProbeOfTheTilesAnswersFromWhereItWasClearAsItWouldAfresh) {
  const LevelGeneratorNew& level = Deref(Generate(NormalLevels().front(), 2));
  const std::vector<Ref<EnemyEntity>> crowd = SpawnCrowd(level, 1);
  ASSERT_EQ(crowd.size(), 1u);
  EnemyEntity& monster = *crowd.front();
  MapData& map = *level.map;
  // Off the screen, where the walls' outer cells hold a role as much as their inner ones.
  const std::deque<Graph2dNode> floor = map.SearchFloor({map.PositionToPoint(monster.Position2D())});
  monster.MoveTo(map.PointToCenterPosition(floor.back().point));
  // A flag set and taken off again makes the next probe work its answer out afresh.
  const IntVector2 corner{0, 0};
  ASSERT_FALSE(map.HasFlag(corner, TileFlag::ExitRoom));
  const auto afresh = [&](Vec2 at) {
    map.AddFlag(corner, TileFlag::ExitRoom);
    map.RemoveFlag(corner, TileFlag::ExitRoom);
    return monster.CheckPosStucking(at, {});
  };

  int clear = 0;
  int stuck = 0;
  for (int direction = 0; direction < 60; ++direction) {
    // Steps of an odd length, small beside a cell, out from the floor and into the walls.
    const Vec2 step = Rotated(Vec2(0, 0.0137f), 6.f * static_cast<float>(direction) + 1);
    const auto at = [&](int i) { return monster.Position2D() + step * static_cast<float>(i); };
    std::vector<bool> kept;
    std::vector<bool> worked;
    for (int i = 0; i < 600; ++i) kept.push_back(monster.CheckPosStucking(at(i), {}));
    for (int i = 0; i < 600; ++i) worked.push_back(afresh(at(i)));
    for (int i = 0; i < 600; ++i) {
      ASSERT_EQ(kept[i], worked[i]) << "direction " << direction << ", step " << i;
      ++(kept[i] ? stuck : clear);
    }
  }
  EXPECT_GT(clear, 1000);
  EXPECT_GT(stuck, 100);
}

}  // namespace
}  // namespace game
