#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "game/foundation/graph_searcher.h"
#include "game/foundation/types/map_types.h"
#include "game/level/generation/path/map_point.h"
#include "game/level/generation/path/priority_queue.h"

namespace game {

class GraphSearcher_FindPointsHavePathInRect;
class DestroyableEntity;
class MapData;
class PathFinder;

struct PathQuery {
  Vec2 src{};
  Vec2 dst{};
  Vec2 startDirection{};
  PathCosts costs;
  bool ignoreCost = false;      // changes nothing
  bool ignoreSrcEnemy = false;  // the walker is itself the enemy at `src`
  bool fullSearch = false;      // may leave the cells around the start
  float keepDistance = 0;
  bool keepDistanceAsGoal = false;  // ends at that distance from `dst`, in place of only avoiding it
  int maxSearchCount = 0;           // 0 shares the frame's budget
};

// The grid on which roles find their way. It has two levels: the map's own cells, and a sub-map of half-size
// cells that follows the player, covers the screen, and also knows about enemies and breakables. Both share
// one "concord" index, sub-cells first; juncture points along the sub-map's border tie them together.
class MapPathController final : public Component {
  ENGINE_CLASS(MapPathController)

 public:
  static constexpr int SubMapDivision = 2;
  static constexpr int MaxSearchCountPerTask = 1024;
  static constexpr int MaxSearchCountPerFrame = 2048;
  static constexpr int ExceedSearchCount = 64;
  static constexpr int MaxSearchRadiusOri = 16;
  static constexpr float MapUpdateInterval = 0.1f;
  // Declared with the others; no rule reads them.
  static constexpr int CostDiagonal = 2;
  static constexpr float SubMapExtendRatio = 1.0f;

  MapPathController();
  ~MapPathController() override;

  void Init(std::shared_ptr<MapData> levelMap);
  // Builds the grid for a view that reaches so far from the player.
  void InitMap(std::shared_ptr<MapData> levelMap, Vec2 halfView);
  void OnFrame() override;
  void UpdateSubMap(Vec2 playerPosition);
  void OnTileFlagChanged(int x, int y);
  // Tries the neighbours that lie most along `direction` first. Nothing calls it: the order stays the
  // grid's own.
  void OptimizeAdjoinOrder(Vec2 direction);

  // From the first step to the goal; only the start of the way when the budget runs out; empty when there is
  // none.
  std::vector<Vec2> FindPathInter(const PathQuery& query);
  // The same into a list that is kept from search to search, so that searching allocates nothing.
  void FindPathInter(const PathQuery& query, std::vector<Vec2>& path);
  static float EstimateCost(Vec2 start, Vec2 target);
  // What the search would count for walking this way from the query's start; none when the way leaves the
  // map. A way found earlier may meet the grid's other level since, and so seem to cut a wall's corner: that
  // is let through.
  std::optional<float> PathCost(const PathQuery& query, std::span<const Vec2> path) const;
  std::unique_ptr<PathFinder> CreatePathFinder();
  Vec2 GetPathPosTo(IntVector2 dstPoint) const;

  // Open ground, with no trap, enemy or object near.
  bool CheckIsEmptyGrid(IntVector2 point) const;
  bool CheckIsEmptyGrid(Vec2 position) const;
  // The floor that can be reached within `dis` cells of the centre, nearest first.
  std::vector<IntVector2> FindPointsNear(IntVector2 center, float dis) const;
  std::vector<IntVector2> FindPointsNear(Vec2 center, float dis) const;
  // What can be reached from `origin` inside a rectangle, and `wallDepth` cells into the walls around it.
  void FindPointsHavePathInRect(IntVector2 origin, IntVector2 rectP1, IntVector2 rectP2, int wallDepth,
                                std::vector<GraphSearcher_BFS2D::VisitedPoint>& visitedPoints);

  // The grid blocks no line of fire: attacks are let go, and their bullets meet the walls.
  bool RaycastHit(Vec2 /*from*/, Vec2 /*to*/, MapLayer = MapLayer::OutWall1) const { return false; }
  // Meets no cell either, so `hitPoint` is left as it is.
  bool Raycast(Vec3& /*hitPoint*/, Vec3 /*from*/, Vec3 /*direction*/, float /*len*/, MapLayer /*layer*/,
               bool /*checkCost*/, bool /*checkTrap*/) const {
    return false;
  }
  static Vec2 CutRayHorizontal(Vec2 from, Vec2 direction, float y);
  static Vec2 CutRayVertical(Vec2 from, Vec2 direction, float x);

  std::shared_ptr<MapData> map;
  int currentFrameSearchCount = 0;

 private:
  struct FindPathMarkPoint {
    uint32_t sequence = 0;  // of the search that marked it
    float currentCost = 0;
    int fromConcordMapPointIndex = 0;
  };

  struct SubMapSearchingPoint {
    bool operator<(const SubMapSearchingPoint& other) const { return priority < other.priority; }
    int concordMapPointIndex = 0;
    float priority = 0;
  };

  // A neighbour of a juncture point: a sub-cell, or a map cell counted from the sub-map's corner.
  struct JunctureAdjoin {
    bool operator==(const JunctureAdjoin&) const = default;
    bool isSubCell = false;
    IntVector2 point;
  };

