#pragma once

#include "engine/core/task.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/singleton.h"
#include "game/foundation/types/input_cmd.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/types/panel_type.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class Image;
}

namespace game {

class EnemyStatuses;
class PanelConfirmCmdOnly;
class SkillSlotButton;
class SkillState;

// The scene's one owner of panels: it makes them from their templates, keeps the open stack and a small pool,
// and switches the input set as the first opens and the last closes. It also offers the dialogs, the short
// messages, the black fades and the switches of the HUD.
class UIController final : public SingletonComponent<UIController>, public PanelHost {
  ENGINE_CLASS(UIController)

  using Panel = PanelType;
  using Layer = UILayer;
  using FadeBlackUsage = game::FadeBlackUsage;
  using Callback = std::function<void()>;
  using AnswerCallback = std::function<void(bool)>;

  UIController();

  // The answer of a yes/no dialog as its asker awaits it: 0 for No, 1 for Yes. It is its own awaiter.
  class AsyncDialogTask {
   public:
    AsyncDialogTask& GetAwaiter() { return *this; }
    bool IsCompleted() const { return isCompleted; }
    int GetResult() const { return result; }
    void OnCompleted(Continuation waiting) { continuation = std::move(waiting); }
    void OnConfirm(bool value) { OnSelect(value ? 1 : 0); }
    void OnSelect(int value) {
      result = value;
      isCompleted = true;
      if (const Continuation waiting = std::exchange(continuation, {})) waiting();
    }

    bool await_ready() const { return IsCompleted(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) {
      OnCompleted(Continuation(frame));
    }
    int await_resume() const { return GetResult(); }

    bool isCompleted = false;
    int result = 0;
    Continuation continuation;  // the asker, while it waits
  };

  // Seconds of the panels' transitions, by speed: a fade, a darkening or clearing of the black overlay, and
  // the time the screen stays black between them. There is no fast stay.
  static constexpr float FadeTime = 0.18f;
  static constexpr float FadeTimeFast = 0.1f;
  static constexpr float FadeTimeSlow = 0.45f;
  static constexpr float FadeBlackInOutTime = 0.18f;
  static constexpr float FadeBlackInOutTimeFast = 0.12f;
  static constexpr float FadeBlackInOutTimeSlow = 0.36f;
  static constexpr float FadeBlackStayTime = 0.05f;
  static constexpr float FadeBlackStayTimeSlow = 0.1f;
  static constexpr size_t MaxCachedPanelsPerType = 3;

  // Panels

  bool HasPanel() const { return !currentPanels.empty(); }
  UIPanel* CurrentPanel() const;
  const std::vector<Ref<UIPanel>>& OpenPanels() const { return currentPanels; }
  // A closing that is posted and waits for the next frame does not count.
  bool IsInTransition() const { return !transitions.empty(); }

  // The lowest open panel of a type.
  UIPanel* GetOpeningPanel(Panel panelType) const override;
  template <class T>
  T* GetOpeningPanel(Panel panelType) const {
    return dynamic_cast<T*>(GetOpeningPanel(panelType));
  }
  // The topmost open panel of a class.
  template <class T>
  T* GetOpeningPanel() const {
    for (size_t i = currentPanels.size(); i-- > 0;) {
      if (T* panel = dynamic_cast<T*>(static_cast<UIPanel*>(currentPanels[i]))) return panel;
    }
    return nullptr;
  }

  // The open panel of the type, else a pooled or new one; none without a template. Panels are always made
  // under the normal root.
  UIPanel* GetPanel(Panel panelType, Layer layer = Layer::Normal) override;
  template <class T>
  T* GetPanel(Panel panelType, Layer layer = Layer::Normal) {
    return dynamic_cast<T*>(GetPanel(panelType, layer));
  }
  // Sets up a panel that was placed in the scene.
  UIPanel* GetPanel(UIPanel* panel);
  // Never the open one.
  UIPanel* GetNewPanel(Panel panelType);
  template <class T>
  T* GetNewPanel(Panel panelType) {
    return dynamic_cast<T*>(GetNewPanel(panelType));
  }
  UIPanel* CreatePanel(Panel panelType, Layer layer);
  SceneObject* GetPanelTemplate(Panel panelType) const;
  void PreloadPanel(Panel panelType) const override { GetPanelTemplate(panelType); }

