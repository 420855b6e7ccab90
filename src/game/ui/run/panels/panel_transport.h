#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
}  // namespace engine

namespace game {

class CardList;

// A plain list of the level's woken portals, in the order they woke, that carries the hero to the one chosen.
// Unlike the portal map it shows no map and asks nothing of the fight.
class PanelTransport final : public UIPanel {
  ENGINE_CLASS(PanelTransport)

  void OnOpen() override;
  void OnClose() override;

  // Fades to black, moves the hero, and lets game time run slow while the screen clears. The portal map
  // travels the same way.
  static void FadeAndTransport(int portalId);
  // The mini-map marks the portal that the cursor is on, with a line from the hero to it, until the panel
  // closes. The portal map does the same.
  static void PointTheWay(Vec2 portal);
  static void HideTheWay();

  Ref<CardList> portalList;
  Ref<Label> caption;

 private:
  void OnInit() override;
  void Travel(int portalId);

  std::vector<int> shownIds;
  std::vector<Vec2> shownPositions;
};

}  // namespace game
