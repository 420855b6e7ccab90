#include "game/ui/run/panels/panel_portal_map.h"

#include "engine/platform/devices.h"
#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/render/tile_map.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/types/ml_string.h"
#include "game/input/input_controller.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/level/objects/map/mini_map.h"
#include "game/player/player_entity.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/run/panels/panel_pause.h"
#include "game/ui/run/panels/panel_transport.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// Canvas pixels for each cell: the map opens at its usual scale, or smaller when the explored part would not
// fit, and the player zooms between these.
constexpr float kFewestPixelsPerCell = 2;
constexpr float kMostPixelsPerCell = 32;
constexpr float kZoomPerNotch = 1.25f;
constexpr float kZoomPerSecond = 3;  // while a scroll key is held
constexpr float kMarginCells = 3;
constexpr float kPanViewsPerSecond = 0.75f;  // in heights of the view
// On the hint bar, after the choice of a portal and before closing.
constexpr int kMoveHintOrder = 110;
constexpr int kZoomHintOrder = 120;

Camera* OverallCamera() {
  const MapRenderController* renderer = MapRenderController::Current();
  return renderer ? renderer->overallMiniMapCamera.Get() : nullptr;
}

// The explored part of the level on the mini-map, a few cells wider all round.
Rect ExploredOnMiniMap(const MapRenderController& renderer) {
  Rect cells = renderer.GetVisitedRect();
  // The extent's far edges are the last explored cells, not past them.
  cells.width += 1;
  cells.height += 1;
  // The extent looks at every fourth line of cells only, so a corridor explored between them, up or out to
  // the side, lies beyond it and the map would open with that corridor cut off at its frame.
  const Grid<bool>& visited = renderer.map->pointVisited;
  Vec2 low = cells.Min(), high = cells.Max();
  for (int y = 0; y < visited.Height(); ++y) {
    for (int x = 0; x < visited.Width(); ++x) {
      if (!visited(x, y)) continue;
      low = glm::min(low, Vec2(x, y));
      high = glm::max(high, Vec2(x + 1, y + 1));
    }
  }
  cells = Rect::FromMinMax(low, high).Grown(kMarginCells);
  const TileMap& tiles = *renderer.miniTilemap;
  return Rect::FromMinMax(tiles.GetTransform().TransformPoint(cells.Min() * tiles.CellSize()),
                          tiles.GetTransform().TransformPoint(cells.Max() * tiles.CellSize()));
}

// Within the view, as near the hero as the whole explored part allows.
float ViewCentre(float hero, float low, float high, float view) {
  if (high - low > view) return hero;
  return Clamp(hero, high - view / 2, low + view / 2);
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
  // The key that opened the map closes it, and with it the pause screen that shows it.
  layer.BindCmd(InputCmd::CloseMap, [this] { ClosePause(*this); });
}

void PanelPortalMap::OnOpen() {
  ShowMap();
  bool canTravel = isAtPortal;
  if (PlayerEntity* player = GameController::MyPlayer(); player && !canTravel) {
    canTravel = player->GetOneTalentByMetaType(EffectSubType::MetaPortalAnywhere) != nullptr;
  }
  ShowPortals(canTravel);
  // The map reads the sticks and the zoom keys itself, so the bar names them beside its commands, with the
  // controls that the bindings give them: the zoom keys, which a tap on their hint stands in for on a
  // touch screen, or a gamepad's scrolling stick. While a destination is chosen the arrows choose it instead.
  UINavigationLayer& layer = BaseLayer();
  if (Game::Input().ShouldShowJoystickHint()) {
    layer.shownHints = {{InputCmdActionBinding::UICmd(InputCmd::SystemScroll),
                         MLString(MLKey::ui_portalMap_zoom), kZoomHintOrder}};
  } else {
    layer.shownHints = {{{InputCmdTarget::GameButton(InputCmd::ZoomIn)},
                         MLString(MLKey::input_actionName_game_zoomin),
                         kZoomHintOrder,
                         [this] { ZoomByNotches(1); }},
                        {{InputCmdTarget::GameButton(InputCmd::ZoomOut)},
                         MLString(MLKey::input_actionName_game_zoomout),
                         kZoomHintOrder + 1,
                         [this] { ZoomByNotches(-1); }}};
  }
  if (!canTravel) {
    layer.shownHints.insert(layer.shownHints.begin(), {InputCmdActionBinding::UICmd(InputCmd::SystemAxis),
                                                       MLString(MLKey::ui_portalMap_move), kMoveHintOrder});
  }
  if (layer.IsTopLayer()) layer.navigator.UpdateUIActionHints();
  // While a destination is chosen the arrows move between the portals instead of the map.
  if (BigMiniMapCamera* panner = Panner())
    canTravel ? panner->SetAsTransportMode() : panner->SetAsNormalMode();
  PlaceMarks();
}

