#pragma once

#include "game/ui/panels/tab_and_page.h"

namespace engine {
class Label;
}  // namespace engine

namespace game {

class CardList;
class InfoCard;

// The pause screen: the heroes, the map and the options, as pages.
class PanelPause final : public PanelTabPages {
  ENGINE_CLASS(PanelPause)

  void OpenMapPageAndPause();

 protected:
  void OnInit() override;
};

// Resumes the run from a page of the pause screen, or from the page alone when it stands by itself.
void ClosePause(UIPanel& page);

// The pause screen's first page, which resumes or leaves the run.
class PagePauseSystem final : public UITabPage {
  ENGINE_CLASS(PagePauseSystem)

  void OnOpen() override;

  Ref<Button> resumeButton, optionsButton, guideButton, titleButton, skipButton, giveUpButton;
  Ref<Label> summary;

 private:
  void OnInit() override;
  void ShowSummary();
};

// The pause screen's page of the hero's stats, weapons and powers.
class PagePauseCharacter final : public UITabPage {
  ENGINE_CLASS(PagePauseCharacter)

  void OnOpen() override;

  Ref<InfoCard> hero, detail;
  Ref<CardList> belongings;

 private:
  void OnInit() override;
};

}  // namespace game
