// The hub's services, its frame, its scenes, quitting, and the ways into a run.
#include "game/flow/game.h"

#include "engine/core/application.h"
#include "engine/core/preferences.h"
#include "engine/scene/scenes.h"
#include "game/data/data_manager.h"
#include "game/data/records/scene_passing_data.h"
#include "game/devtools/debug_action.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_host_component.h"
#include "game/flow/game_session.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/diagnostics/bug_tracing.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/ui_index.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/input_controller.h"
#include "game/roles/role/stuck_avoiding_manager.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/platform_api.h"
#include "game/services/screens/panel_policy.h"
#include "game/storage/account_manager.h"
#include "game/storage/achievement_manager.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/unsaved_files.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/widgets/ui_show_image.h"
#include "generated/ml_key.h"

namespace game {
// One piece of a scene's music: what plays while the menu shows that sub-scene.
struct GameSubSceneInfo {
  // None matches a scene without sub-scenes, because RealGoToScene sets CurrentSubScene to None on
  // every switch.
  GameSubScene subScene = GameSubScene::None;
  AudioUseType bgm = AudioUseType::None;
  float fadeTime = -1;  // Negative: the music's own fade-in.
};

// The name is what Scenes::Load receives. The sub-scene list is searched for the current sub-scene
// whenever music starts or stops.
struct GameSceneInfo {
  GameScene scene = GameScene::None;
  std::string name;
  std::vector<GameSubSceneInfo> subScenes;
};

namespace {

constexpr std::string_view kKeyDeviceTotalInAppMinutes = "_KeyDeviceTotalInAppMinutes";

// Start and SelectCharacter have no entry: they are sub-scenes of the menu.
const std::map<GameScene, GameSceneInfo>& GameScenesInfo() {
  // Built on the first call and kept for the whole program, so pointers into it stay valid.
  static const std::map<GameScene, GameSceneInfo> table = [] {
    std::map<GameScene, GameSceneInfo> scenes;
    scenes[GameScene::Main] = {.name = std::string(Game::gameSceneName),
                               .subScenes = {{.bgm = AudioUseType::BgmDungeon}}};
    scenes[GameScene::Menu] = {
        .name = "menu",
        .subScenes = {{.subScene = GameSubScene::Start, .bgm = AudioUseType::BgmMenuStart},
                      {.subScene = GameSubScene::SelectCharacter, .bgm = AudioUseType::BgmMenuCharacter}}};
    // Copies the key into the entry, as code that is handed just the entry reads its scene from
    // there.
    for (auto& [scene, info] : scenes) info.scene = scene;
    return scenes;
  }();
  return table;
}

const GameSceneInfo* FindScene(GameScene scene) {
  const auto found = GameScenesInfo().find(scene);
  return found == GameScenesInfo().end() ? nullptr : &found->second;
}

// Null right after the menu is loaded: the sub-scene is None then, and the menu has no entry for
// that. Its music can start once a sub-scene has been set.
const GameSubSceneInfo* FindSubScene(const GameSceneInfo& info) {
  for (const GameSubSceneInfo& entry : info.subScenes) {
    if (entry.subScene == Game::CurrentSubScene) return &entry;
  }
  return nullptr;
}

struct HubState {
  // Negative means that the stored value has not been read yet; GetDeviceTotalInAppMinutes fills
  // in both totals.
  float savedTotalInAppMinutes = -1;
  float deviceTotalInAppMinutes = -1;
  double lastInAppRealTime = 0;  // Play time has been counted up to here.
  bool hasApplicationPaused = false;
  bool isSceneChanging = false;
  // Set once Quit has done its handling, so that OnWantQuit does not do it a second time.
  bool quitFinal = false;
  bool isLoadingSceneFadeBlack = false;  // Kept until the next switch.
};

HubState& State() {
  static HubState state;
  return state;
}

// Kept apart from Game::Platform so that PlatformIfMade can look at the slot without creating a
// platform.
std::unique_ptr<IPlatformAPI>& PlatformSlot() {
  static std::unique_ptr<IPlatformAPI> platform;
  return platform;
}

std::unique_ptr<GameProgressionSystem>& ProgressionSlot() {
  static std::unique_ptr<GameProgressionSystem> progression;
  return progression;
}

std::unique_ptr<AchievementManager>& AchievementSlot() {
  static std::unique_ptr<AchievementManager> achievement;
  return achievement;
}

void PlaySceneBgm(const GameSceneInfo& info) {
  // The chapter matters for the run's music alone; other scenes pass 0.
  const int id = info.scene == GameScene::Main ? Game::Session().Chapter() : 0;
  if (const GameSubSceneInfo* entry = FindSubScene(info))
    AudioManager::MainBgmFadeTo(entry->bgm, entry->fadeTime, id);
}

void UpdateDeviceTotalInAppMinutes(double realDeltaTime) {
  HubState& state = State();
  // Called for its side effect: it loads the stored total first. Otherwise the time would be added
  // to the -1 that marks an unread value.
  Game::GetDeviceTotalInAppMinutes();
  state.deviceTotalInAppMinutes = static_cast<float>(state.deviceTotalInAppMinutes + realDeltaTime / 60.0);
  // Writes once enough has gathered instead of on every frame. Until then the new minutes exist in
  // memory alone.
  if (state.deviceTotalInAppMinutes - state.savedTotalInAppMinutes > Game::DeviceMinutesSavedInterval) {
    Preferences::SetFloat(kKeyDeviceTotalInAppMinutes, state.deviceTotalInAppMinutes);
    Preferences::Save();
    state.savedTotalInAppMinutes = state.deviceTotalInAppMinutes;
  }
}

// Null when there is no save, when the save has no session, or when that session cannot be resumed
// for this player. The pointer is borrowed from the save data, which goes on owning the session.
GameSession* LoadableSession() {
  const std::shared_ptr<MainGameSaveData> save = UserDataManager::GameSaveData();
  GameSession* saved = save ? save->sessionData.get() : nullptr;
  return saved && saved->CanBeResumed(Game::MyPlayerIndex) ? saved : nullptr;
}

}  // namespace

// ---- Services

AccountManager& Game::Account() { return AccountManager::Instance(); }

// Made on first use, so after ResetOnStop the next call builds a new one. The platform and the
// progression system work the same way.
AchievementManager& Game::Achievement() {
  std::unique_ptr<AchievementManager>& achievement = AchievementSlot();
  if (!achievement) achievement = std::make_unique<AchievementManager>();
  return *achievement;
}

DataManager& Game::Data() { return DataManager::Instance(); }
GameHostComponent& GameState::Host() {
  GameHostComponent* host = GameHostComponent::Instance();
  if (!host) ThrowNullReference();
  return *host;
}
InputController& Game::Input() { return *InputController::TryCreateInstance(); }
MultiLanguage& Game::ML() { return *MultiLanguage::Instance(); }

IPlatformAPI& Game::Platform() {
  std::unique_ptr<IPlatformAPI>& platform = PlatformSlot();
  if (!platform) platform = IPlatformAPI::Create();
  return *platform;
}

IPlatformAPI* GameState::PlatformIfMade() { return PlatformSlot().get(); }

// Creates the platform if there is none yet. The result is null when the platform in use is of
// another kind.
QVSDKPlatform* GameState::QVPlatform() { return dynamic_cast<QVSDKPlatform*>(&Game::Platform()); }

GameProgressionSystem& Game::Progression() {
  std::unique_ptr<GameProgressionSystem>& progression = ProgressionSlot();
  if (!progression) progression = std::make_unique<GameProgressionSystem>();
  return *progression;
}

StatisticsManager& Game::Statistics() { return StatisticsManager::Instance(); }
UINavigationSystem& Game::UISystem() { return UINavigationSystem::Instance(); }
GameSession& Game::Session() { return GameSession::Instance(); }
UIIndex* Game::UI() { return UIIndex::Instance(); }
const GameConst& Game::Const() { return *Data().gameConst; }
const GameSetting& Game::Configure() { return *Data().gameSetting; }
const VersionSettings* GameState::VersionConfigure() { return Game::Data().versionSettings; }

void Game::ResetOnStop() {
  HavePreInit = HaveInit1 = HaveInit2 = false;
  // Puts the minute totals back to -1 as well, so the next start reads them from the preferences
  // again.
  State() = {};
  PlatformSlot().reset();
  ProgressionSlot().reset();
  AchievementSlot().reset();
  GameSession::SetAsInstance(nullptr);
  DataManager::Unload();
  // The stack outlives the scenes; left as it stands, the next start would call back into the panels that
  // went with this one.
  UISystem().Navigator.Reset();
  CurrentScene = GameScene::None;
  CurrentSubScene = GameSubScene::None;
}

// Destroys the previous platform, so references obtained earlier from Platform() must not be used
// afterwards.
void Game::ReplacePlatform(std::unique_ptr<IPlatformAPI> platform) { PlatformSlot() = std::move(platform); }

void Game::NewAchievementBook() { AchievementSlot() = std::make_unique<AchievementManager>(); }

// ---- The frame

void Game::OnUpdate(float) {
  // The work grows with the start-up stages: platform and UI need the first, play time and
  // statistics the second. The calls at the end run on every frame regardless.
  if (HaveInit1) {
    Platform().Update();
    UISystem().Update();
  }
  HubState& state = State();
  if (HaveInit2 && !state.hasApplicationPaused) {
    const double now = Clock::RealTime();
    const double delta = now - state.lastInAppRealTime;
    // Moved up to now on every counted frame, so no stretch of time is counted twice.
    state.lastInAppRealTime = now;
    Statistics().Update(delta);
    UpdateDeviceTotalInAppMinutes(delta);
  }
  KeepUnsavedFiles();
  DebugAction::Update();
  AsyncHelper::DispatchTasks();
}

float Game::GetDeviceTotalInAppMinutes() {
  HubState& state = State();
  if (state.deviceTotalInAppMinutes < 0) {
    // Both totals start from the stored value, so the next write is measured from what is already
    // on disk.
    state.deviceTotalInAppMinutes = state.savedTotalInAppMinutes =
        Preferences::GetFloat(kKeyDeviceTotalInAppMinutes, 0);
  }
  return state.deviceTotalInAppMinutes;
}

void Game::HookApplication() {
  // Unsubscribing first makes repeated calls harmless: one handler per event remains, and a quit
  // is not handled twice.
  Application::OnWantsToQuit().Unsubscribe(&Host());
  // OnWantQuit stands first so that its handling runs even when another subscriber has already
  // refused. That refusal is still kept.
  Application::OnWantsToQuit().Subscribe(&Host(), [](bool& allowed) { allowed = OnWantQuit() && allowed; });
  Application::OnQuitting().Unsubscribe(&Host());
  Application::OnQuitting().Subscribe(&Host(), [] { LogInfo("OnQuitting"); });
  Host().OnApplicationPauseCallback.Unsubscribe(&Host());
  Host().OnApplicationPauseCallback.Subscribe(&Host(), OnApplicationPause);
}

bool Game::OnWantQuit() {
  // A quit that the hub started has had its handling; one from outside (a window closed) gets it here.
  if (HaveInit1 && !State().quitFinal) OnQuit(AppQuitType::Unknown);
  return true;
}

void Game::OnApplicationPause(bool paused) {
  HubState& state = State();
  state.hasApplicationPaused = paused;
  // Reset both on leaving and on coming back, so the time spent in the background is not counted
  // as play time.
  state.lastInAppRealTime = Clock::RealTime();
  // A phone may end a program in the background without a word, so going there counts as quitting.
  if (CommonFunctions::IsIOSorAndroid() && paused) OnQuit(AppQuitType::Suspend);
}

// ---- Scenes

void Game::GoToScene(GameScene gameScene, bool fadeBlack, bool resetTimeScale) {
  const GameSceneInfo* info = FindScene(gameScene);
  // Start and SelectCharacter end here with nothing changed, as the table has no entry for them.
  if (!info) return;
  if (AudioManager::IsPause()) AudioManager::StopBgm();
  // Noted before the load, because OnChangeScene reads it in the new scene to decide whether to
  // fade back in.
  State().isLoadingSceneFadeBlack = fadeBlack;
  if (fadeBlack) {
    // The switch waits in the callback, and CurrentScene still names the old scene until that
    // runs. Capturing the pointer is fine because the scene table is never freed while the program
    // runs.
    SceneTransitionOverlay::DoFade(0, 1, kSceneFadeSeconds,
                                   [info, resetTimeScale] { RealGoToScene(*info, resetTimeScale); });
  } else {
    RealGoToScene(*info, resetTimeScale);
  }
}

void Game::RealGoToScene(const GameSceneInfo& sceneInfo, bool resetTimeScale) {
  // Set before the load, since OnLoadScene and OnEnterScene go by CurrentScene.
  CurrentScene = sceneInfo.scene;
  CurrentSubScene = GameSubScene::None;
  if (resetTimeScale) GameFunctions::ResetTimeScale();
  Scenes::Load(sceneInfo.name);
}

void Game::GoToSelectCharacterScene() {
  // Left before the switch, so the message is already waiting when the menu scene comes up.
  ScenePassingData::Instance()->AddMessage(PassingMessage::OpenMenuSelectCharacters);
  GoToScene(GameScene::Menu, true, true);
}

void Game::PlayCurrentSceneBgm() {
  if (const GameSceneInfo* info = FindScene(CurrentScene)) PlaySceneBgm(*info);
}

void Game::StopCurrentSceneBgm() {
  if (const GameSceneInfo* info = FindScene(CurrentScene)) StopSceneBgm(*info);
}

void Game::StopSceneBgm(const GameSceneInfo& info) {
  if (const GameSubSceneInfo* entry = FindSubScene(info)) AudioManager::MainBgmFadeOut(entry->fadeTime);
}

void Game::OnUnloadScene() {
  // After a sign-out the account's files are gone, and their statistics must not replace the stored ones.
  if (UserDataManager::IsAccountLoaded()) Statistics().Save();
  Platform().OnUnloadScene();
  UISystem().OnUnloadScene();
  // Instance() rather than Input(), which would try to create a controller while the scene is
  // being taken down.
  if (InputController* input = InputController::Instance()) input->ResetCmdListener();
  AsyncHelper::ClearTasks();
  // Tells the next OnLoadScene that it follows an unload.
  State().isSceneChanging = true;
  ResourceManager::ReleaseAssetGoOnUnloadScene();
}

void Game::OnLoadScene() {
  CrashReportHelper::SetScene(static_cast<int>(CurrentScene));
  OnEnterScene();
  // Reads and clears the flag in one step. The first scene after a start has no unload before it,
  // so it skips OnChangeScene.
  if (std::exchange(State().isSceneChanging, false)) OnChangeScene();
}

void Game::OnEnterScene() {
  UISystem().OnLoadScene();
  if (CurrentScene == GameScene::Main) StuckAvoidingManager::TryCreateInstance();
}

void Game::OnChangeScene() {
  // The counterpart of the fade in GoToScene: that one went from 0 to 1 before the load, and this
  // one goes back from 1 to 0.
  if (State().isLoadingSceneFadeBlack) SceneTransitionOverlay::DoFade(1, 0, kSceneFadeSeconds, {}, true);
}

// ---- Leaving

void Game::Quit(AppQuitType appQuitType) {
  // Handling comes first and the flag second, both before Application::Quit. The quit request can
  // then reach OnWantQuit, which sees the flag and does not repeat the handling.
  OnQuit(appQuitType);
  State().quitFinal = true;
  // A start that could not go on says so to whoever started the program.
  const bool failedStart = appQuitType == AppQuitType::InitFailed || appQuitType == AppQuitType::StorageError;
  Application::Quit(failedStart ? Application::kExitStartFailed : 0);
}

Task<> Game::QuitAsync(AppQuitType appQuitType) {
  Quit(appQuitType);
  // The condition never becomes true, so a caller that awaits this does not carry on while the
  // program shuts down.
  co_await AsyncHelper::WaitAsync([] { return false; });
}

// Does the bookkeeping of a quit but does not end the program. OnApplicationPause relies on that:
// it calls this for a suspend, after which the player may return and quit again later.
void Game::OnQuit(AppQuitType appQuitType) {
  LogInfo("APP Quit: {}", appQuitType);
  if (GameController* controller = GameController::Instance();
      controller && GameController::IsInGamePhase()) {
    // PausePanel and Suspend keep their meaning for the run; all other reasons reach the
    // controller as Unknown.
    const GameQuitType kind = appQuitType == AppQuitType::PausePanel ? GameQuitType::PausePanel
                              : appQuitType == AppQuitType::Suspend  ? GameQuitType::Suspend
                                                                     : GameQuitType::Unknown;
    controller->OnQuit(kind);
  }
  // Quitting before the second start-up stage, for example after a failed start, leaves statistics
  // and the platform's game end alone.
  if (HaveInit2) {
    Statistics().OnAppEnd();
    Platform().OnGameEnd();
  }
}

void Game::QuitWithConfirm(AppQuitType appQuitType, MLString msg) {
  if (!msg.IsSet()) msg = MLString(MLKey::ui_pause_system_exitAsk);
  // Without a panel host there is nobody to ask, so neither the dialog nor the quit takes place.
  if (PanelHost* ui = PanelHost::Current()) {
    ui->ShowConfirmDialogML(msg, PanelHost::Callback([appQuitType] { Quit(appQuitType); }));
  }
}

namespace {

constexpr std::string_view kAgreedPolicyEdition = "AgreedPolicyEdition";

}  // namespace

// Needs both the stored consent and the edition it was given for. Raising PanelPolicy::kEdition
// therefore makes an earlier agreement count as missing until AgreePolicy runs again.
bool Game::HasAgreedPolicy() {
  return UserDataManager::GetPrefsBool(StoragePrefsKey::HaveAgreedAgreement, false) &&
         Preferences::GetInt(kAgreedPolicyEdition, 0) == PanelPolicy::kEdition;
}

void Game::AgreePolicy() {
  Preferences::SetInt(kAgreedPolicyEdition, PanelPolicy::kEdition);
  UserDataManager::SetPrefsBool(StoragePrefsKey::HaveAgreedAgreement, true);
}

void Game::WithdrawAgreement() {
  // The stored edition stays, as clearing the flag alone is enough for HasAgreedPolicy to return
  // false.
  UserDataManager::SetPrefsBool(StoragePrefsKey::HaveAgreedAgreement, false);
  Account().Logout();
  Quit(AppQuitType::WithdrawPolicyAgreement);
}

void Game::OnLogout() {
  Account().Logout();
  // Has to come before the scene switch: OnUnloadScene then finds no account loaded and skips
  // saving the statistics.
  UserDataManager::UnloadAccountData();
  // Stops OnUpdate from counting play time and statistics while nobody is signed in.
  HaveInit2 = false;
  GoToScene(GameScene::Menu, true, true);
}

void Game::OnSuspend() {
  IsSuspending = true;
  if (GameController* controller = GameController::Instance()) controller->OnAppSuspend();
}

void Game::OnResume() {
  IsSuspending = false;
  if (GameController* controller = GameController::Instance()) controller->OnAppResume();
}

// ---- Starting a run

void Game::PlayNewGame(const std::vector<int>& charIds, int difficultyId, GameMode gameMode) {
  // An empty list keeps the heroes that the session already has.
  if (!charIds.empty()) Session().SetPlayer(0, charIds);
  Session().InitSession(1, 1, SpecialLevelType::None, difficultyId, gameMode);
  GoToMainGameScene();
}

void Game::PlaySavedGame() {
  // The result is not looked at here. CheckSessionEstablished is the place that sets up a session
  // that is still not Inited.
  TryLoadSession();
  GoToMainGameScene();
}

void Game::PlayGuidance() {
  GameSession& session = Session();
  session.InitSession(1, 1, SpecialLevelType::Guidance, 0, GameMode::None);
  session.Inited = session.IsFirstEnterGameScene = true;
  GoToMainGameScene();
}

// Merely marks the current session for loading; CheckSessionEstablished later puts the saved
// session in its place.
bool Game::TryLoadSession() {
  // A save that lacks what resuming reads is no saved run.
  if (!UserDataManager::ExistGameSaveData(true) || !LoadableSession()) {
    LogWarning("Failed to load GameSave data.");
    return false;
  }
  GameSession& session = Session();
  session.ToLoadSession = session.Inited = session.IsFirstEnterGameScene = true;
  return true;
}

// Works in two steps: give a session without a start its starting point, or apply a requested
// jump, and then swap in the saved session if one was marked for loading. The first step can mark
// it, so the order matters.
void Game::CheckSessionEstablished() {
  DebugSettings& debug = DebugSettings::Instance();
  const SpecialLevelType special = debug.playSpecialLevel;
  if (!Session().Inited || DebugSettings::TempJumpLevel) {
    const int jumpLevel = debug.jumpLevelId;
    // Cleared at once, so a jump request takes effect a single time.
    DebugSettings::TempJumpLevel = false;
    switch (special) {
      case SpecialLevelType::None:
        // On success the saved run is just marked, and the block after the switch completes the
        // load.
        if (!TryLoadSession()) Session().InitSession(1, 1);
        break;
      case SpecialLevelType::NewGame: Session().InitSession(1, 1); break;
      case SpecialLevelType::MonsterTest:
        Session().InitSession(debug.testSceneChapterId, 1, SpecialLevelType::MonsterTest);
        break;
      case SpecialLevelType::TestDrops:
        // Level 102 and above test drops, while 101 and below start an ordinary session.
        Session().InitSession(1, 1, jumpLevel > 101 ? SpecialLevelType::TestDrops : SpecialLevelType::None);
        break;
      case SpecialLevelType::JumpLevel:
        // An id below 1 starts nothing; a session that was not Inited stays so and is reported at
        // the end.
        if (jumpLevel >= 1) Session().InitSessionWithId(jumpLevel);
        break;
      default: Session().InitSession(1, 1, special); break;
    }
  }
  if (Session().Inited && Session().ToLoadSession) {
    if (GameSession* saved = LoadableSession()) {
      // From here on Session() returns the saved object itself, shared with the save data, and the
      // session that carried the load mark is replaced.
      GameSession::SetAsInstance(UserDataManager::GameSaveData()->sessionData);
      // A resumed run enters as a loaded game, not as the next level.
      saved->ToLoadGame = saved->IsFirstEnterGameScene = true;
    } else {
      LogWarning("Failed to load GameSave data.");
      // Withdraws the load request before a new run starts at 1, 1, so the fresh session is not
      // taken for one still to be loaded.
      Session().ToLoadSession = false;
      Session().InitSession(1, 1);
    }
  }
  if (!Session().Inited) LogError("!Session.Inited 请检查 {}", special);
}

}  // namespace game
