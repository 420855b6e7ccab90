/*
 * Runs two login windows, one for phone or e-mail and one for e-mail login and registration,
 * together with the list of remembered accounts they share. InitView finds the controls of a
 * window by path, wires clicks and listeners and writes the localized captions; ShowView then
 * resets consent and focus and may start a login with the saved credentials. Clicks pass the
 * consent check, wait for a call in links, and either change panels or broadcast an event for
 * another window. The account list reads and writes the remembered accounts through links and
 * hands a chosen one to the window by OnValueChange. Its TargetInputField has to be set before
 * ViewLoadAccounts, which also links the focus between field and list.
 */
#include "sdk/accountui/login_views.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/gamepad.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "sdk/accounts/event_system.h"
#include "sdk/accounts/ui_hooks.h"
#include "sdk/accountui/account_links.h"
#include "sdk/accountui/account_widgets.h"
#include "sdk/accountui/view_parts.h"
#include "sdk/transport/core/observable.h"

namespace sdk::accountui {
namespace {

using accounts::CloudSaveUiUtil;
using accounts::EventSystem;
using accounts::NewUIEventEnum;

constexpr float kDisabledWarningSeconds = 2;
constexpr float kReopenSeconds = 0.2f;
// Stands in when the distribution has no registration rule, or one whose DisabledWarning is empty.
constexpr std::string_view kRegistrationClosed = "注册功能暂时关闭";

// Decides both whether the consent toggles show and whether the login and registration clicks
// insist on them, so a hidden toggle never blocks a click. With no distribution info there is no
// policy to accept.
bool PrivacyPolicyShown() {
  const DistroInfo* distro = links::Distro();
  return distro && distro->ShowPrivacyPolicy != PrivacyPolicyKind::None;
}

// Only a password switch that is there and editable at any time offers the reset; an absent one hides it.
bool PasswordResettable() {
  const DistroInfo* distro = links::Distro();
  return distro && distro->Profiles && distro->Profiles->Password &&
         distro->Profiles->Password->Editable == EditableKind::Always;
}

// Null both when the distribution info is absent and when it lists no password grant; callers
// treat the two alike.
const PasswordAuthGrantType* PasswordAuth() {
  const DistroInfo* distro = links::Distro();
  return distro ? GrantTypesExtension::GetPasswordAuth(distro->GrantTypes) : nullptr;
}

// A missing password grant, or one without a registration rule, is registration closed.
bool RegistrationClosed() {
  const PasswordAuthGrantType* auth = PasswordAuth();
  return !auth || !auth->AllowRegister || auth->AllowRegister->Disabled;
}

// Prefers the warning that comes with the registration rule. The rule is tested again here because
// RegistrationClosed is also true when the grant or the rule is absent, and then there is no
// warning to read.
void ShowRegistrationClosed() {
  const PasswordAuthGrantType* auth = PasswordAuth();
  const std::string warning = auth && auth->AllowRegister ? auth->AllowRegister->DisabledWarning : "";
  links::ShowMsg(warning.empty() ? std::string(kRegistrationClosed) : warning, kDisabledWarningSeconds);
}

// Absent distribution info or profiles count as not required, so the logo stays hidden.
bool VnLogoRequired() {
  const DistroInfo* distro = links::Distro();
  return distro && distro->Profiles && distro->Profiles->VNLogo.Required;
}

// Passes null through, so a caller can chain it onto a lookup that found nothing.
engine::UIRect* RectOf(const engine::SceneObject* object) {
  return object ? object->GetComponent<engine::UIRect>() : nullptr;
}

}  // namespace

ENGINE_DESCRIBE(AccountDropdown) { type.Base<BaseUIView>(); }
ENGINE_DESCRIBE(DropDownItemRemove) { type.Base<BaseUIView>(); }
ENGINE_DESCRIBE(AccountLoginView) { type.Base<BaseUIView>(); }
ENGINE_DESCRIBE(EmailLoginRegisteView) { type.Base<BaseUIView>(); }

// The remembered accounts.

void AccountDropdown::InitView() {
  // The list must sit on the same object as this component. Without it nothing else here can work,
  // so setup stops with the object's name in the error.
  accountsDropdown = engine::Ref<engine::Dropdown>(GetComponent<engine::Dropdown>());
  if (!accountsDropdown) throw std::runtime_error(Name() + " has no list");
  accountsDropdown->onValueChanged.Subscribe(this, [this](int index) { OnDropdownValueChanged(index); });
  ViewLoadAccounts();
  // The id is kept because DropSubscriptions needs it to take this listener away again.
  loginResultId = links::OnLoginResult(this, [this](bool success) { LoginResult(success); });
  // The remove button lives in the item of the list's template. A template without that path is
  // accepted: the list then works with no remove part set up.
  if (engine::UIRect* list = accountsDropdown->listTemplate.Get()) {
    if (engine::Transform* remove = list->GetTransform().Find("Viewport/Content/Item/Button")) {
      remove->Object().GetOrAddComponent<DropDownItemRemove>().SetDropDown(accountsDropdown.Get());
    }
  }
  BaseUIView::InitView();
}

// The exchange leaves the id empty, so a second call does nothing. The login windows call this
// too, for a list that is not active and enabled.
void AccountDropdown::DropSubscriptions() {
  if (loginResultId != engine::ListenerId{}) links::DropLoginResult(std::exchange(loginResultId, {}));
}

// Rebuilds the list from the stored accounts and is run after each change to them. Before InitView
// has found the dropdown it returns at once, so an account stored earlier shows up when InitView
// loads the list.
void AccountDropdown::ViewLoadAccounts() {
  if (!accountsDropdown) return;
  const std::vector<std::string> accounts = links::UsedAccounts();
  accountsDropdown->SetOptions(accounts);
  // With nothing remembered the list has nothing to open, so its arrow neither shows nor takes the focus.
  accountsDropdown->interactable = !accounts.empty();
  if (engine::Transform* arrow = accountsDropdown->GetTransform().Find("Arrow")) {
    arrow->Object().SetActive(!accounts.empty());
  }
  // Nor its box, which frames the arrow beside the field: the field's own frame stands whole.
  if (auto* box = accountsDropdown->GetComponent<engine::Image>()) box->SetEnabled(!accounts.empty());
  // The list's control spans the field it fills, so the keys would pass its arrow by: right of the field
  // comes the arrow, and left of the arrow the field.
  if (TargetInputField) {
    // An empty link is written when nothing is remembered, so that an earlier link does not lead
    // the focus to an arrow that is now hidden.
    TargetInputField->right = accounts.empty() ? engine::Ref<engine::Selectable>()
                                               : engine::Ref<engine::Selectable>(accountsDropdown.Get());
    accountsDropdown->left = engine::Ref<engine::Selectable>(TargetInputField.Get());
  }
  if (accounts.empty()) return;
  // Writes the selected index back without notice, so that reloading the options does not count as
  // the player choosing an account and overwrite the field.
  accountsDropdown->SetValueWithoutNotify(accountsDropdown->Value());
  if (engine::UIRect* list = accountsDropdown->listTemplate.Get()) {
    // One row is kItemHeight high, so three accounts ask for three times that. Once the product
    // passes kMostHeight the height stays there.
    list->SetSize(1, std::min(kItemHeight * static_cast<float>(accounts.size()), kMostHeight));
  }
}

// Moves the account to the front, without a duplicate: with a, b, c stored, adding c gives c, a,
// b. The order matters, since InvokeFirstValue offers the front entry, which is thus the latest
// one added.
void AccountDropdown::AddAccounts(const std::string& account) {
  std::vector<std::string> accounts = links::UsedAccounts();
  std::erase(accounts, account);
  accounts.insert(accounts.begin(), account);
  links::SetUsedAccounts(std::move(accounts));
  ViewLoadAccounts();
}

// Erases by exact text. An account that is not stored changes nothing, though the list is still
// written back and reloaded.
void AccountDropdown::RemoveAccount(const std::string& account) {
  std::vector<std::string> accounts = links::UsedAccounts();
  std::erase(accounts, account);
  links::SetUsedAccounts(std::move(accounts));
  ViewLoadAccounts();
}

void AccountDropdown::OnDropdownValueChanged(int index) {
  const auto& options = accountsDropdown->Options();
  // The options can be empty or shorter than the index, so the index is checked against them
  // first. std::ssize keeps the comparison signed, which lets a negative index be refused as well.
  if (index < 0 || index >= std::ssize(options)) return;
  engine::LogInfo("OnDropdownValueChanged:{}", options[index]);
  if (OnValueChange) OnValueChange(options[index]);
}

// Offers the front account to the window as if it had been picked. Initialisation is asked for
// first because accountsDropdown is found in InitView, and a window may call this while it is
// being shown. With nothing remembered no handler runs and the field keeps its text.
void AccountDropdown::InvokeFirstValue() {
  EnsureInit();
  if (!accountsDropdown || accountsDropdown->Options().empty()) return;
  accountsDropdown->onValueChanged(0);
  const std::string first = accountsDropdown->Options().front();
  engine::LogInfo("InvokeFirstValue:{}", first);
  if (OnValueChange) OnValueChange(first);
}

// Copies the current option into the field when the list is selected, even if the value did not
// change and so raised no event. With no options the index test fails, for 0 as for any other
// value, and the field is left alone.
void AccountDropdown::OnSelect() {
  if (!accountsDropdown || !TargetInputField) return;
  const auto& options = accountsDropdown->Options();
  const int index = accountsDropdown->Value();
  if (index >= 0 && index < std::ssize(options)) TargetInputField->SetText(options[index]);
}

// Only a sign-in of this process names its account; any other success adds nothing.
void AccountDropdown::LoginResult(bool success) {
  if (!success) return;
  const std::string account = links::LastLoginAccount();
  if (!account.empty()) AddAccounts(account);
}

// Button is found in InitView, so the result is empty when this is called before that.
engine::Button* DropDownItemRemove::SetDropDown(engine::Dropdown* dropdown) {
  _dropdown = engine::Ref<engine::Dropdown>(dropdown);
  return Button.Get();
}

void DropDownItemRemove::InitView() {
  Button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  parts::Click(Button.Get(), [this] { Remove(); }, this);
  // The button's object is switched off at the end of its setup, so it stays hidden until
  // something activates it.
  Object().SetActive(false);
  BaseUIView::InitView();
}

void DropDownItemRemove::Remove() {
  if (!_dropdown) return;
  std::vector<std::string> options = _dropdown->Options();
  // The row is the button's parent, and the first child beside the rows is not an option, hence
  // the minus one: a row at sibling index 1 stands for option 0, one at index 3 for option 2.
  // Index 0 and a button without a parent both give -1 and are refused below.
  const int index = GetTransform().Parent() ? GetTransform().Parent()->SiblingIndex() - 1 : -1;
  if (index < 0 || index >= std::ssize(options)) return;
  auto joined = [](const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) all += (all.empty() ? "" : ",") + text;
    return all;
  };
  engine::LogError("before remove:{}", joined(options));
  options.erase(options.begin() + index);
  _dropdown->SetOptions(options);
  engine::LogError("{}", joined(options));
  // The open list is closed and opened again a moment later to show the shorter options. The
  // routine is started on the dropdown's own AccountDropdown, not on this row, so that it does not
  // end with the row when the list closes. Without that component the list just stays closed.
  _dropdown->Collapse();
  if (auto* owner = _dropdown->GetComponent<AccountDropdown>()) owner->StartRoutine(ReopenLater());
}

