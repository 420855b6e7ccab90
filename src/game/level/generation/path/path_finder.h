#pragma once

#include <vector>

#include "game/prelude.h"

namespace game {

class MapPathController;
class RoleEntity;
struct PathQuery;

// Leads one role along a path to a target, searching anew from time to time.
class PathFinder {
 public:
  enum class State { JustFine, Next, Done, Restart };

  static constexpr int DefaultUpdateInterval = 300;
  // A point of the path counts as reached within this many seconds of travel.
  static constexpr float DistanceErrorFactor = 0.25f;
  static constexpr float DirectionError = 0.5f;  // no rule reads it

  explicit PathFinder(MapPathController* pathController);

  // As new for another walk, keeping the room that its path has grown to.
  void Reset();
  MapPathController* Controller() const;

  void SetTargetPosition(Vec2 position, bool restart);
  // Call once a frame. False at the path's end, and when there is no way.
  bool HasNextPosition();
  // The same for a walker that stands at `at` and moves so.
  bool HasNextPosition(Vec2 at, Vec2 velocity);
  Vec2 GetNextPosition() const { return path.at(pathNodeIndex); }
  State CheckState(Vec2 pos, float speed);
  // Lines along the rest of the path, for a developer to see.
  void DrawPath(Color color) const;

  Ref<RoleEntity> role;
  float objRadius = 0;
  Vec2 targetPos{};
  bool checkTrap = false;
  bool checkObj = false;
  bool checkEnemy = false;
  bool ignoreSrcEnemy = false;
  bool fullSearch = false;
  bool canGoThroughWall = false;
  bool ignoreMaxSearchCount = false;
  // When the interval runs out, the way already taken is kept unless the new one costs less. The search
  // takes the first way that reaches the goal, so two searches from a step apart can choose two ways, and a
  // walker that searched again every so often could go back and forth between them for good.
  bool keepCheaperPath = false;
  float keepDistanceToTarget = 0;
  float latencyCompensation = 0;  // seconds by which to look ahead
  int updateInternal = 0;         // checks between searches; 0 for the default

  std::vector<Vec2> path;
  size_t pathNodeIndex = 0;

 private:
  PathQuery Query(Vec2 from, Vec2 direction) const;
  bool Search(Vec2 from, Vec2 direction);
  bool SearchOrKeep(Vec2 from, Vec2 direction);

  Ref<MapPathController> pathController;
  int updateIntervalCounter = 0;
  Vec2 searchedTarget{};  // that of the current path
};

}  // namespace game
