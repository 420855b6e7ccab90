#pragma once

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

}  // namespace game
