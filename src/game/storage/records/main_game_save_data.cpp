/*
 * Describes the fields of a saved run and refuses one that could not be played. Once a run is
 * read, CheckRun tests its numbers and its map, then, if it has a session and the tables are
 * loaded, its ids and players against those tables. A failed test throws through Refuse, so the
 * read ends at the first problem with a message that names it.
 */
#include "game/storage/records/main_game_save_data.h"

#include "engine/reflect/record.h"
#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/flow/game_session.h"
#include "game/foundation/map/map_data.h"
#include "game/level/generation/pipeline/level_save_data.h"
#include "game/world/entity/persistent_render_object_data.h"

namespace game {
namespace {

// The largest map side that the generator makes is far below this; a larger one is no map of this game.
constexpr int kMostMapCells = 1024;

// Since this does not return, the code after a failed test can rely on the tested condition
// without a return of its own.
[[noreturn]] void Refuse(std::string reason) { throw RecordError("the saved run makes no sense: " + reason); }

void CheckPlayer(const SessionPlayerInfo& player, const DataManager& tables) {
  for (const int heroId : player.characterIds) {
    if (!tables.GetCharacterData(heroId)) Refuse(fmt::format("hero {} is not in the table", heroId));
  }
  // The index must name an existing hero: with 3 heroes, 0 to 2 pass. An empty team fails for
  // every index, 0 included.
  if (player.CurrentIndex < 0 || player.CurrentIndex >= std::ssize(player.characterIds))
    Refuse(fmt::format("it plays character {} of {}", player.CurrentIndex, player.characterIds.size()));
  // Fewer character records than heroes are accepted; only a surplus is refused.
  if (player.characterInfos.size() > player.characterIds.size())
    Refuse(
        fmt::format("{} characters for {} heroes", player.characterInfos.size(), player.characterIds.size()));
  for (const int capacity : {player.UltraCapacity, player.SpecialCapacity}) {
    if (capacity < 0) Refuse(fmt::format("an energy capacity of {}", capacity));
  }
  // Energy need only be finite here; it is not compared with its capacity.
  for (const float energy : {player.UltraEnergy, player.SpecialEnergy}) {
    if (!std::isfinite(energy)) Refuse(fmt::format("an energy of {}", energy));
  }
  // A player without a backpack ends the check here, so a test of any other field belongs above
  // this line.
  if (!player.backpack) return;
  for (const auto& [usage, count] : player.backpack->currency) {
    if (count < 0) Refuse(fmt::format("{} {}", usage, count));
  }
}

// What the tables and the level builder take on trust is checked as the run is read, so that a run that
// cannot be played is refused before the title offers it.
void CheckRun(const MainGameSaveData& run) {
  // The finite test is needed beside the sign test, because NaN < 0 is false and would pass.
  if (!std::isfinite(run.LevelTime) || run.LevelTime < 0)
    Refuse(fmt::format("a level time of {}", run.LevelTime));
  if (!std::isfinite(run.playerPos.x) || !std::isfinite(run.playerPos.y) || !std::isfinite(run.playerPos.z))
    Refuse("the hero stands at a position that is no number");
  if (run.mapData) {
    const IntVector2 size = run.mapData->size;
    // Sides from 1 to 1024 pass. The size is settled first, since the layers are then measured
    // against it.
    if (size.x <= 0 || size.y <= 0 || size.x > kMostMapCells || size.y > kMostMapCells)
      Refuse(fmt::format("a map of {} by {}", size.x, size.y));
    for (const Grid<TileType>& layer : run.mapData->preTileType) {
      // Each layer has to cover the map exactly: a layer of 40 by 30 in a map of 40 by 32 is
      // refused.
      if (layer.Width() != size.x || layer.Height() != size.y)
        Refuse(fmt::format("a layer of {} by {} in a map of {} by {}", layer.Width(), layer.Height(), size.x,
                           size.y));
    }
  }
  const GameSession* session = run.sessionData.get();
  // What follows needs both the session and the tables. A run read before the tables are loaded
  // passes with its ids unchecked.
  if (!session || !DataManager::IsLoaded()) return;
  const DataManager& tables = DataManager::Instance();
  // Levels of this type skip the lookup of their id. For the others only the existence of the
  // level matters; isRest is not used further.
  if (session->levelType != LevelType::Speical) {
    bool isRest = false;
    if (!tables.GetLevelMetaSettingById(session->LevelId, isRest))
      Refuse(fmt::format("level {} does not exist", session->LevelId));
  }
  if (session->levelType == LevelType::Normal && !run.mapData) Refuse("the saved level has no map");
  if (!tables.GetDifficultySettingsById(session->difficultyId))
    Refuse(fmt::format("difficulty {} does not exist", session->difficultyId));
  if (!std::isfinite(session->time) || session->time < 0)
    Refuse(fmt::format("a run time of {}", session->time));
  // Empty player entries are allowed and skipped.
  for (const auto& player : session->playerInfos) {
    if (player) CheckPlayer(*player, tables);
  }
}

}  // namespace

ENGINE_DESCRIBE(MainGameSaveData) {
  type.AfterRead([](MainGameSaveData& run) { CheckRun(run); });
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
