// The bridge's state, its start-up, the distribution's switches and the retry dialog.
#include "game/services/bridge/qvsdk_platform.h"

#include "engine/core/application.h"
#include "engine/host/host_screens.h"
#include "engine/net/http.h"
#include "engine/platform/window.h"
#include "game/devtools/tests/game_test_manager.h"
#include "game/flow/game.h"
#include "game/flow/menu_controller.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/ml_string.h"
#include "game/input/input_controller.h"
#include "game/services/bridge/service_links.h"
#include "game/services/screens/panel_policy.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"
#include "sdk/accountui/account_info_views.h"
#include "sdk/clients/agreement_client.h"
#include "sdk/clients/game_side_errors.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/util/native_util.h"
#include "sdk/transport/core/result.h"
#include "sdk/transport/core/sdk_context.h"
#include "sdk/transport/core/service_startup.h"
#include "sdk/transport/core/velkaro_service.h"
#include "sdk/transport/privacy/privacy_view_manager.h"

namespace game {
namespace {

constexpr float kServerTimeWait = 5;          // seconds before the device's clock stands in
constexpr double kPollerRecalculate = 20;     // seconds
constexpr double kPollerResynchronise = 300;  // seconds

int LocalOffsetMinutes() { return QVSDKPlatform::UtcOffsetMinutes(); }

sdk::DateTimeOffset DeviceNow() {
  return sdk::DateTimeOffset::FromUtc(Clock::UtcNow(), LocalOffsetMinutes());
}

// The first answer of the time service, or the device's time after five seconds or on any failure. The
// seconds are the wall clock's: a headless run races through its frames faster than any answer comes.
Task<sdk::DateTimeOffset> EstablishServerTime(sdk::VelkaroService* service) {
  const std::string kFallback = "获取服务器时间失败，使用本地设备时间: ";
  try {
    Task<sdk::GetUtcDateTimeResult> request = service->Core->GetUtcDateTimeFromRemoteServerV2().Subscribe();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kServerTimeWait);
    while (request.IsPending() && std::chrono::steady_clock::now() < end)
      co_await AsyncHelper::DelayFrameAsync();
    if (request.IsPending()) throw std::runtime_error("the time service did not answer within 5 s");
    const sdk::GetUtcDateTimeResult result = request.Result();
    if (result.IsOk()) co_return sdk::DateTimeOffset::FromUtc(result.Data);
    LogError("{}", result.Error.ToString());
    LogError("{}{}", kFallback, result.Error.ToString());
  } catch (const std::exception& error) {
    LogError("{}{}", kFallback, engine::LogText(error));
  }
  co_return DeviceNow();
}

}  // namespace

QVSDKPlatform::QVSDKPlatform() = default;
QVSDKPlatform::~QVSDKPlatform() = default;

bool QVSDKPlatform::HasDistribution() { return sdk::SdkConfigManager::HasDistribution(); }

Task<bool> QVSDKPlatform::Init() {
  if (!sdk::VelkaroService::HasSdk() && !sdk::ServiceStartup::InstallSettings())
    throw std::runtime_error("the distribution has no service settings");
  QVSDK = co_await sdk::VelkaroService::Bootstrap(sdk::AreaDetectUtil::CurrentSystemLanguage());
  QVSDK->AddAccountsIntegration()
      .AddRealNameIntegration()
      .AddAgreementIntegration()
      .AddSaveIntegration()
      .AddMailIntegration()
      .AddDuskmereIntegration(false);
  sdk::accountui::CloudSaveInfoView::CloudSaveWebUrl = sdk::VelkaroService::Deployment.CloudSaveWebUrl();
  ShowKeyCapsOnAccountWindows();
  const sdk::DateTimeOffset serverTime = co_await EstablishServerTime(QVSDK);
  links::StartTimePoller(serverTime, kPollerRecalculate, kPollerResynchronise);
  const sdk::PrivacyResult agreement = co_await sdk::AgreementClient::Setup();
  LogInfo("隐私协议 授权状态：{} {}", agreement.isOK, agreement.extra);
  if (!agreement.isOK) co_return false;
  co_await AskPolicyAgreement();
  co_return true;
}

