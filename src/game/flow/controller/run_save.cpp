// The run save: what it holds of the level being played, when it is written, and when it is not.
#include "engine/core/application.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/effects/effect_status_manager.h"
#include "game/flow/controller/run_save_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/map/map_data.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/pipeline/level_save_data.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/level/objects/map/premade_map.h"
#include "game/level/objects/traps/trap_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/role/role_status_data.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/storage/storage_file.h"
#include "game/storage/user_data_manager.h"
#include "game/world/entity/persistent_render_object_data.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Keeps the order of the enemies and gives one id per entry, empty references included.
std::vector<int> ObjectIds(const GameController::Enemies& enemies) {
  std::vector<int> ids;
  ids.reserve(enemies.size());
  for (const Ref<EnemyEntity>& enemy : enemies) ids.push_back(ObjectsManager::ObjectToSavedID(enemy.Get()));
  return ids;
}

// A level that saves none of its objects (a rest level, a boss level before its boss falls) is built anew on
// a resume, without the summons that the heroes brought along: their records then list none.
void LeaveOutSummons(const GameSession& session) {
  for (const auto& info : session.playerInfos) {
    if (!info) continue;
    for (const auto& character : info->characterInfos) {
      const BattleObjectStatus* status = character ? character->status.get() : nullptr;
      // Only a role controller's record lists summons; a missing status or one of another kind is
      // passed over.
      if (auto* record =
              status ? dynamic_cast<RoleControllerStatusData*>(status->statusData.get()) : nullptr) {
        record->summons.clear();
        // An index of -1 matches the emptied list, where no position would be valid.
        record->currentSummonIndex = -1;
      }
    }
  }
}

}  // namespace

// Level time serves as the sign of change: once saved, the run is not due again until the time has
// moved on.
bool GameController::IsSaveDue() const {
  return CurrentPhase != Phase::End && runSave->saveTime != LevelTime;
}

// Wider than IsSaveDue: caching also stamps the save time, so a run that was only cached would
// otherwise look finished and miss the disk.
bool GameController::IsWriteDue() const {
  return IsSaveDue() || (CurrentPhase != Phase::End && runSave->cacheUnwritten);
}

void GameController::AutoSaveGame(bool cacheOnly) {
  if (IsSaveDue()) SaveGame(cacheOnly);
}

// A missing version configuration does not forbid saving; only a set disableDungeonSave does.
bool GameController::KeepsRunSave() {
  const VersionSettings* version = Game::VersionConfigure();
  return !(version && version->disableDungeonSave) && !GameFunctions::IsMultiplayer && !isGuidance() &&
         !IsMonsterTestLevel();
}

// With cacheOnly the run is handed to the save file object and marked as unwritten; otherwise it
// goes to disk. A dead hero, a multiplayer game or a level not yet ready returns early and leaves
// the earlier save as it is.
void GameController::SaveGame(bool cacheOnly) {
  if (const VersionSettings* version = Game::VersionConfigure(); version && version->disableDungeonSave)
    return;
  if (!IsGameReadyForSave || GameFunctions::IsMultiplayer) return;
  const PlayerEntity* main = MyPlayer();
  if (!main || main->IsDead()) return;
  RunSaveFile& file = UserDataManager::GameSaveDataInfo();
  if (isLockingSaving) {
    // A battle room is under way: the run is saved as it was when the room began.
    file.Save();
    // The kept run has now been passed on for writing, so a later pause or quit need not repeat it
    // for the cache's sake.
    runSave->cacheUnwritten = false;
    return;
  }
  if (isGuidance() || IsMonsterTestLevel()) return;
  // Comes before the statuses are collected, so heroes are recorded idle and not in the middle of
  // an action.
  for (const Ref<PlayerEntity>& player : MyPlayers()) {
    if (player) player->GotoIdle();
  }
  // Set for cached and written saves alike, which keeps AutoSaveGame from building the same moment
  // twice.
  runSave->saveTime = LevelTime;
  const std::shared_ptr<MainGameSaveData> save = BuildSaveData(cacheOnly);
  if (cacheOnly) {
    file.SetData(save.get());
    runSave->cacheUnwritten = true;
    LogInfo("Game Cached");
    return;
  }
  // Also when the write fails: the next try waits for another change, not for the next frame.
  runSave->savedAccountValue = AccountValue();
  runSave->cacheUnwritten = false;
  if (file.Save(*save)) {
    LogInfo("Game Saved");
  } else {
    LogInfo("Game kept, since it could not be saved");
  }
}

