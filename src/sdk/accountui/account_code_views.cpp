#include "sdk/accountui/account_code_views.h"

#include <chrono>
#include <exception>

#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "sdk/accounts/account_user.h"
#include "sdk/accounts/event_system.h"
#include "sdk/accounts/frequent_check_util.h"
#include "sdk/accounts/regex_util.h"
#include "sdk/accounts/ui_hooks.h"
#include "sdk/accountui/account_links.h"
#include "sdk/accountui/account_ui_facade.h"
#include "sdk/accountui/account_widgets.h"
#include "sdk/accountui/view_parts.h"

namespace sdk::accountui {
namespace {

using accounts::CloudSaveUiUtil;
using accounts::CommonUiUtil;
using accounts::EventSystem;
using accounts::FrequentCheckUtil;
using accounts::NewUIEventEnum;

constexpr float kMismatchSeconds = 2;
constexpr float kSameAccountSeconds = 4;
constexpr float kDisabledWarningSeconds = 2;
constexpr std::string_view kRegistrationClosed = "注册功能暂时关闭";

void LimitTo(const engine::Ref<engine::TextField>& field, uint8_t length, const engine::Referable* owner) {
  if (!field) return;
  field->onValueChanged.Subscribe(
      owner, [field, length](std::string text) { UiUtil::LimitInputFieldLength(field.Get(), text, length); });
}

void OpenAccountInformation() {
  if (AccountSdkUIFacade* facade = AccountSdkUIFacade::GetAccountSdkUIFacade()) facade->ClickDataBtn();
}

bool VnLogoRequired() {
  const DistroInfo* distro = links::Distro();
  return distro && distro->Profiles && distro->Profiles->VNLogo.Required;
}

bool SignedInOrAfterRegistration() {
  const links::Status status = links::CurrentStatus();
  return status != links::Status::UnLogin && status != links::Status::Registing;
}

}  // namespace

ENGINE_DESCRIBE(AccountChangePasswordView) { type.Base<BaseUIView>(); }
ENGINE_DESCRIBE(PhoneRegisteView) { type.Base<BaseUIView>(); }
ENGINE_DESCRIBE(CommonPhoneVerifyView) { type.Base<BaseUIView>(); }
ENGINE_DESCRIBE(ChangeEmailView) { type.Base<BaseUIView>(); }

// The send button's countdown.

void SendCodeButton::Remember() {
  if (!button) return;
  if (engine::Image* image = button->TargetImage()) NormalSprite = image->sprite.Get();
  if (engine::Transform* disabled = button->GetTransform().Find("DisableImage")) {
    if (auto* image = disabled->Object().GetComponent<engine::Image>()) HideSprite = image->sprite.Get();
  }
}

void SendCodeButton::ShowInterval(float seconds) const {
  CloudSaveUiUtil::ShowIntervalBtnText(seconds, button.Get(), nullptr, NormalSprite, HideSprite);
}

void SendCodeButton::ResumeRunningCountdown() const {
  const auto [recorded, unfreezeAt] = FrequentCheckUtil::GetUnFreezeTime(FrequentCheckUtil::kSendSmsCodeTag);
  if (!recorded || !button || !button->interactable) return;
  const auto left = std::chrono::duration<float>(unfreezeAt - FrequentCheckUtil::Now()).count();
  if (left > 0) ShowInterval(left);
}

// The password reset.

void AccountChangePasswordView::InitView() {
  engine::SceneObject& view = Object();
  ExitBtn = parts::Find<engine::Button>(view, "Title/ExitBtn");
  PublisherLogo = parts::FindObject(view, "Title/vn_cp_icon");
  engine::SceneObject& content = parts::Child(view, "Content");
  ConfirmChangePasswordBtn = parts::Find<engine::Button>(content, "ConfirmChangePasswordBtn");
  AccountInputField = parts::Find<engine::TextField>(content, "AccountInputField");
  SendSmsContentGa = parts::FindObject(content, "SendSmsContent");
  SendSmsInputField = parts::Find<engine::TextField>(*SendSmsContentGa, "SmsInputField");
  SendSmsBtn.button = parts::Find<engine::Button>(*SendSmsContentGa, "SendSmsBtn");
  PasswordInputField = parts::Find<engine::TextField>(content, "PasswordContent/PasswordInputField");
  PasswordSeeBtn = parts::Find<engine::Button>(content, "PasswordContent/See");
  PasswordNotSeeBtn = parts::Find<engine::Button>(content, "PasswordContent/NotSee");
  ConfirmPasswordInputField = parts::Find<engine::TextField>(content, "ConfirmPasswordInputField");
  PasswordDiffGa = parts::FindObject(PasswordInputField->Object(), "DiffImage");
  ConfirmPasswordDiffGa = parts::FindObject(ConfirmPasswordInputField->Object(), "DiffImage");

  parts::SetShown(PublisherLogo, VnLogoRequired());
  SendSmsBtn.Remember();
  const bool phoneLogin = links::AcceptLoginType(UniversalSdkType::Phone);
  if (phoneLogin) {
    AccountInputField->onValueChanged.Subscribe(this, [this](std::string text) { AccountValueChange(text); });
  }
  parts::Click(ExitBtn.Get(), [this] { ClickExitBtn(); }, this);
  parts::Click(ConfirmChangePasswordBtn.Get(), [this] { ClickConfirmChangePasswordBtn(); }, this);
  parts::Click(SendSmsBtn.button.Get(), [this] { ClickSendSmsBtn(); }, this);
  parts::Click(PasswordSeeBtn.Get(), [this] { ClickPasswordSeeBtn(); }, this);
  parts::Click(PasswordNotSeeBtn.Get(), [this] { ClickPasswordNotSeeBtn(); }, this);
  parts::SetShown(SendSmsContentGa, false);
  CommonUiUtil::WaitSmsTextAction.Subscribe(this, [this](float seconds) { ShowSmsIntervalText(seconds); });
  CloudSaveUiUtil::PasswordDiffAction.Subscribe(this, [this] { PasswordDiffAction(); });
  parts::SetShown(PasswordDiffGa, false);
  parts::SetShown(ConfirmPasswordDiffGa, false);
  SendSmsBtn.ResumeRunningCountdown();

  parts::Localize(view, "Title/Text", "cloudsave/reset_password");
  parts::LocalizePlaceholder(AccountInputField.Get(),
                             phoneLogin ? "cloudsave/cell_number_or_email" : "cloudsave/email");
  parts::LocalizePlaceholder(SendSmsInputField.Get(), "cloudsave/enter_verification_code");
  parts::LocalizeCaption(SendSmsBtn.button.Get(), "cloudsave/send_sms");
  parts::LocalizePlaceholder(PasswordInputField.Get(), "cloudsave/new_password");
  parts::LocalizePlaceholder(ConfirmPasswordInputField.Get(), "cloudsave/re_enter_new_password");
  parts::LocalizeCaption(ConfirmChangePasswordBtn.Get(), "cloudsave/reset_password");
  LimitTo(SendSmsInputField, PhoneRegisteView::kCodeLength, this);
  BaseUIView::InitView();
}

void AccountChangePasswordView::DropSubscriptions() {
  CommonUiUtil::WaitSmsTextAction.Unsubscribe(this);
  CloudSaveUiUtil::PasswordDiffAction.Unsubscribe(this);
}

void AccountChangePasswordView::ShowView(const ViewArgs& objects) {
  BaseUIView::ShowView(objects);
  for (auto* field : {AccountInputField.Get(), SendSmsInputField.Get(), PasswordInputField.Get(),
                      ConfirmPasswordInputField.Get()}) {
    parts::Redraw(field);
  }
  // Written through the change event, so that a phone number opens the code group at once.
  AccountInputField->SetText(objects.texts.empty() ? "" : objects.texts.front());
  AccountInputField->readOnly = links::IsLoggedIn();
  if (ConfirmChangePasswordBtn) ConfirmChangePasswordBtn->Select();
}

void AccountChangePasswordView::HideView(const ViewArgs& objects) {
  BaseUIView::HideView(objects);
  for (auto* field : {AccountInputField.Get(), SendSmsInputField.Get(), PasswordInputField.Get(),
                      ConfirmPasswordInputField.Get()}) {
    parts::Clear(field);
  }
}

void AccountChangePasswordView::AccountValueChange(const std::string& text) {
  parts::SetShown(SendSmsContentGa, accounts::RegexUtil::IsPhoneNumber(text));
}

void AccountChangePasswordView::ClickSendSmsBtn() { links::SendSmsCode(AccountInputField->Text()); }

// The player's own account goes back to its information only while signed in; after a registration, signed
// out, the login view is the way on.
void AccountChangePasswordView::Leave(const std::string& account) {
  if (links::IsLoggedIn()) return OpenAccountInformation();
  EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, false, account);
}

