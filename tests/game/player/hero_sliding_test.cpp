// A hero held against a jutting wall corner, brushing it by a few pixels, slides round it in every heading
// that leads past the corner, and along the walls that shut a battle room; it stops only where no way within
// 45 degrees of the held heading is free. Held at the side of a corner that she overlaps by less than her
// size, she slips round it.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/physics/physics.h"
#include "engine/platform/devices.h"
#include "engine/scene/layers.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/input_controller.h"
#include "game/level/generation/map/map_data.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/level/level_play.h"
#include "game/player/player_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

struct Heading {
  IntVector2 way;
  std::vector<KeyCode> keys;
};

const Heading kHeadings[] = {
    {{0, 1}, {KeyCode::W}},  {{1, 1}, {KeyCode::W, KeyCode::D}},
    {{1, 0}, {KeyCode::D}},  {{1, -1}, {KeyCode::S, KeyCode::D}},
    {{0, -1}, {KeyCode::S}}, {{-1, -1}, {KeyCode::S, KeyCode::A}},
    {{-1, 0}, {KeyCode::A}}, {{-1, 1}, {KeyCode::W, KeyCode::A}},
};

// Where one wall cell juts into the floor: a step of a stepped wall, or the side of an offset corridor mouth.
struct Corner {
  Vec2 point;
  Vec2 towardsWall;  // from the corner into the wall cell, diagonally
  IntVector2 cell;
};

std::vector<Corner> JuttingCorners(const MapData& map, const CellLookup& avoided) {
  std::vector<Corner> corners;
  for (const IntVector2 cell : map.AllCells()) {
    if (map.IsFloor(cell) || avoided.contains(cell)) continue;
    for (const IntVector2 side :
         {IntVector2{1, 1}, IntVector2{1, -1}, IntVector2{-1, 1}, IntVector2{-1, -1}}) {
      if (!map.IsFloor(cell + IntVector2{side.x, 0}) || !map.IsFloor(cell + IntVector2{0, side.y}) ||
          !map.IsFloor(cell + side))
        continue;
      const Vec2 centre = map.PointToCenterPosition(cell);
      const float cellSize = map.PointToCenterPosition(cell + IntVector2{1, 0}).x - centre.x;
      corners.push_back({centre + side.ToVector2() * (cellSize / 2), -side.ToVector2(), cell});
    }
  }
  return corners;
}

// Whether a body of that radius could move at all within 45 degrees of the held way.
bool CanSlide(Vec2 at, float radius, Vec2 way) {
  const QueryFilter solid{Layers::Mask({"Wall", "Object"}), /*triggers=*/false};
  for (const float turn : {0.f, 45.f, -45.f}) {
    const auto hit = Physics::CircleCast(at, radius * 0.98f, Rotated(Normalized(way), turn), 0.1f, solid);
    if (!hit || hit->distance > 0.05f) return true;
  }
  return false;
}

class HeroSliding : public LevelPlay {
 protected:
  // Holds the heading's keys from `start` for up to `steps` twentieths of a second. A stop is only right
  // where no way within 45 degrees of the heading is free. False when the walk proves nothing about the
  // walls: a trap or a puddle on the way took the control away for a moment.
  static bool Walk(PlayerEntity& hero, Vec2 start, const Heading& heading, int steps,
                   const std::string& where, std::string* stoppedBy = nullptr) {
    const Vec2 way = heading.way.ToVector2();
    const float radius = hero.Size();
    hero.SetPosition(start);
    StepSeconds(0.05f);
    for (const KeyCode key : heading.keys) InjectInput::Key(key, true);
    Vec2 last = hero.Position2D();
    int stillSteps = 0;
    bool lostControl = false;
    for (int step = 0; step < steps; ++step) {
      StepSeconds(0.05f);
      const Vec2 now = hero.Position2D();
      stillSteps = Distance(now, last) < 0.01f ? stillSteps + 1 : 0;
      last = now;
      if (!hero.CanMove()) {
        lostControl = true;
        break;
      }
      if (stillSteps >= 3) {
        EXPECT_FALSE(CanSlide(now, radius, way)) << "stopped dead at " << now.x << "," << now.y << " heading "
                                                 << way.x << "," << way.y << " by " << where;
        if (stoppedBy) {
          const QueryFilter solid{Layers::Mask({"Wall", "Object"}), /*triggers=*/false};
          if (const Collider* wall = Physics::OverlapCircle(now, radius * 1.05f, solid))
            *stoppedBy = wall->Object().name;
        }
        break;
      }
    }
    for (const KeyCode key : heading.keys) InjectInput::Key(key, false);
    return !lostControl;
  }
};

// The battle rooms' cells, with a margin: their walls rise when the hero steps in.
CellLookup BattleCells(const LevelGeneratorNew& gen) {
  CellLookup cells;
  for (const auto& room : gen.triggerRooms) {
    for (const auto& list :
         {std::vector<IntVector2>(room->points.begin(), room->points.end()), room->wallPoints})
      for (const IntVector2 cell : list)
        for (int dx = -2; dx <= 2; ++dx)
          for (int dy = -2; dy <= 2; ++dy) cells.insert(cell + IntVector2{dx, dy});
  }
  return cells;
}