engine::Routine DropDownItemRemove::ReopenLater() {
  // Copied before the wait, so that nothing after it touches this row, which may be gone by then.
  // The copy is tested again because the dropdown itself can go within the wait as well.
  engine::Ref<engine::Dropdown> dropdown = _dropdown;
  co_await engine::Seconds(kReopenSeconds);
  if (dropdown) dropdown->Expand();
}

// The phone-or-e-mail login.

void AccountLoginView::InitView() {
  // The lookups come first, since all the wiring below works on their results. The content block,
  // the account field, the account list and the privacy toggle are used without a test, so the
  // window's prefab must hold them under these paths.
  engine::SceneObject& view = Object();
  content = parts::Find<engine::UIRect>(view, "AccountLoginContent");
  engine::SceneObject& block = content->Object();
  AccountInputField = parts::Find<engine::TextField>(block, "AccountContent/AccountInputField");
  accountDropdown = engine::Ref<AccountDropdown>(
      &parts::Child(block, "AccountContent/AccountDropdown").GetOrAddComponent<AccountDropdown>());
  PasswordInputField = parts::Find<engine::TextField>(block, "PasswordContent/PasswordInputField");
  LoginBtn = parts::Find<engine::Button>(block, "LoginBtn");
  GotoPhoneRegisteViewBtn = parts::Find<engine::Button>(block, "SundryContent/GotoPhoneRegisteViewBtn");
  GotoChangePasswordViewBtn = parts::Find<engine::Button>(block, "SundryContent/GotoChangePasswordViewBtn");
  ExitBtn = parts::Find<engine::Button>(view, "Title/ExitBtn");
  PhoneOrEmailLoginSprite = parts::FindObject(AccountInputField->Object(), "Image");
  PhoneLoginSprite = parts::FindObject(AccountInputField->Object(), "PhoneOnlyImage");
  PasswordSeeBtn = parts::Find<engine::Button>(block, "PasswordContent/PasswordSeeBtn");
  PasswordNotSeeBtn = parts::Find<engine::Button>(block, "PasswordContent/PasswordNotSeeBtn");
  PrivacyPolicyToggle = parts::Find<engine::Toggle>(block, "PrivacyTog");
  PrivacyRedFrame = parts::FindObject(block, "PrivacyTog/Background_Red");
  ShowPrivacyPolicyButton = parts::Find<engine::Button>(block, "PrivacyTog/Button");
  parts::LocalizeConsent(PrivacyPolicyToggle.Get());

  // Captures a reference to the field, not the window, and tests it on each call, so a list that
  // outlives the field does no harm by reporting an account.
  accountDropdown->OnValueChange = [field = AccountInputField](const std::string& account) {
    if (field) field->SetText(account);
  };
  // Set before the reload, because ViewLoadAccounts links the focus between this field and the
  // list and skips that while there is no field.
  accountDropdown->TargetInputField = AccountInputField;
  accountDropdown->ViewLoadAccounts();
  parts::SetShown(ExitBtn.Get(), links::LoginViewClosable());
  // The field carries two pictures, and one of them shows: the phone-or-e-mail one when e-mail
  // logins are accepted, else the phone one.
  const bool email = links::AcceptLoginType(UniversalSdkType::Email);
  parts::SetShown(PhoneOrEmailLoginSprite, email);
  parts::SetShown(PhoneLoginSprite, !email);

  parts::Click(LoginBtn.Get(), [this] { ClickLoginBtn(); }, this);
  parts::SubmitWith(PasswordInputField.Get(), LoginBtn.Get(), this);
  parts::Click(GotoPhoneRegisteViewBtn.Get(), [this] { ClickGotoPhoneRegisteViewBtn(); }, this);
  parts::Click(GotoChangePasswordViewBtn.Get(), [this] { ClickGotoChangePasswordViewBtn(); }, this);
  parts::Click(ExitBtn.Get(), [this] { ClickExitBtn(); }, this);
  parts::Click(PasswordSeeBtn.Get(), [this] { ClickPasswordSeeBtn(); }, this);
  parts::Click(PasswordNotSeeBtn.Get(), [this] { ClickPasswordNotSeeBtn(); }, this);
  parts::Click(ShowPrivacyPolicyButton.Get(), [] { links::RaiseShowPrivacyPolicy(); }, this);
  // Accepting the policy takes the red frame away at once. Switching the toggle off does nothing
  // here; the frame comes back through TwinkleRedStroke at a login click without consent.
  PrivacyPolicyToggle->onValueChanged.Subscribe(this, [frame = PrivacyRedFrame](bool on) {
    if (on) parts::SetShown(frame, false);
  });

  parts::Localize(view, "Title/Text", "cloudsave/account_login");
  const bool phone = links::AcceptRegisterType(UniversalSdkType::Phone);
  const bool mail = links::AcceptRegisterType(UniversalSdkType::Email);
  // The hint follows the accepted registration types: both name number or e-mail, one alone names
  // itself. With neither, the placeholder stays as the prefab has it.
  if (phone || mail) {
    parts::LocalizePlaceholder(AccountInputField.Get(), phone && mail ? "cloudsave/cell_number_or_email"
                                                        : phone       ? "cloudsave/cell_number"
                                                                      : "cloudsave/email");
  }
  parts::LocalizePlaceholder(PasswordInputField.Get(), "cloudsave/enter_password");
  parts::LocalizeCaption(LoginBtn.Get(), "cloudsave/login");
  parts::LocalizeCaption(GotoPhoneRegisteViewBtn.Get(), "cloudsave/cell_number_fast_registe");
  parts::LocalizeCaption(GotoChangePasswordViewBtn.Get(), "cloudsave/forget_password");
  BaseUIView::InitView();
}

