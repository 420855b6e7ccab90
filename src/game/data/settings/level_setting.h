#pragma once

#include "game/foundation/types/tile_type.h"
#include "game/foundation/weight_object.h"

namespace engine {
class Tile;
}  // namespace engine

namespace game {

ENGINE_ENUM(MonsterRating, None = 0, Low = 1, Medium = 2, High = 3);

struct WeightPrefab : WeightObject {
  ENGINE_RECORD(WeightPrefab)
  AssetRef<Template> prefab;
};

struct WeightTile : WeightObject {
  ENGINE_RECORD(WeightTile)
  AssetRef<Tile> value;
};

// A kind of enemy that a level can hold.
struct WeightMonster : WeightObject {
  ENGINE_RECORD(WeightMonster)
  int id = 0;
  MonsterRating rating = MonsterRating::None;
  std::string nums;  // Weighted group sizes, as "2-3,700|4,300".
  std::string name;
  AssetRef<Template> prefab;  // For a monster without a row.

  // Derived by Init.
  std::vector<WeightInt> weightNums;

  void Init();
  WeightMonster Clone() const { return *this; }
};

// The enemies of one level, and its map if that is made by hand.
struct LevelSetting : Asset {
  ENGINE_CLASS(LevelSetting)
  bool isBossLevel = false;
  AssetRef<Template> mapPrefab;
  float highGroupRate = 0;
  std::vector<WeightMonster> fixedEnemy;
  std::vector<WeightMonster> randomEnemy;
  std::vector<WeightMonster> elite;
  int randomEnemyTypeMin = 0;
  int randomEnemyTypeMax = 0;

  void Init();
};

// How many of a template a map of the older generator placed, and where. No asset holds one any more.
struct RatePrefab {
  ENGINE_RECORD(RatePrefab)
  int num = 0;
  float numPerPoint = 0;
  AssetRef<Template> prefab;
  TileType miniMapTile = TileType::Floor;
  TileType miniPaletteTile = TileType::Undefined;
  bool isStaticBlock = false;
  bool randomRotate90 = false;
  bool isBlock = false;
  bool room = false;
  int dropId = 0;
};

// The frame and room sizes of the older map generator, as its designers left them. No asset holds one any
// more.
struct MapGenInfo {
  ENGINE_RECORD(MapGenInfo)
  int frameMax = 300;
  int frameBranch = 5;
  int frameSize = 2;
  int cellSize = 1;
  int branchLenMin = 10;
  int branchLenMax = 30;
  int frameRangeX = 100;
  int frameRangeY = 100;
  int expandRoomMin = 4;
  int expandRoomMax = 6;
  float expandRoomSplitMult = 3.0f;
  int expandRoomAreaMin = 100;
  int expandRoomAreaMax = 500;
  int expandRoomLenMin = 5;
  int expandRoomLenMax = 30;
  float expandRoomFillRatio = 0.5f;
};

}  // namespace game
