#pragma once

#include "game/foundation/graph_searcher.h"
#include "game/foundation/int_vector2.h"
#include "game/foundation/types/item_types.h"

namespace engine {
class Camera;
class LineRenderer;
class RenderTexture;
class Sprite;
class TileMap;
}  // namespace engine

namespace game {

struct ChapterSetting;
class EnemyEntity;
class ItemEntity;
class LevelMap;
class MapData;
class MiniMap;
class MiniMapUI;
class PortalEntity;
class RenderEntity;
class TreasureBoxEntity;

// A level object whose corners the dynamic lights aim rays at.
class IShadowPointsObject {
 public:
  virtual std::vector<Vec3> GetShadowPoints() const = 0;

 protected:
  ~IShadowPointsObject() = default;
};

// Turns the generated grid into the visible level, and then follows the camera: it shows the partitions in
// view and knows which cells there the player can reach. It also keeps the mini-map, on which those cells are
// revealed.
class MapRenderController final : public Component {
  ENGINE_CLASS(MapRenderController)

  using VisitedPoint = GraphSearcher_BFS2D::VisitedPoint;

  static constexpr int ViewPortMapExtraEdgeAppend = 1;
  // Cells across the small and the large mini-map, and canvas pixels for each cell.
  static constexpr int MiniMapSizeLevel1 = 60, MiniMapSizeLevel2 = 92;
  static constexpr int MiniMapRenderScale1 = 6, MiniMapRenderScale2 = 7, MiniMapRenderScaleOverall = 8;

  // The dungeon scene's; null elsewhere.
  static MapRenderController* Current();

  // The level view (map_render_controller.cpp)

  // Builds the level over several frames.
  Routine InitCoroutine();
  Routine BuildAll();
  // Sets the chapter's global shader values for this section, and takes them back.
  void SetLevelMats();
  void ClearLevelMats();
  // Answers a number that changes whenever the view's cells or the player's cell do.
  int UpdateViewPort();
  void UpdateMap();
  // The floor that the player can reach without leaving the view, nearest first.
  const std::vector<VisitedPoint>& GetPlayerPathPointsInView() const { return playerPathPointsInView; }
  Vec2 ClampPosInView(Vec2 point, float edge) const;
  void GenKey(Vec2 position);

  // The mini-map (mini_map.cpp)

  void SetMiniMap(MiniMap& view);
  // 0 is hidden, 1 small and 2 large.
  void SetMiniMapLevel(int level, bool dontSave = false);
  void ChangeMiniMapLevel();
  void ResetMiniMap();
  void OnResolutionChanged() { ResetMiniMap(); }
  // Sizes are in canvas pixels.
  void SetMiniMapCameraRenderTarget(Camera& camera, int uiWidth, int uiHeight, int pixelPerCell) const;
  static void ReleaseCameraRenderTexture(Camera& camera);
  // The picture of the full-screen map, which is drawn until it is disabled.
  std::shared_ptr<RenderTexture> EnableOverallMiniMapRenderTexture(int width, int height);
  void DisableOverallMiniMapRenderTexture();
  void SetOverallMiniMapCameraTilePosition(Vec2 worldPosition);
  // Where a world position lies on the mini-map.
  Vec2 GetMiniPointPos(Vec2 worldPosition) const;
  void UpdateMiniPointPos(Vec2 worldPosition, Transform& transform) const;
  void ClearMiniMap();
  bool IsPointValidAndVisited(IntVector2 point) const;
  // The cell must lie in the map.
  bool IsPointVisited(IntVector2 point) const;
  void SetPointVisited(IntVector2 point);
  void SetAllPointVisited();

  void ShowWholeMiniMap() { SetAllPointVisited(); }
  void InitVisitedMiniMap();
  // The explored extent in cells, from every fourth row and column.
  Rect GetVisitedRect() const;
  // From 0 to 1.
  float GetVisitedPercent() const;
  // Redraws a door's cells, as open or, with `isReset`, as shut.
  void TileObjectChange(int id, bool isReset);

  // Icons and markers (mini_map_markers.cpp). An object gets one icon at most.