void AccountLoginView::ShowView(const ViewArgs& objects) {
  BaseUIView::ShowView(objects);
  parts::Redraw(AccountInputField.Get());
  parts::Redraw(PasswordInputField.Get());
  const bool resettable = PasswordResettable();
  parts::SetShown(GotoChangePasswordViewBtn.Get(), resettable);
  engine::LogInfo("set GotoChangePasswordViewBtn status: {}", resettable ? "True" : "False");
  parts::SetShown(PrivacyPolicyToggle.Get(), PrivacyPolicyShown());
  // Where OAuth is the sole way in and nobody is logged in, the window hides again at once. The
  // base version is called directly, so the password is not cleared by it, and the steps below
  // still run on the hidden window.
  if (links::OnlyLoginByOAuth() && !links::HasLoggedIn()) BaseUIView::HideView();
  // An account already in the field, typed or put there by SetAccount, is kept; the remembered one
  // fills just an empty field.
  if (AccountInputField->Text().empty()) accountDropdown->InvokeFirstValue();
  // Consent is asked for anew at each showing, and the reset is made without running the toggle's
  // handlers.
  PrivacyPolicyToggle->SetOnWithoutNotify(false);
  bShake = false;
  // Logs in by itself when nobody is logged in and both the account and the password of the last
  // successful login are at hand. An account without its password leaves the player to type it.
  if (!links::HasLoggedIn() && !links::LastLoginSuccessAccount().empty() &&
      links::HasLastLoginSuccessPassword()) {
    links::DefaultLogin();
  }
  LoginBtn->Select();
}