void PanelPortalMap::OnClose() {
  PanelTransport::HideTheWay();
  isAtPortal = false;
  pixelPerCell = 0;
  if (MapRenderController* renderer = MapRenderController::Current())
    renderer->DisableOverallMiniMapRenderTexture();
  if (map) map->texture = nullptr;
  UITabPage::OnClose();
}

// The overall camera draws only while a map panel is open, into a texture of the image's size. It opens on
// the whole explored part of the level, around the hero where that leaves it all in view.
void PanelPortalMap::ShowMap() {
  pixelPerCell = 0;
  if (!map) return;
  MapRenderController* renderer = MapRenderController::Current();
  const Vec2 size = MapSize();
  if (!renderer || !renderer->miniTilemap || !renderer->map || size.x <= 0 || size.y <= 0) {
    map->texture = nullptr;
    return;
  }
  map->texture = renderer->EnableOverallMiniMapRenderTexture(RoundToInt(size.x), RoundToInt(size.y));
  const Rect explored = ExploredOnMiniMap(*renderer);
  const Vec2 cell = renderer->miniTilemap->CellSize();
  const Vec2 exploredCells = explored.Size() / cell;
  Zoom(std::min({static_cast<float>(MapRenderController::MiniMapRenderScaleOverall), size.x / exploredCells.x,
                 size.y / exploredCells.y}));
  const Vec2 view = size / pixelPerCell * cell;
  const PlayerEntity* player = GameController::MyPlayer();
  const Vec2 hero = player ? renderer->GetMiniPointPos(player->Position2D()) : explored.Center();
  const Vec2 centre(ViewCentre(hero.x, explored.Min().x, explored.Max().x, view.x),
                    ViewCentre(hero.y, explored.Min().y, explored.Max().y, view.y));
  if (BigMiniMapCamera* panner = Panner()) {
    panner->SetToPos(Vec3(centre, 0));
  } else {
    renderer->overallMiniMapCamera->GetTransform().SetPosition(centre);
  }
}

void PanelPortalMap::Zoom(float pixels) {
  Camera* camera = OverallCamera();
  const MapRenderController* renderer = MapRenderController::Current();
  if (!camera || !renderer || !renderer->miniTilemap) return;
  const float before = camera->orthographicSize;
  pixelPerCell = Clamp(pixels, kFewestPixelsPerCell, kMostPixelsPerCell);
  camera->orthographicSize = renderer->miniTilemap->CellSize().y * MapSize().y / pixelPerCell / 2;
  // A hero in view stays where she is in the frame, the map growing and shrinking around her, so that
  // zooming never carries her out of it.
  const PlayerEntity* player = GameController::MyPlayer();
  const Vec2 size = MapSize();
  if (player && renderer->miniTilemap && before > 0 && size.y > 0) {
    const Vec2 hero = renderer->GetMiniPointPos(player->Position2D());
    const Vec2 centre = camera->GetTransform().Position2D();
    const Vec2 halfView(before * size.x / size.y, before);
    if (Bounds{centre, halfView}.Contains(hero)) {
      const Vec2 moved = hero + (centre - hero) * (camera->orthographicSize / before);
      if (BigMiniMapCamera* panner = Panner()) {
        panner->SetToPos(Vec3(moved, camera->GetTransform().Position().z));
      } else {
        camera->GetTransform().SetPosition(Vec3(moved, camera->GetTransform().Position().z));
      }
    }
  }
  if (BigMiniMapCamera* panner = Panner())
    panner->moveSpeed = camera->orthographicSize * 2 * kPanViewsPerSecond;
}

BigMiniMapCamera* PanelPortalMap::Panner() const {
  Camera* camera = OverallCamera();
  return camera ? camera->GetComponent<BigMiniMapCamera>() : nullptr;
}

Vec2 PanelPortalMap::MapSize() const {
  const auto* rect = map ? map->GetComponent<UIRect>() : nullptr;
  return rect ? rect->Size() : Vec2(0);
}

