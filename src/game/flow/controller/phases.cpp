// The run controller's phases, the kind of level, and the start of a level: loading, building, and the
// moment the player may move.
#include "engine/assets/assets.h"
#include "engine/camera/follow_camera.h"
#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/rows/level_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/chapter_setting.h"
#include "game/devtools/tests/game_test_manager.h"
#include "game/effects/effect_status_manager.h"
#include "game/flow/controller/battle_rooms_state.h"
#include "game/flow/controller/camera_state.h"
#include "game/flow/controller/debug_looks_state.h"
#include "game/flow/controller/feedback_state.h"
#include "game/flow/controller/game_time_state.h"
#include "game/flow/controller/markers_state.h"
#include "game/flow/controller/pause_state.h"
#include "game/flow/controller/run_save_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/managers.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/ui_index.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/input_controller.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/pipeline/level_save_data.h"
#include "game/level/objects/hints/skill_hint_entity.h"
#include "game/level/objects/interactables/bubble_entity.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/player/player_entity.h"
#include "game/services/screens/panel_movie.h"
#include "game/services/show_app_version.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/menus/guidance/guidance_controller.h"
#include "game/ui/menus/guidance/guidance_manager.h"
#include "game/ui/panels/panel_loading.h"
#include "game/ui/run/hud/float_text_entity.h"
#include "game/ui/run/panels/panel_block_start.h"
#include "game/ui/widgets/screen_adapters.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Takes a level from scene creation to the player's first step and answers questions about its
// phase and kind. OnStart enters Load and runs TotalInitCoroutine, which awaits InitCoroutine and
// the movie, then calls InitCoroutineEnd; from there BeginPlay reaches OnRealStart, at once or
// after a panel or choice closes. IsLoad and IsChangingLevel, settled before BuildLevel, select
// the save, next-level or new-run path and the order in which characters and objects come in.
// CheckPlayerStart makes the last phase change. Progress is counted in steps on the shared loading
// panel, which may be absent.
constexpr int kLoadingSteps = 100;
// Passed to the preload in place of a level id when the session's LevelId is below 1.
constexpr int kPreloadLevelWithoutLevel = 101;
constexpr float kBackdropDepth = 8;

const GameSession& Session() { return Game::Session(); }

std::string RealTimeText() { return fmt::format("{}", Clock::RealTime()); }

}  // namespace

ENGINE_DESCRIBE(FlashColorSetting) { ENGINE_FIELDS(type, color, time); }

ENGINE_DESCRIBE(GameController) {
  type.Base<Component>();
  ENGINE_FIELDS(mainFollowCamera, path, lightFollow, skillMask, cameraTarget, upThroughMask, miniMap,
                pointLightBoss, highRenderersRoot, initPrefabs, flashColorSetting);
}

GameController::GameController()
    : camera(std::make_unique<CameraState>()),
      gameTime(std::make_unique<GameTimeState>()),
      pausing(std::make_unique<PauseState>()),
      battleRooms(std::make_unique<BattleRoomsState>()),
      markers(std::make_unique<MarkersState>()),
      feedback(std::make_unique<FeedbackState>()),
      debugLooks(std::make_unique<DebugLooksState>()),
      runSave(std::make_unique<RunSaveState>()) {
  // The controller that lives is the run's context and its control: the singleton's own reference tests false
  // once it ends.
  RunContext::SetFinder([]() -> RunContext* { return Instance(); });
  RunControl::SetFinder([]() -> RunControl* { return Instance(); });
}

// Defaulted here because destroying the unique_ptr members needs the complete state types, which
// this file includes.
GameController::~GameController() = default;

// ---- Phase and kind of level

bool GameController::IsBeforeGamePhase() {
  // No controller counts as before the game, so callers get true where none exists. The two checks
  // below answer false in that case.
  const GameController* self = Instance();
  return !self || self->CurrentPhase == Phase::None || self->CurrentPhase == Phase::Load;
}

bool GameController::IsInGamePhase() {
  const GameController* self = Instance();
  return self && (self->CurrentPhase == Phase::GameBeforePlayerMove || self->CurrentPhase == Phase::Game);
}

