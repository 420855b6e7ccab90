// A hero held against a jutting wall corner, brushing it by a few pixels, slides round it in every heading
// that leads past the corner, and along the walls that shut a battle room; it stops only where no way within
// 45 degrees of the held heading is free. The walk takes the held way as it is: nothing steers her round a
// wall she meets head-on.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/clock.h"
#include "engine/physics/physics.h"
#include "engine/platform/devices.h"
#include "engine/scene/layers.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/map/map_data.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/input_controller.h"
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

// The first levels, where newcomers met it, each played at sixty frames a second and at thirty, as a slow
// machine draws them: a frame then carries two steps of the physics.
constexpr std::tuple<int, int, double> kFirstLevels[] = {{101, 1, 1.0 / 60}, {101, 2, 1.0 / 30},
                                                         {102, 1, 1.0 / 30}, {102, 3, 1.0 / 60},
                                                         {101, 1, 1.0 / 30}, {102, 1, 1.0 / 60}};

// Frames of that length while it lasts.
struct FrameLength {
  explicit FrameLength(double seconds) { Clock::Simulate(seconds); }
  ~FrameLength() { Clock::Simulate(kSixtieth); }
  FrameLength(const FrameLength&) = delete;
  FrameLength& operator=(const FrameLength&) = delete;
  static constexpr double kSixtieth = 1.0 / 60;
};

