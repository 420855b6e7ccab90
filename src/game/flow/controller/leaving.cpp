// Leaving a level through an exit, the jumps between levels, the end of the tutorial, and the ways out of
// the run.
#include "game/ai/core/global_enemy_controller.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/devtools/tests/game_test_manager.h"
#include "game/effects/effect_status_manager.h"
#include "game/flow/controller/run_save_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/panel_host.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/services/platform_api.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menus/guidance/guidance_manager.h"
#include "game/ui/menus/panel_char_select_pages.h"
#include "game/ui/panels/dialogs.h"
#include "game/world/manager/objects_manager.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// Compared with difficulty ids in OnFirstFinishGuidance; it is not a position in the list.
constexpr int kDefaultDifficultyAfterGuidance = 200;  // offered first at the end of the tutorial

}  // namespace

// ---- Using an exit

void GameController::OnExitCurrentLevel(ExitPointEntity* exit) {
  if (CurrentPhase == Phase::End) return;
  // A test that ends its run here has set up the next one already.
  if (Game::Tester && Game::Tester->OnLevelEnd()) return;
  // Stays Exit when there is no door, when the door is not listed, or when its room has the type
  // None. SkipGuidance relies on this when it passes null.
  ExtraRoomSpecialType exitType = ExtraRoomSpecialType::Exit;
  if (exit) {
    for (const ExitRoomInfos& info : exitRoomInfos) {
      if (info.door.Get() != exit) continue;
      if (info.type != ExtraRoomSpecialType::None) exitType = info.type;
      break;
    }
  }
  NextLevel(exitType, false);
}

// Closes the books on the current level before the session moves on. Statistics, progression and
// the save all read the session, so they must come before the calls that change its level. The
// tutorial and the last level leave early, each with its own ending.
void GameController::NextLevel(ExtraRoomSpecialType exitType, bool isCheat) {
  PlayerEntity* main = MyPlayer();
  if (main) AudioManager::PlayRandomSfx(AudioUseType::DungeonTransport, main->Position2D());
  // The clock outlives the level, so a slowdown still running would otherwise carry into whatever
  // comes next.
  EndTimeSlowAll();
  GameSession& session = Game::Session();
  // A skipped level leaves no statistics. It earns experience only when the debug setting asks for
  // it, and rest levels earn none either way.
  if (isCheat) {
    if (DebugSettings::Instance().calcFullExpOnJumpLevel && !isRestLevel()) CountSkippedLevelAsFought();
  } else if (!isGuidance() && !isRestLevel()) {
    RecordStatisticsOnLevelPassed();
    Game::Progression().OnPassLevel(session.LevelId);
  }

  StatisticsManager& statistics = Game::Statistics();
  if (isGuidance()) {
    GuidanceManager::Instance()->SetFinished();
    statistics.RecordGameEnd(GameEndType::GameFinished, nullptr, GameQuitType::Unknown);
    GameEnd(main);
    // A count of 1 or less is treated as the first time through and leads to the choice of
    // difficulty; from 2 on the player goes straight to choosing a character.
    if (statistics.QueryInt(RecordItem::GuidancePassCount) > 1)
      StartNewGameFromCharSelect();
    else
      OnFirstFinishGuidance();
    return;
  }
  if (!Game::Session().HasNextLevel(/*isCheat=*/false)) {
    // The run is not saved: victory deletes the save.
    Win(main);
    return;
  }
  if (IsSaveDue()) SaveGame(false);
  GameEnd(main);
  statistics.RecordGameEnd(GameEndType::GamePassLevel, nullptr, GameQuitType::Unknown);
  GameSession& moving = Game::Session();
  const int jumpLevelId = DebugSettings::Instance().jumpLevelId;
  // The drop test level can name its successor through the debug settings; ids below 1 mean no
  // jump.
  if (IsTestDropsLevel() && jumpLevelId >= 1) {
    moving.SetSpeicalLevel(SpecialLevelType::None);
    moving.SetLevelById(jumpLevelId);
  } else if (isRestLevel() || !moving.LevelMeta || moving.LevelMeta->isNextRest <= 0) {
    // Taken from a rest level, from a level without meta data, or from one that no rest level
    // follows. The remaining case goes through GoRest, which reloads the scene itself, hence the
    // return there before ReloadScene.
    moving.NextLevel(exitType, isCheat);
  } else {
    // The level is followed by its rest level.
    if (moving.HasNextLevel(isCheat)) GoRest();
    return;
  }
  ReloadScene();
}