void AccountLoginView::HideView(const ViewArgs& objects) {
  BaseUIView::HideView(objects);
  // The password does not stay in the field of a closed window, and masking it again makes the
  // next showing start hidden even if the player had revealed it.
  parts::Clear(PasswordInputField.Get());
  ClickPasswordSeeBtn();
}

void AccountLoginView::DropSubscriptions() {
  // A list that is not active and enabled is told from here to drop its login listener; an active
  // one is left alone.
  if (accountDropdown && !accountDropdown->IsActiveAndEnabled()) accountDropdown->DropSubscriptions();
}

void AccountLoginView::SetAccount(const std::string& account) { AccountInputField->SetText(account); }
void AccountLoginView::AddUsedAccounts(const std::string& account) {
  // Initialisation comes first because ViewLoadAccounts, which AddAccounts ends with, cannot
  // refresh the list until InitView has found it.
  accountDropdown->EnsureInitialised();
  accountDropdown->AddAccounts(account);
}

// The button names read the other way round from their effect: a click on PasswordSeeBtn masks the
// text, and one on PasswordNotSeeBtn reveals it. Both buttons are passed along with the field so
// that they change together with the masking.
void AccountLoginView::ClickPasswordSeeBtn() {
  parts::SetPasswordMasked(true, PasswordSeeBtn.Get(), PasswordNotSeeBtn.Get(), {PasswordInputField.Get()});
}

void AccountLoginView::ClickPasswordNotSeeBtn() {
  parts::SetPasswordMasked(false, PasswordSeeBtn.Get(), PasswordNotSeeBtn.Get(), {PasswordInputField.Get()});
}

engine::Task<void> AccountLoginView::ClickLoginBtn() {
  // Without consent nothing is sent; the content shakes and the red frame points at the toggle
  // instead.
  if (PrivacyPolicyShown() && !PrivacyPolicyToggle->IsOn()) {
    StartRoutine(TwinkleRedStroke());
    co_return;
  }
  const links::Outcome result =
      co_await links::EmailOrPhoneLogin(AccountInputField->Text(), PasswordInputField->Text());
  // A failed login leaves the window open with the account and password as typed, so the player
  // can correct them.
  if (result.success) HideView();
  engine::LogInfo("Login result is {}", links::ToString(result));
}

