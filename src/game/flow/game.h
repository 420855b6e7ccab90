#pragma once

#include "game/foundation/game_state.h"
#include "game/foundation/types/flow_types.h"
#include "game/foundation/types/meta_types.h"
#include "game/prelude.h"

namespace game {

class AccountManager;
class AchievementManager;
class DataManager;
struct GameConst;
struct GameSceneInfo;

class GameHostComponent;
class GameProgressionSystem;
class GameSession;
struct GameSetting;
class GameTestManager;
class IPlatformAPI;
class QVSDKPlatform;
class InputController;
class MLString;
class MultiLanguage;
class StatisticsManager;
class UIIndex;
class UINavigationSystem;
struct VersionSettings;

// The hub of the application: it reaches the process-wide services, starts them in order, runs the per-frame
// update, switches scenes and quits. A service that is asked for before its start-up step is made on the
// spot.
class Game : public GameState {
 public:
  // ---- Services

  static AccountManager& Account();
  static AchievementManager& Achievement();
  static DataManager& Data();
  // Host is GameState's.
  static InputController& Input();
  static MultiLanguage& ML();
  static IPlatformAPI& Platform();
  // QVPlatform and PlatformIfMade are GameState's.
  // The platform as that bridge type; null when it is another, or none was made.
  template <class T>
  static T* GetPlatformAPI() {
    return dynamic_cast<T*>(PlatformIfMade());
  }
  static GameProgressionSystem& Progression();
  static StatisticsManager& Statistics();
  static UINavigationSystem& UISystem();
  // Resuming a run replaces the session, so never keep it.
  static GameSession& Session();
  // The current scene's; null while it has no canvas.
  static UIIndex* UI();

  // The online bridge that the start-up makes; a test or another bridge may put its own in place.
  static void ReplacePlatform(std::unique_ptr<IPlatformAPI> platform);

  static const GameConst& Const();
  static const GameSetting& Configure();
  // VersionConfigure and the Tester are GameState's.

  // ---- State

  // The pair online or not, our seat, and suspension: GameState's.

  static inline GameScene CurrentScene = GameScene::None;
  static inline GameSubScene CurrentSubScene = GameSubScene::None;  // Selects the menu's music.
  // OnResolutionChanged is GameState's.

  // ---- Start-up, in this order. A step that fails quits, and its task never completes.

  // Before the first scene: the game's records are answered by their own formatters, then the serializer's.
  static void InitializeMessagePackResolvers();

  static void PreInit();
  static Task<> Init1();
  // Once the engine has stopped: the next start goes through every step again, as a new process would.
  static void ResetOnStop();
  // Whether the player agreed to the terms and privacy policy in their current edition; asked again after
  // they change, or after the agreement was withdrawn.
  static bool HasAgreedPolicy();
  static void AgreePolicy();
  static void InitAfterAgreement();
  // There is no social platform to sign in to, so it completes at once.
  static Task<> InitGameCenterLogin();
  static Task<> InitLogin();
  static Task<> InitSave();
  static Task<> Init2();

  static inline bool HavePreInit = false;
  // HaveInit1, HaveInit2 and HaveInited are GameState's.

  // ---- Scenes

  static constexpr float kSceneFadeSeconds = 0.8f;
  static constexpr std::string_view gameSceneName = "main";
  // Scenes of an earlier layout, which the scene table no longer names.
  static constexpr std::string_view startSceneName = "start";
  static constexpr std::string_view selectCharSceneName = "selectDual";

  // Does nothing for a scene other than Main and Menu.
  static void GoToScene(GameScene gameScene, bool fadeBlack, bool resetTimeScale);
  static void RealGoToScene(const GameSceneInfo& sceneInfo, bool resetTimeScale);
  static void GoToSelectStartScene() { GoToScene(GameScene::Menu, true, true); }
  static void GoToSelectCharacterScene();
  static void GoToMainGameScene() { GoToScene(GameScene::Main, true, true); }
  static void PlayCurrentSceneBgm();
  static void StopCurrentSceneBgm();
  static void StopSceneBgm(const GameSceneInfo& info);

  // ---- Starting a run. Difficulty 0 and game mode None stand for those used last.

  // Without characters a pair is drawn.
  static void PlayNewGame(const std::vector<int>& charIds, int difficultyId = 0,
                          GameMode gameMode = GameMode::None);
  static void PlaySavedGame();
  static void PlayGuidance();
  static void PlayNextGame() { GoToMainGameScene(); }
  // Co-op runs start from their lobby, so this does nothing.
  static void PlayMultiplayerGame() {}
  // Marks the session to be taken from the run save; false when there is no usable one.
  static bool TryLoadSession();
  // Sees to it, as a level starts, that there is a run.
  static void CheckSessionEstablished();

  // ---- Leaving

  static void Quit(AppQuitType appQuitType);
  // Never completes.
  static Task<> QuitAsync(AppQuitType appQuitType);
  static void QuitWithConfirm(AppQuitType appQuitType, MLString msg);
  // Only quits: the player starts the program again.
  static void Restart(AppQuitType appQuitType) { Quit(appQuitType); }
  static void WithdrawAgreement();
  static void OnLogout();
  static void OnSuspend();
  static void OnResume();

  static float GetDeviceTotalInAppMinutes();
  // The stored count of minutes trails the real one by at most this many.
  static constexpr float DeviceMinutesSavedInterval = 1.0f;

 private:
  friend class GameHostComponent;
  friend class Initializer;

  // The frame's length is not read.
  static void OnUpdate(float frameTime);
  static void OnLoadScene();
  static void OnEnterScene();
  static void OnChangeScene();
  static void OnUnloadScene();
  // The engine asks before it quits; the quit always goes on.
  static bool OnWantQuit();
  static void HookApplication();
  static void OnApplicationPause(bool paused);
  static void NewAchievementBook();
  static void OnQuit(AppQuitType appQuitType);

  // The social platform's sign-in; it is off here, so neither is ever set.
  static inline bool _socialLoginFinished = false;
  static inline bool _socialLogined = false;
  static inline bool serializerRegistered = false;
};

}  // namespace game