engine::Task<void> AccountChangePasswordView::ClickConfirmChangePasswordBtn() {
  const std::string account = AccountInputField->Text();
  const links::Outcome result = co_await links::CommonChangePassword(
      account, PasswordInputField->Text(), ConfirmPasswordInputField->Text(), SendSmsInputField->Text());
  if (!result.success) co_return;
  HideView();
  Leave(SignedInOrAfterRegistration() ? std::string() : account);
}

void AccountChangePasswordView::ClickExitBtn() {
  HideView();
  Leave("");
}

void AccountChangePasswordView::ClickPasswordSeeBtn() {
  parts::SetPasswordMasked(true, PasswordSeeBtn.Get(), PasswordNotSeeBtn.Get(),
                           {PasswordInputField.Get(), ConfirmPasswordInputField.Get()});
}

void AccountChangePasswordView::ClickPasswordNotSeeBtn() {
  parts::SetPasswordMasked(false, PasswordSeeBtn.Get(), PasswordNotSeeBtn.Get(),
                           {PasswordInputField.Get(), ConfirmPasswordInputField.Get()});
}

void AccountChangePasswordView::ShowSmsIntervalText(float seconds) { SendSmsBtn.ShowInterval(seconds); }

void AccountChangePasswordView::PasswordDiffAction() {
  if (!Active()) return;
  mismatch.Stop();
  mismatch = StartRoutine(parts::ShowForAWhile(PasswordDiffGa, ConfirmPasswordDiffGa, kMismatchSeconds));
}

