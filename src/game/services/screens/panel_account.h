#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class InputHintButton;
class MenuNoticeElement;

// The sign-in screen of the start-up: e-mail or guest, an automatic sign-in with the last type while the
// accounts still hold a session, and the announcements once when there is none. It lets the player through
// only after the real-name and play-time checks of a successful sign-in, from whichever window it came.
class PanelAccount final : public UIPanel {
  ENGINE_CLASS(PanelAccount)

  static constexpr const char* KeyLastLoginType = "QVDSK_LastLoginType";
  // The sign-in types that the panel starts itself.
  static constexpr int kLoginTypeEmail = 3;
  static constexpr int kLoginTypeGuest = 11;

  // Types the account and password into the accounts' password sign-in window, ticks its agreement where it
  // asks for that, and presses its sign-in button, as a person at the keyboard does. False, doing nothing,
  // while no such window shows.
  static bool TypePasswordSignIn(const std::string& account, const std::string& password);

  void OnOpen() override;
  void OnClose() override;

  void OnClickLoginEmail();
  void OnClickLoginGuest();
  void OnLoginDefaultButtonClick();
  void SetLoginButtonVisible(bool show);

  Ref<InputHintButton> buttonLoginEmail;
  Ref<InputHintButton> buttonLoginGuest;
  Ref<Button> buttonLoginDefault;
  Ref<SceneObject> loginMultiButtonsRoot;
  Ref<SceneObject> loginOneButtonRoot;
  std::vector<Ref<MenuNoticeElement>> noticeButtons;

  // Called once the player has passed.
  std::function<void()> onPassed;
  bool supportMultiLoginMethods = false;
  bool isTryingAutoLogin = false;
  bool toOpenAnnouncements = false;

 protected:
  void OnInit() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void TryAutoLogin();
  // The accounts' outcome of any sign-in; `succeeded` with its type, or the failure.
  void OnLoginResult(bool succeeded, int sdkType);
  Task<> CheckAndPass();
  void OnNoticesBeforeLoginClosed(UIPanel* closed);
  void SetPass();
  void StartLogin(std::optional<int> sdkType);
  void Unsubscribe();

  std::shared_ptr<void> loginResultSubscription;
};

}  // namespace game
