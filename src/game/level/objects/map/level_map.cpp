/*
 * Cuts a level's tile layers into partitions, fills them and switches them by view. SetZs prepares
 * the samples, SetSize makes partitions from them, the routines or SetTile put in tiles,
 * BuildShadowMeshes derives wall shadows from those tiles, and UpdateView then shows what is near.
 * Ordinary layers share one partition layout, so one index finds the same area in their tiles and
 * shadow meshes. Manual layers bypass the partitions and are reached by part id.
 */
#include "game/level/objects/map/level_map.h"

#include "engine/physics/rigid_body.h"
#include "engine/physics/tile_map_collider.h"
#include "engine/reflect/type.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sorting.h"
#include "engine/render/tile_map.h"
#include "game/data/data_manager.h"
#include "game/data/settings/chapter_setting.h"
#include "game/data/settings/game_setting.h"
#include "game/level/objects/map/shadow_mesh_builder.h"

namespace game {
namespace {

// PauseAfterMany waits a frame at multiples of this: 250 partitions in one run pause twice, after
// 101 and 202.
constexpr int kPartitionsPerFrame = 101;
constexpr int kViewMargin = 4;  // cells

bool IsManual(MapLayer layer) { return std::ranges::count(LevelMap::ManualGenLayer, layer) > 0; }

}  // namespace

// Both tables lack AlphaCollider, so looking it up with at() would throw; RebuildManualShadowMesh
// returns early for it.
const std::map<MapLayer, std::string_view> LevelMap::ManualGenShadowLayerName{
    {MapLayer::TriggerWall1, "WallShadowRender"}, {MapLayer::TriggerWall2, "WallShadowRender2"}};
const std::map<MapLayer, int> LevelMap::ManualGenShadowLayerIndex{{MapLayer::TriggerWall1, 0},
                                                                  {MapLayer::TriggerWall2, 1}};

ENGINE_DESCRIBE(MapLayerPair) { ENGINE_FIELDS(layer, map); }

ENGINE_DESCRIBE(LevelMap) {
  type.Base<Component>();
  ENGINE_FIELDS(grid, setFloorOrder, dontClear, partitionX, partitionY, samples);
}

void LevelMap::SetPartitionActive(IntVector2 index, bool active) {
  // The index must lie within the partition counts, as the grids are read without a check here.
  for (const auto& [layer, layerParts] : parts) layerParts[index]->Object().SetActive(active);
  for (const Grid<Ref<MeshFilter>>& meshes : partShadowMeshes) {
    // Slots stay empty until BuildShadowMeshes fills them, and may be empty after it where no mesh
    // was built.
    if (const Ref<MeshFilter>& mesh = meshes[index]) mesh->Object().SetActive(active);
  }
}

TileMap* LevelMap::GetSample(MapLayer layer) const {
  const auto found = std::ranges::find(samples, layer, &MapLayerPair::layer);
  return found == samples.end() ? nullptr : found->map.Get();
}

// The chapter's list replaces the game's as a whole: a layer it leaves out keeps the sample's own
// depth and order, with no fallback to the game's entry.
void LevelMap::SetZs(const ChapterSetting* chapterSetting) {
  const std::vector<MapLayerZ>* depths = nullptr;
  if (chapterSetting && !chapterSetting->mapLayerZs.empty()) {
    depths = &chapterSetting->mapLayerZs;
  } else if (const GameSetting* gameSetting = DataManager::Instance().gameSetting) {
    depths = &gameSetting->mapLayerZs;
  }
  if (depths == nullptr) return;
  for (const MapLayerZ& depth : *depths) {
    TileMap* sample = GetSample(depth.layer);
    if (sample == nullptr) continue;
    sample->GetTransform().SetLocalPosition(Vec3(sample->GetTransform().LocalPosition2D(), depth.z));
    if (auto* renderer = sample->GetComponent<TileMapRenderer>()) {
      renderer->sortingLayer = depth.sortingLayer;
      renderer->sortingOrder = depth.sortingOrder;
    }
  }
}

IntVector2 LevelMap::GetRealSize() const {
  IntVector2 size;
  for (const MapLayerPair& sample : samples) {
    if (!sample.map) continue;
    sample.map->PaintRows();
    // The maximum is taken for each axis: samples of 30x10 and 20x40 give 30x40.
    size = IntVector2::MaxXY(size, sample.map->Size());
  }
  return size;
}

// Lays out the map anew and drops the references to earlier partitions, parts and meshes. Ids and
// partition indices from before the call no longer apply.
void LevelMap::SetSize(int newWidth, int newHeight) {
  width = std::max(newWidth, 1);
  height = std::max(newHeight, 1);
  if (partitionX <= 0) partitionX = width;
  if (partitionY <= 0) partitionY = height;
  // Rounds up so that a remainder gets its own partition: a width of 45 with partitions of 20
  // gives (45 + 19) / 20 = 3, the last one partly beyond the map.
  partCountX = (width + partitionX - 1) / partitionX;
  partCountY = (height + partitionY - 1) / partitionY;
  parts.clear();
  // Sized for both shadow layers even if a sample is missing, so SetPartitionActive can index it
  // at once.
  partShadowMeshes.assign(ShadowLayers.size(), Grid<Ref<MeshFilter>>(partCountX, partCountY));
  manualGenSample.clear();
  manualParts.clear();
  manualShadowMeshes.clear();
  for (const auto& [layer, sample] : samples) {
    if (!sample) continue;
    sample->PaintRows();
    if (!dontClear) sample->ClearAllTiles();
    // A manual layer's sample is just a template, kept off. The empty lists must exist here
    // because ManualGenPart looks them up with at().
    if (IsManual(layer)) {
      manualGenSample[layer] = sample;
      sample->Object().SetActive(false);
      manualParts[layer] = {};
      manualShadowMeshes[layer] = {};
    } else {
      CreatePartitions(layer, *sample);
    }
  }
  // The upper walls hide the lower ones' solid middles, which then need not be drawn, and so the floor's
  // that lies as deep under them: most of what a view shows outside the rooms is the walls' black tops over
  // the floor, which took a software renderer a third of the world's time to paint.
  const auto lower = parts.find(MapLayer::OutWall1);
  const auto upper = parts.find(MapLayer::OutWall2);
  if (lower == parts.end() || upper == parts.end()) return;
  // The same order as drawing: the sorting layer's rank decides first, then the order within the
  // layer.
  const auto drawnBefore = [](const TileMapRenderer& renderer, const TileMapRenderer& over) {
    const int rank = SortingLayers::Rank(renderer.sortingLayer),
              overRank = SortingLayers::Rank(over.sortingLayer);
    return rank < overRank || (rank == overRank && renderer.sortingOrder < over.sortingOrder);
  };
  // One partition can stand for the layer, since the partitions come from one sample and its
  // depth.
  const float wallDepth = lower->second[IntVector2()]->GetTransform().Position().z;
  for (const MapLayer layer :
       {MapLayer::OutWall1, MapLayer::Floor, MapLayer::SpecialFloor, MapLayer::FloorUp}) {
    const auto hidden = parts.find(layer);
    if (hidden == parts.end()) continue;
    for (const IntVector2 index : AllParts()) {
      TileMap& over = *upper->second[index];
      auto* renderer = hidden->second[index]->GetComponent<TileMapRenderer>();
      const auto* overRenderer = over.GetComponent<TileMapRenderer>();
      // A cover is set only where the layer lies at exactly the lower wall's depth and is drawn
      // before the upper wall; otherwise the wall would not hide it. The partition at the same
      // index holds the same cells.
      if (renderer && overRenderer && renderer->GetTransform().Position().z == wallDepth &&
          drawnBefore(*renderer, *overRenderer))
        renderer->cover = &over;
    }
  }
}

TileMap& LevelMap::CopyOf(const TileMap& sample, std::string_view suffix) {
  SceneObject& copy = Instantiate(sample.Object(), {.parent = &GetTransform()});
  copy.name = fmt::format("{}_{}", sample.Name(), suffix);
  return Deref(copy.GetComponent<TileMap>());
}

// Makes one layer's partitions. The sample itself serves as partition (0, 0) and the others are
// copies, so depth and sort settings must be on the sample before this runs.
void LevelMap::CreatePartitions(MapLayer layer, TileMap& sample) {
  // Outer walls stay on until their shadow meshes are built.
  if (std::ranges::count(ShadowLayers, layer) == 0) sample.Object().SetActive(false);
  Grid<Ref<TileMap>>& layerParts = parts[layer] = Grid<Ref<TileMap>>(partCountX, partCountY);
  for (const IntVector2 index : AllParts()) {
    TileMap& partition =
        index == IntVector2() ? sample : CopyOf(sample, fmt::format("{}_{}", index.x, index.y));
    layerParts[index] = &partition;
    auto* renderer = partition.GetComponent<TileMapRenderer>();
    if (setFloorOrder && layer == MapLayer::Floor && renderer) {
      // Partitions further up and right are drawn earlier, under their neighbours: in a 3x2 layout
      // (0, 0) gets 5 and (2, 1) gets 2.
      renderer->sortingOrder = partCountY + partCountX - index.y - index.x;
    }
  }
  ShareOutDrawnTiles(layer, sample);
}

// What was drawn by hand moves from the sample to the partitions that hold its cells.
void LevelMap::ShareOutDrawnTiles(MapLayer layer, TileMap& sample) {
  for (const IntVector2 cell : CellBox::Sized(sample.Origin(), sample.Size())) {
    TileMap* partition = PartitionAt(layer, cell);
    // Cells of partition (0, 0) are already in the right place, since that partition is the
    // sample; clearing them below would lose them. Cells outside the partitions stay in the sample
    // too.
    if (partition == nullptr || partition == &sample) continue;
    const Vec2i at = cell.ToVector2Int();
    partition->SetTile(at, sample.GetTile(at), sample.GetTurns(at));
    sample.SetTile(at, nullptr);
  }
}

// Null for a layer without partitions or a cell outside them. The test is by partition, not by map
// size: with width 45 and partitions of 20, cell 50 still finds partition 2. Division truncates
// towards zero, so x = -5 finds partition 0.
TileMap* LevelMap::PartitionAt(MapLayer layer, IntVector2 pos) const {
  const auto found = parts.find(layer);
  if (found == parts.end() || !AllParts().Contains(GetPart(pos))) return nullptr;
  return found->second[GetPart(pos)];
}

void LevelMap::SetTile(MapLayer layer, IntVector2 pos, const Tile* tile, int rotate, int id) {
  // Manual parts are tried first; ordinary layers have none, so for them the id has no effect.
  // Each tile set on a part rebuilds its shadow mesh, which makes long runs of such calls costly.
  if (TileMap* part = FindManualPart(layer, id)) {
    part->SetTile(pos.ToVector2Int(), tile, rotate);
    RebuildManualShadowMesh(layer, id);
  } else if (TileMap* partition = PartitionAt(layer, pos)) {
    partition->SetTile(pos.ToVector2Int(), tile, rotate);
  }
}

// Null means either an empty cell or a cell outside the partitions; the latter is also logged if
// the layer exists.
const Tile* LevelMap::GetTile(MapLayer layer, IntVector2 pos) const {
  if (const TileMap* partition = PartitionAt(layer, pos)) return partition->GetTile(pos.ToVector2Int());
  if (!parts.contains(layer)) return nullptr;
  const IntVector2 index = GetPart(pos);
  if (index.x < 0) {
    LogInfo("layer {} ({}, {}, 0)", layer, pos.x, pos.y);
  } else {
    LogInfo("GetTile outside {} ({}, {}, 0) ({}, {}, 0)", layer, index.x, index.y, pos.x, pos.y);
  }
  return nullptr;
}

int LevelMap::GetRotate(MapLayer layer, IntVector2 pos) const {
  const TileMap* partition = PartitionAt(layer, pos);
  // 0 also stands for a cell outside the partitions, so it does not prove that a tile is there.
  return partition ? partition->GetTurns(pos.ToVector2Int()) : 0;
}

// Splits the rectangle at partition borders and fills each piece. With partitions of 20, x from 15
// to 25 becomes 15 to 19 in partition 0 and 20 to 25 in partition 1. The corners must lie within
// the partitions, which are indexed unchecked.
void LevelMap::SetTiles(MapLayer layer, IntVector2 posFrom, IntVector2 posTo, const Grid<const Tile*>& tiles,
                        const Grid<int>& rotates) {
  if (!parts.contains(layer)) return;
  for (const IntVector2 index : CellBox{GetPart(posFrom), GetPart(posTo)}) {
    const CellBox cells =
        CellBox::Sized({index.x * partitionX, index.y * partitionY}, {partitionX, partitionY});
    SetPartTiles(layer, index, IntVector2::MaxXY(cells.min, posFrom), IntVector2::MinXY(cells.max, posTo),
                 tiles, rotates);
  }
}

void LevelMap::SetPartTiles(MapLayer layer, IntVector2 index, IntVector2 posFrom, IntVector2 posTo,
                            const Grid<const Tile*>& tiles, const Grid<int>& rotates) {
  TileMap& partition = *parts.at(layer)[index];
  for (const IntVector2 cell : CellBox{posFrom, posTo}) {
    // Both grids are read by map cell, not relative to posFrom, so they must cover the map up to
    // posTo.
    partition.SetTile(cell.ToVector2Int(), tiles[cell], rotates[cell]);
  }
}

// Callers pass the count after raising it; a count of 0 would pause before any work was done.
Routine LevelMap::PauseAfterMany(int done) {
  if (done % kPartitionsPerFrame != 0) co_return;
  if (OnStep) OnStep();
  co_await NextFrame();
}

// The grids are taken by value because the routine lives across frames and may outlast the
// caller's own.
Routine LevelMap::SetLayerCoroutine(MapLayer layer, Grid<const Tile*> tiles, Grid<int> rotates) {
  if (!parts.contains(layer) || tiles.empty()) co_return;
  int done = 0;
  for (const IntVector2 index : AllParts()) {
    const CellBox cells =
        CellBox::Sized({index.x * partitionX, index.y * partitionY}, {partitionX, partitionY});
    // The last partitions can reach beyond the map, where the grids have no cells: at width 45 the
    // third one spans 40 to 59 but is filled up to 44.
    SetPartTiles(layer, index, cells.min, IntVector2::MinXY(cells.max, {width - 1, height - 1}), tiles,
                 rotates);
    co_await PauseAfterMany(++done);
  }
}

// Run this once the wall tiles are in place, since the meshes are built from them. The count runs
// on across both wall layers.
Routine LevelMap::BuildShadowMeshes() {
  int done = 0;
  for (int shadowIndex = 0; shadowIndex < std::ssize(ShadowLayers); ++shadowIndex) {
    const MapLayer layer = ShadowLayers[shadowIndex];
    if (!parts.contains(layer)) continue;
    for (const IntVector2 index : AllParts()) {
      TileMap& partition = *parts.at(layer)[index];
      Ref<MeshFilter>& shadowMesh = partShadowMeshes[shadowIndex][index];
      shadowMesh = ShadowMeshBuilder::Build(partition, ShadowGoLayerNames[shadowIndex], nullptr, shadowIndex);
      // The upper wall gives up its collider and body here, so blocking is left to the lower wall,
      // which keeps its own.
      if (layer == MapLayer::OutWall2) {
        DestroyImmediately(partition.GetComponent<TileMapCollider>());
        DestroyImmediately(partition.GetComponent<RigidBody>());
      }
      // Partition and mesh go off together, whatever was shown before. UpdateView switches on only
      // what differs from its last box, so it should first run after this routine.
      partition.Object().SetActive(false);
      if (shadowMesh) shadowMesh->Object().SetActive(false);
      co_await PauseAfterMany(++done);
    }
  }
}

TileMap* LevelMap::FindManualPart(MapLayer layer, int id) const {
  const auto found = manualParts.find(layer);
  return found != manualParts.end() && id >= 0 && id < std::ssize(found->second) ? found->second[id].Get()
                                                                                 : nullptr;
}

// The id is the index in the list. Parts are appended and not removed until SetSize, so ids stay
// valid until then. Throws for a layer that SetSize did not register as manual.
int LevelMap::ManualGenPart(MapLayer layer) {
  std::vector<Ref<TileMap>>& layerParts = manualParts.at(layer);
  const int id = static_cast<int>(layerParts.size());
  layerParts.emplace_back(&CopyOf(*manualGenSample.at(layer), std::to_string(id)));
  // The mesh list grows in step with the parts, as both are indexed by the same id.
  manualShadowMeshes.at(layer).emplace_back();
  return id;
}

const Tile* LevelMap::GetManualLayerTile(MapLayer layer, int partID, IntVector2 pos) const {
  const TileMap* part = FindManualPart(layer, partID);
  return part ? part->GetTile(pos.ToVector2Int()) : nullptr;
}

SceneObject* LevelMap::GetManualPartSceneObject(MapLayer layer, int id) const {
  const TileMap* part = FindManualPart(layer, id);
  return part ? &part->Object() : nullptr;
}

void LevelMap::SetManualPartActive(MapLayer layer, int id, bool active) {
  TileMap* part = FindManualPart(layer, id);
  if (part == nullptr) return;
  part->Object().SetActive(active);
  // The mesh is a separate object, so it has to be switched along with its part.
  if (const Ref<MeshFilter>& mesh = manualShadowMeshes.at(layer)[id]) mesh->Object().SetActive(active);
}

void LevelMap::SetManualPartTrigger(MapLayer layer, int id, bool isTrigger) {
  const TileMap* part = FindManualPart(layer, id);
  if (auto* collider = part ? part->GetComponent<TileMapCollider>() : nullptr)
    collider->isTrigger = isTrigger;
}

MeshFilter* LevelMap::BuildManualShadowMesh(MapLayer layer, int id, MapLayer asLayer, int wallShadowLayer) {
  const TileMap* part = FindManualPart(layer, id);
  if (part == nullptr) return nullptr;
  // Passing no existing mesh keeps the result apart from the part's own mesh in
  // manualShadowMeshes, which SetManualPartActive switches.
  return ShadowMeshBuilder::Build(*part, ManualGenShadowLayerName.at(asLayer), nullptr, wallShadowLayer);
}

MeshFilter* LevelMap::BuildManualFlatShadowMesh(MapLayer layer, int id, MapLayer asLayer,
                                                int wallShadowLayer) {
  const TileMap* part = FindManualPart(layer, id);
  if (part == nullptr) return nullptr;
  return ShadowMeshBuilder::BuildFlat(*part, ManualGenShadowLayerName.at(asLayer), nullptr, wallShadowLayer);
}

void LevelMap::RebuildManualShadowMesh(MapLayer layer, int id) {
  TileMap* part = FindManualPart(layer, id);
  // This test must come before the lookups below, which would throw for AlphaCollider.
  if (layer == MapLayer::AlphaCollider || part == nullptr) return;
  Ref<MeshFilter>& shadowMesh = manualShadowMeshes.at(layer)[id];
  shadowMesh = ShadowMeshBuilder::Build(*part, ManualGenShadowLayerName.at(layer), shadowMesh,
                                        ManualGenShadowLayerIndex.at(layer));
  // Brings the mesh in line with the part, so that a tile set on a hidden part does not leave its
  // shadow showing.
  SetManualPartActive(layer, id, part->Object().ActiveSelf());
}

void LevelMap::UpdateView(Vec2 bottomLeftPoint, Vec2 topRightPoint) {
  const auto cellOf = [&](Vec2 point) {
    // Cells count from the map's own position, so a moved map still shows the right partitions.
    const Vec2 inCells = (point - GetTransform().Position2D()) / grid->cellSize;
    return IntVector2(TruncateToInt(inCells.x), TruncateToInt(inCells.y));
  };
  UpdateView(cellOf(bottomLeftPoint), cellOf(topRightPoint));
}

// Compares the wanted box of partitions with the one shown last and switches just the difference,
// which keeps a still view cheap.
void LevelMap::UpdateView(IntVector2 p1, IntVector2 p2) {
  if (parts.empty()) return;
  const auto partOf = [&](IntVector2 cell, int margin) {
    // Clamping keeps the index valid at the map's edge. With partitions of 20, a view from x = 22
    // to 37 widens to 18 to 41 and takes partitions 0 to 2 on a map that wide.
    return GetPart({Clamp(cell.x + margin, 0, width - 1), Clamp(cell.y + margin, 0, height - 1)});
  };
  const CellBox wanted{partOf(p1, -kViewMargin), partOf(p2, kViewMargin)};
  // The first box is empty, from 0 to -1, so the first call switches nothing off.
  const CellBox shown{lastPartFrom, lastPartTo};
  const auto switchAllBut = [&](const CellBox& box, const CellBox& unchanged, bool active) {
    for (const IntVector2 index : box) {
      if (!unchanged.Contains(index)) SetPartitionActive(index, active);
    }
  };
  switchAllBut(shown, wanted, false);
  switchAllBut(wanted, shown, true);
  lastPartFrom = wanted.min;
  lastPartTo = wanted.max;
}

}  // namespace game
