// The start-up of the application, step by step. The menu scene awaits each step in turn; one that fails
// quits, and its task never completes.
#include "engine/core/application.h"
#include "engine/net/device.h"
#include "engine/platform/window.h"
#include "engine/render/material.h"
#include "game/data/data_manager.h"
#include "game/data/settings/game_setting.h"
#include "game/flow/game.h"
#include "game/flow/game_host_component.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/diagnostics/bug_tracing.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/ui_index.h"
#include "game/input/input_controller.h"
#include "game/input/options/options.h"
#include "game/services/platform_api.h"
#include "game/services/show_app_version.h"
#include "game/storage/account_manager.h"
#include "game/storage/achievement_manager.h"
#include "game/storage/generated_resolver.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/navigation/ui_navigator.h"

namespace game {
namespace {

Routine IE_InitResolution() {
  Options::ApplyMobileRefreshRate();
  // Also lists the display's resolutions for the options screen.
  Options::ApplyScreenSettings();
  co_return;
}

}  // namespace

void Game::InitializeMessagePackResolvers() {
  if (serializerRegistered) return;
  engine::FormatterOptions::Default() = GeneratedResolver::Options();
  serializerRegistered = true;
}

void Game::PreInit() {
  if (HavePreInit) return;
  static const bool kResetsOnStop = (Application::OnStopped().Subscribe(&Game::ResetOnStop), true);
  (void)kResetsOnStop;
  // The host brings the frame to the hub, so from here on the frame tasks that the later steps await advance.
  // A host kept from before (a sign-out's second pass) keeps one subscription, not two.
  static ListenerId updateListener{};
  GameHostComponent* host = GameHostComponent::TryCreateInstance();
  host->OnUpdateCallback.Unsubscribe(updateListener);
  updateListener = host->OnUpdateCallback.Subscribe(&Game::OnUpdate);
  HavePreInit = true;
}

Task<> Game::Init1() {
  if (HaveInit1) co_return;
  ResourceManager::Init();
  co_await AsyncHelper::StartCoroutineAsync(ResourceManager::PrePreLoad());
  DebugSettings::Instance().ApplyQuarnLogTags();
  CrashReportHelper::Init();
  BugTracing::Init();
  BugTracing::EnableReport([](const std::string& message,
                              const std::string&) { StatisticsManager::Instance().RecordLogEvent(message); },
                           true);
  if (!co_await Platform().Init()) co_await QuitAsync(AppQuitType::InitFailed);
  Data().InitAfterLoadAndPlatformCreated();
  Account();
  UserDataManager::LoadEssentialData();
  Statistics();
  ML();
  InputController::TryCreateInstance();
  Progression().Init();
  UISystem().OnLoadScene();
  const float lightScale = Configure().globalLightScale;
  LogInfo("SetGlobalFloat _GlobalLightScale {}", lightScale);
  ShaderGlobals::SetFloat("_GlobalLightScale", lightScale);
  Host().StartRoutine(IE_InitResolution());
  HookApplication();
  Data().LogAfterInit();
  HaveInit1 = true;
}

void Game::InitAfterAgreement() { Statistics().TAEnableReport(); }

Task<> Game::InitGameCenterLogin() {
  if (GameFunctions::IsEnableSocial()) _socialLoginFinished = false;
  co_return;
}

Task<> Game::InitLogin() {
  if (!co_await Platform().Login()) co_await QuitAsync(AppQuitType::InitFailed);
  // The region as the system's locale names it, "US" of "en_US", or "US" when the locale names none.
  LogInfo("CurrentRegion {}", DeviceFacts::Region());
  const std::string userId = std::to_string(Account().user.id);
  CrashReportHelper::SetUserId(userId);
  Statistics().TALogin(userId);
  UserDataManager::SetAuthenticationID(Account().user.id);
  if (UIIndex* ui = UI(); ui && ui->appVersionText) ui->appVersionText->UpdateText();
}

Task<> Game::InitSave() {
  if (!co_await UserDataManager::LoadSaveData(/*fromMenu=*/false))
    co_await QuitAsync(AppQuitType::StorageError);
}

Task<> Game::Init2() {
  if (HaveInit2) co_return;
  if (!co_await Platform().OnLateInit()) co_await QuitAsync(AppQuitType::InitFailed);
  NewAchievementBook();
  Achievement().Init();
  Statistics().OnAppStart();
  HaveInit2 = true;
}

}  // namespace game
