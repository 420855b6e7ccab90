/*
 * Carries panels through opening and closing, by a fade of their own or under a shared pass
 * through black. AddTransition works out mode and end time, then finishes the change at once,
 * starts it, or holds back the closing of a child panel in postingTransition. OnFrame starts what
 * was held back, advances the running transitions and draws the black. Finishing a transition also
 * hides or restores the panels below. All times are unscaled.
 */
#include "game/ui/panels/ui_controller.h"

namespace game {
namespace {

using Mode = PanelTransitionMode;

struct Durations {
  float fade;
  float blackInOut;
  float blackStay;
};

Durations DurationsOf(PanelTransitionSpeed speed) {
  using C = UIController;
  if (speed == PanelTransitionSpeed::Slow)
    return {.fade = C::FadeTimeSlow,
            .blackInOut = C::FadeBlackInOutTimeSlow,
            .blackStay = C::FadeBlackStayTimeSlow};
  // Fast shortens the fades, but the screen stays black for the normal time.
  if (speed == PanelTransitionSpeed::Fast)
    return {
        .fade = C::FadeTimeFast, .blackInOut = C::FadeBlackInOutTimeFast, .blackStay = C::FadeBlackStayTime};
  return {.fade = C::FadeTime, .blackInOut = C::FadeBlackInOutTime, .blackStay = C::FadeBlackStayTime};
}

// Reduces the one-way modes to what they mean in this direction: FadeIn is a Fade when opening and
// None when closing.
Mode Resolve(Mode mode, bool isOpening) {
  if (mode == Mode::Fade || mode == (isOpening ? Mode::FadeIn : Mode::FadeOut)) return Mode::Fade;
  if (mode == Mode::FadeBlack || mode == (isOpening ? Mode::FadeInBlack : Mode::FadeOutBlack))
    return Mode::FadeBlack;
  return mode == Mode::Custom ? Mode::Custom : Mode::None;
}

}  // namespace

// The child ends together with its parent and leaves the fading to it.
void UIController::Transition::SetAsChildTransition(const Transition& parent) {
  isChildPanel = true;
  endTime = parent.endTime;
}

// Answers when the screen is fully black. Until the black begins to clear, a newcomer joins the
// running pass, whatever its own speed; that time may then already be past.
float UIController::JoinFadeBlack(float now, PanelTransitionSpeed speed) {
  if (fadingBlack && now < stayBlackEndTime) return stayBlackStartTime;
  // A pass that is already clearing turns back from the darkness it has reached.
  const Durations durations = DurationsOf(speed);
  // The start is set back so that the darkness does not jump: at time 10, a quarter dark and with
  // 0.4 seconds to black, the pass counts from 9.9 and is black at 10.3.
  fadeBlackStartTime = now - durations.blackInOut * FadeBlackDarkness(now);
  stayBlackStartTime = fadeBlackStartTime + durations.blackInOut;
  stayBlackEndTime = stayBlackStartTime + durations.blackStay;
  fadeBlackEndTime = stayBlackEndTime + durations.blackInOut;
  fadingBlack = true;
  return stayBlackStartTime;
}

float UIController::FadeBlackDarkness(float now) const {
  if (!fadingBlack) return 0;
  // Rises from 0 to 1, stays there, and falls as the second term grows: a quarter of the way
  // through clearing it is 0.75.
  return InverseLerp(fadeBlackStartTime, stayBlackStartTime, now) -
         InverseLerp(stayBlackEndTime, fadeBlackEndTime, now);
}

void UIController::AddTransition(UIPanel& panel, Transition::ActionType actionType) {
  const float now = Clock::UnscaledTime();
  Transition added{.panel = &panel, .actionType = actionType, .startTime = now};
  // The flag is used up by an opening only; a closing that comes first leaves it set.
  const bool isSkipped = added.IsOpening() && std::exchange(_tempSkipTransition, false);
  added.transMode = isSkipped ? Mode::None : Resolve(panel.transitionMode, added.IsOpening());
  if (added.transMode == Mode::Fade) added.endTime = now + DurationsOf(panel.transitionSpeed).fade;
  // The transition ends when the screen is black, so the panels change places unseen.
  if (added.transMode == Mode::FadeBlack) added.endTime = JoinFadeBlack(now, panel.transitionSpeed);

  // A panel has at most one running transition. An older one is dropped without being finished.
  ForgetTransitions(panel);
  if (added.transMode == Mode::None) return FinishTransition(added);
  if (added.IsOpening()) {
    const Transition* last = transitions.empty() ? nullptr : &transitions.back();
    // A child that opens right after its parent joins the parent's transition.
    if (last && last->IsOpening() && panel.IsChildOf(last->panel)) added.SetAsChildTransition(*last);
    return StartTransition(added);
  }
  // The parent is closing too, so the waiting child goes with it instead of fading by itself.
  if (postingTransition && postingTransition->panel && postingTransition->panel->ParentPanel == &panel) {
    postingTransition->SetAsChildTransition(added);
  }
  // There is room for one waiting closing, so the earlier one starts before its place is taken.
  CheckPostingtransition();
  if (panel.ParentPanel) {
    postingTransition = added;
  } else {
    StartTransition(added);
  }
}

void UIController::ForgetTransitions(const UIPanel& panel) {
  std::erase_if(transitions, [&](const Transition& running) { return running.panel == &panel; });
}

// In a plain fade, visibility changes at the start, since both the panel and what lies below it
// are seen meanwhile. Under black, that waits for FinishTransition.
void UIController::StartTransition(const Transition& transition) {
  UIPanel* panel = transition.panel;
  if (!panel) return;
  transitions.push_back(transition);
  const bool isFade = transition.transMode == Mode::Fade;
  if (transition.IsOpening()) {
    panel->SetTransparency(transition.isChildPanel ? 1 : 0);
    if (isFade || transition.isChildPanel) panel->OnVisible(/*isOpen=*/true);
  } else if (!transition.isChildPanel) {
    panel->SetTransparency(1);
    if (isFade) ShowLowerPanel(*panel);
  }
}

void UIController::FinishTransition(const Transition& transition) {
  UIPanel& panel = *transition.panel;
  // A plain fade made its changes of visibility when it started.
  const bool isPlainFade = transition.transMode == Mode::Fade && !transition.isChildPanel;
  if (!isPlainFade) {
    transition.IsOpening() ? SetPanelVisible(panel, /*isOpen=*/true)
                           : SetPanelInvisible(panel, /*isClose=*/true);
  } else if (transition.IsOpening()) {
    panel.SetTransparency(1);
    // Only now is the panel opaque, so only now can the lower ones go.
    HideLowerPanel(panel);
  } else {
    panel.SetTransparency(0);
    panel.OnInvisible(/*isClose=*/true);
    UnusePanel(panel);
  }
}

void UIController::SetPanelVisible(UIPanel& panel, bool isOpen) {
  panel.OnVisible(isOpen);
  panel.SetTransparency(1);
  HideLowerPanel(panel);
}

void UIController::SetPanelInvisible(UIPanel& panel, bool isClose) {
  panel.OnInvisible(isClose);
  ShowLowerPanel(panel);
  UnusePanel(panel);
}

void UIController::OnFrame() {
  // Comes first, so that a closing held back since the last frame is advanced in this one.
  CheckPostingtransition();
  UpdateTransition();
  UpdateFadeBlackOverlay();
}

void UIController::CheckPostingtransition() {
  if (const auto posted = std::exchange(postingTransition, std::nullopt)) StartTransition(*posted);
}

void UIController::UpdateTransition() {
  const float now = Clock::UnscaledTime();
  // Finishing runs the panels' own code, which may open and close others.
  for (size_t i = 0; i < transitions.size();) {
    // A copy, because the entry is erased before its panel's code runs, and that code may change
    // the list.
    const Transition transition = transitions[i];
    if (transition.panel && now < transition.endTime) {
      const float t = InverseLerp(transition.startTime, transition.endTime, now);
      if (transition.transMode == Mode::Fade && !transition.isChildPanel) {
        transition.panel->SetTransparency(transition.IsOpening() ? t : 1 - t);
      }
      ++i;
      continue;
    }
    transitions.erase(transitions.begin() + static_cast<std::ptrdiff_t>(i));
    if (transition.panel) FinishTransition(transition);
  }
}

void UIController::UpdateFadeBlackOverlay() {
  if (!fadingBlack) return;
  const float now = Clock::UnscaledTime();
  // In the last frame this turns false, the darkness becomes 0, and the overlay is cleared once
  // more before the updates stop.
  fadingBlack = now < fadeBlackEndTime;
  SetFadeBlackAlpha(FadeBlackDarkness(now), FadeBlackUsage::UITransition);
}

void UIController::HideLowerPanel(const UIPanel& panel) {
  const auto& open = OpenPanels();
  const auto place = std::find(open.rbegin(), open.rend(), &panel);
  // The distance gives the number of panels below: in a stack of 4, the panel at index 2 has 2.
  if (place != open.rend()) SetLowerPanels(panel, open.rend() - place - 1, /*available=*/false);
}

void UIController::ShowLowerPanel(const UIPanel& panel) {
  const auto& open = OpenPanels();
  const auto place = std::find(open.rbegin(), open.rend(), &panel);
  // A panel that has already left the list counts as lying above all that remain.
  SetLowerPanels(panel, place == open.rend() ? open.size() : open.rend() - place - 1, /*available=*/true);
}

// Works downwards from the panel just below. A full cover switches visibility, and a panel that
// only disables interaction switches just that.
void UIController::SetLowerPanels(const UIPanel& panel, size_t count, bool available) {
  if (!panel.isFullCoverPanel && !panel.isDisableLowerInteract) return;
  // A copy, since OnVisible and OnInvisible may open or close panels during the walk.
  const std::vector<Ref<UIPanel>> open = OpenPanels();
  while (count-- > 0) {
    UIPanel* lower = open[count];
    if (!lower) continue;
    if (!panel.isFullCoverPanel) {
      lower->SetInteractable(available);
    } else if (lower->IsVisible() != available) {
      available ? lower->OnVisible(/*isOpen=*/false) : lower->OnInvisible(/*isClose=*/false);
    }
    // Whatever lies under another covering panel is that panel's concern. One that merely blocks
    // interaction does not stop a full cover, because the panels below it can still be seen.
    if (lower->isFullCoverPanel || (!panel.isFullCoverPanel && lower->isDisableLowerInteract)) return;
  }
}

}  // namespace game
