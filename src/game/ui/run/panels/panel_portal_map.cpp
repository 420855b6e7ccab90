#include "game/ui/run/panels/panel_portal_map.h"

#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_controller.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/level/objects/map/mini_map.h"
#include "game/player/player_entity.h"
#include "game/ui/localisation/ml_string.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/run/panels/panel_transport.h"
#include "generated/ml_key.h"

namespace game {
namespace {

const MiniMap* TheMiniMap() {
  const GameController* controller = GameController::Instance();
  return controller && controller->miniMap ? controller->miniMap->GetComponent<MiniMap>() : nullptr;
}

}  // namespace

ENGINE_DESCRIBE(PanelPortalMap) {
  type.Base<UITabPage>();
  ENGINE_FIELDS(map, portalMarks, heroMark, caption);
}

void PanelPortalMap::SetAsPortalPanel(PortalEntity* portal) { isAtPortal = portal != nullptr; }

void PanelPortalMap::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("portal map");
  layer.ManualShowHint = true;
  layer.BindCmd(InputCmd::Cancel, [this] { Pop(); }, MLString::Return);
}

void PanelPortalMap::OnOpen() {
  ShowMap();
  bool canTravel = isAtPortal;
  if (PlayerEntity* player = GameController::MyPlayer(); player && !canTravel) {
    canTravel = player->GetOneTalentByMetaType(EffectSubType::MetaPortalAnywhere) != nullptr;
  }
  ShowPortals(canTravel);
  if (heroMark) {
    if (const PlayerEntity* player = GameController::MyPlayer()) PlaceMark(*heroMark, player->Position2D());
  }
}

void PanelPortalMap::OnClose() {
  isAtPortal = false;
  if (MapRenderController* renderer = MapRenderController::Current())
    renderer->DisableOverallMiniMapRenderTexture();
  if (map) map->texture = nullptr;
  UITabPage::OnClose();
}

// The overall camera draws only while a map panel is open, into a texture of the image's size, around the
// hero.
void PanelPortalMap::ShowMap() {
  if (!map) return;
  MapRenderController* renderer = MapRenderController::Current();
  const auto* rect = map->GetComponent<UIRect>();
  if (!renderer || !rect) {
    map->texture = nullptr;
    return;
  }
  const Vec2 size = rect->Size();
  map->texture = renderer->EnableOverallMiniMapRenderTexture(RoundToInt(size.x), RoundToInt(size.y));
  if (const PlayerEntity* player = GameController::MyPlayer())
    renderer->SetOverallMiniMapCameraTilePosition(player->Position2D());
}

void PanelPortalMap::PlaceMark(UIRect& mark, Vec2 worldPosition) const {
  const MiniMap* miniMap = TheMiniMap();
  if (!map || !miniMap || !miniMap->overallCamera) return;
  const Vec3 viewport = miniMap->overallCamera->WorldToViewportPoint(Vec3(worldPosition, 0));
  const Vec2 size = map->GetComponent<UIRect>() ? map->GetComponent<UIRect>()->Size() : Vec2(0);
  // The marks share the map's parent, whose centre is the map's.
  mark.SetAnchoredPosition((Vec2(viewport) - Vec2(0.5f)) * size);
}

void PanelPortalMap::ShowPortals(bool canTravel) {
  const GameController* controller = GameController::Instance();
  const GameController::Portals none;
  const GameController::Portals& portals = controller ? controller->GetActivePortals() : none;
  if (caption) {
    caption->SetText(MLString(portals.empty() ? MLKey::ui_portalMap_noPortals
                              : canTravel     ? MLKey::ui_portalMap_chooseDestination
                                              : MLKey::ui_portalMap_map)
                         .Value());
  }
  if (!portalMarks) return;
  std::vector<CardContent> marks(portals.size());
  portalMarks->Show(marks);
  for (int i = 0; i < portalMarks->Count(); ++i) {
    if (UIRect* rect = portalMarks->Card(i).GetComponent<UIRect>()) PlaceMark(*rect, portals[i].second);
  }
  UINavigationLayer& layer = BaseLayer();
  if (canTravel) {
    std::vector<int> ids;
    for (const auto& [id, position] : portals) ids.push_back(id);
    portalMarks->Bind(layer, [this, ids](int index) {
      if (index >= 0 && index < std::ssize(ids)) Travel(ids[index]);
    });
    portalMarks->Select(layer, 0);
  } else {
    portalMarks->Bind(layer, {});
  }
}

void PanelPortalMap::Travel(int portalId) {
  GameController* controller = GameController::Instance();
  if (!controller) return;
  if (!controller->CanPlayerTransport()) {
    UIController::Instance()->ShowSimpleMessageML(MLKey::game_message_unableToTransport);
    return;
  }
  Pop();
  if (UITabPage* page = this; page->ParentPanel) page->CloseParentPanel();
  PanelTransport::FadeAndTransport(portalId);
}

}  // namespace game
