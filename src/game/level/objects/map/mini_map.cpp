/*
 * Paints explored cells onto a small tile map and points cameras at it, whose pictures go to the
 * HUD or the full-screen map. SetMiniMap must come first, since it supplies the tile map, markers
 * and cameras that the other methods use. SetMiniMapLevel then gives the small camera a texture
 * and switches it on. UpdateMiniMap turns newly reachable cells into drawn tiles, opens broken
 * passages, moves the markers and centres the camera. The visited flags and tile data live in the
 * shared MapData, so exploration is kept apart from the picture.
 */
#include "game/level/objects/map/mini_map.h"

#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/tile_map.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/quarn_log.h"
#include "game/foundation/run_context.h"
#include "game/foundation/types/options_data.h"
#include "game/foundation/types/saved_options.h"
#include "game/foundation/ui_index.h"
#include "game/input/input_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

constexpr int kLargestLevel = 2;
constexpr int kSampleSpacing = 4;  // cells
constexpr float kOverallCameraZ = -10;

void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
  for (const Ref<SceneObject>& object : objects) object->SetActive(active);
}

// The first and last lines along `axis` in which a sampled cell is visited; without one, the whole grid.
std::pair<int, int> VisitedSpan(const Grid<bool>& visited, int axis, int gridSize) {
  const Vec2i size(visited.Width(), visited.Height());
  std::optional<std::pair<int, int>> span;
  // Each line along `axis` is scanned, but across it only every fourth cell, counted back from the
  // far edge. With 10 rows, a column is tested at rows 9, 5 and 1, so a visited cell in row 7
  // alone does not widen the span.
  for (Vec2i cell(0); cell[axis] < size[axis]; ++cell[axis]) {
    for (cell[1 - axis] = size[1 - axis] - 1; cell[1 - axis] >= 0; cell[1 - axis] -= kSampleSpacing) {
      if (visited[cell]) span = {span ? span->first : cell[axis], cell[axis]};
    }
  }
  return span.value_or(std::pair(0, gridSize));
}

}  // namespace

ENGINE_DESCRIBE(MiniMap) {
  type.Base<Component>();
  ENGINE_FIELDS(tileMap, mask, playerPoint, otherPlayerPoint, mainSummonPoint, enemyPointTemplate,
                portalCursor, portalLine, miniCamera, overallCamera);
}

ENGINE_DESCRIBE(MiniMapUI) {
  type.Base<Component>();
  ENGINE_FIELDS(sceneObjectsOn, sceneObjectsOff, miniMapImage);
}

ENGINE_DESCRIBE(BigMiniMapCamera) {
  type.Base<Component>();
  ENGINE_FIELDS(moveSpeed, miniMap, isTransport);
}

void MiniMapUI::ShowMiniMap() {
  // The two lists are complementary: what stands in for the map while it is hidden goes off as the
  // map's own objects come on.
  SetAllActive(sceneObjectsOn, true);
  SetAllActive(sceneObjectsOff, false);
}

void MiniMapUI::HideMiniMap() {
  SetAllActive(sceneObjectsOn, false);
  SetAllActive(sceneObjectsOff, true);
}

void BigMiniMapCamera::OnEnable() {
  const MapRenderController* map = MapRenderController::Current();
  // Without a controller or a player marker, the camera starts at the tile map's own position.
  const Transform& start =
      map && map->miniMapPlayerPoint ? map->miniMapPlayerPoint->GetTransform() : miniMap->GetTransform();
  GetTransform().SetPosition(start.Position2D());
}

void BigMiniMapCamera::OnFrame() {
  // Transport mode blocks only the input here; Move and SetToPos still work for other callers.
  if (isTransport) return;
  // Unscaled time keeps the panning speed the same when game time is slowed or stopped.
  Move(ToVec3(InputController::TryCreateInstance()->GetAxis(InputCmd::SystemAxis) *
              (moveSpeed * Clock::UnscaledDeltaTime())));
}

// Goes through SetToPos, so that every relative move is kept to the map as well.
void BigMiniMapCamera::Move(Vec3 delta) { SetToPos(GetTransform().Position() + delta); }

void BigMiniMapCamera::MoveNormal(Vec3 delta) {
  // An orthographic size is half the view's height. With a size of 5, a delta of 0.5 moves the
  // camera 5 units, on either axis.
  Move(delta * (Deref(GetComponent<Camera>()).orthographicSize * 2));
}