// The routine gets the address of bShake, so the flag has to live as long as it runs. It runs on
// this view, which holds the flag.
engine::Routine AccountLoginView::TwinkleRedStroke() {
  return parts::Shake(content, PrivacyRedFrame, PrivacyPolicyToggle, &bShake);
}

void AccountLoginView::ClickGotoPhoneRegisteViewBtn() {
  // Checked before hiding, so that with registration closed the player gets the message and still
  // has the login window.
  if (RegistrationClosed()) return ShowRegistrationClosed();
  HideView();
  EventSystem::Broadcast(NewUIEventEnum::OpenPhoneRegisteView, false);
}

void AccountLoginView::ClickGotoChangePasswordViewBtn() {
  // The account travels with the event, so the next window can start from what was typed here.
  // This window hides before the event goes out.
  const std::string account = AccountInputField->Text();
  HideView();
  EventSystem::Broadcast(NewUIEventEnum::OpenChangeAccountPasswordView, false, account);
}

// Asks for the closing by event and does not hide the window itself.
void AccountLoginView::ClickExitBtn() { EventSystem::Broadcast(NewUIEventEnum::CloseLoginView, false); }

// The e-mail login and registration.

bool EmailLoginRegisteView::ShowPrivacyPolicy() const { return PrivacyPolicyShown(); }
const PasswordAuthGrantType* EmailLoginRegisteView::passwordAuth() const { return PasswordAuth(); }
bool EmailLoginRegisteView::DisabledRegister() const { return RegistrationClosed(); }
// Tells which of the two panels is up. ClickExitBtn and the end of a registration depend on it;
// before InitView has found the panel it answers false.
bool EmailLoginRegisteView::IsLoginSubView() const { return LoginView && LoginView->IsActive(); }

