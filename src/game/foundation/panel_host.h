#pragma once

#include "engine/core/task.h"
#include "game/foundation/types/input_cmd.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/types/panel_type.h"
#include "game/prelude.h"

namespace game {

class EnemyStatuses;
class SkillState;
class UIPanel;

// What the play asks of the interface's controller: a panel by its kind, the dialogs, the short messages,
// the loading line, the black fades and the switches of the HUD. `UIController` answers while it lives, so
// that a floor below the interface opens a dialog or finds a panel without knowing the controller. Without
// one there is none.
class PanelHost {
 public:
  using Callback = std::function<void()>;
  using AnswerCallback = std::function<void(bool)>;

  // The scene's controller of panels, or null while there is none.
  static PanelHost* Current() { return finder ? finder() : nullptr; }

  // The panel of that kind, made from its template the first time; null when it has none.
  virtual UIPanel* GetPanel(PanelType panelType, UILayer layer = UILayer::Normal) = 0;
  template <class T>
  T* GetPanel(PanelType panelType, UILayer layer = UILayer::Normal) {
    return dynamic_cast<T*>(GetPanel(panelType, layer));
  }
  // The open one of that kind, or null.
  virtual UIPanel* GetOpeningPanel(PanelType panelType) const = 0;
  // Loads the template ahead, so that the first opening does not stall the game.
  virtual void PreloadPanel(PanelType panelType) const = 0;
  virtual Transform* GetRoot(UILayer layer) const = 0;

  // Each usage darkens what the others leave.
  virtual void SetFadeBlackAlpha(float alpha, FadeBlackUsage usage) = 0;
  virtual void PlayFadeBlack(bool fadeInBlack, FadeBlackUsage usage, float time, Callback onFinish = {}) = 0;

  virtual void ShowMessageDialog(const std::string& msg, Callback onConfirm = {}, bool isLarge = false,
                                 bool isMid = false) = 0;
  virtual Task<> ShowMessageDialogAsync(std::string msg, bool isLarge = false, bool isMid = false) = 0;
  virtual void ShowConfirmDialog(const std::string& msg, AnswerCallback onConfirm, bool isHold = false,
                                 bool isLarge = false) = 0;
  virtual void ShowConfirmDialog(const std::string& msg, Callback onConfirmYes, bool isHold = false,
                                 bool isLarge = false) = 0;
  virtual void ShowConfirmDialogML(const MLString& mlMsg, AnswerCallback confirm, bool isHold = false,
                                   bool isLarge = false) = 0;
  virtual void ShowConfirmDialogML(const MLString& mlMsg, Callback onConfirmYes, bool isHold = false,
                                   bool isLarge = false) = 0;
  virtual Task<bool> ShowConfirmDialogAsync(MLString message, bool isHold = false, bool isLarge = false,
                                            MLString yesText = {}, MLString noText = {}) = 0;

  virtual int ShowSimpleMessage(const std::string& msg, bool isRed = false, bool isHigh = false) = 0;
  virtual void ShowLoading(const std::string& text) = 0;
  virtual void HideLoading() = 0;
  virtual void InitPlayingUI() = 0;
  virtual void SetPlayingUIsActive(bool active) = 0;
  virtual void OnPausingGame(bool keepPlayingUI) = 0;
  virtual void OnResumingGame() = 0;
  // A null skill hides the button.
  virtual void BindSkillButton(std::shared_ptr<SkillState> skill, InputCmd cmd,
                               std::function<bool()> checkSkillEnable = {}) = 0;
  virtual EnemyStatuses* CreateEnemyStatusUI(bool isBig = false) = 0;
  virtual void PoolEnemyStatusUI(EnemyStatuses* widget) = 0;

 protected:
  PanelHost() = default;
  ~PanelHost() = default;

  // The interface's floor tells where its controller is found.
  using Finder = PanelHost* (*)();
  static void SetFinder(Finder found) { finder = found; }

 private:
  static inline Finder finder = nullptr;
};

}  // namespace game