// The phone registration.

bool PhoneRegisteView::ConsentShown() const {
  const DistroInfo* distro = links::Distro();
  return distro && distro->ShowPrivacyPolicy != PrivacyPolicyKind::None;
}

void PhoneRegisteView::InitView() {
  engine::SceneObject& view = Object();
  ReturnBtn = parts::Find<engine::Button>(view, "Title/ExitBtn");
  parts::Click(ReturnBtn.Get(), [this] { ClickReturnBtn(); }, this);
  engine::SceneObject& steps = parts::Child(view, "TwoStepRegiste");
  steps.SetActive(true);
  TwoStep1Tran = parts::FindObject(steps, "Step1");
  TwoStep2Tran = parts::FindObject(steps, "Step2");
  engine::SceneObject& one = *TwoStep1Tran;
  engine::SceneObject& two = *TwoStep2Tran;
  TwoStep1PhoneNumberInputField = parts::Find<engine::TextField>(one, "PhoneNumberInputField");
  TwoStep1SmsInputField = parts::Find<engine::TextField>(one, "SmsInputField");
  TwoStep1SendSmsBtn.button = parts::Find<engine::Button>(one, "SendSmsBtn");
  TwoStep1ConfirmSmsBtn = parts::Find<engine::Button>(one, "ConfirmSmsBtn");
  TwoStep1GuideText = parts::Find<engine::Label>(one, "StepText");
  PrivacyPolicyToggle = parts::Find<engine::Toggle>(one, "PrivacyTog");
  ShowPrivacyPolicyButton = parts::Find<engine::Button>(one, "PrivacyTog/Button");
  parts::LocalizeConsent(PrivacyPolicyToggle.Get());
  PrivacyRedFrame = parts::FindObject(one, "PrivacyTog/Background_Red");
  TwoStep2PasswordInputField = parts::Find<engine::TextField>(two, "PasswordInputField");
  TwoStep2ConfirmPasswordInputField = parts::Find<engine::TextField>(two, "ConfirmPasswordInputField");
  TwoStep2PasswordSeeBtn = parts::Find<engine::Button>(two, "See");
  TwoStep2PasswordNotSeeBtn = parts::Find<engine::Button>(two, "NotSee");
  TwoStep2SetPasswordBtn = parts::Find<engine::Button>(two, "SetPasswordBtn");
  TwoStep2GuideText = parts::Find<engine::Label>(two, "GuideText");
  TwoStep2PasswordDiffGa = parts::FindObject(TwoStep2PasswordInputField->Object(), "DiffImage");
  TwoStep2ConfirmPasswordDiffGa = parts::FindObject(TwoStep2ConfirmPasswordInputField->Object(), "DiffImage");
  TwoStep1SendSmsBtn.Remember();
  parts::SetShown(TwoStep2PasswordDiffGa, false);
  parts::SetShown(TwoStep2ConfirmPasswordDiffGa, false);

  parts::SetShown(PrivacyPolicyToggle.Get(), ConsentShown());
  PrivacyPolicyToggle->onValueChanged.Subscribe(this, [frame = PrivacyRedFrame](bool on) {
    if (on) parts::SetShown(frame, false);
  });
  parts::Click(ShowPrivacyPolicyButton.Get(), [] { links::RaiseShowPrivacyPolicy(); }, this);
  parts::Click(TwoStep1SendSmsBtn.button.Get(), [this] { ClickTwoStep1SendSmsBtn(); }, this);
  parts::Click(TwoStep1ConfirmSmsBtn.Get(), [this] { ClickTwoStep1ConfirmSmsBtn(); }, this);
  parts::Click(TwoStep2SetPasswordBtn.Get(), [this] { ClickTwoStep2SetPasswordBtn(); }, this);
  parts::Click(TwoStep2PasswordSeeBtn.Get(), [this] { ClickTwoStep2PasswordSeeBtn(); }, this);
  parts::Click(TwoStep2PasswordNotSeeBtn.Get(), [this] { ClickTwoStep2PasswordNotSeeBtn(); }, this);
  CommonUiUtil::WaitSmsTextAction.Subscribe(this, [this](float seconds) { ShowSmsIntervalText(seconds); });
  CloudSaveUiUtil::SetRegisteViewAccountAction.Subscribe(
      this, [this](const std::string& account) { SetRegisteViewAccount(account); });
  CloudSaveUiUtil::PasswordDiffAction.Subscribe(this, [this] { PasswordDiffAction(); });
  LimitTo(TwoStep1PhoneNumberInputField, kPhoneLength, this);
  LimitTo(TwoStep1SmsInputField, kCodeLength, this);
  TwoStep1SendSmsBtn.ResumeRunningCountdown();

  parts::Localize(view, "Title/Text", "cloudsave/registe");
  parts::LocalizePlaceholder(TwoStep1PhoneNumberInputField.Get(), "cloudsave/enter_your_cell_phone");
  parts::LocalizePlaceholder(TwoStep1SmsInputField.Get(), "cloudsave/enter_verification_code");
  parts::LocalizeCaption(TwoStep1SendSmsBtn.button.Get(), "cloudsave/send_sms");
  parts::LocalizeCaption(TwoStep1ConfirmSmsBtn.Get(), "cloudsave/verify_now");
  parts::Localize(two, "StepText", "cloudsave/input_phone_sms_password_step3");
  parts::LocalizeCaption(TwoStep2SetPasswordBtn.Get(), "cloudsave/registe");
  parts::LocalizePlaceholder(TwoStep2PasswordInputField.Get(), "cloudsave/enter_password");
  parts::LocalizePlaceholder(TwoStep2ConfirmPasswordInputField.Get(), "cloudsave/re_enter_password");
  BaseUIView::InitView();
}