// Pays out a skipped level as if it had been cleared. It adds up three sources: living enemies
// already in the level, the group at the exit, and the waves that treasure rooms have yet to send.
void GameController::CountSkippedLevelAsFought() {
  GameProgressionSystem& progression = Game::Progression();
  int counted = 0;
  // Every enemy of the level, also those sleeping out of view.
  for (RenderEntity* entity : ObjectsManager::Instance()->GetRegisteredObjects()) {
    const auto* enemy = dynamic_cast<const EnemyEntity*>(entity);
    // Enemies that are dead or stand on another team do not count.
    if (!enemy || enemy->ObjectType != RenderObjectType::Enemy || enemy->team != Team::Enemy ||
        enemy->IsDead())
      continue;
    progression.OnPlayerKillEnemy(*enemy);
    ++counted;
  }
  const auto countGroup = [&](const EnemyGroup& group) {
    // Types and counts are parallel lists, and the shorter one sets the limit. Counts of 2 and 1
    // give two kills of the first type and one of the second.
    for (size_t i = 0; i < group.monsterTypes.size() && i < group.counts.size(); ++i) {
      for (int k = 0; k < group.counts[i]; ++k) {
        progression.OnPlayerKillEnemy(group.monsterTypes[i].id);
        ++counted;
      }
    }
  };
  if (levelGen && levelGen->exitEnemyGroup) countGroup(*levelGen->exitEnemyGroup);
  for (const auto& [id, room] : treasureBoxRoom) {
    // Rooms with a negative wave are passed over. The others count from their current wave: at
    // wave 1 with waveMax 3 and three groups, waves 1 and 2 are added. The list size also bounds
    // the loop, in case waveMax is larger.
    if (!room || room->wave < 0) continue;
    for (int wave = room->wave; wave < room->waveMax && wave < static_cast<int>(room->waveEnemyGroups.size());
         ++wave) {
      if (room->waveEnemyGroups[wave]) countGroup(*room->waveEnemyGroups[wave]);
    }
  }
  const GameSession& session = Game::Session();
  // NextLevel does not report the pass for a cheat, so it is done here, while the session still
  // names the skipped level.
  progression.OnPassLevel(session.LevelId);
  LogInfo("Exp passing {} left monsters: {}", session.LevelId, counted);
  LogInfo("Exp passing {} sum: {}", session.LevelId, session.Experience);
}

void GameController::RecordStatisticsOnLevelPassed() {
  const GameSession& session = Game::Session();
  const int level = session.LevelId;
  StatisticsManager& statistics = Game::Statistics();
  const PlayerEntity* main = MyPlayer();
  if (!main) return;
  // Without role data only the power-ups are left out; the character's own records below are still
  // written.
  if (main->data) {
    for (const std::shared_ptr<PowerUpStatus>& status : main->data->powerUps) {
      if (!status || !status->data) continue;
      const int dataId = status->data->dataId;
      if (status->data->IsSkill()) {
        statistics.CommonRecord(RecordItem::SkillLevelPassed, dataId, level, 0);
      } else if (status->data->IsPassive()) {
        statistics.CommonRecord(RecordItem::PowerUpPassiveLevelPassed, dataId, level, 0);
        // Here the level goes in as the last argument and the key beside the id stays empty,
        // unlike the record above, which is keyed by level.
        statistics.CommonRecord(RecordItem::PowerUpPassiveLevelReachMax, dataId, {}, level);
      }
    }
  }
  const int character = main->GetCharacterId();
  statistics.CommonRecord(RecordItem::CharacterLevelPassed, character, level, 0);
  statistics.CommonRecord(RecordItem::CharacterLevelPassedDifficulty, character,
                          session.LevelIdCombineDifficulty(), 0);
}