bool GameController::IsInGamePhaseAfterPlayerMoved() {
  const GameController* self = Instance();
  return self && self->CurrentPhase == Phase::Game;
}

bool GameController::isNormalLevel() { return Session().levelType == LevelType::Normal; }
bool GameController::isRestLevel() {
  // A rest level comes in two forms, as a level type of its own or as a special level. BuildLevel
  // handles them in separate branches, and only the first can be restored from a save.
  return Session().levelType == LevelType::Rest || Session().IsSpeicalLevel(SpecialLevelType::RestLevel);
}
bool GameController::isBossLevel() { return Session().levelType == LevelType::Boss; }
bool GameController::isGuidance() { return Session().IsSpeicalLevel(SpecialLevelType::Guidance); }
bool GameController::IsMonsterTestLevel() { return Session().IsSpeicalLevel(SpecialLevelType::MonsterTest); }
bool GameController::IsTestDropsLevel() { return Session().IsSpeicalLevel(SpecialLevelType::TestDrops); }
bool GameController::JoystickMode() { return Game::Input().ShouldShowJoystickHint(); }
double GameController::SessionTime() { return Session().time; }
void GameController::SetSessionTime(double seconds) { Game::Session().time = seconds; }

Vec3 GameController::GetTileSize() const {
  constexpr Vec3 kTileSizeWithoutMap{1.28f, 1.28f, 0};
  // Without a map the tiles count as 1.28 by 1.28. The depth is 0 either way.
  return map ? Vec3(map->tileSize.x, map->tileSize.y, 0) : kTileSizeWithoutMap;
}

void GameController::OnGraphicsSettingsUpdated() {
  const OptionsData& options = UserDataManager::Options();
  if (mainFollowCamera) {
    if (auto* bloom = mainFollowCamera->GetComponent<Bloom>())
      bloom->SetEnabled(options.GetBool(Options::Item::Bloom));
  }
  feedback->shouldDamageNumber = options.GetBool(Options::Item::DamageNumber);
  // Between levels, and in the menus, there is no objects manager to tell.
  if (ObjectsManager* objects = ObjectsManager::Instance()) objects->OnGraphicsSettingsUpdated();
}

// ---- Creation and destruction

void GameController::OnCreate() {
  SingletonComponent::OnCreate();
  // A second controller is not the Instance and stops here, before it could create another canvas
  // or black out the screen.
  if (Instance() != this) return;
  if (!Game::HaveInited()) LogError("Init not completed when entering game scene");
  Game::CurrentScene = GameScene::Main;
  ResourceManager::CreateFromPrefab(ResourceManager::GetResourceGO(ResType::PrefabUI, CanvasPrefabName),
                                    Vec3(0));
  // The screen stays black until InitCoroutine, or EndFailedLoading, sets the alpha back to 0
  // under the same usage.
  PanelHost::Current()->SetFadeBlackAlpha(1, FadeBlackUsage::None);
  HookApplication();
}

void GameController::OnStart() {
  // Set before the routine starts, so IsBeforeGamePhase stays true through loading and the movie,
  // until InitCoroutineEnd.
  CurrentPhase = Phase::Load;
  StartRoutine(TotalInitCoroutine());
}

void GameController::OnDestroy() {
  SingletonComponent::OnDestroy();
  if (optionsNeedSave) UserDataManager::SaveOptions();
  AudioManager::ResetOnSceneChange();
  InputController& input = Game::Input();
  input.TryStopVibration();
  // Ends what SetUpLevelUI and OnRealStart began. Those callbacks hold this controller, so one
  // left behind would run on a destroyed object. A guidance level never started the two commands,
  // yet they are ended here all the same.
  input.EndListenToCmd(InputSet::Game, InputCmd::Map, this);
  input.EndListenToCmd(InputSet::Game, InputCmd::OpenMap, this);
  input.OnInputDeviceDetached.Unsubscribe(this);
  BubbleEntity::ClearCurrent();
}

// ---- The level start