void PhoneRegisteView::DropSubscriptions() {
  CommonUiUtil::WaitSmsTextAction.Unsubscribe(this);
  CloudSaveUiUtil::SetRegisteViewAccountAction.Unsubscribe(this);
  CloudSaveUiUtil::PasswordDiffAction.Unsubscribe(this);
}

void PhoneRegisteView::ShowView(const ViewArgs& objects) {
  EnsureInit();
  for (auto* field : {TwoStep1PhoneNumberInputField.Get(), TwoStep1SmsInputField.Get(),
                      TwoStep2PasswordInputField.Get(), TwoStep2ConfirmPasswordInputField.Get()}) {
    parts::Redraw(field);
  }
  PrivacyPolicyToggle->SetOnWithoutNotify(false);
  bShake = false;
  SetStep(TwoStep::VerifyCellPhone);
  // Without additional rules the plain rule holds.
  const DistroInfo* distro = links::Distro();
  const bool complex = distro && distro->AdditionalRules && distro->AdditionalRules->UseComplexPasswordCheck;
  accounts::CloudSaveUiUtil::AddLocalize(
      TwoStep2GuideText.Get(), complex ? "account/password_special_invalid" : "account/password_len_invalid");
  if (!suggestRegisteAccount.empty())
    TwoStep1PhoneNumberInputField->SetText(std::exchange(suggestRegisteAccount, {}));
  TwoStep1GuideText->SetText(
      links::Text("cloudsave/input_phone_sms_password_step1",
                  "<b><color=#F57884>1.输入手机号</color></b>>2.输入验证码>3.设置密码"));
  BaseUIView::ShowView(objects);
  if (TwoStep1SendSmsBtn.button) TwoStep1SendSmsBtn.button->Select();
}

