#pragma once

#include "game/foundation/types/panel_type.h"
#include "game/prelude.h"

namespace game {

class UIController;
class UIPanel;

// Fades panels in and out, and decides when the panels below are hidden and shown again. It runs on unscaled
// time, so it works while the game is paused.
class PanelTransitions {
 public:
  enum class ActionType { Open, Close };

  explicit PanelTransitions(UIController& controller) : controller(controller) {}

  void AddTransition(UIPanel& panel, ActionType actionType);
  void Update();
  bool IsInTransition() const { return !transitions.empty(); }
  void SkipNextOpening(bool skip) { tempSkipTransition = skip; }

 private:
  struct Transition {
    bool IsOpening() const { return actionType == ActionType::Open; }
    bool IsClosing() const { return actionType == ActionType::Close; }
    void SetAsChildTransition(const Transition& parent);

    Ref<UIPanel> panel;
    ActionType actionType = ActionType::Open;
    float startTime = 0;
    float endTime = 0;
    PanelTransitionMode transMode = PanelTransitionMode::Fade;
    bool isChildPanel = false;  // ends with the transition of its parent
  };

  // One pass through black, shared by all panels that change at the same moment.
  struct BlackPass {
    // Answers the time at which the screen is fully black.
    float Join(float now, PanelTransitionSpeed speed);
    float Darkness(float now) const;

    bool fadingBlack = false;
    float fadeBlackStartTime = 0;
    float stayBlackStartTime = 0;
    float stayBlackEndTime = 0;
    float fadeBlackEndTime = 0;
  };

  void Forget(const UIPanel& panel);
  void Start(const Transition& transition);
  void Finish(const Transition& transition);
  void CheckPostingtransition();
  void UpdateTransition();
  void UpdateFadeBlackOverlay();

  // The end of an opening or closing: the panel shows or goes, and the panels below it follow.
  void SetPanelVisible(UIPanel& panel, bool isOpen);
  void SetPanelInvisible(UIPanel& panel, bool isClose);
  void HideLowerPanel(const UIPanel& panel);
  void ShowLowerPanel(const UIPanel& panel);
  void SetLowerPanels(const UIPanel& panel, size_t count, bool available);

  UIController& controller;
  std::vector<Transition> transitions;
  std::optional<Transition>
      postingTransition;  // a page's closing, which waits to see whether its parent follows
  BlackPass black;
  bool tempSkipTransition = false;
};

}  // namespace game