// Gathers the state of the level into one record. Order matters: hero statuses are refreshed
// first, and LeaveOutSummons may trim them only after it is known whether objects are saved.
std::shared_ptr<MainGameSaveData> GameController::BuildSaveData(bool cacheOnly) {
  auto save = std::make_shared<MainGameSaveData>();
  save->LevelTime = LevelTime;
  save->mapData = map;
  if (map) map->TryGenSaveData(cacheOnly);
  GenPlayerSaveData(false);
  if (const PlayerEntity* main = MyPlayer()) save->playerPos = main->Position();
  save->sessionData = GameSession::Shared();
  for (const ExitRoomInfos& exit : exitRoomInfos) {
    // The ordinary exit and the special ones go to separate fields; of several special exits, the
    // last one stays.
    const bool isExit = exit.type == ExtraRoomSpecialType::Exit;
    (isExit ? save->exitRoomData : save->exitRoomDataSp) = exit.room;
    if (exit.door) (isExit ? save->exitDoorId : save->exitDoorIdSp) = exit.door->id;
  }
  if (levelGen) {
    save->exitEnemyGroup = levelGen->exitEnemyGroup;
    save->exitEnemyGroupSp = levelGen->exitEnemyGroupSp;
    for (const std::shared_ptr<ExtraRoomData>& room : levelGen->trapRooms) {
      if (!room) continue;
      // The rooms are shared with the generator and live on between saves, so without clearing,
      // the ids would pile up with every save.
      room->trap_ids.clear();
      // After a restore a trap that is gone leaves an empty entry.
      for (const Ref<TrapEntity>& trap : room->traps) {
        if (trap) room->trap_ids.push_back(trap->id);
      }
    }
    save->trapRooms = levelGen->trapRooms;
    save->hiddenRooms = levelGen->hiddenRooms;
  }
  SaveExits(*save);
  save->effectStatusDatas = EffectStatusManager::Instance().GetDatas();
  ObjectsManager& objects = *ObjectsManager::Instance();
  // A boss level saves its objects only once the boss has fallen, a rest level saves its own data
  // instead, and other levels save their objects. Where objectsData stays null, the summons have
  // to go too.
  if (isBossLevel()) {
    const std::shared_ptr<BossMapSaveData> boss = GenBossMapSaveData();
    save->specialLevelData = boss;
    if (boss->passed) save->objectsData = std::make_shared<ObjectsSaveData>(objects.GetGameSaveData());
  } else if (isRestLevel()) {
    if (const RestRoomMap* rest = RestRoomMap::Instance()) save->specialLevelData = rest->ExportData();
  } else {
    save->objectsData = std::make_shared<ObjectsSaveData>(objects.GetGameSaveData());
  }
  if (!save->objectsData) LeaveOutSummons(Game::Session());
  save->treasureTriggerRoom = CollectionExtension::CopyWithClones(treasureBoxRoom);
  save->activePortals = activePortals;
  save->isPlayerStart = CurrentPhase == Phase::Game;
  // Only the theme itself is stored, not its drawing weight.
  for (const WeightTheme& theme : pickingSkillBookThemes) save->pickingSkillBookThemes.push_back(theme.theme);
  for (const WeightPowerUp& powerUp : pickingSkillBookPowerUps)
    save->pickingSkillBookPowerUps.push_back(powerUp.Serialize());
  save->pickingSkillBookCanRefresh = pickingSkillBookCanRefresh;
  return save;
}

// Stores the living guards of each exit by id, again split between the ordinary and the special
// exit. An exit without guards leaves its field untouched.
void GameController::SaveExits(MainGameSaveData& save) const {
  for (const ExitRoomInfos& exit : exitRoomInfos) {
    // Guards that are still being called out are saved as none, so a restore calls them out anew. The
    // routine goes on in this level: the door that was hit will not report a hit again.
    if (exit.isExitEliteGenning && !exit.isExitEliteGenned) continue;
    if (exit.sealStoneEnemies.empty()) continue;
    (exit.type == ExtraRoomSpecialType::Exit ? save.sealStoneEnemiesId : save.sealStoneEnemiesIdSp) =
        ObjectIds(exit.sealStoneEnemies);
  }
}

void GameController::GenPlayerSaveData(bool isAcrossingLevel) {
  const auto& infos = Game::Session().playerInfos;
  // Session records and live heroes are matched by position, player first and character second.
  // The loops stop at the shorter list, so a record without a hero keeps its old status.
  for (size_t i = 0; i < infos.size() && i < allPlayers.size(); ++i) {
    if (!infos[i]) continue;
    const auto& characters = infos[i]->characterInfos;
    for (size_t j = 0; j < characters.size() && j < allPlayers[i].size(); ++j) {
      PlayerEntity* player = allPlayers[i][j].Get();
      if (!player || !characters[j]) continue;
      // Moving to the next level takes the status meant for crossing; a save takes the full one,
      // which becomes null if it is not a BattleObjectStatus.
      characters[j]->status = isAcrossingLevel
                                  ? player->GetAcrossLevelStatus()
                                  : std::dynamic_pointer_cast<BattleObjectStatus>(player->GetSaveStatus());
    }
  }
}

std::shared_ptr<BossMapSaveData> GameController::GenBossMapSaveData() const {
  auto boss = std::make_shared<BossMapSaveData>();
  // A missing boss map counts as not passed, so the level's objects are then left out of the save.
  boss->passed = bossMap && bossMap->passed;
  return boss;
}

// Compared as a whole with the values of the last write, so a change in any of the three calls for
// a save.
std::array<int, 3> GameController::AccountValue() {
  const SaveData& account = UserDataManager::UserData();
  return {account.m_diamond, UserDataManager::IAP().m_premiumDiamond, account.highestRuneId};
}

void GameController::SaveIfAccountValueMoved() {
  if (isLockingSaving || !IsGameReadyForSave || runSave->savedAccountValue == AccountValue()) return;
  // Saving sets the heroes idle, which would cut short what the lead is doing.
  const PlayerEntity* lead = MyPlayer();
  // Nothing is marked as saved here, so the difference remains and a later call can still act on
  // it.
  if (lead && lead->Status() != RoleState::Idle) return;
  // Goes through AutoSaveGame, so nothing is written while the level time equals that of the last
  // save.
  AutoSaveGame(false);
}

void GameController::DeleteSaveData() { UserDataManager::DeleteGameSaveData(); }

// Both handlers ask IsWriteDue and write to disk, which also covers a run that was only cached.
// Returning from a pause does nothing.
void GameController::HookApplication() {
  Application::OnPause().Subscribe(this, [this](bool paused) {
    if (paused && IsWriteDue()) SaveGame(false);
  });
  Application::OnQuitting().Subscribe(this, [this] {
    if (!runSave->haveBeenSavedOnQuit && IsWriteDue()) SaveGame(false);
  });
}

}  // namespace game