void PhoneRegisteView::HideView(const ViewArgs& objects) {
  BaseUIView::HideView(objects);
  for (auto* field : {TwoStep1PhoneNumberInputField.Get(), TwoStep1SmsInputField.Get(),
                      TwoStep2PasswordInputField.Get(), TwoStep2ConfirmPasswordInputField.Get()}) {
    parts::Clear(field);
  }
  lastVerifySuccessPhoneNumber.clear();
  ClickTwoStep2PasswordSeeBtn();
}

void PhoneRegisteView::SetStep(TwoStep step) {
  switch (step) {
    case TwoStep::CloseStep:
      HideView();
      EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, false, std::string());
      break;
    case TwoStep::VerifyCellPhone:
      parts::SetShown(TwoStep1Tran, true);
      parts::SetShown(TwoStep2Tran, false);
      break;
    case TwoStep::SetPassword:
      parts::SetShown(TwoStep1Tran, false);
      parts::SetShown(TwoStep2Tran, true);
      if (TwoStep2SetPasswordBtn) TwoStep2SetPasswordBtn->Select();
      break;
  }
}

void PhoneRegisteView::ClickReturnBtn() { SetStep(TwoStep::CloseStep); }

engine::Task<void> PhoneRegisteView::ClickTwoStep1SendSmsBtn() {
  const DistroInfo* distro = links::Distro();
  const PasswordAuthGrantType* auth =
      distro ? GrantTypesExtension::GetPasswordAuth(distro->GrantTypes) : nullptr;
  // A password grant without a registration rule, or none at all, counts as registration closed.
  if (!auth || !auth->AllowRegister || auth->AllowRegister->Disabled) {
    const std::string warning = auth && auth->AllowRegister ? auth->AllowRegister->DisabledWarning : "";
    links::ShowMsg(warning.empty() ? std::string(kRegistrationClosed) : warning, kDisabledWarningSeconds);
    co_return;
  }
  if (ConsentShown() && !PrivacyPolicyToggle->IsOn()) {
    StartRoutine(TwinkleRedStroke());
    co_return;
  }
  const links::Outcome result = co_await links::SendSmsCode(TwoStep1PhoneNumberInputField->Text());
  if (result.success) {
    TwoStep1GuideText->SetText(
        links::Text("cloudsave/input_phone_sms_password_step2",
                    "1.输入手机号><b><color=#F57884>2.输入验证码</color></b>>3.设置密码"));
  }
  engine::LogInfo("ClickTwoStep1SendSmsBtn result is {}", links::ToString(result));
}

engine::Task<void> PhoneRegisteView::ClickTwoStep1ConfirmSmsBtn() {
  if (ConsentShown() && !PrivacyPolicyToggle->IsOn()) {
    StartRoutine(TwinkleRedStroke());
    co_return;
  }
  const std::string phone = TwoStep1PhoneNumberInputField->Text();
  const std::string code = TwoStep1SmsInputField->Text();
  const links::Outcome result = co_await links::VerifySmsCode(phone, code);
  if (result.success) {
    SetStep(TwoStep::SetPassword);
    lastVerifySuccessPhoneNumber = phone;
    lastVerifySuccessVerificationCode = code;
  }
  engine::LogInfo("ClickThreeStep2ConfirmSmsBtn result is {}", links::ToString(result));
}