  // Null without a mini-map or a sprite. A scale of 0 counts as 1.
  RenderEntity* AddMiniMapSprite(const Sprite* sprite, Vec2 worldPosition, float scale = 1);
  void AddMiniMapItem(ItemEntity& item);
  void RemoveMiniMapItem(const RenderEntity& item);
  void AddMiniMapTreasure(TreasureBoxEntity& box);
  void UpdateMiniMapTreasure(TreasureBoxEntity& box);
  void RemoveMiniMapTreasure(const TreasureBoxEntity& box);
  void AddMiniMapPortal(PortalEntity& portal);
  void SetMiniMapCommonItem(RenderEntity& entity, const Sprite* sprite);
  void ShowMiniMapPortalCursor(Vec2 worldPosition);
  void HideMiniMapPortalCursor();
  void ShowMiniMapPortalLine(Vec2 from, Vec2 to);
  void HideMiniMapPortalLine();

  static inline std::vector<Ref<IShadowPointsObject>> shadowPointsObjects;

  std::shared_ptr<MapData> map;
  Ref<LevelMap> levelMap;
  IntVector2 keyPoint;
  bool keyGened = false;
  std::function<void()> OnStep;  // after each step of the build
  bool dontBuildWallMesh = false;
  bool isBuiltDone = false;
  IntVector2 viewP1{0, 0};  // the view's corner cells
  IntVector2 viewP2{-1, -1};
  Vec2 minWorldPos{};
  Vec2 maxWorldPos{};

  Ref<MiniMap> miniMap;
  Ref<TileMap> miniTilemap;
  Ref<Camera> miniMapCamera;
  Ref<Camera> overallMiniMapCamera;
  Ref<SceneObject> miniMapPlayerPoint;
  Ref<SceneObject> miniMapOtherPlayerPoint;
  Ref<SceneObject> miniMapMainSummonPoint;
  Ref<SceneObject> miniMapEnemyPointTemplate;
  Ref<SceneObject> miniMapPortalCursor;
  Ref<LineRenderer> miniMapPortalLine;
  int miniMapLevel = 1;
  float miniMapItemSize = 350;  // an icon's longer side, in hundredths of a cell
  static const OrderedMap<Usage, float>
      MiniMapItemScale;  // by the item's usage; 0, the usual size, for others

 private:
  void OnCreate() override;
  void OnFrame() override { MoveIcons(); }
  void OnLateFrame() override;
  void OnDestroy() override { ClearLevelMats(); }
  // After the camera has moved.
  int HookOrder() const override { return 1000; }

  void ReportStep() const;
  void SearchReachableCells();

  void ShowMiniMapIn(MiniMapUI& ui);
  void UpdateMiniMap();
  void Reveal(IntVector2 point);
  void ShowOpenedPassages();

  RenderEntity* AddIconFor(RenderEntity& entity, const Sprite* sprite, float scale = 1);
  static void UpdateMiniMapTresureSprite(RenderEntity& icon, TreasureBoxEntity& box);
  void MoveIcons();
  void UpdateMarkers();
  void UpdateSummonMarkers();
  void UpdateEnemyMarkers();

  bool _paramSetted = false;  // the chapter's shader values are applied
  const ChapterSetting* settedMatsChapterSetting = nullptr;
  IntVector2 lastPlayerP{-1, -1};
  std::vector<bool> openedPassages;  // by hidden room of the level
  std::vector<VisitedPoint> playerPathPointsInView;
  std::vector<VisitedPoint> playerPathPointsAndWallInView;
  bool viewPortDirty = false;     // at the last update
  bool playerPointDirty = false;  // at the last update
  int _viewPortDirtySeq = -1;
  int revealedSeq = -1;  // the view whose cells were revealed last

  std::vector<Ref<SceneObject>> miniMapSummonPoints;
  OrderedMap<int, Ref<RenderEntity>> itemMiniMapDict;  // icons by their objects' ids
  OrderedMap<Ref<EnemyEntity>, Ref<SceneObject>> enemyPointDict;
};

}  // namespace game