namespace {

// Closes the loading panel after a failed step and says so.
void EndFailedLoading(PanelLoading* panelLoading) {
  if (panelLoading) panelLoading->Pop();
  if (PanelHost* ui = PanelHost::Current()) {
    // The failure may have come before InitCoroutine lifted the black, which would leave the
    // dialog behind a dark screen.
    ui->SetFadeBlackAlpha(0, FadeBlackUsage::None);
    ui->ShowMessageDialog("The level could not be loaded.", [] { Game::GoToSelectStartScene(); });
  } else {
    // With no panel host there is nothing to show a message on, so the way back is taken directly.
    Game::GoToSelectStartScene();
  }
}

}  // namespace

Routine GameController::TotalInitCoroutine() {
  // Time stands still only for the first moments: DoBasicInit sets the scale back to 1.
  Clock::SetTimeScale(0);
  // A step that fails ends the loading: the player is told and taken back to the title, never left
  // in front of a loading screen that no longer moves.
  bool failed = false;
  // Covers InitCoroutine and what it awaits. The movie and InitCoroutineEnd run after the try
  // block.
  try {
    co_await InitCoroutine();
  } catch (...) {
    LogException("level start");
    failed = true;
  }
  if (failed) {
    EndFailedLoading(panelLoading.Get());
    co_return;
  }
  LoadZooming();
  if (panelLoading) panelLoading->SetProgress(1);
  // Awaited before InitCoroutineEnd, so the phase is still Load and the playing UI still hidden
  // while the movie runs.
  co_await PlayFirstTimeMovie();
  InitCoroutineEnd();
  IsGameReadyForSave = true;
  // The run is kept as its level begins, so that a game that ends without a word (killed, or the power
  // gone) continues from here: the level's seed is kept with it, and it is built again the same.
  SaveGame(false);
}

Routine GameController::PlayFirstTimeMovie() {
  const PlayerEntity* player = MyPlayer();
  // Without a player the character is null, which makes isDue false and leads to the plain closing
  // of the loading panel.
  const CharacterData* character =
      player ? DataManager::Instance().GetCharacterData(player->GetCharacterId()) : nullptr;
  // Once an account for each hero who leads a level, whenever that is: a partner who takes the lead brings
  // its own introduction into the next level.
  const bool isDue =
      character && character->movie == 1 &&
      (isGuidance() || !UserDataManager::UserData().playedCharacterMovies.contains(character->id) ||
       DebugSettings::Instance().alwaysPlayCharacterMovies);
  Ref<PanelMovie> movie;
  if (isDue) {
    // The loading panel goes with the movie, at once: the movie's own fade is the way into the level.
    movie = PanelMovie::PlayCharacterMovie(character->file, [](PanelMovie* shown) {
      shown->PopImmediately();
      // Asks for the controller anew instead of capturing this, since it may have ended by the
      // time the movie calls back.
      if (GameController* controller = GameController::Instance(); controller && controller->panelLoading)
        controller->panelLoading->PopImmediately();
    });
  }
  // Taken when no movie is due and also when one could not be started. The second case is not
  // recorded, so that movie remains due.
  if (!movie) {
    if (panelLoading) panelLoading->Pop();
    co_return;
  }
  while (movie && !movie->IsFinished()) co_await NextFrame{};
  // The character cannot be null here, because a movie is only requested when isDue has tested it.
  // Recording after the end means that a game closed halfway plays the movie again.
  UserDataManager::UserData().playedCharacterMovies.insert(character->id);
  UserDataManager::SaveUserData();
}

void GameController::StepLoading(float steps) {
  if (panelLoading) panelLoading->Step(steps);
}

void GameController::OpenLoadingPanel() {
  panelLoading = PanelHost::Current()->GetPanel<PanelLoading>(PanelType::Loading, UILayer::Top);
  // A missing panel does not stop the loading; StepLoading and the later uses test for it.
  if (!panelLoading) return;
  panelLoading->SetTotalSteps(kLoadingSteps);
  panelLoading->Push();
  StepLoading();
}