engine::Task<void> PhoneRegisteView::ClickTwoStep2SetPasswordBtn() {
  const std::string phone = lastVerifySuccessPhoneNumber;
  const links::Outcome result = co_await links::PhoneRegiste(phone, lastVerifySuccessVerificationCode,
                                                             TwoStep2PasswordInputField->Text(),
                                                             TwoStep2ConfirmPasswordInputField->Text());
  if (result.success) {
    EventSystem::Broadcast(NewUIEventEnum::AddUseAccount, false, phone);
    SetStep(TwoStep::CloseStep);
  }
  engine::LogInfo("ClickTwoStep2SetPasswordBtn result is {}", links::ToString(result));
}

void PhoneRegisteView::ClickTwoStep2PasswordSeeBtn() {
  parts::SetPasswordMasked(true, TwoStep2PasswordSeeBtn.Get(), TwoStep2PasswordNotSeeBtn.Get(),
                           {TwoStep2PasswordInputField.Get(), TwoStep2ConfirmPasswordInputField.Get()});
}

void PhoneRegisteView::ClickTwoStep2PasswordNotSeeBtn() {
  parts::SetPasswordMasked(false, TwoStep2PasswordSeeBtn.Get(), TwoStep2PasswordNotSeeBtn.Get(),
                           {TwoStep2PasswordInputField.Get(), TwoStep2ConfirmPasswordInputField.Get()});
}

void PhoneRegisteView::ShowSmsIntervalText(float seconds) { TwoStep1SendSmsBtn.ShowInterval(seconds); }

void PhoneRegisteView::SetRegisteViewAccount(const std::string& account) {
  if (accounts::RegexUtil::IsPhoneNumber(account)) suggestRegisteAccount = account;
}

void PhoneRegisteView::PasswordDiffAction() {
  if (!Active()) return;
  mismatch.Stop();
  mismatch = StartRoutine(
      parts::ShowForAWhile(TwoStep2PasswordDiffGa, TwoStep2ConfirmPasswordDiffGa, kMismatchSeconds));
}

engine::Routine PhoneRegisteView::TwinkleRedStroke() {
  engine::Transform* panel = TwoStep1Tran ? TwoStep1Tran->GetTransform().Parent() : nullptr;
  return parts::Shake(
      engine::Ref<engine::UIRect>(panel ? panel->Object().GetComponent<engine::UIRect>() : nullptr),
      PrivacyRedFrame, PrivacyPolicyToggle, &bShake);
}

// The phone form.

void CommonPhoneVerifyView::InitView() {
  engine::SceneObject& view = Object();
  TitleText = parts::Find<engine::Label>(view, "Title/Text");
  ExitBtn = parts::Find<engine::Button>(view, "Title/ExitBtn");
  ChangePhoneImageGa = parts::FindObject(view, "Title/ChangePhoneImage");
  BindPhoneImageGa = parts::FindObject(view, "Title/BindPhoneImage");
  SercurityVerifyImageGa = parts::FindObject(view, "Title/SercurityVerifyImage");
  ImageGas = {ChangePhoneImageGa, BindPhoneImageGa, SercurityVerifyImageGa};
  engine::SceneObject& content = parts::Child(view, "Content");
  GuideText = parts::Find<engine::Label>(content, "GuideText");
  IntervalText = parts::Find<engine::Label>(content, "IntervalTextContent/IntervalText");
  SendSmsBtn.button = parts::Find<engine::Button>(content, "SmsContent/SendSmsBtn");
  VerifySmsCodeBtn = parts::Find<engine::Button>(content, "VerifySmsCodeBtn");
  PhoneNumberInputField = parts::Find<engine::TextField>(content, "PhoneNumberInputField");
  SmsInputField = parts::Find<engine::TextField>(content, "SmsContent/SmsInputField");
  PasswordInputField = parts::Find<engine::TextField>(content, "PasswordInputField");
  SendSmsBtn.Remember();
  parts::Click(ExitBtn.Get(), [this] { ClickExitBtn(); }, this);
  parts::Click(SendSmsBtn.button.Get(), [this] { ClickSendSmsBtn(); }, this);
  parts::Click(VerifySmsCodeBtn.Get(), [this] { ClickVerifySmsCodeBtn(); }, this);
  parts::SetShown(IntervalText.Get(), false);
  parts::SetShown(GuideText.Get(), false);
  CommonUiUtil::WaitSmsTextAction.Subscribe(this, [this](float seconds) { ShowSmsIntervalText(seconds); });
  SendSmsBtn.ResumeRunningCountdown();
  parts::LocalizePlaceholder(PhoneNumberInputField.Get(), "cloudsave/cell_number");
  parts::LocalizePlaceholder(SmsInputField.Get(), "cloudsave/enter_verification_code");
  parts::LocalizeCaption(SendSmsBtn.button.Get(), "cloudsave/send_sms");
  parts::LocalizeCaption(VerifySmsCodeBtn.Get(), "cloudsave/verify_now");
  parts::LocalizePlaceholder(PasswordInputField.Get(), "cloudsave/password");
  LimitTo(PhoneNumberInputField, kPhoneLength, this);
  LimitTo(SmsInputField, kCodeLength, this);
  BaseUIView::InitView();
}

