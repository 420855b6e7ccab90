#pragma once

#include "engine/core/grid.h"
#include "game/foundation/types/map_types.h"

namespace engine {
class MeshFilter;
class Tile;
class TileGrid;
class TileMap;
}  // namespace engine

namespace game {

struct ChapterSetting;

struct MapLayerPair {
  ENGINE_RECORD(MapLayerPair)

  MapLayer layer = MapLayer::None;
  Ref<TileMap> map;
};

// Draws a level's cells, and collides with its walls. Each ordinary layer is cut into partitions, of which
// only those near the view are switched on; a manual layer is a list of parts, one for each battle room or
// hidden path.
class LevelMap final : public Component {
  ENGINE_CLASS(LevelMap)

  // In the order in which they are filled.
  static constexpr std::array NormalLayer{MapLayer::Floor,       MapLayer::SpecialFloor, MapLayer::OutWall1,
                                          MapLayer::OutWall2,    MapLayer::FloorUp,      MapLayer::FloorBelow,
                                          MapLayer::FloorBelowUp};
  static constexpr std::array ManualGenLayer{MapLayer::TriggerWall1, MapLayer::TriggerWall2,
                                             MapLayer::AlphaCollider};
  static constexpr std::array ShadowLayers{MapLayer::OutWall1, MapLayer::OutWall2};
  static constexpr std::array<std::string_view, 2> ShadowGoLayerNames{"WallShadowRender",
                                                                      "WallShadowRender2"};
  // The object layer and the shadow material of each trigger wall's meshes.
  static const std::map<MapLayer, std::string_view> ManualGenShadowLayerName;
  static const std::map<MapLayer, int> ManualGenShadowLayerIndex;
  static constexpr MapLayer MaxIterate = MapLayer::OutWall2;  // the last of the walls that block
  static constexpr int NormalLayerMax = 9;

  // Gives the samples the chapter's depths and sort orders, or the game's when it has none. Partitions take
  // them over, so this comes before SetSize.
  void ApplyChatperSetting(const ChapterSetting* chapterSetting) { SetZs(chapterSetting); }
  void SetZs(const ChapterSetting* chapterSetting);
  void SetSize(int newWidth, int newHeight);
  // The largest extent of what is drawn in the samples.
  IntVector2 GetRealSize() const;
  // Null when the map lacks the layer.
  TileMap* GetSample(MapLayer layer) const;
  IntVector2 GetPart(IntVector2 pos) const { return {pos.x / partitionX, pos.y / partitionY}; }

  // `rotate` is in clockwise quarter turns; `id` picks the part of a manual layer.
  void SetTile(MapLayer layer, IntVector2 pos, const Tile* tile, int rotate, int id = 0);
  void ClearTile(MapLayer layer, IntVector2 pos) { SetTile(layer, pos, nullptr, 0); }
  const Tile* GetTile(MapLayer layer, IntVector2 pos) const;
  int GetRotate(MapLayer layer, IntVector2 pos) const;
  // Both corners are included.
  void SetTiles(MapLayer layer, IntVector2 posFrom, IntVector2 posTo, const Grid<const Tile*>& tiles,
                const Grid<int>& rotates);
  void SetPartTiles(MapLayer layer, IntVector2 index, IntVector2 posFrom, IntVector2 posTo,
                    const Grid<const Tile*>& tiles, const Grid<int>& rotates);

  // These two spread their work over frames.
  Routine SetLayerCoroutine(MapLayer layer, Grid<const Tile*> tiles, Grid<int> rotates);
  Routine BuildShadowMeshes();

  // Adds a part, switched off, and answers its id.
  int ManualGenPart(MapLayer layer);
  const Tile* GetManualLayerTile(MapLayer layer, int partID, IntVector2 pos) const;
  SceneObject* GetManualPartSceneObject(MapLayer layer, int id) const;
  void SetManualPartActive(MapLayer layer, int id, bool active);
  void SetManualPartTrigger(MapLayer layer, int id, bool isTrigger);
  // The caller owns what these two answer. `asLayer` is one of the trigger walls, and chooses the object
  // layer.
  MeshFilter* BuildManualShadowMesh(MapLayer layer, int id, MapLayer asLayer, int wallShadowLayer);
  MeshFilter* BuildManualFlatShadowMesh(MapLayer layer, int id, MapLayer asLayer, int wallShadowLayer);
  void RebuildManualShadowMesh(MapLayer layer, int id);

  // Shows exactly the partitions within a few cells of a rectangle, given in the world or in cells.
  void UpdateView(Vec2 bottomLeftPoint, Vec2 topRightPoint);
  void UpdateView(IntVector2 p1, IntVector2 p2);

  Ref<TileGrid> grid;
  bool setFloorOrder = false;
  bool dontClear = false;  // keeps what is drawn in the samples
  int partitionX = 20;     // in cells; 0 for the whole map
  int partitionY = 15;
  std::vector<MapLayerPair> samples;
  int partCountX = 1;
  int partCountY = 1;
  int width = 0;
  int height = 0;
  std::function<void()> OnStep;  // before each pause of the routines

 private:
  void OnCreate() override { SetZs(nullptr); }

  CellBox AllParts() const { return CellBox::Sized({0, 0}, {partCountX, partCountY}); }
  TileMap& CopyOf(const TileMap& sample, std::string_view suffix);
  void CreatePartitions(MapLayer layer, TileMap& sample);
  void ShareOutDrawnTiles(MapLayer layer, TileMap& sample);
  TileMap* PartitionAt(MapLayer layer, IntVector2 pos) const;
  TileMap* FindManualPart(MapLayer layer, int id) const;
  void SetPartitionActive(IntVector2 index, bool active);
  Routine PauseAfterMany(int done);

  std::map<MapLayer, Grid<Ref<TileMap>>> parts;
  std::vector<Grid<Ref<MeshFilter>>> partShadowMeshes;  // by shadow layer, then partition
  std::map<MapLayer, Ref<TileMap>> manualGenSample;
  std::map<MapLayer, std::vector<Ref<TileMap>>> manualParts;
  std::map<MapLayer, std::vector<Ref<MeshFilter>>> manualShadowMeshes;  // by part id
  // The partitions shown, both corners included; none at first.
  IntVector2 lastPartFrom{0, 0};
  IntVector2 lastPartTo{-1, -1};
};

}  // namespace game