// The levels walked: `perChapter` generated levels of each chapter, its normal levels in turn with a new seed
// each time round.
std::vector<std::pair<int, int>> LevelsToWalk(const std::vector<int>& levels, int perChapter) {
  std::map<int, std::vector<int>> byChapter;
  for (const int level : levels) byChapter[level / 100].push_back(level);
  std::vector<std::pair<int, int>> walked;
  for (const auto& [chapter, ids] : byChapter) {
    for (int i = 0; i < perChapter; ++i)
      walked.emplace_back(ids[static_cast<size_t>(i) % ids.size()], 1 + i / std::ssize(ids));
  }
  return walked;
}

// A few levels of each chapter in the test run; DUSKMERE_SLIDE_LEVELS=50 walks fifty of each.
TEST_F(HeroSliding, SlidesRoundJuttingCornersInEveryHeading) {
  constexpr size_t kCornersPerLevel = 24;
  int perChapter = 3;
  if (const char* count = std::getenv("DUSKMERE_SLIDE_LEVELS")) perChapter = std::max(1, std::atoi(count));
  const std::vector<int> levels = NormalLevels();
  ASSERT_FALSE(levels.empty());
  int walks = 0;
  std::set<int> chapters;
  for (const auto& [level, seed] : LevelsToWalk(levels, perChapter)) {
    SCOPED_TRACE(fmt::format("level {} seed {}", level, seed));
    const LevelGeneratorNew* gen = Generate(level, seed);
    ASSERT_TRUE(gen);
    PlayerEntity& hero = Deref(AloneOnTheLevel());
    chapters.insert(level / 100);
    const float radius = hero.Size();
    std::vector<Corner> corners = JuttingCorners(*gen->map, BattleCells(*gen));
    ASSERT_FALSE(corners.empty());
    // Spread over the whole map rather than its first rows.
    std::vector<Corner> picked;
    for (size_t i = 0; i < kCornersPerLevel; ++i)
      picked.push_back(corners[i * corners.size() / kCornersPerLevel % corners.size()]);

    for (const Corner& corner : picked) {
      for (const float overlap : {0.03f, 0.1f}) {
        for (const Heading& heading : kHeadings) {
          const Vec2 way = heading.way.ToVector2();
          if (Dot(way, corner.towardsWall) <= 0) continue;
          // Just short of the corner, and across the way so that the body brushes it by `overlap`.
          const Vec2 across(-way.y, way.x);
          const Vec2 start =
              corner.point - Normalized(way) * (radius + 0.05f) +
              Normalized(across) * (Dot(across, corner.towardsWall) > 0 ? -1.f : 1.f) * (radius - overlap);
          if (Walk(hero, start, heading, /*steps=*/12,
                   fmt::format("the corner of cell {},{}", corner.cell.x, corner.cell.y)))
            ++walks;
        }
      }
    }
  }
  EXPECT_GE(chapters.size(), 4u) << "every chapter's levels are walked";
  EXPECT_GT(walks, 100 * static_cast<int>(chapters.size()));
}

// A battle room shuts itself with walls that rise on its outline, stepped wherever the room's edge is, and
// the hero fights within them: the same holds along those walls, walked from every other cell of the room's
// edge. The next wave is held back, so that nothing but the walls holds the hero up.
TEST_F(HeroSliding, SlidesAlongTheRisenWallsOfBattleRooms) {
  constexpr int kRoomsPerLevel = 2;
  int perChapter = 1;
  if (const char* count = std::getenv("DUSKMERE_SLIDE_LEVELS")) perChapter = std::max(1, std::atoi(count));
  int walks = 0;
  int stopsAtRisenWalls = 0;
  std::set<int> chapters;
  for (const auto& [level, seed] : LevelsToWalk(NormalLevels(), perChapter)) {
    SCOPED_TRACE(fmt::format("level {} seed {}", level, seed));
    const LevelGeneratorNew* gen = Generate(level, seed);
    ASSERT_TRUE(gen);
    ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
    GameController& controller = Deref(GameController::Instance());
    PlayerEntity& hero = Deref(GameController::MyPlayer());
    hero.AddDynamicFlag(ObjectDynamicFlag::Invincible);
    int rooms = 0;
    for (const auto& room : gen->triggerRooms) {
      if (!room->isTriggerByFloor || room->listPoints.empty() || rooms == kRoomsPerLevel) continue;
      ++rooms;
      chapters.insert(level / 100);
      hero.SetPosition(gen->map->PointToCenterPosition(room->listPoints[room->listPoints.size() / 2]));
      ASSERT_TRUE(StepUntil([&] { return controller.currentTriggeredRoom == room; }));
      // The room waits while its walls rise, and is then kept waiting before its first wave.
      ASSERT_TRUE(StepUntil([&] { return room->waiting < 100; }, 30));
      room->waiting = 1e6f;
      for (RenderEntity* enemy : ObjectsManager::Instance()->GetObjects(RenderObjectType::Enemy))
        enemy->DestroyThis(/*immediately=*/true);
      std::vector<IntVector2> edge;
      for (const IntVector2 cell : room->listPoints) {
        if (std::ranges::any_of(std::initializer_list<IntVector2>{{0, 1}, {1, 0}, {0, -1}, {-1, 0}},
                                [&](IntVector2 step) { return !room->points.contains(cell + step); }))
          edge.push_back(cell);
      }
      for (size_t i = 0; i < edge.size(); i += 2) {
        for (const Heading& heading : kHeadings) {
          std::string stoppedBy;
          if (!Walk(hero, gen->map->PointToCenterPosition(edge[i]), heading, /*steps=*/14,
                    fmt::format("the edge of the battle room at {},{}", edge[i].x, edge[i].y), &stoppedBy))
            continue;
          ++walks;
          if (stoppedBy.starts_with("TriggerWall")) ++stopsAtRisenWalls;
        }
      }
      room->waiting = -1;
      controller.BreakTriggerRoom();
      ASSERT_TRUE(StepUntil([&] { return !controller.currentTriggeredRoom; }, 30));
    }
  }
  EXPECT_GE(chapters.size(), 4u) << "every chapter's battle rooms are walked";
  EXPECT_GT(walks, 100 * static_cast<int>(chapters.size()));
  EXPECT_GT(stopsAtRisenWalls, 20 * static_cast<int>(chapters.size())) << "the walks reach the risen walls";
}