class HeroSliding : public LevelPlay {
 protected:
  // Walks alone on each of the first levels, at its frame rate.
  static void OnFirstLevels(const std::function<void(const LevelGeneratorNew*, PlayerEntity&)>& walk) {
    for (const auto& [level, seed, frame] : kFirstLevels) {
      SCOPED_TRACE(fmt::format("level {} seed {}, {} frames a second", level, seed, 1 / frame));
      const LevelGeneratorNew* gen = Generate(level, seed);
      ASSERT_TRUE(gen);
      PlayerEntity& hero = Deref(AloneOnTheLevel());
      const FrameLength slow(frame);
      walk(gen, hero);
    }
  }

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

// Held aslant into a long straight wall, the hero slides along it at the share of her speed that goes its
// way; passed aslant and off its corner, a pillar of up to two cells a side is slid round; in an inside
// corner she goes on along whichever wall the held way leaves open, and stops only where it leads into both.
// On the first levels, and on a machine too slow to draw more than thirty frames a second.
TEST_F(HeroSliding, HeldAslantSheSlidesAlongWallsAndRoundPillarsAndStopsOnlyInInsideCorners) {
  GameTestInputDevice& input = Game::Input().GetGameTestInputDevice();
  int alongWalls = 0, roundPillars = 0, inCorners = 0;
  OnFirstLevels([&](const LevelGeneratorNew* gen, PlayerEntity& hero) {
    const MapData& map = *gen->map;
    const CellLookup battle = BattleCells(*gen);
    const float radius = hero.Size();
    const float cellSize = map.PointToCenterPosition({1, 0}).x - map.PointToCenterPosition({0, 0}).x;
    const auto floor = [&](IntVector2 cell) { return map.IsFloor(cell) && !battle.contains(cell); };
    // A puddle on the way slows her a little. Holds the stick from `start` and answers how far she went, from
    // the first fifth of a second on, and in the last tenth of a second.
    float lastly = 0;
    const auto hold = [&](Vec2 start, Vec2 stick, float seconds) -> std::optional<Vec2> {
      hero.SetPosition(start);
      StepSeconds(0.1f);
      if (Distance(hero.Position2D(), start) > 0.01f) return std::nullopt;  // a prop stands there
      input.SetAxis(InputCmd::AxisLeft, stick);
      StepSeconds(0.2f);
      const Vec2 from = hero.Position2D();
      StepSeconds(seconds - 0.1f);
      const Vec2 before = hero.Position2D();
      StepSeconds(0.1f);
      lastly = Distance(hero.Position2D(), before);
      const Vec2 gone = hero.Position2D() - from;
      input.ResetAxis(InputCmd::AxisLeft);
      StepSeconds(0.1f);
      if (!hero.CanMove()) return std::nullopt;
      return gone;
    };
    const float speed = hero.MaxMoveSpeed();
    constexpr float kSeconds = 0.3f;

    int walls = 0, pillars = 0, corners = 0;
    for (const IntVector2 cell : map.AllCells()) {
      if (!floor(cell)) continue;
      const Vec2 centre = map.PointToCenterPosition(cell);
      for (const IntVector2 wall :
           {IntVector2{0, 1}, IntVector2{1, 0}, IntVector2{0, -1}, IntVector2{-1, 0}}) {
        const IntVector2 along(wall.y, wall.x);
        const auto shut = [&](IntVector2 at) { return !map.IsFloor(at) && !battle.contains(at); };
        // A straight wall two cells on either side, with floor before it.
        bool straight = walls < 12;
        for (int k = -2; k <= 2; ++k)
          straight = straight && shut(cell + wall + along * k) && floor(cell + along * k) &&
                     floor(cell - wall + along * k);
        if (straight) {
          const Vec2 start = centre + wall.ToVector2() * (cellSize / 2 - radius - 0.02f) -
                             along.ToVector2() * (cellSize * 0.5f);
          for (const float angle : {45.f, 20.f}) {
            const Vec2 stick =
                Rotated(along.ToVector2(), Cross(along.ToVector2(), wall.ToVector2()) > 0 ? angle : -angle);
            const std::optional<Vec2> gone = hold(start, stick, kSeconds / 2);
            if (!gone) continue;
            const float share = std::cos(glm::radians(angle));
            EXPECT_GT(Dot(*gone, along.ToVector2()), 0.75f * speed * share * kSeconds / 2)
                << "held at " << angle << " degrees into the wall by cell " << cell.x << "," << cell.y;
            ++walls;
          }
        }
        // An inside corner: walls ahead and beside, floor behind.
        const IntVector2 beside(along);
        if (corners < 6 && shut(cell + wall) && shut(cell + beside) && floor(cell - wall) &&
            floor(cell - beside) && floor(cell - wall - beside) && floor(cell - wall * 2) &&
            floor(cell - wall * 2 - beside)) {
          const Vec2 w = wall.ToVector2(), b = beside.ToVector2();
          const Vec2 start = centre + (w + b) * (cellSize / 2 - radius - 0.02f);
          // A prop on the way out is in the way as much as a wall.
          if (Physics::OverlapCircle(centre - w * cellSize, cellSize * 1.5f,
                                     {Layers::Mask({"Object"}), false}))
            continue;
          if (const auto gone = hold(start, Normalized(w + b), kSeconds)) {
            EXPECT_LT(Length(*gone), 0.05f) << "into the corner by cell " << cell.x << "," << cell.y;
            ++corners;
          }
          if (const auto gone = hold(start, Normalized(b - w), kSeconds / 2)) {
            EXPECT_GT(Dot(*gone, -w), 0.75f * speed * std::cos(glm::radians(45.f)) * kSeconds / 2)
                << "out of the corner along the wall by cell " << cell.x << "," << cell.y;
          }
        }
      }
      // A pillar: a block of up to 2 x 2 wall cells whose lowest, leftmost cell lies right of this one, with
      // floor two cells all round it.
      const IntVector2 first = cell + IntVector2{1, 0};
      if (pillars >= 2 || map.IsFloor(first) || !map.IsFloor(first - IntVector2{0, 1})) continue;
      const IntVector2 size{map.IsFloor(first + IntVector2{1, 0}) ? 1 : 2,
                            map.IsFloor(first + IntVector2{0, 1}) ? 1 : 2};
      bool alone = true;
      for (int dx = -2; dx <= size.x + 1; ++dx)
        for (int dy = -2; dy <= size.y + 1; ++dy) {
          const bool inBlock = dx >= 0 && dx < size.x && dy >= 0 && dy < size.y;
          alone = alone && (floor(first + IntVector2{dx, dy}) != inBlock);
        }
      if (!alone) continue;
      const Vec2 half = size.ToVector2() * (cellSize / 2);
      const Vec2 middle = map.PointToCenterPosition(first) + half - Vec2(cellSize / 2);
      // A prop or a monster standing by the block makes an inside corner of it, where she may stop.
      if (Physics::OverlapCircle(middle, Length(half) + cellSize,
                                 {Layers::Mask({"Object", "Enemy", "EnemyBlock"}), false}))
        continue;
      ++pillars;
      for (const IntVector2 way :
           {IntVector2{1, 1}, IntVector2{1, -1}, IntVector2{-1, 1}, IntVector2{-1, -1}}) {
        const Vec2 heading = Normalized(way.ToVector2());
        for (const float off : {0.1f, -0.1f, 0.3f, -0.3f}) {
          const Vec2 start =
              middle - heading * (Length(half) + radius + 0.3f) + Vec2(-heading.y, heading.x) * off;
          const std::optional<Vec2> gone = hold(start, heading, kSeconds * 5);
          if (!gone) continue;
          const Vec2 at = hero.Position2D();
          const float fromBlock = Length(glm::max(glm::abs(at - middle) - half, Vec2(0)));
          // Still against the block and no longer moving, she stopped on it (unless a monster that came up
          // holds her there).
          const bool heldByAFoe =
              Physics::OverlapCircle(at, radius + 0.3f, {Layers::Mask({"Enemy", "EnemyBlock"}), false}) !=
              nullptr;
          EXPECT_FALSE(fromBlock < radius + 0.05f && lastly < speed * 0.1f * 0.5f && !heldByAFoe)
              << "stopped on the pillar at cell " << first.x << "," << first.y << " heading " << way.x << ","
              << way.y << ", " << off << " aside";
          ++roundPillars;
        }
      }
    }
    alongWalls += walls;
    inCorners += corners;
  });
  EXPECT_GT(alongWalls, 50);
  EXPECT_GT(roundPillars, 40);
  EXPECT_GT(inCorners, 10);
}

}  // namespace
}  // namespace game
