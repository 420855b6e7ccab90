#pragma once

#include <memory>
#include <vector>

#include "engine/core/ordered_map.h"
#include "game/data/settings/level_setting.h"
#include "game/level/generation/pipeline/item_group.h"

namespace game {

class EnemyEntity;
class TrapEntity;
class TriggerRoomEdgeLine;
struct LevelSettingElement;

// Monsters that appear together. The generator spawns those of the open floor; the waves of a trigger room
// and the guards of an exit are only planned, and spawned during play.
struct EnemyGroup {
  ENGINE_RECORD(EnemyGroup)

  // A copy whose monster types are clones of their own.
  std::shared_ptr<EnemyGroup> Clone() const;

  bool toGenElite = false;
  bool isTriggerRoom = false;  // spawned during play
  int triggerRoomWave = 0;
  int maxCount = 0;
  int cores = 0;
  int maxStrength = 0;
  std::vector<WeightMonster> monsterTypes;
  std::vector<int> counts;  // one for each type
  int totalCount = 0;
  IntVector2 center;
  std::vector<IntVector2> points;
  std::vector<int> ids;                                      // of the enemies spawned
  OrderedMap<int, std::vector<int>> dataIdToObjId;           // the same, by monster id
  int eliteId = 0;                                           // a monster id
  OrderedMap<int, std::shared_ptr<ItemGroup>> monsterDrops;  // by each planned monster's running number
};

// A battle room: walls rise around it when the player steps in, and sink when its last wave is dead.
struct TriggerRoom {
  ENGINE_RECORD(TriggerRoom)

  // A copy to save, with waves of its own and no fight under way.
  std::shared_ptr<TriggerRoom> Clone() const;

  OrderedSet<IntVector2> points;
  std::vector<IntVector2> listPoints;  // the same cells
  IntVector2 min;
  IntVector2 max;
  std::vector<IntVector2> wallPoints;  // a closed outline
  int wave = 0;                        // 0 before the fight, from 1 during it, negative after it
  int waveMax = 0;
  int elite = 0;  // 1: the last wave brings one
  int treasureBoxId = 0;
  bool isTriggerByFloor = false;
  std::vector<std::shared_ptr<EnemyGroup>> waveEnemyGroups;
  int layerWall1Id = 0;  // its parts of the level map
  int layerWall2Id = 0;
  int layerColId = 0;

  // The fight; not saved.
  float waiting = -1;  // seconds until the next wave
  bool isGenningEnemies = false;
  std::vector<Ref<EnemyEntity>> currentEnemies;
  Ref<TriggerRoomEdgeLine> edge;
  std::vector<Vec2> convex;
  std::vector<IntVector2> wallBuilingPoints;  // the wall cells in the order in which they rise
};

ENGINE_ENUM(ExtraRoomPathType, None, Hidden, Trap);
ENGINE_ENUM(ExtraRoomSpecialType, None, Start, Exit, Treasure, Shop, Key, Npc, ExitSp);

// What a side room is for.
struct ExtraRoomSettingForGen {
  ENGINE_RECORD(ExtraRoomSettingForGen)

  ExtraRoomSettingForGen() = default;
  // A premade room that the level's parameters name.
  explicit ExtraRoomSettingForGen(const LevelSettingElement* roomSettingElement)
      : roomSettingElement(roomSettingElement) {}
  ExtraRoomSettingForGen(ExtraRoomSpecialType specialType, int extraValue)
      : specialType(specialType), extraValue(extraValue) {}

  ExtraRoomPathType pathType = ExtraRoomPathType::None;
  ExtraRoomSpecialType specialType = ExtraRoomSpecialType::None;
  const LevelSettingElement* roomSettingElement = nullptr;  // names what stands in it; not saved
  int extraValue = 0;                                       // an NPC room's NpcType
};

// A room attached to the main floor by a corridor: the start, an exit, a shop, a hidden room and so on.
struct ExtraRoomData {
  ENGINE_RECORD(ExtraRoomData)

  void Move(IntVector2 shift);

  IntVector2 center;
  std::vector<IntVector2> points;
  std::vector<IntVector2> doorPoints;      // its cells on the side that faces the main floor
  std::vector<IntVector2> reservedPoints;  // the strip in which an exit's door stands
  IntVector2 pathDirection;                // from the room toward the main floor
  ExtraRoomSettingForGen setting;

  // The corridor of a hidden or trap room.
  std::vector<IntVector2> linkPoints;
  std::vector<IntVector2> linkBasePoints;  // where its traps go
  std::vector<bool> linkBaseIsDirX;
  std::vector<IntVector2> linkShadowPoints;     // what the sight block covers
  std::vector<IntVector2> linkAdjacent1Points;  // its first row
  std::vector<IntVector2> linkAdjacent2Points;  // its first two rows
  int breakableWallId = 0;
  std::vector<int> trap_ids;
  bool enterred = false;

  // Not saved.
  std::shared_ptr<ItemGroup> itemGroup;
  std::vector<Ref<TrapEntity>> traps;
};

using ExtraRoomList = std::vector<std::shared_ptr<ExtraRoomData>>;

// The level settings of old, in numbers per floor cell. Nothing reads them any more.
struct LevelSettingOld {
  int frameMax = 100;
  int frameBranch = 5;
  int frameSize = 3;
  int cellSize = 9;
  float enemiesPerPoint = 0.1f;
  float elitePerPoint = 0.01f;
  float treasurePerPoint = 0.01f;
  float trapPerPoint = 0.01f;
  float wallTrapPerPoint = 0.01f;
};

}  // namespace game