void EmailLoginRegisteView::InitView() {
  // One window holds two panels, login and registration, and the lookups go through each panel in
  // turn. Both are dereferenced right after being found, so the prefab must have them.
  engine::SceneObject& view = Object();
  TitleText = parts::Find<engine::Label>(view, "Title/Text");
  ExitBtn = parts::Find<engine::Button>(view, "Title/ExitBtn");
  PublisherLogo = parts::FindObject(view, "Title/vn_cp_icon");
  LoginView = parts::FindObject(view, "EmailLoginRegisteContent/LoginView");
  RegisteView = parts::FindObject(view, "EmailLoginRegisteContent/RegisteView");
  engine::SceneObject& login = *LoginView;
  engine::SceneObject& registe = *RegisteView;
  RegisteViewBtn = parts::Find<engine::Button>(login, "RegisteViewBtn");
  accountDropdown = engine::Ref<AccountDropdown>(
      &parts::Child(login, "AccountDropdown").GetOrAddComponent<AccountDropdown>());
  LoginEmailInputField = parts::Find<engine::TextField>(login, "LoginEmailInputField");
  LoginPasswordInputField = parts::Find<engine::TextField>(login, "LoginPasswordInputField");
  GotoChangePasswordBtn = parts::Find<engine::Button>(login, "GotoChangePasswordBtn");
  LoginPasswordSeeBtn = parts::Find<engine::Button>(login, "See");
  LoginPasswordNotSeeBtn = parts::Find<engine::Button>(login, "NotSee");
  LoginBtn = parts::Find<engine::Button>(login, "LoginBtn");
  LoginPrivacyPolicyToggle = parts::Find<engine::Toggle>(login, "PrivacyTog");
  LoginShowPrivacyPolicyButton = parts::Find<engine::Button>(login, "PrivacyTog/Button");
  parts::LocalizeConsent(LoginPrivacyPolicyToggle.Get());
  RegisteEmailInputField =
      parts::Find<engine::TextField>(registe, "RegisteEmailContent/RegisteEmailInputField");
  ExplainText = parts::Find<engine::Label>(registe, "RegisteEmailContent/Explain");
  InfoBtn = parts::FindObject(registe, "RegisteEmailContent/infoBtn");
  RegistePasswordInputField =
      parts::Find<engine::TextField>(registe, "RegistePasswordContent/RegistePasswordInputField");
  RegistePasswordSeeBtn = parts::Find<engine::Button>(registe, "RegistePasswordContent/See");
  RegistePasswordNotSeeBtn = parts::Find<engine::Button>(registe, "RegistePasswordContent/NotSee");
  RegisteConfirmPasswordInputField =
      parts::Find<engine::TextField>(registe, "RegisteConfirmPasswordInputField");
  RegisteBtn = parts::Find<engine::Button>(registe, "RegisteBtn");
  PasswordDiffGa = parts::FindObject(RegistePasswordInputField->Object(), "DiffImage");
  ConfirmPasswordDiffGa = parts::FindObject(RegisteConfirmPasswordInputField->Object(), "DiffImage");
  RegistePrivacyPolicyToggle = parts::Find<engine::Toggle>(registe, "PrivacyTog");
  RegisteShowPrivacyPolicyButton = parts::Find<engine::Button>(registe, "PrivacyTog/Button");
  parts::LocalizeConsent(RegistePrivacyPolicyToggle.Get());

  parts::SetShown(ExitBtn.Get(), links::LoginViewClosable());
  parts::SetShown(PublisherLogo, VnLogoRequired());
  accountDropdown->TargetInputField = LoginEmailInputField;
  accountDropdown->ViewLoadAccounts();

  // Builds the handler for one panel. It keeps a reference to the panel and looks for the red
  // frame at each switch to on, so a panel that is gone or has no frame is passed over.
  auto hideRed = [](engine::SceneObject* sub) {
    return [frame = engine::Ref<engine::SceneObject>(sub)](bool on) {
      if (!on || !frame) return;
      if (engine::Transform* red = frame->GetTransform().Find("PrivacyTog/Background_Red"))
        red->Object().SetActive(false);
    };
  };
  LoginPrivacyPolicyToggle->onValueChanged.Subscribe(this, hideRed(LoginView.Get()));
  RegistePrivacyPolicyToggle->onValueChanged.Subscribe(this, hideRed(RegisteView.Get()));
  parts::Click(LoginShowPrivacyPolicyButton.Get(), [] { links::RaiseShowPrivacyPolicy(); }, this);
  parts::Click(RegisteShowPrivacyPolicyButton.Get(), [] { links::RaiseShowPrivacyPolicy(); }, this);
  parts::Click(ExitBtn.Get(), [this] { ClickExitBtn(); }, this);
  parts::Click(RegisteViewBtn.Get(), [this] { ClickRegisteViewBtn1(); }, this);
  parts::Click(LoginBtn.Get(), [this] { ClickLoginBtn(); }, this);
  parts::SubmitWith(LoginPasswordInputField.Get(), LoginBtn.Get(), this);
  parts::SubmitWith(RegisteConfirmPasswordInputField.Get(), RegisteBtn.Get(), this);
  parts::Click(GotoChangePasswordBtn.Get(), [this] { ClickGotoChangePasswordBtn(); }, this);
  parts::Click(LoginPasswordSeeBtn.Get(), [this] { ClickLoginPasswordSeeBtn(); }, this);
  parts::Click(LoginPasswordNotSeeBtn.Get(), [this] { ClickLoginPasswordNotSeeBtn(); }, this);
  parts::Click(RegistePasswordSeeBtn.Get(), [this] { ClickRegistePasswordSeeBtn(); }, this);
  parts::Click(RegistePasswordNotSeeBtn.Get(), [this] { ClickRegistePasswordNotSeeBtn(); }, this);
  parts::Click(RegisteBtn.Get(), [this] { ClickRegisteBtn(); }, this);
  // The explanation shows while the info button is held. A LongTouch added here keeps its default
  // hold time of 0 seconds; one from the prefab brings its own.
  auto& touch = InfoBtn->GetOrAddComponent<LongTouch>();
  touch.onLongTouch = [this](bool held) { ExplainTextLongTouchAction(held); };
  accountDropdown->OnValueChange = [field = LoginEmailInputField](const std::string& account) {
    if (field) field->SetText(account);
  };
  // Both events are static and outlive the window. They are subscribed under this, the same key by
  // which DropSubscriptions removes them.
  CloudSaveUiUtil::SetRegisteViewAccountAction.Subscribe(
      this, [this](const std::string& account) { SetRegisteViewAccount(account); });
  CloudSaveUiUtil::PasswordDiffAction.Subscribe(this, [this] { PasswordDiffAction(); });
  // Hides the window on any successful login, also one not started by its button, which is why
  // ClickLoginBtn has no hiding of its own.
  links::OnLoginResult(this, [this](bool success) {
    if (success) HideView();
  });

  parts::SetShown(LoginPrivacyPolicyToggle.Get(), ShowPrivacyPolicy());
  parts::SetShown(RegistePrivacyPolicyToggle.Get(), ShowPrivacyPolicy());
  parts::SetShown(GotoChangePasswordBtn.Get(), PasswordResettable());
  // The mismatch marks and the explanation start hidden, however the prefab was saved.
  parts::SetShown(PasswordDiffGa, false);
  parts::SetShown(ConfirmPasswordDiffGa, false);
  parts::SetShown(ExplainText.Get(), false);

  parts::LocalizePlaceholder(LoginEmailInputField.Get(), "cloudsave/email");
  parts::LocalizePlaceholder(LoginPasswordInputField.Get(), "cloudsave/password");
  parts::LocalizeCaption(GotoChangePasswordBtn.Get(), "cloudsave/forget_password");
  parts::LocalizeCaption(RegisteViewBtn.Get(), "cloudsave/registe");
  parts::LocalizeCaption(LoginBtn.Get(), "cloudsave/login");
  parts::LocalizePlaceholder(RegisteEmailInputField.Get(), "cloudsave/email");
  parts::LocalizePlaceholder(RegistePasswordInputField.Get(), "cloudsave/password");
  parts::LocalizePlaceholder(RegisteConfirmPasswordInputField.Get(), "cloudsave/re_enter_password");
  parts::LocalizeCaption(RegisteBtn.Get(), "cloudsave/registe");
  BaseUIView::InitView();
}

void EmailLoginRegisteView::DropSubscriptions() {
  // Without these two the static events would go on calling a window that no longer exists.
  CloudSaveUiUtil::SetRegisteViewAccountAction.Unsubscribe(this);
  CloudSaveUiUtil::PasswordDiffAction.Unsubscribe(this);
  if (accountDropdown && !accountDropdown->IsActiveAndEnabled()) accountDropdown->DropSubscriptions();
}

