/*
 * Takes the player from the start of the scene to the title menu or the character selection. The
 * first arrival awaits a fixed chain of steps, from start-up and logos through login and the cloud
 * save to the user data; a later one reloads the menu's resources behind a black screen and pushes
 * its panels immediately. Game::HaveInited() decides between the two. Both paths end in the Enter
 * methods, which fetch a panel, attach its callbacks and push it, and those callbacks keep
 * Game::CurrentSubScene and the music in step with the page.
 */
#include "game/flow/menu_controller.h"

#include "engine/host/host_screens.h"
#include "engine/reflect/type.h"
#include "game/data/records/scene_passing_data.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/devtools/tests/game_test_manager.h"
#include "game/flow/game.h"
#include "game/flow/game_host_component.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/ui_index.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/options/options.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/platform_api.h"
#include "game/services/screens/panel_policy.h"
#include "game/services/show_app_version.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/dynamic_font_preload_helper.h"
#include "game/ui/menus/controls/panel_first_control_settings.h"
#include "game/ui/menus/panel_char_select_pages.h"
#include "game/ui/menus/panel_start.h"
#include "game/ui/widgets/ui_show_image.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// Seconds of real time to wait after a failed download, spent before the dialog appears, so that
// quick retries cannot follow each other without a gap.
constexpr float kCloudSaveRetryDelay = 3;

std::string Text(MLKey key) { return MLString(key).Value(); }

// The menu's music follows the page that shows.
void PlaySubSceneMusic(GameSubScene subScene) {
  // Stored first because the call below takes no argument and has only the game's own state to go
  // by.
  Game::CurrentSubScene = subScene;
  Game::PlayCurrentSceneBgm();
}

}  // namespace

ENGINE_DESCRIBE(MenuController) { type.Base<Component>(); }

Task<> MenuController::StepAsync() {
  Game::CurrentScene = GameScene::Menu;
  Game::CurrentSubScene = GameSubScene::None;
  if (Game::HaveInited()) {
    co_await ReturnToMenu();
  } else {
    co_await StartApplication();
  }
}

// The order matters: the cloud check is awaited before Game::InitSave, so the save is not set up
// while a download is still failing, and the steps that read the user data come after both.
Task<> MenuController::StartApplication() {
  Game::PreInit();
  co_await Game::Init1();
  co_await Step_Logo();
  Game::InitAfterAgreement();
  co_await Game::InitGameCenterLogin();
  co_await Game::InitLogin();
  // The account button stays up from the end of the login through the cloud check and both
  // remaining init steps, and goes before a menu panel can open.
  Game::Platform().ShowOverlayAccountButton(true);
  co_await Step_CheckCloudSave();
  co_await Game::InitSave();
  co_await Game::Init2();
  Game::Platform().ShowOverlayAccountButton(false);
  // An unattended test has nobody at the controls to choose them.
  if (!CommonFunctions::IsIOSorAndroid() && !GameTestManager::IsRequested())
    co_await PanelFirstControlSettings::TryShowAsync();
  Game::Progression().CheckMissingAward();
  co_await UserDataManager::AlertIfGameSaveIncompatible();
  TryUpdateSaveData();
  EnterMenuStart();
}

Task<> MenuController::ReturnToMenu() {
  co_await Step_NoLogo();
  // A settings check that the player gave up on, or an update that is required, ends the game.
  if (!co_await Game::Platform().CheckRemoteConfig()) co_await Game::QuitAsync(AppQuitType::InitFailed);
  // Fetched into a variable before the test below, so the message is asked for even when the debug
  // flag alone would decide.
  const bool openCharacters =
      ScenePassingData::Instance()->TryFetchMessage(PassingMessage::OpenMenuSelectCharacters);
  // The exchange clears the flag as it reads it, so one debug jump affects one return to the menu.
  if (std::exchange(DebugSettings::TempJumpSelectCharacter, false) || openCharacters) {
    EnterSelectCharFromGame();
  } else {
    EnterMenuStartFromGame();
  }
}

