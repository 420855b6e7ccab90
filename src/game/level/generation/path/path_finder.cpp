#include "game/level/generation/path/path_finder.h"

#include "game/level/generation/path/map_path_controller.h"
#include "game/roles/role/role_entity.h"

namespace game {
namespace {

constexpr int kUnlimitedSearch = 1'000'000'000;
constexpr float kKeepDistanceMargin = 2;
constexpr float kMinDistanceAsGoal = 3;

}  // namespace

PathFinder::PathFinder(MapPathController* pathController) : pathController(pathController) {}

MapPathController* PathFinder::Controller() const { return pathController.Get(); }

void PathFinder::Reset() {
  std::vector<Vec2> kept = std::move(path);
  kept.clear();
  *this = PathFinder(pathController.Get());
  path = std::move(kept);
}

void PathFinder::SetTargetPosition(Vec2 position, bool restart) {
  if (Approximately(position, targetPos)) return;
  targetPos = position;
  if (restart) path.clear();
}

PathFinder::State PathFinder::CheckState(Vec2 pos, float speed) {
  if (path.empty()) return State::Restart;
  if (Distance(pos, GetNextPosition()) < speed * DistanceErrorFactor)
    return pathNodeIndex + 1 == path.size() ? State::Done : State::Next;
  const int interval = updateInternal > 0 ? updateInternal : DefaultUpdateInterval;
  return ++updateIntervalCounter >= interval ? State::Restart : State::JustFine;
}

bool PathFinder::HasNextPosition() {
  const Vec2 velocity = role->GetTargetVelocity();
  const Vec2 position = role->Position2D() + velocity * latencyCompensation;
  const State state = CheckState(position, Length(velocity));
  if (state == State::Restart) return Search(position, Normalized(velocity));
  if (state == State::Next) ++pathNodeIndex;
  return state != State::Done;
}

bool PathFinder::Search(Vec2 from, Vec2 direction) {
  const float keepDistance = keepDistanceToTarget > 0 ? keepDistanceToTarget + kKeepDistanceMargin : 0;
  pathController->FindPathInter({.src = from,
                                 .dst = targetPos,
                                 .startDirection = direction,
                                 .costs = {objRadius, checkTrap, checkObj, checkEnemy, canGoThroughWall},
                                 .ignoreSrcEnemy = ignoreSrcEnemy,
                                 .fullSearch = fullSearch,
                                 .keepDistance = keepDistance,
                                 .keepDistanceAsGoal = keepDistance > kMinDistanceAsGoal,
                                 .maxSearchCount = ignoreMaxSearchCount ? kUnlimitedSearch : 0},
                                path);
  pathNodeIndex = 0;
  updateIntervalCounter = 0;
  return !path.empty();
}

}  // namespace game
