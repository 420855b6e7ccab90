#include "game/storage/records/main_game_save_data.h"

#include "engine/reflect/type.h"
#include "game/flow/game_session.h"
#include "game/level/generation/map/map_data.h"
#include "game/level/generation/pipeline/level_save_data.h"
#include "game/world/entity/persistent_render_object_data.h"

namespace game {

ENGINE_DESCRIBE(MainGameSaveData) {
  ENGINE_FIELD(LevelTime).Key(0);
  ENGINE_FIELD(mapData).Key(1);
  ENGINE_FIELD(playerPos).Key(2);
  ENGINE_FIELD(sessionData).Key(3);
  ENGINE_FIELD(effectStatusDatas).Key(7);
  ENGINE_FIELD(objectsData).Key(8);
  ENGINE_FIELD(treasureTriggerRoom).Key(12);
  ENGINE_FIELD(specialLevelData).Key(13);
  ENGINE_FIELD(activePortals).Key(14).NilWhenEmpty();
  ENGINE_FIELD(isPlayerStart).Key(15);
  ENGINE_FIELD(sealStoneEnemiesId).Key(16);
  ENGINE_FIELD(exitEnemyGroup).Key(17);
  ENGINE_FIELD(exitRoomData).Key(18);
  ENGINE_FIELD(trapRooms).Key(19);
  ENGINE_FIELD(hiddenRooms).Key(20);
  ENGINE_FIELD(pickingSkillBookThemes).Key(21).NilWhenEmpty();
  ENGINE_FIELD(pickingSkillBookPowerUps).Key(22).NilWhenEmpty();
  ENGINE_FIELD(pickingSkillBookCanRefresh).Key(23);
  ENGINE_FIELD(sealStoneEnemiesIdSp).Key(24);
  ENGINE_FIELD(exitEnemyGroupSp).Key(25);
  ENGINE_FIELD(exitRoomDataSp).Key(26);
  ENGINE_FIELD(exitDoorId).Key(27);
  ENGINE_FIELD(exitDoorIdSp).Key(28);
}

}  // namespace game