Routine GameController::InitCoroutine() {
  LogInfo("{} InitCoroutine ", RealTimeText());
  DoBasicInit();
  LogInfo("{} InitCoroutine DoBasicInit done", RealTimeText());
  PanelHost::Current()->SetFadeBlackAlpha(0, FadeBlackUsage::None);
  OpenLoadingPanel();

  Game::CheckSessionEstablished();
  Game::Progression().OnStartSession();
  GameSession& session = Game::Session();
  if (panelLoading) {
    panelLoading->SetUIStatus(session.IsFirstEnterGameScene ? UIStatusType::PanelLoadingNormal
                                                            : UIStatusType::PanelLoadingFast);
  }
  // Must be read before the flag is cleared on the next line. The first entry finds true and gives
  // false; the next level finds false and gives true. In the other order every start would count
  // as a level change.
  IsChangingLevel = !session.IsFirstEnterGameScene;
  session.IsFirstEnterGameScene = false;
  StepLoading();
  co_await PreloadLevelAssets();

  StepLoading();
  StepLoading();
  ObjectsManager::Instance()->PreInit();
  PreloadPanels();
  ApplyDebugToolInitialSettings();
  co_await NextFrame();

  // Settles IsLoad and loadedData, which BuildLevel reads throughout, so it has to come first.
  RestoreOrStartSession();
  StepLoading();
  co_await NextFrame();

  co_await BuildLevel();

  StepLoading();
  co_await NextFrame();

  const DebugSettings& debug = DebugSettings::Instance();
  // Applied after BuildLevel, once the level's enemies and objects have been made.
  DebugDisableEnemy(debug.disableEnemy);
  DebugDisableObjects(debug.disableDestroyableObjects);
  StepLoading();
  co_await NextFrame();
}

Routine GameController::PreloadLevelAssets() {
  const GameSession& session = Session();
  // Starts from zero because OnLoadResourcesProgress adds only the difference from what this has
  // counted.
  LoadResourcesProgressCurrent = 0;
  // Level 3 preloads as 3 and level 0 as 101. The monster test then overrides either with 0.
  int preloadLevel = session.LevelId >= 1 ? session.LevelId : kPreloadLevelWithoutLevel;
  if (session.IsSpeicalLevel(SpecialLevelType::MonsterTest)) preloadLevel = 0;
  const bool isGuidance = session.IsSpeicalLevel(SpecialLevelType::Guidance);
  // The progress callback tests this reference, so a report that arrives after the controller has
  // ended is dropped.
  const Ref<GameController> self(this);
  ResourceManager::Reset();
  co_await ResourceManager::PreLoadResourcesForDung(
      preloadLevel,
      [self](float percent) {
        if (self) self->OnLoadResourcesProgress(percent);
      },
      isGuidance);
  ResourceManager::Check();
}

void GameController::OnLoadResourcesProgress(float percent) {
  // Reports that go back add nothing, and the preload never takes more than its share of steps.
  const float delta = static_cast<float>(LoadResourcesProgressTotal) * percent - LoadResourcesProgressCurrent;
  // With a total of 40, a report of 0.25 adds 10 steps, 0.5 adds 10 more, and a repeated 0.5 gives
  // 0 and stops here.
  if (delta <= 0) return;
  StepLoading(delta);
  LoadResourcesProgressCurrent += delta;
}

void GameController::PreloadPanels() {
  PanelHost& ui = *PanelHost::Current();
  for (const PanelType panel :
       {PanelType::Pause, PanelType::PickWeaponNew, PanelType::PickPowerUp, PanelType::PortalMap}) {
    ui.PreloadPanel(panel);
  }
  // The item panel is prepared only for the popup setting that hides and confirms.
  if (UserDataManager::Options().GetEnum<Options::UIItemPopupType>(Options::Item::UIItemPopup) ==
      Options::UIItemPopupType::HideAndConfirm) {
    ui.PreloadPanel(PanelType::PickItem);
  }
  if (Session().LevelMeta && Session().LevelMeta->isBoss >= 1) ui.PreloadPanel(GetBossIntroPanelEnum());
}

