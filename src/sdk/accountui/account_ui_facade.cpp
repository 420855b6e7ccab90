/*
 * Keeps one accounts canvas and one account window, and passes hub messages, button clicks and
 * account events on to the views inside that window. GetAccountSdkUIFacade builds the window on
 * demand, canvas first, and remembers both in function-local statics. InitView finds the buttons,
 * attaches the views, subscribes and then hides the views until something opens them. Sign-in has
 * two possible views, and GetLoginView picks the one the configured plane type asks for, so the
 * login operations go through it. OnDestroy ends what Subscribe began, and also the subscriptions
 * of views that are not active.
 */
#include "sdk/accountui/account_ui_facade.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "sdk/accounts/account_user.h"
#include "sdk/accounts/event_system.h"
#include "sdk/accounts/ui_hooks.h"
#include "sdk/accountui/account_code_views.h"
#include "sdk/accountui/account_info_views.h"
#include "sdk/accountui/account_links.h"
#include "sdk/accountui/login_views.h"
#include "sdk/accountui/view_parts.h"

namespace sdk::accountui {
namespace {

using accounts::CloudSaveUiUtil;
using accounts::CommonUiUtil;
using accounts::EventSystem;
using accounts::NewUIEventEnum;

constexpr float kBannedMessageSeconds = 2;
// What shows through the game's dialog backdrop of what stands behind it.
constexpr float kCoveredAlpha = 0.28f;
constexpr int kAccountForbidden = 102;

// Returns the static by reference, so callers both read and replace what is remembered. It is
// created at the first call, which avoids any dependence on the order in which globals are
// initialized.
engine::Ref<engine::Canvas>& TheCanvas() {
  static engine::Ref<engine::Canvas> canvas;
  return canvas;
}

engine::Ref<AccountSdkUIFacade>& TheFacade() {
  static engine::Ref<AccountSdkUIFacade> facade;
  return facade;
}

// Uses the component if the child already carries one and adds it otherwise, so the window's
// template may come with or without its view components.
template <class View>
engine::Ref<View> Attach(engine::SceneObject& window, std::string_view child) {
  return engine::Ref<View>(&parts::Child(window, child).GetOrAddComponent<View>());
}

// Listens to a hub message for as long as the facade lives; answers how to stop.
template <class... Args, class Handler>
std::function<void()> Listen(NewUIEventEnum message, Handler handler) {
  // The same listener object is used for adding and for removing, so it is made once and kept in
  // the returned function.
  auto listener = EventSystem::MakeHandler<Args...>(std::move(handler));
  EventSystem::AddListener(message, listener);
  // Captures by value, because the function is stored and called long after Listen has returned.
  return [message, listener] {
    try {
      EventSystem::RemoveListener(message, listener);
    } catch (const EventSystem::ListenerException&) {
      // Already gone: dropping twice is harmless.
    }
  };
}

}  // namespace

ENGINE_DESCRIBE(AccountSdkUIFacade) { type.Base<BaseUIView>(); }

// Tries the remembered canvas first, then a canvas of the right name among the existing ones, and
// only then builds one from the template. Null means that the template is missing or that its root
// has no Canvas.
engine::Canvas* AccountSdkUIFacade::GetCloudSaveCanvas() {
  if (engine::Canvas* canvas = TheCanvas().Get()) return canvas;
  for (engine::Canvas* canvas : engine::Canvas::All()) {
    // Adopting a canvas that is already there prevents a second one from being built beside it,
    // and remembering it spares the next call the search.
    if (canvas->Name() == kCanvasName) return (TheCanvas() = engine::Ref<engine::Canvas>(canvas)).Get();
  }
  const engine::Template* prefab = accounts::ResourcesHelper::Instance().Load(kCanvasPath);
  if (!prefab) {
    engine::LogError("the accounts canvas's template {} is missing", kCanvasPath);
    return nullptr;
  }
  engine::SceneObject& object = engine::Instantiate(*prefab);
  // The name is set explicitly because the search above goes by it; otherwise a canvas made here
  // could not be found again that way.
  object.name = std::string(kCanvasName);
  // Scene loads would otherwise take the canvas away, together with the account window parented to
  // it.
  engine::Scenes::KeepAcrossLoads(object);
  engine::Canvas* canvas = object.GetComponent<engine::Canvas>();
  TheCanvas() = engine::Ref<engine::Canvas>(canvas);
  return canvas;
}

// Returns the existing facade or builds the window under the accounts canvas. Callers must expect
// null, which is returned after an error has been logged.
AccountSdkUIFacade* AccountSdkUIFacade::GetAccountSdkUIFacade() {
  if (AccountSdkUIFacade* facade = TheFacade().Get()) return facade;
  engine::Canvas* canvas = GetCloudSaveCanvas();
  const engine::Template* prefab = accounts::ResourcesHelper::Instance().Load(kLoginWindowPath);
  if (!canvas || !prefab) {
    // Only one path is named: if both the canvas and the window's template are missing, the
    // message names the canvas.
    engine::LogError("the account windows cannot open: {} is missing",
                     canvas ? kLoginWindowPath : kCanvasPath);
    return nullptr;
  }
  engine::SceneObject& window = engine::Instantiate(*prefab, {.parent = &canvas->GetTransform()});
  TheFacade() = engine::Ref<AccountSdkUIFacade>(&window.GetOrAddComponent<AccountSdkUIFacade>());
  return TheFacade().Get();
}

// Hides the login view in use and leaves the other views as they are. It asks for the facade in
// the building way, so a call before the window exists creates it.
void AccountSdkUIFacade::HideCloudSave() {
  if (AccountSdkUIFacade* facade = GetAccountSdkUIFacade()) {
    if (BaseUIView* login = facade->GetLoginView()) login->HideView();
  }
}

void AccountSdkUIFacade::SetAutoShowRightBottom(bool) { _isAutoShowInfoBtn = false; }

void AccountSdkUIFacade::InitView() {
  // The order below matters: the buttons and views are looked up before Subscribe, because the
  // handlers registered there use the views without testing them.
  engine::SceneObject& window = Object();
  CloudSaveInfoBtn = parts::Find<engine::Button>(window, "CloudSaveInfoBtn");
  AccountInformationBtn = parts::Find<engine::Button>(window, "AccountInformationBtn");
  _accountLoginView = Attach<AccountLoginView>(window, "AccountLoginView");
  _phoneRegisteView = Attach<PhoneRegisteView>(window, "PhoneRegisteView");
  _emailLoginRegisteView = Attach<EmailLoginRegisteView>(window, "EmailLoginRegisteView");
  _changeEmailView = Attach<ChangeEmailView>(window, "ChangeEmailView");
  _accountInformationView = Attach<AccountInformationView>(window, "AccountInformationView");
  _accountChangePasswordView = Attach<AccountChangePasswordView>(window, "AccountChangePasswordView");
  _commonPhoneVerifyView = Attach<CommonPhoneVerifyView>(window, "CommonPhoneVerifyView");
  _cloudSaveInfoView = Attach<CloudSaveInfoView>(window, "CloudSaveInfoView");
  // Must come after both views are attached, since it hands one of them to the other.
  _accountInformationView->SetPhoneVerifyView(_commonPhoneVerifyView.Get());
  _canvasGroup = engine::Ref<engine::CanvasGroup>(window.GetComponent<engine::CanvasGroup>());
  parts::LocalizeCaption(CloudSaveInfoBtn.Get(), "cloudsave/cloud_save_button");
  parts::LocalizeCaption(AccountInformationBtn.Get(), "cloudsave/account_button");
  parts::Click(CloudSaveInfoBtn.Get(), [this] { ClickInfoBtn(); }, this);
  parts::Click(AccountInformationBtn.Get(), [this] { ClickDataBtn(); }, this);
  Subscribe();
  for (engine::TextField* field : window.GetComponentsInChildren<engine::TextField>(true)) {
    if (field->label) field->label->wrap = true;
  }
  const DistroInfo* distro = links::Distro();
  // The button is shown unless the distribution explicitly turns it off. An unknown distribution
  // or one without additional rules shows it; rules with ShowCloudInfoButton false hide it.
  const bool cloudInfo = !distro || !distro->AdditionalRules || distro->AdditionalRules->ShowCloudInfoButton;
  parts::SetShown(CloudSaveInfoBtn.Get(), cloudInfo);
  parts::SetShown(AccountInformationBtn.Get(), _isAutoShowInfoBtn);
  // The views start hidden, so the window opens with no form showing until ShowPasswordLoginUI, a
  // message or a click asks for one.
  for (BaseUIView* view : Views()) view->HideView();
  BaseUIView::InitView();
}

// Three kinds of subscription are made here, and they end differently. Hub messages are removed by
// the stored functions, the utility events are removed by owner in DropSubscriptions, and the
// login, logout and focus events are tied to this object as owner, their ids not being kept. A new
// hub message belongs in the list, or nothing will remove it.
void AccountSdkUIFacade::Subscribe() {
  hubUnsubscribers = {
      Listen<>(NewUIEventEnum::OpenPhoneRegisteView, [this] { OpenPhoneRegisteView(); }),
      Listen<std::string>(NewUIEventEnum::OpenChangeAccountPasswordView,
                          [this](std::string account) { OpenChangePasswordView(account); }),
      Listen<>(NewUIEventEnum::CloseCloudSaveView, [] { HideCloudSave(); }),
      Listen<std::string>(NewUIEventEnum::OpenLoginView,
                          [this](std::string account) { OpenLoginView(account); }),
      Listen<>(NewUIEventEnum::CloseLoginView, [this] { CloseAccountLoginView(); }),
      Listen<>(NewUIEventEnum::OpenChangeEmailView, [this] { OpenChangeEmailView(); }),
      Listen<std::string>(NewUIEventEnum::AddUseAccount,
                          [this](std::string account) { AddUsedAccount(account); }),
  };
  links::OnLogout(this, [this](bool success) { LogOut(success); });
  CommonUiUtil::FocusCheckAction.Subscribe(this,
                                           [this](std::function<void()> action) { FoucusAction(action); });
  CloudSaveUiUtil::AddAccountViewAction.Subscribe(
      this, [this](const std::string& account) { AddUsedAccount(account); });
  CloudSaveUiUtil::OpenBindPhoneViewAction.Subscribe(
      this, [this](std::function<void()> action) { OpenBindPhoneViewAction(std::move(action)); });
  CloudSaveUiUtil::OpenLoginViewAction.Subscribe(this, [this] { OpenLoginViewAction(); });
  links::OnLoginResult(this, [this](bool success) { OnLoginResult(success); });
  engine::Application::OnFocus().Subscribe(this, [this](bool focused) { OnApplicationFocus(focused); });
}

void AccountSdkUIFacade::DropSubscriptions() {
  // The list is emptied before its functions run, so a second call finds nothing left to remove.
  for (const auto& unsubscribe : std::exchange(hubUnsubscribers, {})) unsubscribe();
  CommonUiUtil::FocusCheckAction.Unsubscribe(this);
  CloudSaveUiUtil::AddAccountViewAction.Unsubscribe(this);
  CloudSaveUiUtil::OpenBindPhoneViewAction.Unsubscribe(this);
  CloudSaveUiUtil::OpenLoginViewAction.Unsubscribe(this);
}

void AccountSdkUIFacade::OnDestroy() {
  DropSubscriptions();
  // Views whose objects never became active get no destroy hook of their own.
  for (BaseUIView* view : Views()) {
    if (!view->IsActiveAndEnabled()) view->DropSubscriptions();
  }
  BaseUIView::OnDestroy();
}

// Leaves out views that are not attached, so callers can loop without testing for null. The
// pointers are borrowed from the Refs and are meant for immediate use.
std::vector<BaseUIView*> AccountSdkUIFacade::Views() const {
  std::vector<BaseUIView*> views;
  for (BaseUIView* view : std::initializer_list<BaseUIView*>{
           _accountLoginView.Get(), _phoneRegisteView.Get(), _changeEmailView.Get(),
           _emailLoginRegisteView.Get(), _accountInformationView.Get(), _accountChangePasswordView.Get(),
           _commonPhoneVerifyView.Get(), _cloudSaveInfoView.Get()}) {
    if (view) views.push_back(view);
  }
  return views;
}

AccountLoginView* AccountSdkUIFacade::LoginView() const { return _accountLoginView.Get(); }
EmailLoginRegisteView* AccountSdkUIFacade::EmailView() const { return _emailLoginRegisteView.Get(); }
PhoneRegisteView* AccountSdkUIFacade::PhoneView() const { return _phoneRegisteView.Get(); }
AccountChangePasswordView* AccountSdkUIFacade::ChangePasswordView() const {
  return _accountChangePasswordView.Get();
}
AccountInformationView* AccountSdkUIFacade::InformationView() const { return _accountInformationView.Get(); }
CloudSaveInfoView* AccountSdkUIFacade::CloudSaveView() const { return _cloudSaveInfoView.Get(); }
CommonPhoneVerifyView* AccountSdkUIFacade::PhoneVerifyView() const { return _commonPhoneVerifyView.Get(); }
ChangeEmailView* AccountSdkUIFacade::EmailChangeView() const { return _changeEmailView.Get(); }

// Works through the canvas group and leaves the object itself active, so the window can be hidden
// without being deactivated. The arguments are ignored.
void AccountSdkUIFacade::ShowView(const ViewArgs&) {
  if (_canvasGroup) {
    _canvasGroup->alpha = 1;
    _canvasGroup->interactable = true;
    _canvasGroup->blocksPointer = true;
  }
  active = true;
}

// All three settings are needed: with the alpha alone at 0, the window would be invisible but its
// buttons would still take clicks and cover what lies behind.
void AccountSdkUIFacade::HideView(const ViewArgs&) {
  if (_canvasGroup) {
    _canvasGroup->alpha = 0;
    _canvasGroup->interactable = false;
    _canvasGroup->blocksPointer = false;
  }
  active = false;
}

// Brings the window in line with the account: the login view shows only if nobody is signed in and
// sign-in is not limited to OAuth. With plane type 0, signed out and passwords allowed, the
// account login view opens and the e-mail view closes; once signed in, both are hidden.
void AccountSdkUIFacade::ShowPasswordLoginUI() {
  const bool loggedIn = links::IsLoggedIn();
  engine::LogInfo("InitChildView {}", loggedIn ? "True" : "False");
  if (links::OnlyLoginByOAuth() && !loggedIn) HideRightBottom();
  BaseUIView* login = GetLoginView();
  if (loggedIn || links::OnlyLoginByOAuth()) {
    login->HideView();
  } else {
    login->ShowView();
  }
  // Picks the login view that is not in use, so that a change of plane type cannot leave both
  // forms on screen.
  BaseUIView* other = login == _accountLoginView.Get()
                          ? static_cast<BaseUIView*>(_emailLoginRegisteView.Get())
                          : static_cast<BaseUIView*>(_accountLoginView.Get());
  if (other) other->HideView();
  if (const accounts::User* user = links::CurrentUser(); user && user->Banned) {
    // No text of its own: without a term the legacy code's built-in text stands.
    links::ShowMsg(links::ErrorText(kAccountForbidden, ""), kBannedMessageSeconds);
  }
}

// Plane type 0 gives the account login view and any other value the e-mail view. Before the
// accounts start the type reads as 0, so the account login view is the default.
BaseUIView* AccountSdkUIFacade::GetLoginView() const {
  if (links::LoginPlaneType() == 0) return _accountLoginView.Get();
  return _emailLoginRegisteView.Get();
}

// The e-mail view serves both signing in and registering, so with both plane types other than 0
// this returns the same view as GetLoginView.
BaseUIView* AccountSdkUIFacade::GetRegisteView() const {
  if (links::RegisterPlaneType() == 0) return _phoneRegisteView.Get();
  return _emailLoginRegisteView.Get();
}

// The two information windows exclude each other: opening one first hides the other, here and in
// ClickDataBtn.
void AccountSdkUIFacade::ClickInfoBtn() {
  _accountInformationView->HideView();
  _cloudSaveInfoView->ShowView();
}

void AccountSdkUIFacade::ClickDataBtn() {
  _cloudSaveInfoView->HideView();
  _accountInformationView->ShowView();
}

// Gives the world rectangle taken by the visible corner buttons, or nothing if none is visible. It
// reads the remembered facade directly, because merely asking for the space must not build the
// window.
std::optional<engine::Bounds> AccountSdkUIFacade::CornerButtonsOnScreen() {
  const AccountSdkUIFacade* facade = TheFacade().Get();
  if (!facade) return std::nullopt;
  std::optional<engine::Bounds> taken;
  for (const engine::Ref<engine::Button>& button :
       {facade->CloudSaveInfoBtn, facade->AccountInformationBtn}) {
    if (!button || !button->Object().IsActive()) continue;
    const engine::Bounds bounds = engine::UIRect::Of(*button).WorldBounds();
    if (taken) {
      // Grows one box around both buttons, so the gap between them counts as taken: buttons
      // spanning 0 to 100 and 120 to 220 across give 0 to 220.
      taken->Encapsulate(bounds);
    } else {
      taken = bounds;
    }
  }
  return taken;
}

// Dims the corner buttons and stops them from responding while something covers them, and undoes
// both afterwards. Whether they are shown is a separate matter, left to the methods below. Without
// a facade there is nothing to cover, and none is built.
void AccountSdkUIFacade::CoverCornerButtons(bool covered) {
  const AccountSdkUIFacade* facade = TheFacade().Get();
  if (!facade) return;
  for (const engine::Ref<engine::Button>& button :
       {facade->CloudSaveInfoBtn, facade->AccountInformationBtn}) {
    if (!button) continue;
    auto* group = button->GetComponent<engine::CanvasGroup>();
    // A button without a group has never been dimmed here, so uncovering it needs no work; the
    // group is added only when it is first covered.
    if (!group && !covered) continue;
    if (!group) group = &button->Object().AddComponent<engine::CanvasGroup>();
    group->alpha = covered ? kCoveredAlpha : 1;
    group->interactable = !covered;
  }
}

void AccountSdkUIFacade::HideRightBottom() {
  parts::SetShown(CloudSaveInfoBtn.Get(), false);
  parts::SetShown(AccountInformationBtn.Get(), false);
}

void AccountSdkUIFacade::ShowRightBottom() {
  parts::SetShown(CloudSaveInfoBtn.Get(), true);
  parts::SetShown(AccountInformationBtn.Get(), true);
}

void AccountSdkUIFacade::ShowInfoButton(bool shown) { parts::SetShown(AccountInformationBtn.Get(), shown); }

void AccountSdkUIFacade::OpenPhoneRegisteView() { _phoneRegisteView->ShowView(); }

// The account travels as the first entry of the view's texts.
void AccountSdkUIFacade::OpenChangePasswordView(const std::string& account) {
  _accountChangePasswordView->ShowView({.texts = {account}});
}

// The view is shown first and the account set afterwards. With an empty account SetAccount is
// skipped, so nothing overwrites what the view shows by itself.
void AccountSdkUIFacade::OpenLoginView(const std::string& account) {
  GetLoginView()->ShowView();
  if (!account.empty()) SetAccount(account);
}

void AccountSdkUIFacade::CloseAccountLoginView() { GetLoginView()->HideView(); }

void AccountSdkUIFacade::OpenChangeEmailView() { _changeEmailView->ShowView(); }

void AccountSdkUIFacade::AddUsedAccount(const std::string& account) {
  // Comparing the pointer with the member tells which concrete view is in use, so its own method
  // can be called without a cast. SetAccount chooses in the same way.
  if (BaseUIView* login = GetLoginView(); login == _accountLoginView.Get()) {
    _accountLoginView->AddUsedAccounts(account);
  } else if (_emailLoginRegisteView) {
    _emailLoginRegisteView->AddUsedAccounts(account);
  }
}

void AccountSdkUIFacade::SetAccount(const std::string& account) {
  if (GetLoginView() == _accountLoginView.Get()) {
    _accountLoginView->SetAccount(account);
  } else if (_emailLoginRegisteView) {
    _emailLoginRegisteView->SetAccount(account);
  }
}

// A failed logout changes nothing. After a successful one the phone registration closes, and the
// whole window is hidden too if sign-in goes only through OAuth, because then there is no password
// form to return to.
void AccountSdkUIFacade::LogOut(bool logoutSuccess) {
  if (!logoutSuccess) return;
  _phoneRegisteView->HideView();
  if (links::OnlyLoginByOAuth()) HideView();
}

// The action is not run here; it is handed to the information view as its callback for the phone
// binding.
void AccountSdkUIFacade::OpenBindPhoneViewAction(std::function<void()> action) {
  _accountInformationView->ClickBindPhoneBtn();
  _accountInformationView->SetHideBindPhoneCallback(std::move(action));
}

void AccountSdkUIFacade::OpenLoginViewAction() { GetLoginView()->ShowView(); }

// Queues the action for the next time the application gains focus. Several actions may wait, and
// they run in the order they were added.
void AccountSdkUIFacade::FoucusAction(std::function<void()> action) {
  FocusActionList.push_back(std::move(action));
}

void AccountSdkUIFacade::OnApplicationFocus(bool focused) {
  if (!focused) return;
  // Takes the whole list out before running it, so each action runs once. An action that queues
  // another adds it to the new, empty list, where it waits for the next focus gain instead of
  // changing the vector during the loop.
  for (const auto& action : std::exchange(FocusActionList, {})) {
    // Calling an empty std::function would throw and cut off the actions after it.
    if (action) action();
  }
}

// True as soon as one view is active. With the flag set only the views count; without it, a
// visible corner button is enough as well.
bool AccountSdkUIFacade::GetAccountisActiveAndEnabled(bool isIgnorerightbottombtn) const {
  for (BaseUIView* view : Views()) {
    if (view->IsActiveAndEnabled()) return true;
  }
  if (isIgnorerightbottombtn) return false;
  auto shown = [](const engine::Ref<engine::Button>& button) {
    return button && button->Object().IsActive();
  };
  return shown(CloudSaveInfoBtn) || shown(AccountInformationBtn);
}

// Only logs the result; the views are not changed from here.
void AccountSdkUIFacade::OnLoginResult(bool success) {
  engine::LogInfo("OnLoginResult {}", success ? "True" : "False");
}

}  // namespace sdk::accountui
