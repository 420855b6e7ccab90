/*
 * Lists the active portals and sends the hero to the one chosen. OnOpen fills two parallel lists,
 * ids and positions, in the order of the rows, so that one row index finds both. One callback of
 * the card list travels by id, the other points the mini-map at the position. The static helpers
 * hold no state of the panel and look up the controllers anew on each call.
 */
#include "game/ui/run/panels/panel_transport.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game_controller.h"
#include "game/foundation/types/ml_string.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/player/player_entity.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/panels/cards.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr float kFadeSeconds = 0.4f;
constexpr float kArrivalSlow = 0.5f;  // The scale of game time while the screen clears after a journey.

}  // namespace

ENGINE_DESCRIBE(PanelTransport) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(portalList, caption);
}

void PanelTransport::FadeAndTransport(int portalId) {
  // Only the id is captured, by value: Travel has popped the panel by the time the screen is
  // black. The jump waits for that moment so that it is not seen.
  UIController::Instance()->PlayFadeBlack(true, FadeBlackUsage::Transport, kFadeSeconds, [portalId] {
    GameController* game = GameController::Instance();
    if (!game) return;
    game->TransportToPortal(portalId);
    // The slowdown takes the same length as the fade that clears the screen, so the two run side
    // by side.
    game->TimeSlow(TimeSlowType::System, kArrivalSlow, kFadeSeconds);
    UIController::Instance()->PlayFadeBlack(false, FadeBlackUsage::Transport, kFadeSeconds);
  });
}

void PanelTransport::PointTheWay(Vec2 portal) {
  MapRenderController* renderer = MapRenderController::Current();
  const PlayerEntity* player = GameController::MyPlayer();
  // Without a mini-map nothing is drawn; without a player the cursor still shows, but the line has
  // no start and is left out.
  if (!renderer || !renderer->miniMap) return;
  renderer->ShowMiniMapPortalCursor(portal);
  if (player) renderer->ShowMiniMapPortalLine(player->Position2D(), portal);
}

void PanelTransport::HideTheWay() {
  MapRenderController* renderer = MapRenderController::Current();
  if (!renderer) return;
  renderer->HideMiniMapPortalCursor();
  renderer->HideMiniMapPortalLine();
}

void PanelTransport::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("transport");
  layer.ManualShowHint = true;
  layer.BindCmd(InputCmd::Cancel, [this] { Pop(); }, MLString::Return);
}

void PanelTransport::OnOpen() {
  const GameController* controller = GameController::Instance();
  const GameController::Portals none;
  // A named empty list gives the reference something to bind to when there is no controller, and
  // the panel then opens as if no portal were active.
  const GameController::Portals& portals = controller ? controller->GetActivePortals() : none;
  if (caption) {
    caption->SetText(
        MLString(portals.empty() ? MLKey::ui_portalMap_noPortals : MLKey::ui_portalMap_chooseDestination)
            .Value());
  }
  shownIds.clear();
  shownPositions.clear();
  std::vector<CardContent> rows;
  for (const auto& [id, position] : portals) {
    shownIds.push_back(id);
    shownPositions.push_back(position);
    // The row is not yet in the list when its size is read, so the first portal is numbered 0 + 1
    // = 1.
    rows.push_back({.title = ReplaceAll(MLString(MLKey::ui_transport_portal).Value(), "{0}",
                                        std::to_string(rows.size() + 1))});
  }
  if (!portalList) return;
  portalList->Show(rows);
  UINavigationLayer& layer = BaseLayer();
  portalList->Bind(
      layer,
      [this](int index) {
        if (index >= 0 && index < std::ssize(shownIds)) Travel(shownIds[index]);
      },
      [this](int index) {
        if (index >= 0 && index < std::ssize(shownPositions)) PointTheWay(shownPositions[index]);
      });
  if (!rows.empty()) portalList->Select(layer, 0);
}

void PanelTransport::OnClose() {
  // The marks belong to the map renderer, not to this panel, and would outlast it if they were not
  // removed here.
  HideTheWay();
  UIPanel::OnClose();
}

void PanelTransport::Travel(int portalId) {
  Pop();
  FadeAndTransport(portalId);
}

}  // namespace game