void GameController::RestoreOrStartSession() {
  GameSession& session = Game::Session();
  if (session.ToLoadGame) {
    loadedData = LoadGame();
    // A load that gives nothing leaves IsLoad false, and the start goes on as a new game.
    IsLoad = loadedData != nullptr;
    // Resuming replaces the session, so it is asked for anew.
    if (!IsLoad && !Game::Session().Inited)
      Game::Session().InitSession(1, 1, SpecialLevelType::None, 0, GameMode::None);
  } else {
    loadedData = nullptr;
    session.LoadOtherLevelSettings();
  }
  // A level change wins over a load: with both flags set the entry is NextLevel. The tester hears
  // of a session start only for the other two.
  const GameEntryType entry = IsChangingLevel ? GameEntryType::NextLevel
                              : IsLoad        ? GameEntryType::LoadGame
                                              : GameEntryType::NewGame;
  Game::Statistics().OnBeforeLevelStart(entry);
  if (entry != GameEntryType::NextLevel && Game::Tester) Game::Tester->OnSessionStart();
}

Routine GameController::BuildLevel() {
  // The generator and the map renderer each keep a copy of this function, so it holds a reference
  // that it tests and not a bare this.
  const auto step = [self = Ref<GameController>(this)] {
    if (self) self->StepLoading();
  };
  Managers* managers = Managers::Instance();
  MapRenderController* mapRenderer = managers ? managers->map.Get() : nullptr;
  if (levelGen) levelGen->OnStep = step;
  if (mapRenderer) mapRenderer->OnStep = step;

  bool needLoadObjects = false;
  if (IsLoad) {
    const auto* bossSave = dynamic_cast<const BossMapSaveData*>(loadedData->specialLevelData.get());
    // A saved boss level gets its objects back only if the boss was already passed. An unfinished
    // fight, or a save without boss data, gives false and is set up afresh. Any other saved level
    // gives true.
    needLoadObjects = isBossLevel() ? bossSave && bossSave->passed : true;
  }
  co_await InitCharacters();

  if (IsChangingLevel) LoadAcrossLevelObject();
  // LateInitCharacters runs once, here or after the map is built. A new run, a next level and an
  // unfinished boss fight take this place; a save whose objects are restored waits for the later
  // one.
  if (!needLoadObjects) {
    // Only a saved boss fight that was not finished reaches this line, so its effect statuses are
    // restored here although its objects are not.
    if (IsLoad) EffectStatusManager::Instance().LoadDatas(loadedData->effectStatusDatas);
    LateInitCharacters();
  }
  if (levelGen) {
    levelGen->CommonInit();
    const GameSession& session = Session();
    // Null unless a save was loaded, so the boss and rest coroutines below serve both a fresh
    // level and a restored one.
    const std::shared_ptr<MainGameSaveData> saved = IsLoad ? loadedData : nullptr;
    if (session.levelType == LevelType::Speical) {
      switch (session.GetSpecialLevelType()) {
        case SpecialLevelType::Guidance: co_await levelGen->InitGuidanceMapCoroutine(); break;
        case SpecialLevelType::RestLevel: co_await levelGen->InitRestMapCoroutine(nullptr); break;
        case SpecialLevelType::MonsterTest: levelGen->InitTestMap(); break;
        case SpecialLevelType::TestDrops: co_await levelGen->InitTestDropsCoroutine(); break;
        default: break;
      }
    } else if (session.levelType == LevelType::Boss) {
      co_await levelGen->InitBossMapCoroutine(saved);
    } else if (session.levelType == LevelType::Rest) {
      co_await levelGen->InitRestMapCoroutine(saved);
    } else if (session.levelType == LevelType::Normal) {
      if (IsLoad)
        co_await levelGen->InitLoadGameCoroutine(loadedData);
      else
        co_await levelGen->InitNewGameCoroutine();
    }
  }

  // Has to precede the map renderer's InitCoroutine, because it may set dontBuildWallMesh on that
  // renderer.
  CreateBackdrop();
  if (mapRenderer) co_await mapRenderer->InitCoroutine();

  if (needLoadObjects) LateInitCharacters();
  // The second half of LoadAcrossLevelObject above, held back until the map and the characters are
  // in place.
  if (IsChangingLevel) LateLoadAcrossLevelObject();
  if (path) path->Init(map);
  IsNoBoss = false;
  GuidanceManager::Instance()->OnLevelStart();
  StepLoading();
  co_await NextFrame();

  GameSession& session = Game::Session();
  // Cleared only after the level is built. Left set, they would send the next start through the
  // save again.
  session.ToLoadGame = false;
  session.ToLoadSession = false;
  IsGameReady = true;
  co_await PrepareObjects();
}

