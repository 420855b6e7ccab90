// A hero held against a jutting wall corner, brushing it by a few pixels, slides round it in every heading
// that leads past the corner, and along the walls that shut a battle room; it stops only where no way within
// 45 degrees of the held heading is free. Held at the side of a wall up to half a cell short of its corner,
// as at a corridor's mouth, she slips round it.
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

// Held straight at the side of a jutting wall, overlapping its corner or with her centre up to half a cell
// short of it, the hero slips round the corner into the way beside it, as a player steers for that way, at a
// corridor's mouth too; three cells short of it she stops. The first levels, where newcomers met it with the
// stick held a little off the way, and half a cell off a corridor's line.
TEST_F(HeroSliding, SlipsRoundACornerUpToHalfACellShortOfIt) {
  constexpr size_t kCornersPerLevel = 12;
  GameTestInputDevice& input = Game::Input().GetGameTestInputDevice();
  int slips = 0, stops = 0;
  OnFirstLevels([&](const LevelGeneratorNew* gen, PlayerEntity& hero) {
    const float radius = hero.Size();
    const MapData& map = *gen->map;
    const float cellSize = map.PointToCenterPosition({1, 0}).x - map.PointToCenterPosition({0, 0}).x;
    const std::vector<Corner> corners = JuttingCorners(map, BattleCells(*gen));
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
        // How far her centre stands on the wall's side of the corner, and the stick held straight or leaning
        // a little towards the wall, as a thumb holds it.
        for (const auto& [past, slips_, lean] :
             {std::tuple{0.2f * radius, true, 0.f}, std::tuple{0.4f * radius, true, 0.f},
              std::tuple{0.3f * radius, true, 8.f}, std::tuple{1.3f * radius, true, 0.f},
              std::tuple{cellSize / 2, true, 0.f}, std::tuple{3 * cellSize, false, 0.f}}) {
          // Far from the corner she stops only where the wall's face runs on unbroken to beyond her.
          bool faceRunsOn = true;
          for (float along = 0.05f; slips_ == false && along < past + 2 * cellSize; along += radius / 2) {
            const auto at = Physics::Raycast(corner.point - way * 0.5f + intoWall * along, way, 1, walls);
            faceRunsOn = faceRunsOn && at && std::abs(at->distance - 0.5f) < 0.02f;
          }
          if (!faceRunsOn) continue;
          const Vec2 stick = Rotated(way, Cross(way, intoWall) > 0 ? lean : -lean);
          const Vec2 start = corner.point - way * (radius + 0.3f) + intoWall * past;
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
                                    << " on the wall's side";
          slips += passed;
          stops += !passed;
        }
      }
    }
  });
  EXPECT_GT(slips, 60);
  EXPECT_GT(stops, 5);
}

