#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
class RawImage;
class UIRect;
}  // namespace engine

namespace game {

class CardList;
class PortalEntity;

// Draws the explored map with a mark on each active portal, and carries the hero to the one chosen.
// It is also the pause screen's map page, from which only a talent allows travel.
class PanelPortalMap final : public UITabPage {
  ENGINE_CLASS(PanelPortalMap)

  void SetAsPortalPanel(PortalEntity* portal);
  void OnOpen() override;
  void OnClose() override;

  Ref<RawImage> map;
  Ref<CardList> portalMarks;
  Ref<UIRect> heroMark;
  Ref<Label> caption;

 private:
  void OnInit() override;
  void ShowMap();
  void PlaceMark(UIRect& mark, Vec2 worldPosition) const;
  void ShowPortals(bool canTravel);
  void Travel(int portalId);

  bool isAtPortal = false;
};

}  // namespace game