void EmailLoginRegisteView::ShowView(const ViewArgs& objects) {
  BaseUIView::ShowView(objects);
  for (auto* field : {LoginEmailInputField.Get(), LoginPasswordInputField.Get(), RegisteEmailInputField.Get(),
                      RegistePasswordInputField.Get(), RegisteConfirmPasswordInputField.Get()}) {
    parts::Redraw(field);
  }
  if (links::OnlyLoginByOAuth() && !links::HasLoggedIn()) BaseUIView::HideView();
  // Each showing starts on the login panel, even if the window was last left on the registration
  // one.
  ClickLoginViewBtn2();
  InitInputField();
  if (!links::HasLoggedIn() && !links::LastLoginSuccessAccount().empty() &&
      links::HasLastLoginSuccessPassword()) {
    links::DefaultLogin();
  }
  parts::SetShown(GotoChangePasswordBtn.Get(), PasswordResettable());
  LoginPrivacyPolicyToggle->SetOnWithoutNotify(false);
  RegistePrivacyPolicyToggle->SetOnWithoutNotify(false);
  bShake = false;
  LoginBtn->Select();
}

void EmailLoginRegisteView::InitInputField() {
  // Unlike the phone-or-e-mail window, this one puts the first remembered account in the field at
  // each showing, over what stood there. With nothing remembered the old address stays. The
  // passwords and the registration address are emptied every time.
  accountDropdown->InvokeFirstValue();
  for (auto* field : {LoginPasswordInputField.Get(), RegisteEmailInputField.Get(),
                      RegistePasswordInputField.Get(), RegisteConfirmPasswordInputField.Get()}) {
    parts::Clear(field);
  }
}

void EmailLoginRegisteView::HideView(const ViewArgs& objects) {
  BaseUIView::HideView(objects);
  // Clears the three password fields and leaves the addresses; the registration address goes at
  // the next showing, in InitInputField.
  for (auto* field : {LoginPasswordInputField.Get(), RegistePasswordInputField.Get(),
                      RegisteConfirmPasswordInputField.Get()}) {
    parts::Clear(field);
  }
  ClickLoginPasswordSeeBtn();
  ClickRegistePasswordSeeBtn();
}

void EmailLoginRegisteView::SetAccount(const std::string& account) { LoginEmailInputField->SetText(account); }
void EmailLoginRegisteView::AddUsedAccounts(const std::string& account) {
  accountDropdown->EnsureInitialised();
  accountDropdown->AddAccounts(account);
}

// Besides the first showing, this is the way back from the registration panel, by the exit button
// or after a successful registration. It changes the panel and title and leaves the fields as they
// are.
void EmailLoginRegisteView::ClickLoginViewBtn2() {
  parts::SetShown(RegisteView, false);
  parts::SetShown(LoginView, true);
  TitleText->SetText(links::Text("cloudsave/login", "登录"));
}

void EmailLoginRegisteView::ClickRegisteViewBtn1() {
  // With registration closed the message shows and the login panel stays up.
  if (DisabledRegister()) return ShowRegistrationClosed();
  parts::SetShown(RegisteView, true);
  parts::SetShown(LoginView, false);
  // The suggested address is used once: the exchange empties it, so opening the panel again later
  // does not overwrite what the player has typed since.
  if (!suggestRegisteAccount.empty())
    RegisteEmailInputField->SetText(std::exchange(suggestRegisteAccount, {}));
  TitleText->SetText(links::Text("cloudsave/registe", "注册"));
  RegisteBtn->Select();
}

engine::Task<void> EmailLoginRegisteView::ClickLoginBtn() {
  if (ShowPrivacyPolicy() && !LoginPrivacyPolicyToggle->IsOn()) {
    StartRoutine(TwinkleRedStroke(true));
    co_return;
  }
  // The outcome is just logged here. On success the login-result listener set in InitView hides
  // the window; on failure the fields stay as typed.
  const links::Outcome result =
      co_await links::EmailOrPhoneLogin(LoginEmailInputField->Text(), LoginPasswordInputField->Text());
  engine::LogInfo("Login result is {}", links::ToString(result));
}