// ---- The end of the tutorial

// The first run after the tutorial goes on with the tutorial's hero, at the difficulty the player picks.
void GameController::OnFirstFinishGuidance() {
  const DataManager& data = Game::Data();
  std::vector<const DifficultySettings*> open;
  for (const DifficultySettings* difficulty : data.difficultySettingsList) {
    // The order of the settings list is kept, and the positions in this list are what the
    // selection panel answers with.
    if (difficulty && !data.CheckDifficultyLocked(difficulty->difficultyId)) open.push_back(difficulty);
  }
  PanelHost& ui = *PanelHost::Current();
  const std::string finishing = MLString(MLKey::ui_guidance_finishing).Value();
  // The dialogs answer later, when this controller may be gone, so each callback tests the
  // reference before using it.
  const Ref<GameController> self(this);
  // With one open difficulty or none there is nothing to choose, so the message only confirms and
  // the stored difficulty stays as it is.
  if (open.size() <= 1) {
    ui.ShowMessageDialog(finishing, [self] {
      if (self) self->StartNewGameWithCurrentCharacter();
    });
    return;
  }
  // If the panel cannot be had, the run starts at once with the stored difficulty, so the player
  // is not left in a finished tutorial.
  auto* selection = ui.GetPanel<PanelSelection>(PanelType::Selection, UILayer::Normal);
  if (!selection) {
    StartNewGameWithCurrentCharacter();
    return;
  }
  std::vector<std::string> names;
  std::vector<int> ids;
  int defaultOption = 0;
  for (size_t i = 0; i < open.size(); ++i) {
    names.push_back(open[i]->difficultyName.Value());
    ids.push_back(open[i]->difficultyId);
    // An index into the open list, not an id: with ids 100, 200 and 300 open, option 1 is offered
    // first. If the id is not open, option 0 is.
    if (open[i]->difficultyId == kDefaultDifficultyAfterGuidance) defaultOption = static_cast<int>(i);
  }
  const std::string question = finishing + "\n" + MLString(MLKey::ui_guidance_selectDifficulty).Value();
  selection->Init(
      question, false,
      [self, ids](int chosen) {
        // An answer outside the list is brought to the nearest end, so -1 picks the first. The
        // upper bound is valid because at least two ids were collected. The callback holds its own
        // copy of them, as the local list is gone by then.
        const int index = std::clamp(chosen, 0, static_cast<int>(ids.size()) - 1);
        // Stored before the new run starts, and stored even if the controller no longer exists.
        UserDataManager::UserData().difficulty = ids[index];
        if (self) self->StartNewGameWithCurrentCharacter();
      },
      defaultOption, names);
  selection->Push();
}

void GameController::AskSkipGuidance() {
  if (!isGuidance()) return;
  PanelHost::Current()->ShowConfirmDialogML(
      MLString(MLKey::guidance_ask_skip),
      [self = Ref<GameController>(this)] {
        if (self) self->SkipGuidance();
      },
      true, false);
}

void GameController::SkipGuidance() {
  // Checked again because the player's answer arrives later than the question, and the tutorial
  // may be over by then.
  if (!isGuidance()) return;
  GuidanceManager::Instance()->SetFinished();
  // Without a door this takes the normal way out, so skipping ends in the same tutorial branch of
  // NextLevel as finishing does.
  OnExitCurrentLevel(nullptr);
}

// ---- Moving the run to another level

void GameController::ReloadScene() {
  // Nothing more is saved from a level that is being left.
  IsGameReadyForSave = false;
  // The hero's data is gathered before the objects are told of the crossing. The session must
  // already name the destination when this method is called, which is why the jumps below set the
  // level first and reload last.
  GenPlayerSaveData(true);
  ObjectsManager::Instance()->OnBeforeAcrossLevel();
  Game::PlayNextGame();
}

