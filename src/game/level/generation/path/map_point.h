#pragma once

#include <algorithm>
#include <cstdint>

namespace game {

// Which costs a walker minds.
struct PathCosts {
  float objRadius = -1;  // negative for the default clearance
  bool checkTrap = false;
  bool checkObj = false;
  bool checkEnemy = false;
  bool canGoThroughWall = false;
};

// What it costs to walk over one point of the path grid.
struct MapPoint {
  static constexpr uint8_t WallSDF_Ground = 0;
  static constexpr uint8_t WallSDF_Inside = 255;
  static constexpr int CostGround = 1;
  static constexpr int CostNearWall = 5;
  static constexpr int CostContactWall = 10;
  static constexpr int CostWall = 1000;
  static constexpr int CostTrap = 200;
  static constexpr int CostTrapNear = 20;
  static constexpr int NearWallDistanceDefault = 4;

  void Reset() { wall_sdf = trapCost = enemyCost = objCost = 0; }
  uint8_t WallSDF() const { return wall_sdf; }
  void SetWallSDF(uint8_t value) { wall_sdf = value; }
  void SetAsWall() { wall_sdf = WallSDF_Inside; }
  void SetAsFloor() { wall_sdf = WallSDF_Ground; }
  void SetWallDistance(int distance) { wall_sdf = static_cast<uint8_t>(WallSDF_Inside - distance); }
  bool IsNearWall(int radius) const { return WallSDF_Inside - wall_sdf <= radius; }
  void SetAsTrap() { trapCost = CostTrap; }
  void SetAsNearTrap() { trapCost = IsInsideTrap() ? CostTrap : CostTrapNear; }
  bool IsInsideTrap() const { return trapCost == CostTrap; }
  void AddEnemyCost(int cost) { enemyCost = static_cast<uint8_t>(std::max<int>(enemyCost, cost)); }
  void SetAsDestroyableObjectCost(int cost) {
    objCost = static_cast<uint8_t>(std::min(objCost + cost, UINT8_MAX));
  }
  int GetCost(const PathCosts& costs) const;

  uint8_t wall_sdf = WallSDF_Ground;  // 255 less the distance to the nearest wall; 0 when none was measured
  uint8_t trapCost = 0;
  uint8_t enemyCost = 0;
  uint8_t objCost = 0;
  int16_t adjoinPointsInfoIndex = 0;  // which table lists its neighbours
};

}  // namespace game