Routine GameController::PrepareObjects() {
  FloatTextEntity::PrepareViews();
  co_await ObjectsManager::Instance()->PrepareObjects(-1);
  // What building the level needed for itself alone goes back to the system while the loading screen is up.
  Assets::UnloadUnused();
}

void GameController::CreateBackdrop() {
  const GameSession& session = Session();
  const ChapterSetting* chapter = session.chapterSetting;
  if (!chapter) return;
  Managers* managers = Managers::Instance();
  // Set before the backdrop is looked up, so a chapter with a floating floor goes without wall
  // meshes even if it has no backdrop.
  if (chapter->isFloatFloor && managers && managers->map) managers->map->dontBuildWallMesh = true;
  const Template* backdrop = chapter->levelBgFollowCamera.Get();
  // The chapter's own backdrop comes first; the section's is used only when the chapter has none.
  if (!backdrop && session.ChapterSectionSetting)
    backdrop = session.ChapterSectionSetting->levelBgFollowCamera.Get();
  if (!backdrop || !mainFollowCamera) return;
  Transform& cameraTransform = mainFollowCamera->GetTransform();
  const Vec3 cameraPosition = cameraTransform.Position();
  // Takes the camera's x and y but a fixed depth of 8, and becomes the camera's child so that it
  // moves along with it.
  ResourceManager::CreateFromPrefab(backdrop, Vec3(cameraPosition.x, cameraPosition.y, kBackdropDepth), true,
                                    Quat(1, 0, 0, 0), &cameraTransform);
}

void GameController::DoBasicInit() {
  for (const AssetRef<Template>& prefab : initPrefabs) {
    // An entry whose template is missing is skipped and the rest are still created.
    if (const Template* made = prefab.Get())
      ResourceManager::CreateFromPrefab(made, Vec3(0), false, {}, &GetTransform());
  }
  Clock::SetTimeScale(1);
  DebugCheckLightScale();
  // A target set in the scene is kept; one is created only when there is none.
  if (!cameraTarget) cameraTarget = &SceneObject::Create("CameraTarget").GetTransform();
  PlayerEntity::SceneInit();
  if (UIIndex* index = UIIndex::Instance()) index->Init(false);
  PanelHost::Current()->SetPlayingUIsActive(false);
  // Stays unset without managers, which is why BuildLevel and InitCoroutineEnd test levelGen
  // before using it.
  if (Managers* managers = Managers::Instance()) levelGen = managers->levelGenNew;
  AudioManager::ManualInit();
}

void GameController::ApplyDebugToolInitialSettings() {
  DebugCheckHideThings();
  DebugCheckSetBloodColor();
}

void GameController::InitCoroutineEnd() {
  UIIndex* index = UIIndex::Instance();
  if (index && index->platformObjects) index->platformObjects->Init();
  // From here IsInGamePhase is true. OnRealStart sets the phase again, which matters for a save in
  // which the player had already moved.
  CurrentPhase = Phase::GameBeforePlayerMove;
  PanelHost& ui = *PanelHost::Current();
  ui.SetPlayingUIsActive(true);
  if (index && index->appVersionText) index->appVersionText->UpdateText();
  if (upThroughMask) {
    // Without a generator the mask is switched off, the same as for a level that lacks the
    // setting.
    upThroughMask->SetActive(levelGen && levelGen->HaveLevelBasicSetting(LevelSettingID::DecorateHighObj));
  }
  SetUpLevelUI();
  // May run OnRealStart within this call, ahead of LateLoadGame and the skill hint below.
  // Otherwise the start waits for a panel or a pending choice, and those steps come first.
  BeginPlay();

  if (IsLoad) {
    // The loadout is recorded for a new run alone: a resumed run loads here instead, and a level
    // change does neither.
    LateLoadGame();
  } else if (!IsChangingLevel) {
    RecordRunLoadout();
  }
  skillHint = ObjectsManager::Instance()->CreateEntity<SkillHintEntity>(
      PrefabInfo(ResType::PrefabUndefined, "SkillHint"), Vec3(0),
      {.setting = CreateEntitySetting::KeepMount});
  if (skillHint) {
    skillHint->View().skillMask = skillMask;
    skillHint->HideMaskImmediately();
  }
  // Holds -1 when the options say the performance check has been made, and 0 when it has not.
  gameTime->shouldCheckedGraphicsPerformance =
      UserDataManager::Options().GetBool(Options::Item::HaveCheckedGraphicsPerformance) ? -1 : 0;
  OnGraphicsSettingsUpdated();
}