  // Opens without pausing the game.
  UIPanel* OpenPanel(Panel panelType, Layer layer = Layer::Normal,
                     const std::function<void(UIPanel*)>& initAction = {}) {
    return OpenPanel<UIPanel>(panelType, layer, initAction);
  }
  template <class T>
  T* OpenPanel(Panel panelType, Layer layer = Layer::Normal, const std::function<void(T*)>& initAction = {}) {
    T* panel = GetPanel<T>(panelType, layer);
    if (!panel) return nullptr;
    if (initAction) initAction(panel);
    panel->Push();
    return panel;
  }

  // The parent for new UI objects.
  Transform* GetRoot(Layer layer) const override;

  // For the navigator, the panels and the transitions.
  bool PushPanel(UIPanel& panel);
  bool PopPanel(UIPanel& panel);
  void UsePanel(UIPanel& panel);
  void UnusePanel(UIPanel& panel);

  // Transitions. Each panel that opens or closes fades, passes through black, plays its own animation or
  // changes at once; they run on unscaled time, so they go on while the game is paused.

  // One running transition.
  struct Transition {
    enum class ActionType { Open, Close };

    bool IsOpening() const { return actionType == ActionType::Open; }
    bool IsClosing() const { return actionType == ActionType::Close; }
    // It follows the parent's and ends with it.
    void SetAsChildTransition(const Transition& parent);

    Ref<UIPanel> panel;
    ActionType actionType = ActionType::Open;
    float startTime = 0;
    float endTime = 0;
    PanelTransitionMode transMode = PanelTransitionMode::Fade;
    bool isChildPanel = false;
  };

  void AddTransition(UIPanel& panel, Transition::ActionType actionType);
  void CheckPostingtransition();
  void UpdateTransition();
  void UpdateFadeBlackOverlay();
  // The end of an opening or closing: the panel shows or goes, and the panels below it follow.
  void SetPanelVisible(UIPanel& panel, bool isOpen);
  void SetPanelInvisible(UIPanel& panel, bool isClose);
  void HideLowerPanel(const UIPanel& panel);
  void ShowLowerPanel(const UIPanel& panel);

  bool _tempSkipTransition = false;  // the next opening of whatever panel is immediate

  // Black fades

  // Each usage darkens what the others leave.
  void SetFadeBlackAlpha(float alpha, FadeBlackUsage usage) override;
  void PlayFadeBlack(bool fadeInBlack, FadeBlackUsage usage, float time, Callback onFinish = {}) override;

  // Dialogs. Each pauses the game while it is open, and is answered exactly once.

  void ShowMessageDialog(const std::string& msg, Callback onConfirm = {}, bool isLarge = false,
                         bool isMid = false) override;
  // Completes however the dialog is closed.
  Task<> ShowMessageDialogAsync(std::string msg, bool isLarge = false, bool isMid = false) override;
  PanelConfirmCmdOnly* ShowConfirmDialogWithButtonTexts(const std::string& msg, MLString yesText,
                                                        MLString noText, AnswerCallback onConfirm,
                                                        Callback onConfirmYes = {}, Callback onConfirmNo = {},
                                                        bool isHold = false, bool isLarge = false);
  void ShowConfirmDialog(const std::string& msg, AnswerCallback onConfirm, bool isHold = false,
                         bool isLarge = false) override;
  void ShowConfirmDialog(const std::string& msg, Callback onConfirmYes, bool isHold = false,
                         bool isLarge = false) override;
  void ShowConfirmDialogML(const MLString& mlMsg, AnswerCallback confirm, bool isHold = false,
                           bool isLarge = false) override;
  void ShowConfirmDialogML(const MLString& mlMsg, Callback onConfirmYes, bool isHold = false,
                           bool isLarge = false) override;
  Task<bool> ShowConfirmDialogAsync(MLString message, bool isHold = false, bool isLarge = false,
                                    MLString yesText = {}, MLString noText = {}) override;
  // The caller adds the buttons.
  PanelConfirmCmdOnly* ShowConfirmDialogMultipleButtons(const std::string& msg, bool isLarge = false,
                                                        bool isMid = false);
  PanelConfirmCmdOnly* ShowConfirmDialogMultipleButtonsML(const MLString& mlMsg, bool isLarge = false,
                                                          bool isMid = false);