Task<> MenuController::Step_Logo() {
  CreateCanvas();
  UIIndex* ui = Game::UI();
  if (!ui) co_return;
  // A copy of the list, since the loop suspends many times and must not depend on the canvas still
  // being there. Each logo is tested again after a wait for the same reason.
  const std::vector<Ref<UIShowImage>> logos = ui->logos;
  for (size_t i = 0; i < logos.size(); ++i) {
    if (!logos[i]) continue;
    co_await logos[i]->FadeInAsync();
    if (!logos[i]) continue;
    const float stay = logos[i]->fadeStayTime;
    if (i == 0) {
      // The first logo stays up for as long as the menu takes to prepare, and at least its own time.
      const float start = Clock::UnscaledTime();
      co_await PrepareMenu();
      const float elapsed = Clock::UnscaledTime() - start;
      // Only the rest of the logo's time is waited out: with a stay of 2 seconds and 1.5 spent
      // preparing, 0.5 remain; with 3 spent, none.
      if (stay > elapsed) co_await AsyncHelper::DelayRealtimeAsync(stay - elapsed);
    } else {
      co_await AsyncHelper::DelayRealtimeAsync(stay);
    }
    if (logos[i]) co_await logos[i]->FadeOutAsync();
  }
}

Task<> MenuController::PrepareMenu() {
  LogInfo("==Init PreLoadResourcesForMenu Start {}", Clock::RealTime());
  co_await AsyncHelper::StartCoroutineAsync(ResourceManager::PreLoadResourcesForMenu());
  LogInfo("==Init PreLoadResourcesForMenu End {}", Clock::RealTime());
  DynamicFontPreloadHelper::Init();
  DynamicFontPreloadHelper::StartPreload();
  co_await DynamicFontPreloadHelper::WaitPreloadFinish();
  AudioManager::ManualInit();
}

// The return path: the screen is set fully black before the resources load, and the fade starts
// only once they are in. Both calls name the same fade usage, so the second acts on the black that
// the first put up.
Task<> MenuController::Step_NoLogo() {
  CreateCanvas();
  PanelHost* ui = PanelHost::Current();
  if (ui) ui->SetFadeBlackAlpha(1, FadeBlackUsage::Usage1);
  LogInfo("==Step_NoLogo 1 {}", Clock::RealTime());
  co_await AsyncHelper::StartCoroutineAsync(ResourceManager::PreLoadResourcesForMenu());
  AudioManager::ManualInit();
  LogInfo("==Step_NoLogo 2 {}", Clock::RealTime());
  // The host is looked up again because the one found before the load may be gone by now.
  if ((ui = PanelHost::Current())) ui->PlayFadeBlack(false, FadeBlackUsage::Usage1, Game::kSceneFadeSeconds);
}

// Does not return until a download has succeeded, unless the option is off. The loading display
// goes up once, stays through the retries and is hidden after the success.
Task<> MenuController::Step_CheckCloudSave() {
  if (!Options::GetValue(Options::Item::CloudSave).BoolValue()) co_return;
  if (PanelHost* ui = PanelHost::Current()) ui->ShowLoading(Text(MLKey::ui_message_checkingCloudSave));
  while (true) {
    // Carries the error text out of the handler, because C++ does not allow co_await inside a
    // catch block and both the delay and the dialog need it.
    std::string failure;
    try {
      co_await Game::Platform().DownloadSaveToMemoryFS();
    } catch (const std::exception& error) {
      failure = error.what();
    }
    if (failure.empty()) break;
    co_await AsyncHelper::DelayRealtimeAsync(kCloudSaveRetryDelay);
    bool retry = false;
    if (PanelHost* ui = PanelHost::Current()) {
      const MLString message(Text(MLKey::ui_message_fetchCloudSaveFailed) + "\n" + failure);
      retry = co_await ui->ShowConfirmDialogAsync(message, false, false, MLKey::ui_confirm_retry,
                                                  MLKey::ui_start_logout);
    }
    // With no panel host there is nobody to ask, so retry is still false here and the failure is
    // handled like a refusal.
    if (!retry) {
      // Signing out reloads this scene, which drops the wait below.
      Game::Platform().Logout();
      // The condition never comes true, which keeps this coroutine from looping into another
      // download or returning to StartApplication and its InitSave.
      co_await AsyncHelper::WaitAsync([] { return false; });
    }
  }
  if (PanelHost* ui = PanelHost::Current()) ui->HideLoading();
}