void BigMiniMapCamera::SetToPos(Vec3 target) {
  const Vec2 corner = miniMap->GetTransform().Position2D();
  // The far corner counts from the tile map's position. With one-unit cells, an origin of 0 and a
  // width of 100, a target 120 units to the right is pulled back to 100. Only the camera's centre
  // is held, so near an edge the view can reach past the map.
  const Vec2 extent = miniMap->CellSize() * Vec2(miniMap->Origin() + miniMap->Size());
  GetTransform().SetPosition(Bounds::FromMinMax(corner, corner + extent).ClosestPoint(target));
}

void MapRenderController::SetMiniMap(MiniMap& view) {
  miniMap = &view;
  miniTilemap = view.tileMap;
  miniMapCamera = view.miniCamera;
  overallMiniMapCamera = view.overallCamera;
  miniMapPlayerPoint = view.playerPoint;
  miniMapOtherPlayerPoint = view.otherPlayerPoint;
  miniMapMainSummonPoint = view.mainSummonPoint;
  miniMapEnemyPointTemplate = view.enemyPointTemplate;
  miniMapPortalCursor = view.portalCursor;
  miniMapPortalLine = view.portalLine;
  // The template's own marker is entry 0 of the pool; UpdateSummonMarkers adds copies of it
  // behind.
  miniMapSummonPoints = {miniMapMainSummonPoint};
  miniMapOtherPlayerPoint->SetActive(GameFunctions::IsMultiplayer);
  miniMapMainSummonPoint->SetActive(false);
  // Both cameras stay off until they have a texture: this one waits for SetMiniMapLevel, the other
  // for EnableOverallMiniMapRenderTexture.
  miniMapCamera->Object().SetActive(false);
  overallMiniMapCamera->Object().SetActive(false);
}

void MapRenderController::SetMiniMapLevel(int level, bool dontSave) {
  miniMapLevel = level;
  const UIIndex* hud = UIIndex::Instance();
  // Without a HUD the level is only stored, and no camera or texture is touched.
  if (hud && hud->miniMapUI) ShowMiniMapIn(*hud->miniMapUI);
  if (dontSave) return;
  SavedOptions::Options().SetInt(Options::Item::MiniMapLevel, level);
  SavedOptions::SaveOptions();
}

void MapRenderController::ShowMiniMapIn(MiniMapUI& ui) {
  // A level above 0 still counts as hidden while there is no camera to draw it.
  const bool shown = miniMapLevel != 0 && miniMapCamera;
  shown ? ui.ShowMiniMap() : ui.HideMiniMap();
  if (!miniMapCamera) return;
  miniMapCamera->Object().SetActive(shown);
  if (shown) {
    const int pixelPerCell = miniMapLevel == 1 ? MiniMapRenderScale1 : MiniMapRenderScale2;
    // Level 1 gives 6 * 60 = 360 canvas pixels a side, level 2 gives 7 * 92 = 644.
    const int size = pixelPerCell * (miniMapLevel == 1 ? MiniMapSizeLevel1 : MiniMapSizeLevel2);
    SetMiniMapCameraRenderTarget(*miniMapCamera, size, size, pixelPerCell);
    Deref(ui.miniMapImage->GetRect().ParentRect()).SetSizeDelta(Vec2(size));
  } else {
    ReleaseCameraRenderTexture(*miniMapCamera);
  }
  // Must follow the branches above, which replace or release the texture. When hidden this assigns
  // null, so the image does not keep a released texture.
  ui.miniMapImage->texture = miniMapCamera->targetTexture;
}

void MapRenderController::ChangeMiniMapLevel() {
  // Steps 1, 2, 0 and then 1 again, and saves each choice.
  SetMiniMapLevel(miniMapLevel >= kLargestLevel ? 0 : miniMapLevel + 1);
}

void MapRenderController::ResetMiniMap() {
  // Applying the same level again rebuilds the texture at the current canvas scale. A hidden map
  // has no texture to rebuild.
  if (miniMapLevel != 0) SetMiniMapLevel(miniMapLevel, /*dontSave=*/false);
}

void MapRenderController::SetMiniMapCameraRenderTarget(Camera& camera, int uiWidth, int uiHeight,
                                                       int pixelPerCell) const {
  const UIIndex* hud = UIIndex::Instance();
  const float scale = hud && hud->canvas ? hud->canvas->ScaleFactor() : 1;
  // The texture is sized in screen pixels, so one canvas pixel stays sharp at any scale: 360 at a
  // scale of 1.5 makes 540.
  const int width = RoundToInt(scale * uiWidth);
  const int height = RoundToInt(scale * uiHeight);
  ReleaseCameraRenderTexture(camera);
  camera.targetTexture = std::make_shared<RenderTexture>(width, height);
  camera.targetTexture->name = FormatText("MinMapTexture_{0}x{1}", width, height);
  // Uses the unscaled height, so the scale changes the sharpness and not the area shown. For 360
  // pixels at 6 per cell this is half of 60 cells, or 30 cell heights.
  camera.orthographicSize = miniTilemap->CellSize().y * uiHeight / pixelPerCell / 2;
  QuarnLog::Info("MiniMap", FormatText("Set {0} ({1}, {2}) scale: {3}", camera.Name(), width, height, scale));
}