void GameController::RecordRunLoadout() {
  StatisticsManager& statistics = Game::Statistics();
  if (const PlayerEntity* player = MyPlayer()) {
    for (const std::shared_ptr<RuneData>& rune :
         UserDataManager::UserData().GetEquippedRunes(player->GetCharacterId())) {
      if (!rune) continue;
      // The rune by its numbers: its description is the player's language, and the log is not.
      std::string passives;
      for (const std::shared_ptr<PowerUpStatus>& status : rune->powerUpStatuses) {
        if (status && status->data) passives += fmt::format(" {}:{}", status->data->dataId, status->level);
      }
      LogInfo("Check PlayerEquippedRune {} rare {} level {}{}", EnumName(rune->type), rune->rare, rune->Level,
              passives);
      for (const std::shared_ptr<PowerUpStatus>& status : rune->powerUpStatuses) {
        if (!status) continue;
        // A status without data is still recorded, under id 0. Only an empty status is skipped.
        const int dataId = status->data ? status->data->dataId : 0;
        // Each status is recorded twice, once under its passive's id and once under the type of
        // the rune that carries it.
        statistics.CommonRecord(RecordItem::RunePassiveUseCount, dataId, status->id, 0);
        statistics.CommonRecord(RecordItem::PlayerEquippedRune, rune->type, status->id, 0);
      }
    }
  }
  // Talents belong to the account and not to the hero, so they are recorded even when there is no
  // player.
  for (const TalentStatus& talent : UserDataManager::UserData().TalentStatusList()) {
    if (talent.on) statistics.CommonRecord(RecordItem::PlayerActivatedTalent, talent.id, talent.level, 0);
  }
  statistics.RecordGameStart();
}

void GameController::SetUpLevelUI() {
  UIIndex* index = UIIndex::Instance();
  Managers* managers = Managers::Instance();
  MapRenderController* mapRenderer = managers ? managers->map.Get() : nullptr;
  // This branch returns before the map commands are registered, so in guidance those inputs do
  // nothing. The mini map is held at level 0 and the player's own setting is not read.
  if (isGuidance()) {
    if (mapRenderer) mapRenderer->SetMiniMapLevel(0, true);
    if (index && index->levelLabel) index->levelLabel->SetActive(false);
    if (GuidanceController* guidance = GuidanceController::Instance()) guidance->Init();
    if (const OneWeaponTypeSetting* sword =
            Game::Data().GetWeaponTypeSetting(WeaponType::SwordAndShield, 0)) {
      RichTextConverter::SetAttackWeapon(sword->richTextAttackName);
    }
    return;
  }
  if (mapRenderer)
    mapRenderer->SetMiniMapLevel(UserDataManager::Options().GetInt(Options::Item::MiniMapLevel), true);
  if (index && index->levelLabel) index->levelLabel->SetActive(true);
  InputController& input = Game::Input();
  // Registered with this as the owner, which is the key that OnDestroy uses to end both.
  input.StartListenToCmd(InputSet::Game, InputCmd::Map, this, [this] { ChangeMiniMapLevel(); });
  input.StartListenToCmd(InputSet::Game, InputCmd::OpenMap, this, [this] { OpenMap(); });
}

void GameController::BeginPlay() {
  // A save made while a choice was open starts through that choice, and the checks below are
  // skipped.
  if (IsLoad && loadedData && loadedData->HasPendingChoice()) {
    StartRoutine(ReofferPendingChoice());
    return;
  }
  // A new run or next level starts at once unless the game is suspending. A loaded one waits for
  // the player unless the debug setting says otherwise, and suspending makes that wait too.
  const bool startAtOnce = IsLoad ? DebugSettings::Instance().DontPauseBeforeGameResume && !Game::IsSuspending
                                  : !Game::IsSuspending;
  if (startAtOnce) {
    OnRealStart();
  } else {
    BlockStart([self = Ref<GameController>(this)] {
      if (self) self->OnRealStart();
    });
  }
}

