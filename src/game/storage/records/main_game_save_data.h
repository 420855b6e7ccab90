#pragma once

#include "game/data/definitions/power_up_data.h"
#include "game/effects/effect_records.h"
#include "game/level/generation/pipeline/level_records.h"

namespace game {

class GameSession;
class LevelSaveData;
class MapData;
struct ObjectsSaveData;

// A saved run: its session, and all that it takes to rebuild the level that it was on.
struct MainGameSaveData {
  ENGINE_RECORD(MainGameSaveData)

  bool HasPendingChoice() const {
    return !pickingSkillBookThemes.empty() || !pickingSkillBookPowerUps.empty();
  }

  float LevelTime = 0;
  std::shared_ptr<MapData> mapData;
  Vec3 playerPos{};
  bool isPlayerStart = false;  // The player has left the starting cell.
  std::shared_ptr<GameSession> sessionData;
  std::vector<EffectStatusData> effectStatusDatas;
  std::shared_ptr<ObjectsSaveData> objectsData;     // Null on a rest level, and before a boss is beaten.
  std::shared_ptr<LevelSaveData> specialLevelData;  // Of a rest or boss level.
  OrderedMap<int, std::shared_ptr<TriggerRoom>> treasureTriggerRoom;
  std::vector<std::pair<int, Vec2>> activePortals;
  ExtraRoomList trapRooms;
  ExtraRoomList hiddenRooms;

  // The ordinary exit, and the special one.
  std::shared_ptr<ExtraRoomData> exitRoomData;
  std::shared_ptr<EnemyGroup> exitEnemyGroup;
  std::vector<int> sealStoneEnemiesId;
  int exitDoorId = 0;
  std::shared_ptr<ExtraRoomData> exitRoomDataSp;
  std::shared_ptr<EnemyGroup> exitEnemyGroupSp;
  std::vector<int> sealStoneEnemiesIdSp;
  int exitDoorIdSp = 0;

  // An offer of power-ups that was open.
  std::vector<EffectTheme> pickingSkillBookThemes;
  std::vector<WeightPowerUpSerialized> pickingSkillBookPowerUps;
  bool pickingSkillBookCanRefresh = false;
};

}  // namespace game
