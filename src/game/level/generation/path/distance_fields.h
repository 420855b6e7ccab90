#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/foundation/map/map_data.h"

namespace game {

// The walking distances from one root cell.
class ShortestInfo {
 public:
  // Steps from the root, or -1 for a cell that the flood did not reach.
  int GetShortest(IntVector2 cell) const;
  // The next cell on the way to the root; none for the root and for a cell not reached.
  std::optional<IntVector2> GetShortestPath(IntVector2 cell) const;

 private:
  friend class DistanceFields;

  struct Entry {
    uint64_t sequence = 0;  // of the flood that reached the cell
    int shortest = 0;
    IntVector2 shortestPath;
    bool hugsWall = false;  // the way from the root has never left the wall
  };

  const Entry* Find(IntVector2 cell) const;

  Grid<Entry> entries;
  IntVector2 root;
  uint64_t sequence = 0;
  std::optional<float> lastUpdateTime;
};

struct FloodLimits {
  int max = 0;              // steps; 0 for no limit
  bool checkEnemy = false;  // occupied cells block the way
  bool force = false;       // neither uses the cache nor stays in it
  CellList* saveVisited = nullptr;
  const CellSet* validPoints = nullptr;
};

// Answers walking distances by flooding the map. A field serves every question about its root until the level
// time moves on, and is then recycled, so that steady play allocates nothing.
class DistanceFields {
 public:
  static constexpr int ExtraPooledShortestInfoCount = 4;
  static constexpr int DisposePooledShortestInfoInternal = 600;

  DistanceFields(const MapData& map, const Grid<int>& enemyAtPoint) : map(map), enemyAtPoint(enemyAtPoint) {}

  // Null for a root outside the map. The field is good until the next check.
  const ShortestInfo* CalcDistance(IntVector2 root, const FloodLimits& limits, float now);
  // Once a frame: recycles stale fields, and slowly lets go of spares.
  void CheckShortestInfo(float now);
  size_t SpareCount() const { return pooledShortestInfo.size(); }

 private:
  ShortestInfo& FieldFor(IntVector2 root);
  void Flood(ShortestInfo& field, const FloodLimits& limits);

  const MapData& map;
  const Grid<int>& enemyAtPoint;
  std::vector<std::unique_ptr<ShortestInfo>> shortestInfos;
  std::vector<std::unique_ptr<ShortestInfo>> pooledShortestInfo;
  size_t recentUsedShortestInfoCount = 0;
  int disposePooledShortestInfoFrameCount = 0;
  CellList CalcDistanceQueue;
};

}  // namespace game
