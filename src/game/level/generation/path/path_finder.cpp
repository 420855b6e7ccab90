/*
 * Turns a target into a path and hands it out node by node as the walker moves. HasNextPosition
 * asks CheckState whether to go on, advance, stop or search; a search replaces the path and starts
 * its node index and check counter afresh. With `keepCheaperPath`, SearchOrKeep first prices what
 * is left of the old path and returns to it unless the new one costs less.
 */
#include "game/level/generation/path/path_finder.h"

#include "engine/render/debug_lines.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/roles/role/role_entity.h"

namespace game {
namespace {

// Stands in for a missing limit, because 0 in the query means sharing the frame's budget.
constexpr int kUnlimitedSearch = 1'000'000'000;
constexpr float kKeepDistanceMargin = 2;
constexpr float kMinDistanceAsGoal = 3;

}  // namespace

PathFinder::PathFinder(MapPathController* pathController) : pathController(pathController) {}

MapPathController* PathFinder::Controller() const { return pathController.Get(); }

void PathFinder::Reset() {
  // The path's buffer is taken out before the assignment, which sets the role and all options back
  // to their defaults.
  std::vector<Vec2> kept = std::move(path);
  kept.clear();
  *this = PathFinder(pathController.Get());
  path = std::move(kept);
}

void PathFinder::SetTargetPosition(Vec2 position, bool restart) {
  // Compares with the last accepted target, so a slow drift is taken up once it adds up.
  if (Approximately(position, targetPos)) return;
  targetPos = position;
  if (restart) path.clear();
}

PathFinder::State PathFinder::CheckState(Vec2 pos, Vec2 /*dir*/, float speed) {
  if (path.empty()) return State::Restart;
  // At speed 4 a node is reached within 1 unit; at speed 0 no node is.
  if (Distance(pos, GetNextPosition()) < speed * DistanceErrorFactor)
    return pathNodeIndex + 1 == path.size() ? State::Done : State::Next;
  const int interval = updateInternal > 0 ? updateInternal : DefaultUpdateInterval;
  return ++updateIntervalCounter >= interval ? State::Restart : State::JustFine;
}

bool PathFinder::HasNextPosition() { return HasNextPosition(role->Position2D(), role->GetTargetVelocity()); }

bool PathFinder::HasNextPosition(Vec2 at, Vec2 velocity) {
  const Vec2 position = at + velocity * latencyCompensation;
  const Vec2 dir = Normalized(velocity);
  const State state = CheckState(position, dir, Length(velocity));
  if (state == State::Restart) {
    // A path to an earlier target is not worth keeping, nor is there anything to keep when the
    // path is empty.
    const bool keepable = keepCheaperPath && !path.empty() && Approximately(searchedTarget, targetPos);
    return keepable ? SearchOrKeep(position, dir) : Search(position, dir);
  }
  if (state == State::Next) ++pathNodeIndex;
  return state != State::Done;
}

void PathFinder::DrawPath(Color color) const {
  for (size_t node = pathNodeIndex; node + 1 < path.size(); ++node)
    DebugLines::Line(ToVec3(path[node]), ToVec3(path[node + 1]), color);
}

PathQuery PathFinder::Query(Vec2 from, Vec2 direction) const {
  // A wish of 1 gives 3, which only avoids the target's surroundings; 1.5 gives 3.5, which becomes
  // the goal itself.
  const float keepDistance = keepDistanceToTarget > 0 ? keepDistanceToTarget + kKeepDistanceMargin : 0;
  return {.src = from,
          .dst = targetPos,
          .startDirection = direction,
          .costs = {objRadius, checkTrap, checkObj, checkEnemy, canGoThroughWall},
          .ignoreSrcEnemy = ignoreSrcEnemy,
          .fullSearch = fullSearch,
          .keepDistance = keepDistance,
          .keepDistanceAsGoal = keepDistance > kMinDistanceAsGoal,
          .maxSearchCount = ignoreMaxSearchCount ? kUnlimitedSearch : 0};
}

bool PathFinder::Search(Vec2 from, Vec2 direction) {
  const float keepDistance = keepDistanceToTarget > 0 ? keepDistanceToTarget + kKeepDistanceMargin : 0;
  path = pathController->FindPathInter(from, targetPos, direction, objRadius, /*ignoreCost=*/false, checkTrap,
                                       checkObj, checkEnemy, ignoreSrcEnemy, fullSearch, keepDistance,
                                       /*keepDistanceAsGoal=*/keepDistance > kMinDistanceAsGoal,
                                       ignoreMaxSearchCount ? kUnlimitedSearch : 0, canGoThroughWall);
  pathNodeIndex = 0;
  updateIntervalCounter = 0;
  searchedTarget = targetPos;
  // An empty path makes CheckState ask for another search at the next call.
  return !path.empty();
}

// Both ways are priced as they look now, from where the walker will be. The way it walks is priced along
// itself: a walker that a blow, a lunge or a push turns for a moment has not turned away from its way, and
// would otherwise take any way that starts where it happens to face, and then the other one again.
bool PathFinder::SearchOrKeep(Vec2 from, Vec2 direction) {
  // Copied before Search overwrites the path; starting at the current node, it fits the index of 0
  // that Search sets.
  std::vector<Vec2> kept(path.begin() + static_cast<std::ptrdiff_t>(pathNodeIndex), path.end());
  const PathQuery query = Query(from, direction);
  // Skips nodes on the walker's own spot, which give no direction.
  const auto along = std::ranges::find_if(kept, [&](Vec2 node) { return !Approximately(node, from); });
  const PathQuery keptQuery = Query(from, along == kept.end() ? direction : Normalized(*along - from));
  const std::optional<float> keptCost = pathController->PathCost(keptQuery, kept);
  const bool found = Search(from, direction);
  if (!keptCost) return found;
  const std::optional<float> foundCost = found ? pathController->PathCost(query, path) : std::nullopt;
  // A tie keeps the old way, as does a search that found nothing.
  if (!foundCost || *keptCost <= *foundCost) path = std::move(kept);
  return true;
}

}  // namespace game