void GameController::GoRest() {
  Game::Session().SetRestLevel();
  ReloadScene();
}

void GameController::NextChapter(bool isCheat) {
  Game::Session().NextChapter(isCheat);
  ReloadScene();
}

void GameController::GoLevel(int chapter, int section) {
  Game::Session().SetLevel(chapter, section);
  ReloadScene();
}

void GameController::GoRestLevel(int chapter, int section) {
  GameSession& session = Game::Session();
  session.SetLevel(chapter, section);
  session.SetRestLevel();
  ReloadScene();
}

void GameController::GoLevelById(int levelId) {
  Game::Session().SetLevelById(levelId);
  ReloadScene();
}

void GameController::GoCurrentBossLevel() {
  GameSession& session = Game::Session();
  const int chapter = session.Chapter();
  const auto& maxSection = Game::Data().MaxSection;
  const auto found = maxSection.find(chapter);
  // A chapter with no recorded last section leaves both the session and the scene untouched.
  if (found == maxSection.end()) return;
  session.SetLevel(chapter, found->second);
  ReloadScene();
}

// ---- Leaving the run

void GameController::ResetGameComponents() {
  BackpackData::UnsetInstance();
  Game::Session().Reset();
  AudioManager::OnEndBattleImmediately();
  // The enemy controller, the objects manager and the game controller may each be absent, so this
  // also works when no level is loaded.
  if (GlobalEnemyController* enemies = GlobalEnemyController::Instance()) enemies->Clear();
  if (ObjectsManager* objects = ObjectsManager::Instance()) objects->OnDiscardLevel();
  EffectStatusManager::Instance().Reset();
  if (GameController* self = Instance()) {
    self->CurrentPhase = Phase::None;
    // The scene fades out for a while yet: a pause or quit then must not save the reset run.
    self->IsGameReadyForSave = false;
  }
}

void GameController::StartNewGameFromCharSelect() {
  ResetGameComponents();
  Game::GoToSelectCharacterScene();
}

void GameController::StartNewGameWithCurrentCharacter() {
  const PlayerEntity* main = MyPlayer();
  std::vector<int> characters;
  // Read before the reset, which discards the level's objects. Without a hero the list stays
  // empty, and the new game starts just as StartNewGameWithRandomCharacter starts it.
  if (main) characters.push_back(main->GetCharacterId());
  ResetGameComponents();
  Game::PlayNewGame(characters, 0, GameMode::None);
}

void GameController::StartNewGameWithRandomCharacter() {
  ResetGameComponents();
  Game::PlayNewGame({}, 0, GameMode::None);
}

void GameController::GotoTitle() {
  // Must come before the reset: the quit record and the save need the run, and the reset clears
  // the session and bars saving.
  OnQuit(GameQuitType::GotoTitle);
  ResetGameComponents();
  Game::GoToSelectStartScene();
}

void GameController::OnQuit(GameQuitType quitType) {
  LogInfo("Game Quit: {}", EnumName(quitType));
  Game::Statistics().RecordGameEnd(GameEndType::GameQuit, nullptr, quitType);
  if (IsWriteDue()) SaveGame(false);
  // Set whether or not a save was due, so it marks that the quit has been handled rather than that
  // something was written.
  runSave->haveBeenSavedOnQuit = true;
}

void GameController::Logout() {
  // Neither records a quit nor saves, unlike GotoTitle; a caller that wants the run kept has to
  // call OnQuit first.
  ResetGameComponents();
  Game::Platform().Logout();
}

void GameController::TestSaveAndLoadGame() {
  // Saving first is essential, since the reset wipes the run that PlaySavedGame is to bring back.
  SaveGame(false);
  ResetGameComponents();
  Game::PlaySavedGame();
}

}  // namespace game
