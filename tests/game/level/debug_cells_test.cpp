// The developer's view of how the build saw the floor: painted over the level in play for as long as it is
// switched on, and only where the camera looks.
#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"

namespace game {
namespace {

using DebugCells = LevelPlay;

TEST_F(DebugCells, EachSwitchPaintsItsCellsOverTheLevelInPlay) {
  const LevelGeneratorNew* level = Generate(101, 3);
  ASSERT_TRUE(level);
  ASSERT_FALSE(level->linkValue.empty());
  ASSERT_FALSE(level->enemyGroups.empty());
  DebugSettings& settings = DebugSettings::Instance();
  // As each frame of the level does, with the camera over the first group, away from the heroes' start room.
  const auto painted = [&](bool& flag) {
    Step();
    engine::Transform& camera = engine::Camera::Main()->GetTransform();
    const Vec2 group = level->map->PointToCenterPosition(level->enemyGroups.front()->center);
    camera.SetPosition(Vec3(group, camera.Position().z));
    flag = true;
    level->DrawDebugCells();
    const int count = engine::DebugLines::Count();
    flag = false;
    return count;
  };
  Step();
  level->DrawDebugCells();
  EXPECT_EQ(engine::DebugLines::Count(), 0);
  const int open = painted(settings.drawMapLinkValue);
  const int groups = painted(settings.drawMapEnemyGroup);
  EXPECT_GT(open, 0);
  EXPECT_GT(groups, 0);
  // The camera sees a part of the level only.
  int floor = 0;
  for (const int64_t value : level->linkValue) floor += value > 0;
  EXPECT_LT(open, floor);
}

}  // namespace
}  // namespace game