// Held straight at the side of a jutting wall that she overlaps by less than her size, the hero slips round
// its corner into the way beside it, as a player steers for that way; against more of the wall she stops.
// The first levels, where a newcomer met it with the stick held a little off the way.
TEST_F(HeroSliding, SlipsRoundACornerSheOverlapsByLessThanHerSize) {
  constexpr size_t kCornersPerLevel = 12;
  GameTestInputDevice& input = Game::Input().GetGameTestInputDevice();
  int slips = 0;
  for (const auto& [level, seed] : std::vector<std::pair<int, int>>{{101, 1}, {101, 2}, {102, 1}, {102, 3}}) {
    SCOPED_TRACE(fmt::format("level {} seed {}", level, seed));
    const LevelGeneratorNew* gen = Generate(level, seed);
    ASSERT_TRUE(gen);
    PlayerEntity& hero = Deref(AloneOnTheLevel());
    const float radius = hero.Size();
    const std::vector<Corner> corners = JuttingCorners(*gen->map, BattleCells(*gen));
    ASSERT_FALSE(corners.empty());
    for (size_t i = 0; i < kCornersPerLevel; ++i) {
      const Corner& corner = corners[i * corners.size() / kCornersPerLevel % corners.size()];
      // A prop beside the corner is in the way as much as the wall.
      if (Physics::OverlapCircle(corner.point, 4 * radius, {Layers::Mask({"Object"}), /*triggers=*/false}))
        continue;
      for (const Vec2& way : {Vec2(corner.towardsWall.x, 0), Vec2(0, corner.towardsWall.y)}) {
        const Vec2 intoWall = corner.towardsWall - way;
        // Only a square corner: the wall's face stands where the cell ends, and the way beside it is open.
        const QueryFilter walls{Layers::Mask({"Wall"}), /*triggers=*/false};
        const auto face = Physics::Raycast(corner.point - way * 0.5f + intoWall * 0.05f, way, 1, walls);
        if (!face || std::abs(face->distance - 0.5f) > 0.02f ||
            Physics::Raycast(corner.point - way * 0.5f - intoWall * 0.05f, way, 1.5f, walls))
          continue;
        // How far her centre stands on the wall's side of the corner, in shares of her size, and the stick
        // held straight or leaning a little towards the wall, as a thumb holds it.
        for (const auto& [past, slips_, lean] : {std::tuple{0.2f, true, 0.f}, std::tuple{0.4f, true, 0.f},
                                                 std::tuple{0.3f, true, 8.f}, std::tuple{1.3f, false, 0.f}}) {
          const Vec2 stick = Rotated(way, Cross(way, intoWall) > 0 ? lean : -lean);
          const Vec2 start = corner.point - way * (radius + 0.3f) + intoWall * (past * radius);
          hero.SetPosition(start);
          StepSeconds(0.05f);
          if (Distance(hero.Position2D(), start) > 0.01f) continue;  // a prop stands there
          input.SetAxis(InputCmd::AxisLeft, stick);
          StepSeconds(1.2f);
          input.ResetAxis(InputCmd::AxisLeft);
          StepSeconds(0.1f);
          if (!hero.CanMove()) continue;
          const bool passed = Dot(hero.Position2D() - corner.point, way) > radius;
          EXPECT_EQ(passed, slips_) << "at the corner of cell " << corner.cell.x << "," << corner.cell.y
                                    << " heading " << stick.x << "," << stick.y << ", " << past
                                    << " of her size on the wall's side";
          slips += passed;
        }
      }
    }
  }
  EXPECT_GT(slips, 40);
}

}  // namespace
}  // namespace game
