// The root of the account windows. It sits on the login window under the accounts canvas, puts the eight
// views on their children, routes the account-window messages of the hub to them, fades the whole set in and
// out, and keeps the two corner buttons (cloud-save information, account information).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/maths.h"
#include "sdk/accountui/account_view.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace sdk::accountui {

class AccountChangePasswordView;
class AccountInformationView;
class AccountLoginView;
class ChangeEmailView;
class CloudSaveInfoView;
class CommonPhoneVerifyView;
class EmailLoginRegisteView;
class PhoneRegisteView;

class AccountSdkUIFacade final : public BaseUIView {
  ENGINE_CLASS(AccountSdkUIFacade)

  static constexpr std::string_view kCanvasPath = "AccountSdkPrefabs/AccountsCanvas";
  static constexpr std::string_view kCanvasName = "AccountsCanvas";
  static constexpr std::string_view kLoginWindowPath = "AccountSdkPrefabs/LoginWindow";

  // Found by name, else made from its template and kept across scene loads; none when that is missing.
  static engine::Canvas* GetCloudSaveCanvas();
  // The one facade, made on first need under the accounts canvas.
  static AccountSdkUIFacade* GetAccountSdkUIFacade();
  static void HideCloudSave();
  // Where the corner buttons stand on the screen while any of them shows; none otherwise. Makes nothing.
  static std::optional<engine::Bounds> CornerButtonsOnScreen();
  // While a question of the game stands over the screen beside them, the corner buttons are dimmed as that
  // screen is and take no input. Makes nothing.
  static void CoverCornerButtons(bool covered);
  // Clears the automatic account-information button, whatever it is given.
  static void SetAutoShowRightBottom(bool isAutoShow);

  // Fades the whole window in or out and switches its input; the views keep their own state.
  void ShowView(const ViewArgs& objects = {}) override;
  void HideView(const ViewArgs& objects = {}) override;
  // Brings the windows to the account state: the login view while signed out.
  void ShowPasswordLoginUI();
  // By the login and the registration plane.
  BaseUIView* GetLoginView() const;
  BaseUIView* GetRegisteView() const;
  void ClickInfoBtn();
  void ClickDataBtn();
  void HideRightBottom();
  void ShowRightBottom();
  void ShowInfoButton(bool shown);

  void OpenPhoneRegisteView();
  void OpenChangePasswordView(const std::string& account);
  void OpenLoginView(const std::string& account);
  void CloseAccountLoginView();
  void OpenChangeEmailView();
  void AddUsedAccount(const std::string& account);
  void SetAccount(const std::string& account);
  void LogOut(bool logoutSuccess);
  void OpenBindPhoneViewAction(std::function<void()> action);
  void OpenLoginViewAction();
  void FoucusAction(std::function<void()> action);
  // Any view shown, or, unless told to ignore them, a corner button.
  bool GetAccountisActiveAndEnabled(bool isIgnorerightbottombtn) const;
  // The application regained focus: the queued actions run once each.
  void OnApplicationFocus(bool focused);

  AccountLoginView* LoginView() const;
  EmailLoginRegisteView* EmailView() const;
  PhoneRegisteView* PhoneView() const;
  AccountChangePasswordView* ChangePasswordView() const;
  AccountInformationView* InformationView() const;
  CloudSaveInfoView* CloudSaveView() const;
  CommonPhoneVerifyView* PhoneVerifyView() const;
  ChangeEmailView* EmailChangeView() const;

  engine::Ref<engine::Button> CloudSaveInfoBtn, AccountInformationBtn;
  std::vector<std::function<void()>> FocusActionList;
  static inline bool _isAutoShowInfoBtn = true;

 protected:
  void InitView() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void DropSubscriptions() override;
  void OnLoginResult(bool success);
  std::vector<BaseUIView*> Views() const;

  engine::Ref<CommonPhoneVerifyView> _commonPhoneVerifyView;
  engine::Ref<AccountLoginView> _accountLoginView;
  engine::Ref<PhoneRegisteView> _phoneRegisteView;
  engine::Ref<EmailLoginRegisteView> _emailLoginRegisteView;
  engine::Ref<ChangeEmailView> _changeEmailView;
  engine::Ref<AccountInformationView> _accountInformationView;
  engine::Ref<AccountChangePasswordView> _accountChangePasswordView;
  engine::Ref<CloudSaveInfoView> _cloudSaveInfoView;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  std::vector<std::function<void()>> hubUnsubscribers;
};

}  // namespace sdk::accountui
