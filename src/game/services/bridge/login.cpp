// Signing in: the remote configuration, the announcements, the account panel until a checked sign-in, the
// account for the game, then the device binding.
#include "game/flow/game.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/bridge/service_links.h"
#include "game/services/screens/panel_account.h"
#include "game/storage/account_manager.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"
#include "sdk/accounts/sdk_events.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {

Task<bool> QVSDKPlatform::Login() {
  UpdateSDKLanguage();
  // Once however often the player signs in again.
  if (languageSubscription) MultiLanguage::Instance()->onLanguageChanged.Unsubscribe(*languageSubscription);
  languageSubscription =
      MultiLanguage::Instance()->onLanguageChanged.Subscribe([this] { UpdateSDKLanguage(); });

  // A configuration that could not be checked, or that requires an update, and notices that the player gave
  // up on, end the start: the game quits.
  if (!co_await CheckRemoteConfig()) co_return false;
  const Result<AffairFailure> announced =
      co_await DoRetryT([] { return Game::QVPlatform()->LoadAnnouncements(); });
  if (!announced.IsOk()) co_return false;

  co_await WaitForAccountPanel();
  HaveLogin = true;
  // The panel passes only a signed-in account: without one the start-up stops here.
  const links::SignedInUser signedIn = links::User(*QVSDK).value();
  Game::Account().Login(signedIn.accountName, static_cast<uint64_t>(signedIn.playerId),
                        AccountManager::AccountChannel::Velkaro);
  logoutSubscription.reset();
  logoutSubscription = links::OnLogout(*QVSDK, [](bool unused) {
    if (QVSDKPlatform* platform = Game::QVPlatform()) platform->OnLogout(unused);
  });
  if (const std::optional<links::SignedInUser> user = links::User(*QVSDK);
      DebugSettings::Instance().userLocalServer && user) {
    QVSDK->AddContext("x-user-id", std::to_string(user->id));
    QVSDK->AddContext("x-player-id", std::to_string(user->playerId));
  }

  if (co_await CheckDeviceBinding()) co_return true;
  if (UIController* ui = UIController::Instance())
    co_await ui->ShowMessageDialogAsync(MLString(MLKey::ui_login_bindWillLogout).Value());
  // The sign-out reloads the menu, which drops this task; its start-up signs in anew.
  links::Logout(*QVSDK);
  co_await AsyncHelper::WaitAsync([] { return false; });
  co_return false;
}

Task<> QVSDKPlatform::WaitForAccountPanel() {
  UIController* ui = UIController::Instance();
  if (!ui) throw std::runtime_error("the account panel needs the menu's canvas");
  const TaskSource<> passed;
  PanelAccount* panel = ui->OpenPanel<PanelAccount>(
      PanelType::Account, UILayer::Normal,
      [passed](PanelAccount* opened) { opened->onPassed = [passed] { passed.Complete(); }; });
  if (!panel) throw std::runtime_error("the game has no account panel");
  co_await passed.GetTask();
}

}  // namespace game
