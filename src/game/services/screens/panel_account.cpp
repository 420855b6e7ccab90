/*
 * Signs the player in and lets them through: opening the panel listens for login results, then
 * either starts a login with the remembered type or queues the announcements for a later frame.
 * The buttons and the automatic attempt share StartLogin, which does not wait for an outcome; that
 * arrives in OnLoginResult through the subscription made in OnOpen. A success stores its type and
 * runs CheckAndPass, and only when both checks let the player by does SetPass pop the panel and
 * call onPassed.
 */
#include "game/services/screens/panel_account.h"

#include "engine/core/preferences.h"
#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/text_field.h"
#include "game/flow/game.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/bridge/service_links.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/show.h"
#include "game/ui/widgets/menu_tab.h"
#include "generated/ml_key.h"
#include "sdk/accountui/account_ui_facade.h"
#include "sdk/accountui/login_views.h"

namespace game {

ENGINE_DESCRIBE(PanelAccount) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(buttonLoginEmail, buttonLoginGuest, buttonLoginDefault, loginMultiButtonsRoot,
                loginOneButtonRoot, noticeButtons);
}

namespace {

// Null both without a platform and when the platform holds no service, so one test by the caller
// covers the two.
sdk::VelkaroService* Service() {
  QVSDKPlatform* platform = Game::QVPlatform();
  return platform ? platform->QVSDK : nullptr;
}

}  // namespace

// The e-mail window is tried first and wins when both are active; on another of its sub-views it
// is passed over for the second window. True means that the button was pressed, not that the login
// succeeded.
bool PanelAccount::TypePasswordSignIn(const std::string& account, const std::string& password) {
  const sdk::accountui::AccountSdkUIFacade* facade =
      sdk::accountui::AccountSdkUIFacade::GetAccountSdkUIFacade();
  if (!facade) return false;
  const auto type = [](TextField* field, const std::string& text) {
    if (field) field->SetText(text);
  };
  // Touches only an agreement that is showing and still off; a hidden one stays as it is.
  const auto agree = [](Toggle* toggle) {
    if (toggle && toggle->Object().IsActive() && !toggle->IsOn()) toggle->SetOn(true);
  };
  if (sdk::accountui::EmailLoginRegisteView* email = facade->EmailView();
      email && email->Active() && email->IsLoginSubView() && email->LoginBtn) {
    type(email->LoginEmailInputField.Get(), account);
    type(email->LoginPasswordInputField.Get(), password);
    agree(email->LoginPrivacyPolicyToggle.Get());
    // Pressed last, so that the click finds the text and the agreement already in place.
    email->LoginBtn->Click();
    return true;
  }
  if (sdk::accountui::AccountLoginView* login = facade->LoginView();
      login && login->Active() && login->LoginBtn) {
    type(login->AccountInputField.Get(), account);
    type(login->PasswordInputField.Get(), password);
    agree(login->PrivacyPolicyToggle.Get());
    login->LoginBtn->Click();
    return true;
  }
  return false;
}

void PanelAccount::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("account");
  // The field starts false, which would make SetLoginButtonVisible show the one-button root
  // instead.
  supportMultiLoginMethods = true;
  for (const Ref<MenuNoticeElement>& notice : noticeButtons) {
    if (!notice) continue;
    // Entries that are inactive or not visible at this moment are switched off and get no binding.
    if (notice->Object().ActiveSelf() && notice->IsVisible()) {
      Ref<MenuNoticeElement> element = notice;
      layer.BindVirtualElement(notice->Object().GetComponent<Selectable>(), [element] {
        if (element) element->OnClick();
      });
    } else {
      notice->Object().SetActive(false);
    }
  }
  if (buttonLoginEmail) buttonLoginEmail->SetCmd(InputCmd::Confirm, false, MLString(MLKey::ui_login_email));
  if (buttonLoginGuest) buttonLoginGuest->SetCmd(InputCmd::Action1, false, MLString(MLKey::ui_login_guest));
  layer.BindCmd(InputCmd::Confirm, [this] { OnClickLoginEmail(); }, buttonLoginEmail.Get());
  layer.BindCmd(InputCmd::Action1, [this] { OnClickLoginGuest(); }, buttonLoginGuest.Get());
}

void PanelAccount::OnOpen() {
  UIPanel::OnOpen();
  for (const Ref<MenuNoticeElement>& notice : noticeButtons) {
    if (notice) notice->RefreshNotice();
  }
  if (buttonLoginDefault) {
    // Dropping the handler first keeps a single one when the panel opens again; otherwise one
    // click could start several logins.
    buttonLoginDefault->onClick.Unsubscribe(this);
    buttonLoginDefault->onClick.Subscribe(this, [this] { OnLoginDefaultButtonClick(); });
  }
  Unsubscribe();
  if (sdk::VelkaroService* service = Service()) {
    const Ref<PanelAccount> self(this);
    // An empty type is a failure and arrives as (false, 0); a guest login arrives as (true, 11).
    loginResultSubscription = links::OnLoginResult(*service, [self](std::optional<int> sdkType) {
      if (self) self->OnLoginResult(sdkType.has_value(), sdkType.value_or(0));
    });
  }
  SetLoginButtonVisible(true);
  // Comes after the subscription, since the login it may start reports only through that.
  TryAutoLogin();
}

