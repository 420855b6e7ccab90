#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class ScrollView;
}  // namespace engine

namespace game {

class InputHintButton;
class SceneObjectCachePoolSingle;
class TabButton;

// The game's own policy texts as tabbed pages of long text. Its two command buttons mean what the opener's
// mode says: agree or refuse, withdraw or close, or only close. A page is built one block a frame, so a long
// text never stalls a frame.
class PanelPolicy final : public UIPanel {
  ENGINE_CLASS(PanelPolicy)

  // Raised with every change of the policy texts, so that each player is asked to agree again.
  static constexpr int kEdition = 1;
  static constexpr int kFirstBlockLimit = 128;  // characters
  static constexpr int kBlockLimitStep = 32;
  static constexpr float kScrollSpeed = 0.33f;

  // Agree reports true, refuse false; the panel stays until the opener closes it.
  void SetAsAgreement(std::function<void(bool)> onResult);
  // Withdraw asks first and then calls `onWithdraw`; close closes.
  void SetAsReview(std::function<void()> onWithdraw);
  // Both commands close.
  void SetAsConfirm();
  void SetTargetPage(std::string key) { targetOpenTab = std::move(key); }
  void SwitchPage(int step);
  void OnClickTab(TabButton* tab);

  void OnOpen() override;
  void OnClose() override;

  std::vector<std::string> keys;
  std::vector<std::string> tempTitles;    // language keys, parallel to keys
  std::vector<std::string> tempContents;  // language keys, parallel to keys
  Ref<SceneObject> tabButtonObject;
  Ref<ScrollView> scrollRect;
  Ref<SceneObject> lineText;
  Ref<InputHintButton> buttonLeft;
  Ref<InputHintButton> buttonRight;

  // The blocks that the page shows now, in order; for tests.
  std::vector<std::string> ShownBlocks() const;
  int SelectedIndex() const;

 protected:
  void OnInit() override;
  void OnDestroy() override;
  void OnEnable() override;

 private:
  void Present(int index);
  Routine PresentLate(std::string text);
  void AskWithdraw();

  std::vector<Ref<TabButton>> tabs;
  Ref<TabButton> selecting;
  std::optional<std::string> targetOpenTab;
  std::unique_ptr<SceneObjectCachePoolSingle> lineTextPool;
  std::vector<Ref<SceneObject>> shownBlocks;
  std::function<void()> onWithdraw;
  RoutineHandle latePresentCoroutine;
  std::optional<int> presentOnShow;
};

}  // namespace game