void MapRenderController::ReleaseCameraRenderTexture(Camera& camera) {
  // The camera lets go of the texture before it is released. A camera without one is left as it
  // is.
  if (const std::shared_ptr<RenderTexture> texture = std::exchange(camera.targetTexture, nullptr))
    texture->Release();
}

std::shared_ptr<RenderTexture> MapRenderController::EnableOverallMiniMapRenderTexture(int width, int height) {
  // The full-screen map opens where the small one is looking; SetOverallMiniMapCameraTilePosition
  // can move it afterwards.
  overallMiniMapCamera->GetTransform().SetPosition(miniMapCamera->GetTransform().Position());
  SetMiniMapCameraRenderTarget(*overallMiniMapCamera, width, height, MiniMapRenderScaleOverall);
  overallMiniMapCamera->Object().SetActive(true);
  return overallMiniMapCamera->targetTexture;
}

void MapRenderController::DisableOverallMiniMapRenderTexture() {
  if (!overallMiniMapCamera) return;
  // The camera is switched off first, so it is not left running without its texture.
  overallMiniMapCamera->Object().SetActive(false);
  ReleaseCameraRenderTexture(*overallMiniMapCamera);
}

void MapRenderController::SetOverallMiniMapCameraTilePosition(Vec2 worldPosition) {
  overallMiniMapCamera->GetTransform().SetPosition(Vec3(GetMiniPointPos(worldPosition), kOverallCameraZ));
}

Vec2 MapRenderController::GetMiniPointPos(Vec2 worldPosition) const {
  // Level cells and mini-map cells differ in size, so the position passes through cell units. If
  // level cells are 2 units wide, a point 5 units right of the level's corner is 2.5 cells along,
  // and lands 2.5 mini-map cells along.
  const Vec2 inCells = (worldPosition - levelMap->GetTransform().Position2D()) / levelMap->grid->cellSize;
  return miniTilemap->GetTransform().TransformPoint(inCells * miniTilemap->CellSize());
}

// On the processor the mini-map's picture is painted again only when what it shows has changed, so there its
// markers, and the camera that follows the hero's, keep to its pixels: one that moves by less than a pixel
// changes nothing.
void MapRenderController::UpdateMiniPointPos(Vec2 worldPosition, Transform& transform) const {
  Vec2 point = GetMiniPointPos(worldPosition);
  const RenderTexture* picture = miniMapCamera ? miniMapCamera->targetTexture.get() : nullptr;
  if (picture && picture->Height() > 0 && Graphics::TakesCheapPasses()) {
    // World units for one texture pixel: a view 60 cells high on 360 pixels gives a sixth of a
    // cell.
    const float pixel = miniMapCamera->orthographicSize * 2 / static_cast<float>(picture->Height());
    const Vec2 corner = miniTilemap->GetTransform().Position2D();
    // Rounding is measured from the tile map's corner, so markers and tiles share one pixel grid.
    point = corner + glm::round((point - corner) / pixel) * pixel;
  }
  transform.SetPosition(ToVec3(point));
}

void MapRenderController::ClearMiniMap() {
  if (miniTilemap) miniTilemap->ClearAllTiles();
  // Zeroes the count behind GetVisitedPercent, but leaves pointVisited alone, so the visited cells
  // can be revealed again by InitVisitedMiniMap.
  if (map) map->miniTilesVisitedFloorCount = 0;
}

bool MapRenderController::IsPointVisited(IntVector2 point) const { return map->pointVisited[point]; }

bool MapRenderController::IsPointValidAndVisited(IntVector2 point) const {
  // The tests for a map and for the bounds must come first, as IsPointVisited makes neither.
  return map && map->pointVisited.Contains(point.x, point.y) && IsPointVisited(point);
}

void MapRenderController::SetPointVisited(IntVector2 point) {
  // Points outside the grid are ignored, but the map itself must exist.
  if (map->pointVisited.Contains(point.x, point.y)) map->pointVisited[point] = true;
}