engine::Task<void> EmailLoginRegisteView::ClickRegisteBtn() {
  // Tested again at the moment of sending, ahead of the consent check, since the panel being open
  // does not prove that registration is still allowed.
  if (DisabledRegister()) {
    ShowRegistrationClosed();
    co_return;
  }
  if (ShowPrivacyPolicy() && !RegistePrivacyPolicyToggle->IsOn()) {
    StartRoutine(TwinkleRedStroke(false));
    co_return;
  }
  // Copied before the wait, because the field may be edited or cleared meanwhile, and the address
  // that was sent is the one to carry over to the login panel.
  const std::string email = RegisteEmailInputField->Text();
  const links::Outcome result = co_await links::EmailRegiste(email, "", RegistePasswordInputField->Text(),
                                                             RegisteConfirmPasswordInputField->Text());
  if (result.success) {
    ClickLoginViewBtn2();
    LoginEmailInputField->SetText(email);
    // The registration's notice, once read, hands the focus back to the window; where that lands on the
    // remembered accounts' list, the list fills the field with the first of them. The address just
    // registered stays in the field, and the password is what the player types next.
    const engine::Ref<EmailLoginRegisteView> self(this);
    // Holds whether the pad's Action1 was down at the last look while a dialog was open, which
    // tells how the notice was answered. If no dialog is open the loop never runs, the value stays
    // false, and the password field starts typing at once.
    bool answeredByPad = false;
    while (UIWindowDialog::AnyOpen()) {
      const std::shared_ptr<engine::Gamepad> pad = engine::Gamepads::Active();
      answeredByPad = pad && pad->Get(engine::GamepadControl::Action1).IsPressed();
      // Gives control back to the game between two looks. Without it the loop would never let the
      // dialog close.
      co_await Delay(0);
    }
    // During the wait the window may have been destroyed or the player may have changed panels. In
    // either case the fields and the focus are left alone.
    if (!self || !self->IsLoginSubView()) co_return;
    self->LoginEmailInputField->SetText(email);
    if (self->LoginPasswordInputField) {
      self->LoginPasswordInputField->Select();
      // A selected field waits for a press before it takes the keys, which a player at the keyboard, who
      // has just typed the address and the password, does not expect; on a pad the focus is enough.
      if (!answeredByPad) self->LoginPasswordInputField->BeginTyping();
    }
  }
  engine::LogInfo("ClickRegisteBtn result is {}", links::ToString(result));
}

void EmailLoginRegisteView::ClickExitBtn() {
  // On the registration panel the exit button goes back to login, and a second press closes the
  // window. From the login panel the first press closes it.
  if (!IsLoginSubView()) return ClickLoginViewBtn2();
  EventSystem::Broadcast(NewUIEventEnum::CloseCloudSaveView, false);
}

void EmailLoginRegisteView::ClickGotoChangePasswordBtn() {
  const std::string account = LoginEmailInputField->Text();
  HideView();
  EventSystem::Broadcast(NewUIEventEnum::OpenChangeAccountPasswordView, false, account);
}

void EmailLoginRegisteView::ClickLoginPasswordSeeBtn() {
  parts::SetPasswordMasked(true, LoginPasswordSeeBtn.Get(), LoginPasswordNotSeeBtn.Get(),
                           {LoginPasswordInputField.Get()});
}

void EmailLoginRegisteView::ClickLoginPasswordNotSeeBtn() {
  parts::SetPasswordMasked(false, LoginPasswordSeeBtn.Get(), LoginPasswordNotSeeBtn.Get(),
                           {LoginPasswordInputField.Get()});
}

void EmailLoginRegisteView::ClickRegistePasswordSeeBtn() {
  // One pair of buttons serves both registration fields, so the password and its repetition are
  // masked and revealed together. As on the login panel, the See button is the one that masks.
  parts::SetPasswordMasked(true, RegistePasswordSeeBtn.Get(), RegistePasswordNotSeeBtn.Get(),
                           {RegistePasswordInputField.Get(), RegisteConfirmPasswordInputField.Get()});
}

void EmailLoginRegisteView::ClickRegistePasswordNotSeeBtn() {
  parts::SetPasswordMasked(false, RegistePasswordSeeBtn.Get(), RegistePasswordNotSeeBtn.Get(),
                           {RegistePasswordInputField.Get(), RegisteConfirmPasswordInputField.Get()});
}

void EmailLoginRegisteView::SetRegisteViewAccount(const std::string& account) {
  // Just stored: the field is filled when the registration panel is next opened. A later call
  // replaces an earlier suggestion, and an empty one withdraws it.
  suggestRegisteAccount = account;
}

void EmailLoginRegisteView::PasswordDiffAction() {
  // The event reaches this window even while it is not active, and then it is ignored. A new
  // mismatch stops the running display first, so the marks stay for the full kMismatchSeconds from
  // the latest one and the older routine cannot hide them early.
  if (!Active()) return;
  mismatch.Stop();
  mismatch = StartRoutine(parts::ShowForAWhile(PasswordDiffGa, ConfirmPasswordDiffGa, kMismatchSeconds));
}

void EmailLoginRegisteView::ExplainTextLongTouchAction(bool held) {
  // The text is looked up at each hold, before the label is shown, so it follows the current
  // language. Letting go just hides the label.
  if (held)
    ExplainText->SetText(
        links::Text("cloudsave/email_registe_tips1", "账号仅支持邮箱输入，且确保为有效正确的邮箱"));
  parts::SetShown(ExplainText.Get(), held);
}

// Shakes the parent of the panel, the block around both panels, while the red frame and the toggle
// are those of the panel in use. A missing panel, parent or frame is handed on as an empty
// reference. Both panels share bShake.
engine::Routine EmailLoginRegisteView::TwinkleRedStroke(bool login) {
  engine::SceneObject* sub = login ? LoginView.Get() : RegisteView.Get();
  engine::Transform* panel = sub ? sub->GetTransform().Parent() : nullptr;
  engine::Transform* red = sub ? sub->GetTransform().Find("PrivacyTog/Background_Red") : nullptr;
  return parts::Shake(engine::Ref<engine::UIRect>(panel ? RectOf(&panel->Object()) : nullptr),
                      engine::Ref<engine::SceneObject>(red ? &red->Object() : nullptr),
                      login ? LoginPrivacyPolicyToggle : RegistePrivacyPolicyToggle, &bShake);
}

}  // namespace sdk::accountui