  // path_grid.cpp
  void InitRelativeAdjoins();
  void InitMapPoints();
  void CalculateJunctureAdjoins();
  std::vector<JunctureAdjoin> BorderAdjoins(IntVector2 subCell) const;
  std::vector<JunctureAdjoin> RingAdjoins(IntVector2 ringCell) const;
  void UpdateJuncturePoints(IntVector2 lastSubMapOriPos, IntVector2 newSubMapOriPos);
  void UpdateOriginalMapPoint(IntVector2 point);
  void MeasureMapWallDistances();
  int MapPointGroundCost(int cmpIndex, const PathCosts& costs) const;
  void UseOrdinaryAdjoins(IntVector2 point);
  void RebuildWalls();
  void RebuildTraps();
  template <class Mark>
  void ForObjectSubCells(const DestroyableEntity& object, Mark&& mark) const;
  void RebuildObjects(Vec2 playerPosition);
  void MeasureMapObjectCosts();
  void RebuildEnemies();
  void GetAdjoinCmpIndexs(int cmpIndex, std::vector<int>& adjoins) const;
  static int GetEnemyNearCost(IntVector2 enemyPos, IntVector2 pos);

  std::optional<int> PositionToConcordMapPointIndex(Vec2 position) const;
  IntVector2 ConcordMapPointIndexToPoint(int cmpIndex) const;
  Vec2 ConcordMapPointIndexToPosition(int cmpIndex) const;
  bool IsSubMapConcordIndex(int cmpIndex) const { return cmpIndex < subMapPointCount; }
  int OriMapPointToConcordIndex(IntVector2 point) const;
  int SubMapPointToConcordIndex(IntVector2 local) const { return local.x + local.y * subMapSize.x; }
  IntVector2 ConcordIndexToSubMapPoint(int cmpIndex) const {
    return {cmpIndex % subMapSize.x, cmpIndex / subMapSize.x};
  }
  // True for a sub-cell; a map cell answers the local point (0, 0).
  bool GetConcordMapPointIndexInfo(int cmpIndex, IntVector2& subLocalPoint, IntVector2& oriPoint,
                                   Vec2& position) const;
  IntVector2 PositionToSubMapLocalPoint(Vec2 position) const;
  IntVector2 PositionToSubMapWorldPoint(Vec2 position) const;
  IntVector2 PointToSubMapLocalPointCenter(IntVector2 point) const {
    return PointToSubMapLocalPointMin(point) + IntVector2{1, 1};
  }
  Vec2 SubMapLocalPointMinToPosition(IntVector2 local) const;
  bool IsPointInsideSubMap(IntVector2 point) const {
    return CellBox::Sized(subMapPositionOri, subMapSizeOri).Contains(point);
  }
  static int16_t BorderSideIndexToRelativeAdjoinsIndex(int bsIndex);
  IntVector2 PointToSubMapLocalPointMin(IntVector2 point) const {
    return point * SubMapDivision - subMapPosition;
  }
  IntVector2 SubMapLocalPointToPoint(IntVector2 local) const {
    return (local + subMapPosition) / SubMapDivision;
  }
  Vec2 SubMapLocalPointCenterToPosition(IntVector2 local) const;
  bool IsLocalPointInsideSubMap(IntVector2 local) const {
    return CellBox::Sized({0, 0}, subMapSize).Contains(local);
  }
  MapPoint& SubCell(IntVector2 local) { return concordMapPoints[SubMapPointToConcordIndex(local)]; }

  // path_search.cpp
  int SearchBudget(const PathQuery& query) const;
  bool IsConcordMapPointInSearchRange(int cmpIndex, IntVector2 sourceOriPoint) const;
  std::optional<float> StepCost(const PathQuery& query, int from, int to, Vec2 heading, float turnCost,
                                bool mayCutCorners = false) const;
  void TracePath(const PathQuery& query, int start, int goal, std::vector<Vec2>& path) const;
  void PartialPath(int start, std::vector<Vec2>& path);

  std::vector<MapPoint> concordMapPoints;
  // For each map cell, its wall distance as a sub-cell would hold it (`wall_sdf` form; 0 when far or
  // unknown). A map point itself only knows whether it touches a wall, which prices a narrow corridor as open
  // ground until the sub-map reaches it: a walker would then turn back and forth between two ways for good.
  std::vector<uint8_t> mapWallDistances;
  bool mapWallDistancesStale = false;
  // For each map cell, what the breakables add to its sub-cells together, for a walker that minds them. Were
  // only the sub-map to know of them, a row of crates far off would cost nothing, and a walker would turn
  // away from it each time it came near enough to see it, and back once it had left it behind.
  std::vector<int> mapObjectCosts;
  std::vector<FindPathMarkPoint> concordMarks;
  std::vector<std::vector<JunctureAdjoin>> juncturesAdjoinConcordIndexs;  // border sub-cells, then the ring
  std::vector<IntVector2> adjoin8DirsList{{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                          {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
  std::array<int, 8> subMapRelativeAdjoins{};
  std::array<std::vector<int>, 9> oriMapRelativeAdjoins;  // by the side of the map that a cell lies on
  int subMapPointCount = 0;
  int subMapJunctureCount = 0;
  IntVector2 subMapSize;  // in sub-cells; the "Ori" forms are in map cells
  IntVector2 subMapSizeOri;
  IntVector2 subMapPosition;
  IntVector2 subMapPositionOri;
  Vec2 subMapTileSize{};
  float mapUpdateTimer = 0;

  std::vector<IntVector2> updatingPoints;
  PriorityQueue<SubMapSearchingPoint> searchingPoints{MaxSearchCountPerTask};
  uint32_t searchingSequence = 0;
  std::vector<int> tempAdjoins;
  std::unique_ptr<GraphSearcher_FindPointsHavePathInRect> pointsHavePathInRectSearcher;
};

}  // namespace game