void CommonPhoneVerifyView::DropSubscriptions() { CommonUiUtil::WaitSmsTextAction.Unsubscribe(this); }

void CommonPhoneVerifyView::ShowView(const ViewArgs& objects) {
  BaseUIView::ShowView(objects);
  for (auto* field : {PhoneNumberInputField.Get(), SmsInputField.Get(), PasswordInputField.Get()}) {
    parts::Redraw(field);
  }
  if (SendSmsBtn.button) SendSmsBtn.button->Select();
}

void CommonPhoneVerifyView::HideView(const ViewArgs& objects) {
  BaseUIView::HideView(objects);
  VerifyPhoneResult.Clear();
  for (auto* field : {PhoneNumberInputField.Get(), SmsInputField.Get(), PasswordInputField.Get()}) {
    parts::Clear(field);
  }
  // Taken first, so that an action which shows the form again subscribes afresh.
  const engine::Event<> actions = std::exchange(AfterHideView, {});
  try {
    actions();
  } catch (const std::exception& error) {
    engine::LogError("CommonPhoneVerifyView AfterHideView Err {}", error.what());
  }
}

void CommonPhoneVerifyView::SetTitleGa(engine::SceneObject* image) {
  EnsureInit();
  for (const auto& each : ImageGas) parts::SetShown(each, each.Get() == image);
}

CommonPhoneVerifyView& CommonPhoneVerifyView::SetTitleText(const std::string& text) {
  EnsureInit();
  TitleText->SetText(text);
  return *this;
}

CommonPhoneVerifyView& CommonPhoneVerifyView::SetGuideText(const std::string& text) {
  EnsureInit();
  GuideText->SetText(text);
  parts::SetShown(GuideText.Get(), true);
  return *this;
}

CommonPhoneVerifyView& CommonPhoneVerifyView::HideGuideText() {
  EnsureInit();
  parts::SetShown(GuideText.Get(), false);
  return *this;
}

void CommonPhoneVerifyView::ClickSendSmsBtn() {
  const std::string phone = PhoneNumberInputField->Text();
  if (links::LastLoginAccount() == phone) {
    return links::ShowMsg(links::Text("cloudsave/change_phonenumber_different", "请修改不同的手机号"),
                          kSameAccountSeconds);
  }
  links::SendSmsCode(phone);
}

void CommonPhoneVerifyView::ClickVerifySmsCodeBtn() {
  VerifyPhoneResult(true, PhoneNumberInputField->Text(), PasswordInputField->Text(), SmsInputField->Text());
}

void CommonPhoneVerifyView::ClickExitBtn() {
  HideView();
  OpenAccountInformation();
}

void CommonPhoneVerifyView::ShowSmsIntervalText(float seconds) { SendSmsBtn.ShowInterval(seconds); }

// The e-mail change.