Task<> QVSDKPlatform::AskPolicyAgreement() {
  if (Game::HasAgreedPolicy()) co_return;
  // The unattended test stands in for a player who agrees.
  if (GameTestManager::IsRequested()) {
    Game::AgreePolicy();
  } else if (HostConsentCovers()) {
    // The host asked for consent to the terms and the privacy policy before the game: one question, not two
    // in a row. Its answer closes its dialog; a refusal ends the game from there. The platform's frame starts
    // only after this step, so the game is darkened under an agreement's page from here meanwhile.
    while (HostScreen::AnyOpen()) {
      DimUnderWebPages();
      co_await AsyncHelper::DelayFrameAsync(1);
    }
    DimUnderWebPages();
    Game::AgreePolicy();
  } else {
    // The panel lives on the menu's canvas, and reads its texts and its keys as the menu will.
    Game::ML();
    InputController::TryCreateInstance();
    MenuController::CreateCanvas();
    UIController* ui = UIController::Instance();
    if (!ui) throw std::runtime_error("the policy panel needs the menu's canvas");
    const TaskSource<bool> answered;
    PanelPolicy* panel =
        ui->OpenPanel<PanelPolicy>(PanelType::Policy, UILayer::Normal, [answered](PanelPolicy* opened) {
          opened->SetTargetPage("terms");
          opened->SetAsAgreement([answered](bool agreed) { answered.Complete(agreed); });
        });
    if (!panel) throw std::runtime_error("the game has no policy panel");
    const Ref<PanelPolicy> shown(panel);
    // The hub moves the panels' focus only once its first step is done, and this is inside it.
    const Task<bool> answer = answered.GetTask();
    while (answer.IsPending()) {
      Game::UISystem().Update();
      DimUnderWebPages();
      co_await AsyncHelper::DelayFrameAsync(1);
    }
    if (!co_await answer) {
      const Task<> read = ui->ShowMessageDialogAsync(MLString(MLKey::policy_dialog_refusedMsg).Value());
      while (read.IsPending()) {
        Game::UISystem().Update();
        co_await AsyncHelper::DelayFrameAsync(1);
      }
      co_await Game::QuitAsync(AppQuitType::DisagreePolicy);
    }
    Game::AgreePolicy();
    if (shown) shown->Pop();
  }
}

bool QVSDKPlatform::HostConsentCovers() const {
  if (!QVSDK || !sdk::PrivacyViewManager::Exists()) return false;
  const sdk::PrivacyViewManager& manager = sdk::PrivacyViewManager::Instance();
  return manager.HasReady() && std::ranges::any_of(manager.Agreements(), [](const sdk::AgreementEntry& each) {
           return each.isAuthorized;
         });
}

sdk::DateTimeOffset QVSDKPlatform::ServerTime() const {
  if (std::optional<sdk::DateTimeOffset> polled = links::PolledTime()) return *polled;
  return sdk::DateTimeOffset::FromUtc(Clock::UtcNow());
}

bool QVSDKPlatform::RequireRealName() const {
  if (!QVSDK) return false;
  const auto& realName = QVSDK->Config.Distro.RealNameChannelConfig;
  return realName && realName->isEnabled;
}

// From one reading of the clock: two would lie apart by the time between them, and east of UTC the
// offset would come out a minute short once truncated.
int QVSDKPlatform::UtcOffsetMinutes() {
  const DateTime utc = Clock::UtcNow();
  return static_cast<int>((Clock::ToLocal(utc).ticks - utc.ticks) / (60 * DateTime::kTicksPerSecond));
}

bool QVSDKPlatform::EnableAd() const {
  return QVSDK && !QVSDK->Config.Distro.BuildConfig.adAgentConfigs.empty();
}

RequestMask::RequestMask(float maskAlpha) {
  if (UIController* ui = UIController::Instance()) mask = Ref<UIPanel>(ui->ShowBlockMask(maskAlpha));
}

void RequestMask::Pop() {
  if (mask && UIController::Instance()) mask->Pop();
  mask = {};
}

Task<bool> QVSDKPlatform::AskRetry(int errorCode, std::optional<std::string> message) {
  UIController* ui = UIController::Instance();
  if (!ui) co_return false;
  std::string text =
      message ? *message
              : MLString::Temp("ui/service/common error message", "获取数据失败, 请稍后重试。").Value();
  text += "\n" + FormatText(MLString(MLKey::ui_service_errorCode).Value(), std::to_string(errorCode));
  co_return co_await ui->ShowConfirmDialogAsync(MLString(text), false, false, MLKey::ui_confirm_retry,
                                                MLKey::ctrl_cancel);
}

}  // namespace game
