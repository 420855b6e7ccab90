// The two sign-in windows of a password account. AccountLoginView serves a distribution whose login plane
// takes a phone number or an e-mail address; EmailLoginRegisteView one that takes e-mail only, with its
// registration in place. Both remember the accounts signed in before in a list under the account field.
// The sign-in itself, its checks, loading window and messages belong to the account flows.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/ui/ui_events.h"
#include "sdk/accountui/account_view.h"
#include "sdk/kit/config/grant_types.h"

namespace engine {
class Button;
class Dropdown;
class Image;
class Label;
class SceneObject;
class TextField;
class Toggle;
class UIRect;
}  // namespace engine

namespace sdk::accountui {

// The remembered accounts, most recent first, offered under an account field. Selecting one writes it into
// the field; every successful sign-in puts the signed-in account first.
class AccountDropdown final : public BaseUIView, public engine::SelectionListener {
  ENGINE_CLASS(AccountDropdown)

  static constexpr float kItemHeight = 50;
  static constexpr float kMostHeight = 150;

  void AddAccounts(const std::string& account);
  void RemoveAccount(const std::string& account);
  void ViewLoadAccounts();
  void InvokeFirstValue();
  void OnSelect() override;
  void DropSubscriptions() override;

  std::function<void(const std::string&)> OnValueChange;
  engine::Ref<engine::TextField> TargetInputField;
  engine::Ref<engine::Dropdown> accountsDropdown;

 protected:
  void InitView() override;

 private:
  void OnDropdownValueChanged(int index);
  void LoginResult(bool success);
  engine::ListenerId loginResultId{};
};

// The remove button of a list item. It hides itself when made, and nothing shows it again.
class DropDownItemRemove final : public BaseUIView {
  ENGINE_CLASS(DropDownItemRemove)

  // Points every item's remove button at the list; answers this item's button.
  engine::Button* SetDropDown(engine::Dropdown* dropdown);
  void Remove();

  engine::Ref<engine::Button> Button;
  static inline engine::Ref<engine::Dropdown> _dropdown;

 protected:
  void InitView() override;

 private:
  engine::Routine ReopenLater();
};

class AccountLoginView final : public BaseUIView {
  ENGINE_CLASS(AccountLoginView)

  static constexpr float kShakeReach = 5;

  void SetAccount(const std::string& account);
  void AddUsedAccounts(const std::string& account);
  void ShowView(const ViewArgs& objects = {}) override;
  void HideView(const ViewArgs& objects = {}) override;
  void DropSubscriptions() override;

  engine::Task<void> ClickLoginBtn();
  void ClickGotoPhoneRegisteViewBtn();
  void ClickGotoChangePasswordViewBtn();
  void ClickExitBtn();
  void ClickPasswordSeeBtn();
  void ClickPasswordNotSeeBtn();

  engine::Ref<engine::UIRect> content;
  engine::Ref<engine::TextField> AccountInputField, PasswordInputField;
  engine::Ref<AccountDropdown> accountDropdown;
  engine::Ref<engine::Button> LoginBtn, GotoPhoneRegisteViewBtn, GotoChangePasswordViewBtn, ExitBtn;
  engine::Ref<engine::SceneObject> PhoneOrEmailLoginSprite, PhoneLoginSprite;
  engine::Ref<engine::Button> PasswordSeeBtn, PasswordNotSeeBtn;
  engine::Ref<engine::Toggle> PrivacyPolicyToggle;
  engine::Ref<engine::SceneObject> PrivacyRedFrame;
  engine::Ref<engine::Button> ShowPrivacyPolicyButton;
  bool bShake = false;

 protected:
  void InitView() override;

 private:
  engine::Routine TwinkleRedStroke();
};

class EmailLoginRegisteView final : public BaseUIView {
  ENGINE_CLASS(EmailLoginRegisteView)

  static constexpr float kMismatchSeconds = 2;

  // Read afresh from the distribution each time.
  bool ShowPrivacyPolicy() const;
  // The distribution's password grant; none when it has none.
  const PasswordAuthGrantType* passwordAuth() const;
  // An absent password grant, or one without a registration rule, counts as registration closed.
  bool DisabledRegister() const;

  void SetAccount(const std::string& account);
  void AddUsedAccounts(const std::string& account);
  void ShowView(const ViewArgs& objects = {}) override;
  void HideView(const ViewArgs& objects = {}) override;
  void DropSubscriptions() override;

  void ClickLoginViewBtn2();
  void ClickRegisteViewBtn1();
  engine::Task<void> ClickLoginBtn();
  engine::Task<void> ClickRegisteBtn();
  void ClickExitBtn();
  void ClickGotoChangePasswordBtn();
  void ClickLoginPasswordSeeBtn();
  void ClickLoginPasswordNotSeeBtn();
  void ClickRegistePasswordSeeBtn();
  void ClickRegistePasswordNotSeeBtn();
  void ExplainTextLongTouchAction(bool held);
  void SetRegisteViewAccount(const std::string& account);
  void PasswordDiffAction();
  bool IsLoginSubView() const;

  engine::Ref<engine::Label> TitleText, ExplainText;
  engine::Ref<engine::Button> ExitBtn, RegisteViewBtn, GotoChangePasswordBtn, LoginBtn, RegisteBtn;
  engine::Ref<engine::SceneObject> PublisherLogo, LoginView, RegisteView;
  engine::Ref<AccountDropdown> accountDropdown;
  engine::Ref<engine::TextField> LoginEmailInputField, LoginPasswordInputField;
  engine::Ref<engine::Button> LoginPasswordSeeBtn, LoginPasswordNotSeeBtn;
  engine::Ref<engine::Toggle> LoginPrivacyPolicyToggle, RegistePrivacyPolicyToggle;
  engine::Ref<engine::Button> LoginShowPrivacyPolicyButton, RegisteShowPrivacyPolicyButton;
  engine::Ref<engine::TextField> RegisteEmailInputField, RegistePasswordInputField,
      RegisteConfirmPasswordInputField;
  engine::Ref<engine::SceneObject> InfoBtn;
  engine::Ref<engine::Button> RegistePasswordSeeBtn, RegistePasswordNotSeeBtn;
  engine::Ref<engine::SceneObject> PasswordDiffGa, ConfirmPasswordDiffGa;
  std::string suggestRegisteAccount;
  bool bShake = false;

 protected:
  void InitView() override;

 private:
  engine::Routine TwinkleRedStroke(bool login);
  // The first remembered account into the login field, and every other field empty.
  void InitInputField();
  engine::RoutineHandle mismatch;
};

}  // namespace sdk::accountui