void ChangeEmailView::InitView() {
  engine::SceneObject& view = Object();
  engine::SceneObject& content = parts::Child(view, "EmailLoginRegisteContent/Content");
  EmailInputField = parts::Find<engine::TextField>(content, "EmailInputField");
  NewEmailInputField = parts::Find<engine::TextField>(content, "NewEmailInputField");
  VerificationCodeInputField =
      parts::Find<engine::TextField>(content, "VerificationCodeContent/VerificationCodeInputField");
  SendVerificationCodeBtn.button =
      parts::Find<engine::Button>(content, "VerificationCodeContent/SendVerificationCodeBtn");
  PasswordInputField = parts::Find<engine::TextField>(content, "PasswordInputField");
  ExitBtn = parts::Find<engine::Button>(view, "Title/ExitBtn");
  ChangeEmailBtn = parts::Find<engine::Button>(content, "ChangeEmailBtn");
  PasswordDiffGa = parts::FindObject(NewEmailInputField->Object(), "DiffImage");
  SendVerificationCodeBtn.Remember();
  CommonUiUtil::WaitSmsTextAction.Subscribe(
      this, [this](float seconds) { ShowVerificationCodeIntervalText(seconds); });
  SendVerificationCodeBtn.ResumeRunningCountdown();
  parts::SetShown(PasswordDiffGa, false);
  parts::Click(ExitBtn.Get(), [this] { ClickExitBtn(); }, this);
  parts::Click(SendVerificationCodeBtn.button.Get(), [this] { ClickSendVerificationCodeBtn(); }, this);
  parts::Click(ChangeEmailBtn.Get(), [this] { ClickChangeEmailBtn(); }, this);
  parts::Localize(view, "Title/Text", "cloudsave/change_email");
  parts::LocalizePlaceholder(EmailInputField.Get(), "cloudsave/currect_email");
  parts::LocalizePlaceholder(NewEmailInputField.Get(), "cloudsave/new_email");
  parts::LocalizeCaption(ChangeEmailBtn.Get(), "cloudsave/change_email");
  parts::LocalizePlaceholder(VerificationCodeInputField.Get(), "cloudsave/enter_verification_code");
  parts::LocalizePlaceholder(PasswordInputField.Get(), "cloudsave/password");
  parts::LocalizeCaption(SendVerificationCodeBtn.button.Get(), "cloudsave/send_sms");
  BaseUIView::InitView();
}

// Its countdown handler is dropped like the other windows', so that it cannot outlive the window.
void ChangeEmailView::DropSubscriptions() { CommonUiUtil::WaitSmsTextAction.Unsubscribe(this); }

void ChangeEmailView::ShowView(const ViewArgs& objects) {
  EnsureInit();
  for (auto* field : {EmailInputField.Get(), NewEmailInputField.Get(), VerificationCodeInputField.Get(),
                      PasswordInputField.Get()}) {
    parts::Redraw(field);
  }
  const accounts::User* user = links::CurrentUser();
  const std::string email = user ? user->Email.value_or("") : "";
  // Shown whenever there is an address, also after a player without one.
  parts::SetShown(EmailInputField.Get(), !email.empty());
  if (!email.empty()) EmailInputField->SetText(email);
  BaseUIView::ShowView(objects);
  if (SendVerificationCodeBtn.button) SendVerificationCodeBtn.button->Select();
}

void ChangeEmailView::HideView(const ViewArgs& objects) {
  BaseUIView::HideView(objects);
  for (auto* field : {NewEmailInputField.Get(), PasswordInputField.Get(), VerificationCodeInputField.Get()}) {
    parts::Clear(field);
  }
}

void ChangeEmailView::ClickSendVerificationCodeBtn() {
  const accounts::User* user = links::CurrentUser();
  const std::string address = NewEmailInputField->Text();
  if (user && user->Email && *user->Email == address) {
    return links::ShowMsg(links::Text("cloudsave/email_already_in_use", "请修改不同的邮箱"),
                          kSameAccountSeconds);
  }
  links::SendEmailCode(address);
}

engine::Task<void> ChangeEmailView::ClickChangeEmailBtn() {
  const links::Outcome result = co_await links::EmailChangeAccount(
      NewEmailInputField->Text(), PasswordInputField->Text(), VerificationCodeInputField->Text());
  if (result.success) HideView();
  engine::LogInfo("ClickChangeEmailBtn {}", links::ToString(result));
}

void ChangeEmailView::ClickExitBtn() {
  HideView();
  OpenAccountInformation();
}

void ChangeEmailView::ShowVerificationCodeIntervalText(float seconds) {
  SendVerificationCodeBtn.ShowInterval(seconds);
}

}  // namespace sdk::accountui