void GameController::BlockStart(std::function<void()> onStart) {
  auto* block = PanelHost::Current()->GetPanel<PanelBlockStart>(PanelType::BlockStart, UILayer::Top);
  // Without the panel the callback runs directly; otherwise the level would never start.
  if (!block) {
    if (onStart) onStart();
    return;
  }
  block->Init(std::move(onStart), -1);
  block->PushAndPause(true, false);
}

Routine GameController::ReofferPendingChoice() {
  // The saved offer comes back through a power-up book that the hero picks at once. The level only really
  // starts once that choice is closed; a pick that opens no choice lets it start at once.
  PlayerEntity* player = MyPlayer();
  if (player) {
    const Vec3 position = player->Position();
    // If no book can be dropped the wait below still runs, and it ends once no choice is open, so
    // the level starts either way.
    if (ItemEntity* book =
            GameFunctions::DropOneItem(position, Game::Data().GetItemOfUsage(Usage::PowerUpScroll))) {
      book->SetAsRecoverPowerUpBook(loadedData->pickingSkillBookThemes, loadedData->pickingSkillBookPowerUps,
                                    loadedData->pickingSkillBookCanRefresh);
      book->Pick(player, true);
    }
  }
  // Gives the pick a frame to open its panel. Tested right away, the condition below could pass
  // before the choice had appeared.
  co_await NextFrame();
  co_await Until([this] {
    const PanelHost* ui = PanelHost::Current();
    const bool pickOpen = ui && ui->GetOpeningPanel(PanelType::PickPowerUp);
    // The closed panel alone is not enough: both lists of the pending offer must be empty too.
    return !pickOpen && pickingSkillBookThemes.empty() && pickingSkillBookPowerUps.empty();
  });
  OnRealStart();
}

void GameController::OnRealStart() {
  Game::PlayCurrentSceneBgm();
  gameTime->ResetTimeScaleKeepingTasks();
  // A save in which the player had moved goes straight to Game. In any other case the level waits
  // in GameBeforePlayerMove for CheckPlayerStart.
  CurrentPhase = loadedPlayerHadMoved ? Phase::Game : Phase::GameBeforePlayerMove;
  // Kept for CheckPlayerStart, which compares the player's current cell with it.
  playerStartPoint = MyPlayerCell();
  PlayerEntity* player = MyPlayer();
  if (player) player->RealStartLevel();
  PanelHost& ui = *PanelHost::Current();
  ui.SetPlayingUIsActive(true);
  ui.InitPlayingUI();
  if (player) {
    AudioManager::PlayRandomSfx(AudioUseType::DungeonTransport, player->Position2D(), 0, 0, false);
    ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect, "BlinkB", player->Position());
  }
  // Subscribed only once play begins, so a device lost during loading does not reach this handler.
  // OnDestroy unsubscribes.
  Game::Input().OnInputDeviceDetached.Subscribe(
      this, [this](InputDeviceBase* device) { OnInputDeviceDetached(device); });
  // Built anew at this point, so its life starts with play and leaves the loading out.
  fpsTracer.emplace();
  if (Game::Tester) Game::Tester->OnLevelStart(*this);
}

IntVector2 GameController::MyPlayerCell() const {
  const PlayerEntity* player = MyPlayer();
  // Without a player or a map this is the default cell, not an error, so callers cannot tell the
  // two apart.
  if (!player || !map) return {};
  return map->PositionToPoint(player->Position2D());
}

void GameController::CheckPlayerStart() {
  // The change goes one way: once the phase is Game, this returns at once, even if the player
  // steps back.
  if (CurrentPhase != Phase::GameBeforePlayerMove) return;
  // Compares cells and not positions, so moving about within the starting tile does not count as a
  // move.
  if (MyPlayerCell() == playerStartPoint) return;
  CurrentPhase = Phase::Game;
  LogInfo("The player has moved: the level is in play");
}

}  // namespace game