void MenuController::CreateCanvas() {
  // Online, the platform's start may have made it already, to ask for the agreement. Its version label
  // started then, before the first step had finished, and so left itself empty: it is filled now.
  if (UIIndex* ui = Game::UI()) {
    if (ui->appVersionText) ui->appVersionText->UpdateText();
    return;
  }
  const Template* canvas = ResourceManager::GetResourceGO(ResType::PrefabUI, CanvasPrefabName);
  if (!canvas) {
    LogError("The menu has no canvas {}", CanvasPrefabName);
    return;
  }
  ResourceManager::CreateFromPrefab(canvas, Vec3(0));
}

// Replaces the stored version and edition, so whatever needs the earlier values has to run before
// it. The save is written only on a difference: the same version with edition 2 stored and 3
// running is enough. Missing settings count as edition 0.
void MenuController::TryUpdateSaveData() {
  SaveData& userData = UserDataManager::UserData();
  const Version running = Version::applicationVersion();
  const VersionSettings* settings = Game::VersionConfigure();
  const int edition = settings ? settings->versionEdition : 0;
  if (userData.m_appVersion == running && userData.m_versionEdition == edition) return;
  userData.m_appVersion = running;
  userData.m_versionEdition = edition;
  UserDataManager::SaveUserData();
}

PanelStart* MenuController::GetPanelMenuStart() {
  PanelHost* ui = PanelHost::Current();
  PanelStart* panel = ui ? ui->GetPanel<PanelStart>(PanelType::Start) : nullptr;
  if (!panel) return nullptr;
  // Callbacks are assigned, not added, so fetching the panel again replaces them and does not make
  // them run twice.
  panel->OnValid = [] { PlaySubSceneMusic(GameSubScene::Start); };
  // Held through a Ref and tested on use, because the panel may call back after this controller
  // has gone.
  panel->OnOpenMenuSelect = [self = Ref<MenuController>(this)] {
    if (self) self->EnterSelectCharFromMenuStart();
  };
  return panel;
}

PanelCharSelectPages* MenuController::GetPanelSelectChar() {
  PanelHost* ui = PanelHost::Current();
  PanelCharSelectPages* panel = ui ? ui->GetPanel<PanelCharSelectPages>(PanelType::CharSelectPages) : nullptr;
  if (!panel) return nullptr;
  panel->OnValid = [] { PlaySubSceneMusic(GameSubScene::SelectCharacter); };
  // Closing the selection uncovers the title menu, so the sub-scene and its music go back to
  // Start.
  panel->OnCloseCallback = [](UIPanel*) { PlaySubSceneMusic(GameSubScene::Start); };
  return panel;
}

void MenuController::EnterMenuStart() {
  if (PanelStart* panel = GetPanelMenuStart()) panel->Push();
}

void MenuController::EnterSelectCharFromMenuStart() {
  if (PanelCharSelectPages* panel = GetPanelSelectChar()) panel->Push();
}

void MenuController::EnterMenuStartFromGame() {
  if (PanelStart* panel = GetPanelMenuStart()) panel->PushImmediately();
}

void MenuController::EnterSelectCharFromGame() {
  // The title menu is pushed first so that it lies under the selection, and closing the selection
  // has a page to return to.
  EnterMenuStartFromGame();
  if (PanelCharSelectPages* panel = GetPanelSelectChar()) panel->PushImmediately();
}

}  // namespace game