// A tile of several cells is revealed through its anchor.
void MapRenderController::Reveal(IntVector2 point) {
  if (!miniTilemap || !map->miniPrePalette.Contains(point.x, point.y)) return;
  const IntVector2 source =
      map->miniBigTileSource.Contains(point.x, point.y) ? map->miniBigTileSource[point] : IntVector2();
  // Anchors are stored with 1 added to each coordinate, so that 0 can mean none. A stored (5, 8)
  // leads to the anchor (4, 7); a cell without one reveals itself.
  map->SetMiniPreTileToReal(source.x >= 1 ? source - IntVector2(1, 1) : point);
}

void MapRenderController::SetAllPointVisited() {
  for (const IntVector2 cell : map->AllCells()) {
    Reveal(cell);
    SetPointVisited(cell);
  }
}

// A secret passage passes for wall on the mini-map until its wall is broken; then its cells are floor, and
// those already walked show at once.
void MapRenderController::ShowOpenedPassages() {
  const RunContext* run = RunContext::Current();
  const LevelGeneratorNew* generator = run ? run->LevelGenerator() : nullptr;
  if (!generator || !map || map->miniPrePalette.empty()) return;
  const auto& rooms = generator->hiddenRooms;
  openedPassages.resize(rooms.size());
  for (size_t i = 0; i < rooms.size(); ++i) {
    // Handled passages are skipped for good, as are rooms without a breakable wall, whose id is 0.
    if (openedPassages[i] || !rooms[i] || rooms[i]->breakableWallId == 0) continue;
    const auto* wall =
        ObjectsManager::Instance()->GetActiveObject<DestroyableEntity>(rooms[i]->breakableWallId);
    // A wall that is no longer among the active objects counts as broken, just like a dead one.
    if (wall && !wall->IsDead()) continue;
    openedPassages[i] = true;
    for (const IntVector2 cell : rooms[i]->linkPoints) {
      if (!map->pointVisited.Contains(cell.x, cell.y)) continue;
      map->SetMiniTileType(cell, TileType::Floor, 0, IntVector2(1, 1));
      // An unvisited cell only changes its type here and waits for Reveal. A visited one may
      // already be drawn as wall, hence the forced repaint.
      if (IsPointValidAndVisited(cell)) map->SetMiniPreTileToReal(cell, /*force=*/true);
    }
  }
}

void MapRenderController::InitVisitedMiniMap() {
  for (const IntVector2 cell : map->AllCells()) {
    if (IsPointValidAndVisited(cell)) Reveal(cell);
  }
}

void MapRenderController::UpdateMiniMap() {
  if (!miniTilemap) return;
  // Cells are revealed once for each change of the view, not on each call. Both numbers start at
  // -1, so nothing is revealed before the view's first update.
  if (std::exchange(revealedSeq, _viewPortDirtySeq) != _viewPortDirtySeq) {
    for (const VisitedPoint& reached : playerPathPointsAndWallInView) {
      Reveal(reached.point);
      SetPointVisited(reached.point);
    }
  }
  // Runs after the marking above, so passage cells reached in this same update already count as
  // visited.
  ShowOpenedPassages();
  UpdateMarkers();
  // Follows the marker rather than the hero, so it must come after UpdateMarkers and shares the
  // marker's pixel rounding.
  miniMapCamera->GetTransform().SetPosition(miniMapPlayerPoint->GetTransform().Position2D());
}

Rect MapRenderController::GetVisitedRect() const {
  const auto [left, right] = VisitedSpan(map->pointVisited, 0, map->size.x);
  const auto [bottom, top] = VisitedSpan(map->pointVisited, 1, map->size.y);
  return Rect::FromMinMax(Vec2(left, bottom), Vec2(right, top));
}

float MapRenderController::GetVisitedPercent() const {
  // A map without counted floor tiles would otherwise divide by zero.
  if (!map || map->miniFloorTilesCount == 0) return 0;
  return static_cast<float>(map->miniTilesVisitedFloorCount) / map->miniFloorTilesCount;
}

void MapRenderController::TileObjectChange(int id, bool isReset) {
  const std::vector<SetPosTile>* tiles = map && miniTilemap ? map->objectRelatedTiles.Find(id) : nullptr;
  if (tiles == nullptr) return;
  for (const SetPosTile& tile : *tiles) {
    const TileType tileType = isReset ? tile.tileTypeDefault : tile.tileType;
    // The drawn tile and the stored type are changed together, so that the picture and the map
    // data agree about the door.
    map->SetMiniRealTile(tile.pos, map->miniPaletteSetting->GetRandomTileId(tileType), 0, /*force=*/true);
    map->SetMiniTileType(tile.pos, tileType);
  }
}

}  // namespace game
