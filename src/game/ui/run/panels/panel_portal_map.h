#pragma once

#include "engine/ui/ui_events.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
class RawImage;
class UIRect;
}  // namespace engine

namespace game {

class BigMiniMapCamera;
class CardList;
class PortalEntity;

// Draws the explored map with a mark on each active portal, and carries the hero to the one chosen.
// It is also the pause screen's map page, from which only a talent allows travel. It opens on all that has
// been explored, and the player pans it with the arrows, the stick or a drag and zooms it with the zoom keys,
// the wheel or the zoom hints.
class PanelPortalMap final : public UITabPage, public DragListener, public ScrollListener {
  ENGINE_CLASS(PanelPortalMap)

  void SetAsPortalPanel(PortalEntity* portal);
  void OnOpen() override;
  void OnClose() override;
  void OnDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;
  float PixelsPerCell() const { return pixelPerCell; }
  // A notch is a press of a zoom key, a turn of the wheel or a tap on a zoom hint; in is positive.
  void ZoomByNotches(int notches);

  Ref<RawImage> map;
  Ref<CardList> portalMarks;
  Ref<UIRect> heroMark;
  Ref<Label> caption;

 private:
  void OnInit() override;
  void OnFrame() override;
  void ShowMap();
  // Canvas pixels for each cell; the view keeps its centre.
  void Zoom(float pixelPerCell);
  BigMiniMapCamera* Panner() const;
  Vec2 MapSize() const;
  void PlaceMarks();
  void PlaceMark(UIRect& mark, Vec2 worldPosition) const;
  void ShowPortals(bool canTravel);
  void Travel(int portalId);

  bool isAtPortal = false;
  float pixelPerCell = 0;  // 0 while no map is shown
  std::vector<Vec2> portalPositions;
};

}  // namespace game