  // Short messages, the loading line and the mask

  // Answers a number with which the message can be hidden early.
  int ShowSimpleMessage(const std::string& msg, bool isRed = false, bool isHigh = false) override;
  int ShowSimpleMessageML(const MLString& mlMsg, bool isRed = false, bool isHigh = false);
  void HideSimpleMessage(int seq);
  void ShowLoading(const std::string& text) override;
  void HideLoading() override;
  // Blocks all input until the caller pops it.
  UIPanel* ShowBlockMask(float maskAlpha = 0.5f);

  // The HUD

  void InitPlayingUI() override;
  void SetPlayingUIsActive(bool active) override;
  void OnPausingGame(bool keepPlayingUI) override { OnPauseStatusChange(true, keepPlayingUI); }
  void OnResumingGame() override { OnPauseStatusChange(false, false); }
  void OnPauseStatusChange(bool isPause, bool keepPlayingUI);
  // While black bars frame a scene, the HUD and the touch controls stay out of the picture; they keep their
  // state and come back as they were.
  void SetHudHiddenForCinematic(bool hidden);
  EnemyStatuses* CreateEnemyStatusUI(bool isBig = false) override;
  void PoolEnemyStatusUI(EnemyStatuses* widget) override;
  // A null skill hides the button.
  void BindSkillButton(std::shared_ptr<SkillState> skill, InputCmd cmd,
                       std::function<bool()> checkSkillEnable = {}) override;
  void BindSkillButton(SkillSlotButton& button, std::shared_ptr<SkillState> skill, InputCmd cmd,
                       std::function<bool()> checkSkillEnable = {});
  static void SetCursor(CursorType type);

  Panel initPanel = Panel::None;
  Event<> OnPanelsBecameEmpty;
  Event<> OnPanelsNotEmpty;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  PanelConfirmCmdOnly* TakeDialog(bool isLarge, bool isMid);
  Image* FadeBlackImage();
  Routine FadeBlack(bool fadeInBlack, FadeBlackUsage usage, float time, Callback onFinish);
  void StartTransition(const Transition& transition);
  void FinishTransition(const Transition& transition);
  void ForgetTransitions(const UIPanel& panel);
  // Answers the moment the screen is fully black.
  float JoinFadeBlack(float now, PanelTransitionSpeed speed);
  float FadeBlackDarkness(float now) const;
  // Walks down the first `count` open panels, as far as the next one that covers those below it in turn.
  void SetLowerPanels(const UIPanel& panel, size_t count, bool available);

  std::vector<Ref<UIPanel>> currentPanels;
  std::vector<Ref<UIPanel>> createdPanels;
  std::map<Panel, std::vector<Ref<UIPanel>>> cachedPanels;
  std::vector<Transition> transitions;
  std::optional<Transition>
      postingTransition;  // a page's closing, which waits to see whether its parent follows

  std::map<FadeBlackUsage, float> fadeBlackValues;
  Ref<Image> fadeBlackImage;
  // The black pass of the panels' transitions, shared by all that change at the same moment: it darkens
  // from its start to the stay, stays black, then clears.
  bool fadingBlack = false;
  float fadeBlackStartTime = 0;
  float stayBlackStartTime = 0;
  float stayBlackEndTime = 0;
  float fadeBlackEndTime = 0;

  int _simpleMessageSequence = 0;
  int _curentSimpleMessageSequence = 0;
  int _curentSimpleMessageHighSequence = 0;

  std::vector<Ref<EnemyStatuses>> enemyStatusesPool;
};

}  // namespace game