// The keys that zoom the view in play zoom the map too. A press steps a notch at once, as the wheel does, and
// holding goes on from there.
void PanelPortalMap::OnFrame() {
  if (pixelPerCell <= 0) return;
  const InputController& input = Game::Input();
  float scroll = input.GetAxis(InputCmd::SystemScroll).y;
  int notches = 0;
  for (int suite = 0; suite < InputDefines::kSuiteCount; ++suite) {
    for (const auto [cmd, sign] : {std::pair(InputCmd::ZoomIn, 1), std::pair(InputCmd::ZoomOut, -1)}) {
      const KeyCode key = input.GetKeyboardCmdBinding({InputCmdTarget::GameButton(cmd), suite, true});
      if (key == KeyCode::None) continue;
      if (Keyboard::WentDown(key)) notches += sign;
      if (Keyboard::IsHeld(key)) scroll += static_cast<float>(sign);
    }
  }
  ZoomByNotches(notches);
  if (scroll != 0) Zoom(pixelPerCell * std::pow(kZoomPerSecond, scroll * Clock::UnscaledDeltaTime()));
  PlaceMarks();
}

void PanelPortalMap::ZoomByNotches(int notches) {
  if (pixelPerCell <= 0 || notches == 0) return;
  Zoom(pixelPerCell * std::pow(kZoomPerNotch, static_cast<float>(notches)));
  PlaceMarks();
}

void PanelPortalMap::OnDrag(const PointerEvent& event) {
  BigMiniMapCamera* panner = Panner();
  auto* rect = map ? map->GetComponent<UIRect>() : nullptr;
  const MapRenderController* renderer = MapRenderController::Current();
  if (pixelPerCell <= 0 || !panner || panner->isTransport || !rect || !renderer) return;
  const Vec2 moved = rect->ScreenToLocal(event.position) - rect->ScreenToLocal(event.position - event.delta);
  // The ground follows the pointer, so the camera goes the other way.
  panner->Move(ToVec3(-moved * renderer->miniTilemap->CellSize() / pixelPerCell));
}

void PanelPortalMap::OnScroll(const PointerEvent& event) {
  if (pixelPerCell > 0) Zoom(pixelPerCell * std::pow(kZoomPerNotch, event.scrollDelta.y));
}

void PanelPortalMap::PlaceMarks() {
  if (portalMarks) {
    for (int i = 0; i < std::min(portalMarks->Count(), static_cast<int>(portalPositions.size())); ++i) {
      if (UIRect* rect = portalMarks->Card(i).GetComponent<UIRect>()) PlaceMark(*rect, portalPositions[i]);
    }
  }
  if (!heroMark) return;
  const PlayerEntity* player = GameController::MyPlayer();
  const Camera* camera = OverallCamera();
  const MapRenderController* renderer = MapRenderController::Current();
  bool inView = false;
  if (player && camera && renderer) {
    const Vec3 viewport =
        camera->WorldToViewportPoint(Vec3(renderer->GetMiniPointPos(player->Position2D()), 0));
    inView = viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1;
    PlaceMark(*heroMark, player->Position2D());
  }
  game::Show(heroMark.Get(), inView);
}

void PanelPortalMap::PlaceMark(UIRect& mark, Vec2 worldPosition) const {
  const Camera* camera = OverallCamera();
  const MapRenderController* renderer = MapRenderController::Current();
  if (!camera || !renderer) return;
  // The camera looks at the mini-map, not at the level.
  const Vec3 viewport = camera->WorldToViewportPoint(Vec3(renderer->GetMiniPointPos(worldPosition), 0));
  // The marks share the map's parent, whose centre is the map's.
  mark.SetAnchoredPosition((Vec2(viewport) - Vec2(0.5f)) * MapSize());
}

void PanelPortalMap::ShowPortals(bool canTravel) {
  const GameController* controller = GameController::Instance();
  const GameController::Portals none;
  const GameController::Portals& portals = controller ? controller->GetActivePortals() : none;
  if (caption) {
    // The plain map is a map, portals or none: that none has woken is told only where one could be
    // travelled to.
    caption->SetText(MLString(!canTravel        ? MLKey::ui_portalMap_map
                              : portals.empty() ? MLKey::ui_portalMap_noPortals
                                                : MLKey::ui_portalMap_chooseDestination)
                         .Value());
  }
  if (!portalMarks) return;
  std::vector<CardContent> marks(portals.size());
  portalMarks->Show(marks);
  portalPositions.clear();
  for (const auto& [id, position] : portals) portalPositions.push_back(position);
  UINavigationLayer& layer = BaseLayer();
  if (canTravel) {
    std::vector<int> ids;
    for (const auto& [id, position] : portals) ids.push_back(id);
    portalMarks->Bind(
        layer,
        [this, ids](int index) {
          if (index >= 0 && index < std::ssize(ids)) Travel(ids[index]);
        },
        [this](int index) {
          if (index >= 0 && index < std::ssize(portalPositions))
            PanelTransport::PointTheWay(portalPositions[index]);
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