void PanelAccount::OnClose() {
  if (sdk::VelkaroService* service = Service()) links::ShowUiView(*service, false);
  Unsubscribe();
  UIPanel::OnClose();
}

// Scene unload destroys the panel without closing it: the login results must stop reaching it then too.
void PanelAccount::OnDestroy() { Unsubscribe(); }

// Dropping the handle ends the subscription. With none held this does nothing, so opening, closing
// and destroying can all call it.
void PanelAccount::Unsubscribe() { loginResultSubscription.reset(); }

void PanelAccount::StartLogin(std::optional<int> sdkType) {
  sdk::VelkaroService* service = Service();
  if (!service) return;
  // The outcome comes back as a login result, from whichever window finished it.
  Task<> started = links::Login(*service, sdkType);
  (void)started;
}

void PanelAccount::OnClickLoginEmail() { StartLogin(kLoginTypeEmail); }
void PanelAccount::OnClickLoginGuest() { StartLogin(kLoginTypeGuest); }
void PanelAccount::OnLoginDefaultButtonClick() { StartLogin(std::nullopt); }

// Showing brings up exactly one of the two roots, by supportMultiLoginMethods; hiding takes both
// away.
void PanelAccount::SetLoginButtonVisible(bool show) {
  Show(loginMultiButtonsRoot.Get(), show && supportMultiLoginMethods);
  Show(loginOneButtonRoot.Get(), show && !supportMultiLoginMethods);
}

void PanelAccount::TryAutoLogin() {
  isTryingAutoLogin = true;
  // 0 means that no type was stored, so no automatic login starts. A stored 11 with a live session
  // starts a guest login and leaves the announcements alone; without the session the announcements
  // are queued, if there are any.
  const int lastType = Preferences::GetInt(KeyLastLoginType, 0);
  sdk::VelkaroService* service = Service();
  if (lastType != 0 && service && links::HasSession(*service)) {
    StartLogin(lastType);
  } else if (QVSDKPlatform* platform = Game::QVPlatform(); platform && platform->HaveAnyAnnouncements()) {
    toOpenAnnouncements = true;
  }
}

void PanelAccount::OnFrame() {
  if (!toOpenAnnouncements || !IsVisible()) return;
  // Cleared before the work, so one request opens the page at most once, even when no platform or
  // no page is found.
  toOpenAnnouncements = false;
  QVSDKPlatform* platform = Game::QVPlatform();
  if (!platform) return;
  if (UIPanel* notices = platform->OpenAnnouncements()) {
    const Ref<PanelAccount> self(this);
    notices->OnCloseCallback = [self](UIPanel* closed) {
      if (self) self->OnNoticesBeforeLoginClosed(closed);
    };
  }
  platform->SetAnnouncementsAutoShown();
}

void PanelAccount::OnNoticesBeforeLoginClosed(UIPanel* closed) {
  // Detached so that a later closing of the same page no longer calls back into this panel.
  if (closed) closed->OnCloseCallback = nullptr;
  SetLoginButtonVisible(true);
}

// A failure keeps the stored type and leaves the panel open for another try.
void PanelAccount::OnLoginResult(bool succeeded, int sdkType) {
  if (!succeeded) {
    LogWarning("[Account] Login Failed");
    LogInfo("OnLoginFailed {}", isTryingAutoLogin);
    isTryingAutoLogin = false;
    return;
  }
  isTryingAutoLogin = false;
  LogInfo("[Account] Login Success");
  // Stored ahead of the checks, so the type is remembered even when they refuse the player.
  Preferences::SetInt(KeyLastLoginType, sdkType);
  Task<> checked = CheckAndPass();
  (void)checked;
}

// The first check refuses with a text, the second with true. Either refusal ends the routine
// before SetPass, so the panel stays and onPassed is not called.
Task<> PanelAccount::CheckAndPass() {
  QVSDKPlatform* platform = Game::QVPlatform();
  if (!platform || !platform->QVSDK) co_return;
  const sdk::DateTimeOffset serverTime = platform->ServerTime();
  if (const std::optional<std::string> refused =
          co_await links::CheckRealName(*platform->QVSDK, serverTime)) {
    LogWarning("RealName Check Error: {}", *refused);
    co_return;
  }
  if (co_await links::CheckAntiAddiction(*platform->QVSDK, serverTime)) {
    LogInfo("[Account] AntiAddiction Check Failed");
    co_return;
  }
  SetLoginButtonVisible(false);
  SetPass();
}

void PanelAccount::SetPass() {
  if (sdk::VelkaroService* service = Service()) links::ShowUiView(*service, false);
  Pop();
  if (onPassed) onPassed();
}

}  // namespace game
