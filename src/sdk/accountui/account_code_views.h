// The account windows that send a verification code: the password reset, the phone registration in two
// steps, the phone form that binds or changes a number, and the e-mail change. All listen to the one code
// countdown, so a code sent from any of them locks every send button for the same time. The flows check the
// input, send, throttle and report; these windows gather what the player typed and move between views.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "sdk/accountui/account_view.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
class Sprite;
class TextField;
class Toggle;
}  // namespace engine

namespace sdk::accountui {

// What a window with a send-code button shares: the button's two images and the countdown on it.
struct SendCodeButton {
  engine::Ref<engine::Button> button;
  const engine::Sprite* NormalSprite = nullptr;
  const engine::Sprite* HideSprite = nullptr;

  // Takes the images of the button and of its child "DisableImage".
  void Remember();
  void ShowInterval(float seconds) const;
  // Resumes the countdown that a code sent before this window existed left running.
  void ResumeRunningCountdown() const;
};

class AccountChangePasswordView final : public BaseUIView {
  ENGINE_CLASS(AccountChangePasswordView)

  // The first text, when there is one, is the account to fill in.
  void ShowView(const ViewArgs& objects = {}) override;
  void HideView(const ViewArgs& objects = {}) override;
  void DropSubscriptions() override;

  void ClickExitBtn();
  engine::Task<void> ClickConfirmChangePasswordBtn();
  void ClickSendSmsBtn();
  void ClickPasswordSeeBtn();
  void ClickPasswordNotSeeBtn();
  void AccountValueChange(const std::string& text);
  void ShowSmsIntervalText(float seconds);
  void PasswordDiffAction();
  void OnBack() override { ClickExitBtn(); }

  engine::Ref<engine::Button> ExitBtn, ConfirmChangePasswordBtn, PasswordSeeBtn, PasswordNotSeeBtn;
  engine::Ref<engine::SceneObject> PublisherLogo, SendSmsContentGa, PasswordDiffGa, ConfirmPasswordDiffGa;
  engine::Ref<engine::TextField> AccountInputField, SendSmsInputField, PasswordInputField,
      ConfirmPasswordInputField;
  SendCodeButton SendSmsBtn;

 protected:
  void InitView() override;

 private:
  // Back to the account information while signed in, else to the login view.
  void Leave(const std::string& account);
  engine::RoutineHandle mismatch;
};

class PhoneRegisteView final : public BaseUIView {
  ENGINE_CLASS(PhoneRegisteView)

  ENGINE_NESTED_ENUM(TwoStep, CloseStep = 0, VerifyCellPhone = 1, SetPassword = 2);

  static constexpr uint8_t kPhoneLength = 11;
  static constexpr uint8_t kCodeLength = 6;

  void ShowView(const ViewArgs& objects = {}) override;
  void HideView(const ViewArgs& objects = {}) override;
  void DropSubscriptions() override;
  void SetStep(TwoStep step);

  void ClickReturnBtn();
  engine::Task<void> ClickTwoStep1SendSmsBtn();
  engine::Task<void> ClickTwoStep1ConfirmSmsBtn();
  engine::Task<void> ClickTwoStep2SetPasswordBtn();
  void ClickTwoStep2PasswordSeeBtn();
  void ClickTwoStep2PasswordNotSeeBtn();
  void ShowSmsIntervalText(float seconds);
  void SetRegisteViewAccount(const std::string& account);
  void PasswordDiffAction();
  void OnBack() override { ClickReturnBtn(); }

  engine::Ref<engine::Button> ReturnBtn, TwoStep1ConfirmSmsBtn, TwoStep2PasswordSeeBtn,
      TwoStep2PasswordNotSeeBtn, TwoStep2SetPasswordBtn, ShowPrivacyPolicyButton;
  engine::Ref<engine::SceneObject> TwoStep1Tran, TwoStep2Tran, PrivacyRedFrame, TwoStep2PasswordDiffGa,
      TwoStep2ConfirmPasswordDiffGa;
  engine::Ref<engine::TextField> TwoStep1PhoneNumberInputField, TwoStep1SmsInputField,
      TwoStep2PasswordInputField, TwoStep2ConfirmPasswordInputField;
  engine::Ref<engine::Label> TwoStep1GuideText, TwoStep2GuideText;
  engine::Ref<engine::Toggle> PrivacyPolicyToggle;
  SendCodeButton TwoStep1SendSmsBtn;
  std::string suggestRegisteAccount;
  std::string lastVerifySuccessPhoneNumber, lastVerifySuccessVerificationCode;
  bool bShake = false;

 protected:
  void InitView() override;

 private:
  bool ConsentShown() const;
  engine::Routine TwinkleRedStroke();
  engine::RoutineHandle mismatch;
};

// A reusable form of phone number, code and password. It changes nothing itself: its caller sets the title
// and guide, subscribes a result handler for one showing, and runs the change when verify is pressed.
class CommonPhoneVerifyView final : public BaseUIView {
  ENGINE_CLASS(CommonPhoneVerifyView)

  static constexpr uint8_t kPhoneLength = 11;
  static constexpr uint8_t kCodeLength = 6;

  void ShowView(const ViewArgs& objects = {}) override;
  // Drops the result handlers, empties the fields, and runs the after-hide actions once.
  void HideView(const ViewArgs& objects = {}) override;
  void DropSubscriptions() override;

  void SetTitleGa(engine::SceneObject* image);
  CommonPhoneVerifyView& SetTitleText(const std::string& text);
  CommonPhoneVerifyView& SetGuideText(const std::string& text);
  CommonPhoneVerifyView& HideGuideText();

  void ClickExitBtn();
  void ClickSendSmsBtn();
  void ClickVerifySmsCodeBtn();
  void ShowSmsIntervalText(float seconds);
  void OnBack() override { ClickExitBtn(); }

  // (result, phoneNumber, password, code).
  engine::Event<bool, const std::string&, const std::string&, const std::string&> VerifyPhoneResult;
  engine::Event<> AfterHideView;

  engine::Ref<engine::Label> TitleText, GuideText, IntervalText;
  engine::Ref<engine::Button> ExitBtn, VerifySmsCodeBtn;
  engine::Ref<engine::SceneObject> ChangePhoneImageGa, BindPhoneImageGa, SercurityVerifyImageGa;
  std::vector<engine::Ref<engine::SceneObject>> ImageGas;
  engine::Ref<engine::TextField> PhoneNumberInputField, SmsInputField, PasswordInputField;
  SendCodeButton SendSmsBtn;

 protected:
  void InitView() override;
};

class ChangeEmailView final : public BaseUIView {
  ENGINE_CLASS(ChangeEmailView)

  void ShowView(const ViewArgs& objects = {}) override;
  void HideView(const ViewArgs& objects = {}) override;
  void DropSubscriptions() override;

  void ClickExitBtn();
  void ClickSendVerificationCodeBtn();
  engine::Task<void> ClickChangeEmailBtn();
  void ShowVerificationCodeIntervalText(float seconds);
  void OnBack() override { ClickExitBtn(); }

  engine::Ref<engine::TextField> EmailInputField, NewEmailInputField, VerificationCodeInputField,
      PasswordInputField;
  engine::Ref<engine::Button> ExitBtn, ChangeEmailBtn;
  engine::Ref<engine::SceneObject> PasswordDiffGa;
  SendCodeButton SendVerificationCodeBtn;

 protected:
  void InitView() override;
};

}  // namespace sdk::accountui