// Held aslant into a long straight wall, the hero slides along it at the share of her speed that goes its
// way; passed aslant, a pillar of up to two cells a side is slipped round, also when she meets it on its
// corner; in an inside corner she goes on along whichever wall the held way leaves open, and stops only where
// it leads into both. On the first levels, and on a machine too slow to draw more than thirty frames a
// second.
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
      ++pillars;
      const Vec2 half = size.ToVector2() * (cellSize / 2);
      const Vec2 middle = map.PointToCenterPosition(first) + half - Vec2(cellSize / 2);
      for (const IntVector2 way :
           {IntVector2{1, 1}, IntVector2{1, -1}, IntVector2{-1, 1}, IntVector2{-1, -1}}) {
        const Vec2 heading = Normalized(way.ToVector2());
        for (const float off : {0.f, 0.1f, -0.1f, 0.3f, -0.3f}) {
          const Vec2 start =
              middle - heading * (Length(half) + radius + 0.3f) + Vec2(-heading.y, heading.x) * off;
          const std::optional<Vec2> gone = hold(start, heading, kSeconds * 5);
          if (!gone) continue;
          const Vec2 at = hero.Position2D();
          const float fromBlock = Length(glm::max(glm::abs(at - middle) - half, Vec2(0)));
          // Still against the block and no longer moving, she stopped on it.
          EXPECT_FALSE(fromBlock < radius + 0.05f && lastly < speed * 0.1f * 0.5f)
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

// The corridors of a level: floor cells at most three cells across one way, out of the battle rooms, joined
// side by side, each as the longest way through it.
std::vector<CellList> Corridors(const MapData& map, const CellLookup& avoided) {
  constexpr int kWidest = 6;
  const IntVector2 sides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const auto floor = [&](IntVector2 cell) { return map.IsFloor(cell) && !avoided.contains(cell); };
  const auto across = [&](IntVector2 cell, IntVector2 way) {
    int width = 1;
    for (IntVector2 at = cell + way; map.IsFloor(at) && width <= kWidest; at += way) ++width;
    for (IntVector2 at = cell - way; map.IsFloor(at) && width <= kWidest; at -= way) ++width;
    return width;
  };
  CellLookup narrow;
  for (const IntVector2 cell : map.AllCells())
    if (floor(cell) && (across(cell, {1, 0}) <= kWidest || across(cell, {0, 1}) <= kWidest))
      narrow.insert(cell);
  // The farthest cell from `from` within the corridor, and the way there.
  const auto farthest = [&](IntVector2 from, CellLookup* reached) {
    std::map<std::pair<int, int>, IntVector2> cameFrom;
    std::deque<IntVector2> queue{from};
    cameFrom[{from.x, from.y}] = from;
    IntVector2 last = from;
    while (!queue.empty()) {
      last = queue.front();
      queue.pop_front();
      if (reached) reached->insert(last);
      for (const IntVector2 side : sides) {
        const IntVector2 next = last + side;
        if (!narrow.contains(next) || cameFrom.contains({next.x, next.y})) continue;
        cameFrom[{next.x, next.y}] = last;
        queue.push_back(next);
      }
    }
    CellList way{last};
    while (way.back() != from) way.push_back(cameFrom[{way.back().x, way.back().y}]);
    return way;
  };
  std::vector<CellList> corridors;
  CellLookup seen;
  for (const IntVector2 cell : map.AllCells()) {
    if (!narrow.contains(cell) || seen.contains(cell)) continue;
    const CellList toEnd = farthest(cell, &seen);
    CellList way = farthest(toEnd.front(), nullptr);
    if (way.size() >= 8) corridors.push_back(std::move(way));
  }
  return corridors;
}

// A player walks each corridor of the first chapter's levels holding the one key of the way it goes on
// over the next few cells, as a thumb holds W along a corridor that steps aside by a cell; where the hero
// stops, the key of the next cell's side frees her. Stopping counts against the walls:
// DUSKMERE_SLIDE_SEEDS=10 walks ten seeds of each level and tells the stops per hundred cells walked.
TEST_F(HeroSliding, WalksTheCorridorsOfTheFirstLevelsWithoutStopping) {
  int seeds = 3;
  if (const char* count = std::getenv("DUSKMERE_SLIDE_SEEDS")) seeds = std::max(1, std::atoi(count));
  int cellsWalked = 0, stops = 0, corridorsWalked = 0;
  for (const int level : {101, 102, 103, 104}) {
    for (int seed = 1; seed <= seeds; ++seed) {
      SCOPED_TRACE(fmt::format("level {} seed {}", level, seed));
      const LevelGeneratorNew* gen = Generate(level, seed);
      if (!gen || !gen->map) continue;  // a level of the chapter that is not generated
      PlayerEntity& hero = Deref(AloneOnTheLevel());
      const MapData& map = *gen->map;
      int levelStops = 0, levelCells = 0;
      // The corridors still walled up to a hidden room end at their breakable wall, which is meant to stop
      // her.
      CellLookup avoided = BattleCells(*gen);
      for (const IntVector2 cell : gen->hiddenPoints)
        for (int dx = -2; dx <= 2; ++dx)
          for (int dy = -2; dy <= 2; ++dy) avoided.insert(cell + IntVector2{dx, dy});
      for (const CellList& way : Corridors(map, avoided)) {
        hero.SetPosition(map.PointToCenterPosition(way.front()));
        StepSeconds(0.1f);
        if (map.PositionToPoint(hero.Position2D()) != way.front()) continue;  // a prop stands there
        const auto key = [](IntVector2 step) {
          if (std::abs(step.x) > std::abs(step.y)) return step.x > 0 ? KeyCode::D : KeyCode::A;
          return step.y > 0 ? KeyCode::W : KeyCode::S;
        };
        size_t at = 0;
        int stillSteps = 0, stopsHere = 0;
        Vec2 last = hero.Position2D();
        std::optional<KeyCode> held;
        const auto hold = [&](std::optional<KeyCode> next) {
          if (held == next) return;
          if (held) InjectInput::Key(*held, false);
          if (next) InjectInput::Key(*next, true);
          held = next;
        };
        for (int step = 0; step < 40 + 12 * std::ssize(way) && at + 1 < way.size(); ++step) {
          // How far along she is: the nearest of the next cells, as she need not keep to the shortest way.
          float nearest = 1e9f;
          for (size_t k = at; k < std::min(way.size(), at + 8); ++k) {
            const float off = Distance(hero.Position2D(), map.PointToCenterPosition(way[k]));
            if (off < nearest - 0.01f) nearest = off, at = k;
          }
          hold(key(way[std::min(way.size() - 1, at + 4)] - way[at]));
          StepSeconds(0.05f);
          const Vec2 now = hero.Position2D();
          stillSteps = Distance(now, last) < 0.01f && hero.CanMove() ? stillSteps + 1 : 0;
          last = now;
          if (stillSteps < 3) continue;
          ++stopsHere;
          stillSteps = 0;
          if (stopsHere > 6) break;  // a prop bars the corridor
          hold(key(way[at + 1] - way[at]));
          StepSeconds(0.25f);
        }
        hold(std::nullopt);
        StepSeconds(0.05f);
        levelStops += std::min(stopsHere, 6);
        levelCells += static_cast<int>(at);
        ++corridorsWalked;
      }
      if (std::getenv("DUSKMERE_SLIDE_SEEDS"))
        fmt::print("level {} seed {}: {} stops in {} cells\n", level, seed, levelStops, levelCells);
      stops += levelStops;
      cellsWalked += levelCells;
    }
  }
  const double perHundred = 100.0 * stops / std::max(1, cellsWalked);
  fmt::print("{} corridors, {} cells walked, {} stops: {:.2f} a hundred cells\n", corridorsWalked,
             cellsWalked, stops, perHundred);
  EXPECT_GT(cellsWalked, 200);
  EXPECT_LT(perHundred, 2.0);
}

}  // namespace
}  // namespace game
