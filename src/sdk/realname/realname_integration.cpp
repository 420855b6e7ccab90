// Plugs the real-name module into the service facade: the real-name client on the real-name gateway and
// the shared HTTP client, the anti-addiction client on it, and the service core's time as the server
// clock's source.
#include "engine/core/application.h"
#include "sdk/accounts/account_sdk_controller.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/localization.h"
#include "sdk/accounts/sdk_events.h"
#include "sdk/kit/ui/common_ui_utils.h"
#include "sdk/realname/account_links.h"
#include "sdk/realname/anti_addiction_client.h"
#include "sdk/realname/realname_client.h"
#include "sdk/realname/server_time_poller.h"
#include "sdk/transport/core/velkaro_service.h"

namespace sdk::realname {
namespace {

// Looks the canvas up on each call and gives an empty reference when there is none, so
// GetTransform is never called on null.
engine::Ref<engine::Transform> SdkCanvas() {
  engine::Canvas* canvas = CommonUIUtils::GetSDKCanvas();
  return canvas ? engine::Ref<engine::Transform>(&canvas->GetTransform()) : engine::Ref<engine::Transform>();
}

// The account package's state, texts, hooks and events, as the module reads them.
void ConnectAccounts() {
  using accounts::AccountStateManager;
  AccountLinks& links = Links();
  links.userId = [] {
    // Instance is read when the link is called, not when it is set, so the links may be connected
    // before the state manager exists. An id of 0 gives the same empty text as a missing manager.
    const AccountStateManager* state = AccountStateManager::Instance;
    return state && state->State.User.Id ? std::to_string(state->State.User.Id) : std::string();
  };
  links.userEmail = [] {
    const AccountStateManager* state = AccountStateManager::Instance;
    return state ? state->State.User.Email.value_or("") : std::string();
  };
  links.loginType = [] {
    const AccountStateManager* state = AccountStateManager::Instance;
    return state ? state->State.Session.LoginBy : UniversalSdkType::Unknown;
  };
  links.text = [](const std::string& key, const std::string& language, const std::string& fallback) {
    return accounts::Localization::Instance().GetNetLocalization(key, language, fallback);
  };
  links.showLoadingWindow = [](float seconds) {
    accounts::CommonUiUtil::ShowLoadingWindow(SdkCanvas(), seconds);
  };
  links.hideLoadingWindow = [] { accounts::CommonUiUtil::HideLoadingWindow(SdkCanvas()); };
  links.showMessage = [](const std::string& text, float seconds) {
    accounts::CommonUiUtil::ShowMsg(SdkCanvas(), text, seconds);
  };
  links.logoutAll = [] { accounts::AccountSdkController::LogoutAll(); };
  static bool subscribed = false;
  // The links above are simply replaced on a repeated call, but a second subscription would
  // forward each event twice. exchange sets the flag and returns its old value, so only the first
  // call goes on. The handlers fetch Links() when an event fires and so use whatever it holds
  // then.
  if (std::exchange(subscribed, true)) return;
  accounts::Localization::Instance().OnLocalizeEvent.Subscribe([] { Links().languageChanged(); });
  accounts::SdkEvents::LoginResultForRealName.Subscribe(
      [](const accounts::AccountResult& result) { Links().loginResultForRealName(result.IsOk()); });
  accounts::SdkEvents::LogoutAction.Subscribe([](bool isSuccess) { Links().logoutAction(isSuccess); });
}

void AddRealName(VelkaroService& sdk, const std::string& gateway) {
  // The links are set before either client is built, and the real-name client must exist before
  // the anti-addiction client, which is created from it.
  ConnectAccounts();
  sdk.RealName = std::make_shared<RealNameClient>(sdk.HttpClient(), gateway);
  sdk.AntiAddiction = AntiAddictionClient::Create(sdk.RealName);
  ServerTimePoller::SetAutoSyncServerTimeFunc([]() -> engine::Task<std::optional<engine::DateTime>> {
    // Checked at each poll, since the function may be called while there is no service or core.
    // The inner lambda is a coroutine called on the spot to make a task that yields no time; it
    // captures nothing, so it does not matter that the lambda object is gone when the task runs.
    if (!VelkaroService::HasSdk() || !VelkaroService::GetSdk().Core)
      return []() -> engine::Task<std::optional<engine::DateTime>> { co_return std::nullopt; }();
    return VelkaroService::GetSdk().Core->GetUtcDateTimeFromRemoteServer().Subscribe();
  });
}

// The initializer runs during static initialization and installs the hook, so nothing has to call
// this module by name.
const bool kRegistered = [] {
  VelkaroService::Hooks().realName = AddRealName;
  Links().quitApplication = [] { engine::Application::Quit(); };
  return true;
}();

}  // namespace
}  // namespace sdk::realname
