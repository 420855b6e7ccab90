#pragma once

#include "game/ui/panels/ui_panel.h"

namespace game {

class MenuNoticeElement;

// A main page of the menu scene, which tells the scene when it comes and goes.
class MenuPanel : public UIPanel {
  ENGINE_CLASS(MenuPanel)

  void OnVisible(bool isOpen) override;

  std::function<void()> OnValid;  // runs whenever the panel is shown
};

// The title menu.
class PanelStart final : public MenuPanel {
  ENGINE_CLASS(PanelStart)

  void OnVisible(bool isOpen) override;

  std::function<void()> OnOpenMenuSelect;
  Ref<Button> continueButton, newRunButton, talentsButton, runesButton, guideButton, othersButton,
      optionsButton, quitButton;
  Ref<SceneObject> talentsBadge, runesBadge;
  // The online services' entries; each shows only while the platform offers it.
  std::vector<Ref<MenuNoticeElement>> serviceEntries;
  Ref<Button> signOutButton;
  // Set when the title comes up before the announcements were opened by themselves in this start.
  bool toOpenAnnouncements = false;

 protected:
  void OnInit() override;
  void OnFrame() override;

 private:
  void Refresh();
  void StartNewRun();
  void ChooseHeroes();
  void BindServiceEntries(UINavigationLayer& layer);
};

}  // namespace game
