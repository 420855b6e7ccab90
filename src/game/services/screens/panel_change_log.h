#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
class ScrollView;
}  // namespace engine

namespace game {

// The game's update notes: at first only what is new since the player last looked, with a command to see
// them all. Closing it marks the newest notes as seen.
class PanelChangeLog final : public UIPanel {
  ENGINE_CLASS(PanelChangeLog)

  static void Show();

  void OnOpen() override;
  void OnClose() override;
  void Present();
  void ChangeLayoutMode();
  // The notes hold no links that lead anywhere.
  void OpenUrl(const std::string&) {}

  bool IsBriefMode() const { return isBriefMode; }

  Ref<ScrollView> scrollRect;
  Ref<Label> text;
  float minScrollSpeed = 0.1f;
  float maxScrollSpeed = 1;
  float scrollSpeedRatio = 1000;

 protected:
  void OnInit() override;

 private:
  bool isBriefMode = true;  // belongs to the pooled instance
};

// The scrolling page of who made the game; its text is in its template.
class PanelCredits final : public UIPanel {
  ENGINE_CLASS(PanelCredits)

  Ref<ScrollView> scrollRect;

 protected:
  void OnInit() override;
};

class MenuNoticeElement;

// The others menu: an entry for each screen that this platform and language offer, each with its badge.
class PanelMenuOthers final : public UIPanel {
  ENGINE_CLASS(PanelMenuOthers)

  void RefreshNotice();
  const std::vector<Ref<MenuNoticeElement>>& Elements() const { return elements; }

  Ref<Transform> buttonRoot;

 protected:
  void OnInit() override;

 private:
  std::vector<Ref<MenuNoticeElement>> elements;
};

}  // namespace game
