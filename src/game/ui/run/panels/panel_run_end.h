#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
}  // namespace engine

namespace game {

class CardList;
class GameProgressionPopup;

// What the screens of victory and defeat share: how far the run got, what it carried, and what it earned.
class PanelRunEnd : public UIPanel {
  ENGINE_CLASS(PanelRunEnd)

  Ref<Label> summary;
  Ref<Label> cause;  // optional: who fell, and why that ended the run
  Ref<CardList> belongings, awards;
  Ref<GameProgressionPopup> progression;
  Ref<Button> confirmButton;

 protected:
  void OnInit() override;
  void ShowRun(bool isWin);
  // The experience and the awards, and then the button that leaves.
  void ShowEarnings(bool isWin, std::function<void()> onConfirm);
  // Once the earnings and the awards are on screen.
  virtual void OnEarningsShown() {}
  // A press or a tap meant for the fight may land just after the screen opens, or just after its way on
  // appears: for a moment after either the screen answers nothing, so that it is not left unseen.
  void HoldInputBriefly();
  bool IsHoldingInput() const;
  // True while the screen holds its input; a press it refuses then asks for a moment of quiet again.
  bool RefusesPress();

 private:
  Routine ShowAwards();

  double answersFrom = 0;  // real time
  std::function<void(int)> confirmFromAward;
};

class PanelWin final : public PanelRunEnd {
  ENGINE_CLASS(PanelWin)

  void OnOpen() override;

 protected:
  // A won run is the moment to ask a guest to bind an account, and then for a review.
  void OnEarningsShown() override;

 private:
  static Task<> AskAfterWin(Ref<PanelWin> self);
};

class PanelLose final : public PanelRunEnd {
  ENGINE_CLASS(PanelLose)
  using Callback = std::function<void()>;
  using UIPanel::Init;

  void Init(Callback onConfirm);
  // First offers to revive the hero for an advertisement.
  void InitWithAd(Callback onWatchedAd, Callback onGiveUp, Callback onConfirm);
  void OnOpen() override;

  Ref<Button> watchAdButton, giveUpButton;

 private:
  void OfferRevival(bool isOffered);

  Callback watchedAd, giveUp, confirm;
};

}  // namespace game
