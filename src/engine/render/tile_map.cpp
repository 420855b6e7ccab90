#include "engine/render/tile_map.h"

#include "engine/assets/assets.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "engine/render/batch.h"
#include "engine/render/tile_pictures.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr int kGrowthMargin = 8;  // cells, so that filling row by row does not copy each time

Vec2 TurnClockwise(Vec2 point, int turns) {
  for (int turn = 0; turn < turns; ++turn) point = {point.y, -point.x};
  return point;
}

// Spreads variants evenly and repeatably, without drawing from a generator.
size_t Scatter(Vec2i cell) {
  uint32_t hash = static_cast<uint32_t>(cell.x) * 0x9e3779b1u ^ static_cast<uint32_t>(cell.y) * 0x85ebca77u;
  hash ^= hash >> 15;
  return (hash * 0xc2b2ae3du) >> 16;
}

// The whole cells under a tile's sprite, around the centre of its anchor cell.
std::vector<Vec2> CoveredCells(const Sprite* sprite, Vec2 cellSize) {
  const Vec2 half = cellSize / 2.0f;
  Vec2 min = -half;
  Vec2 max = half;
  if (sprite) {
    min = glm::min(min, glm::round((sprite->Min() + half) / cellSize) * cellSize - half);
    max = glm::max(max, glm::round((sprite->Max() - half) / cellSize) * cellSize + half);
  }
  return {min, {max.x, min.y}, max, {min.x, max.y}};
}

}  // namespace

ENGINE_DESCRIBE(Tile) {
  type.Base<Asset>();
  type.Field("sprite", &Tile::sprite);
  type.Field("color", &Tile::color);
  type.Field("collider", &Tile::collider);
  type.Field("opaque", &Tile::opaque);
  type.Field("fill", &Tile::fill);
}

static const AssetLoader kTileLoader("tile", [](const AssetEntry& entry) -> std::unique_ptr<Asset> {
  return std::make_unique<Tile>(
      FromJson<Tile>(Assets::ReadPackagedFile(entry.file), {.source = entry.address}));
});

ENGINE_DESCRIBE(TileGrid) {
  type.Base<Component>();
  type.Field("cellSize", &TileGrid::cellSize);
}

ENGINE_DESCRIBE(TileMap::Symbol) {
  type.Field("tiles", &Symbol::tiles);
  type.Field("turns", &Symbol::turns);
}

ENGINE_DESCRIBE(TileMap) {
  type.Base<Component>();
  type.Field("color", &TileMap::color);
  type.Field("rows", &TileMap::rows);
  type.Field("legend", &TileMap::legend);
}

void TileMap::OnCreate() { PaintRows(); }

void TileMap::PaintRows() {
  const std::vector<std::string> drawn = std::exchange(rows, {});
  for (size_t row = 0; row < drawn.size(); ++row) {
    for (size_t column = 0; column < drawn[row].size(); ++column) {
      const Symbol* symbol = legend.Find(std::string(1, drawn[row][column]));
      if (symbol == nullptr || symbol->tiles.empty()) continue;
      const Vec2i cell(column, drawn.size() - 1 - row);
      SetTile(cell, symbol->tiles[Scatter(cell) % symbol->tiles.size()].Get(), symbol->turns);
    }
  }
}

const TileMap::Cell* TileMap::Find(Vec2i cell) const {
  const Vec2i at = cell - storeMin;
  if (at.x < 0 || at.y < 0 || at.x >= storeSize.x || at.y >= storeSize.y) return nullptr;
  return &cells[static_cast<size_t>(at.y) * storeSize.x + at.x];
}

void TileMap::GrowToHold(Vec2i cell) {
  Vec2i min = cell;
  Vec2i max = cell + 1;
  if (!cells.empty()) {
    const Vec2i storeMax = storeMin + storeSize;
    const Vec2i margin = glm::max(storeSize / 2, Vec2i(kGrowthMargin));
    for (int axis = 0; axis < 2; ++axis) {
      min[axis] = cell[axis] < storeMin[axis] ? cell[axis] - margin[axis] : storeMin[axis];
      max[axis] = cell[axis] >= storeMax[axis] ? cell[axis] + margin[axis] : storeMax[axis];
    }
  }
  const Vec2i size = max - min;
  std::vector<Cell> grown(static_cast<size_t>(size.x) * size.y);
  for (int y = 0; y < storeSize.y; ++y) {
    const Vec2i to = storeMin + Vec2i(0, y) - min;
    std::copy_n(cells.begin() + y * storeSize.x, storeSize.x, grown.begin() + to.y * size.x + to.x);
  }
  cells = std::move(grown);
  storeMin = min;
  storeSize = size;
}

void TileMap::SetTile(Vec2i cell, const Tile* tile, int turns) {
  if (Find(cell) == nullptr) {
    if (tile == nullptr) return;
    GrowToHold(cell);
  }
  const Vec2i at = cell - storeMin;
  cells[static_cast<size_t>(at.y) * storeSize.x + at.x] = {tile, static_cast<uint8_t>(turns & 3)};
  ++revision;
  if (tile == nullptr) return;
  const bool first = usedMin == usedMax;
  usedMin = first ? cell : glm::min(usedMin, cell);
  usedMax = first ? cell + 1 : glm::max(usedMax, cell + 1);
  if (const Sprite* sprite = tile->sprite.Get()) {
    const Vec2 farthest = glm::max(-sprite->Min(), sprite->Max());
    reach = std::max({reach, farthest.x, farthest.y});
  }
}

const Tile* TileMap::GetTile(Vec2i cell) const {
  const Cell* found = Find(cell);
  return found ? found->tile : nullptr;
}

int TileMap::GetTurns(Vec2i cell) const {
  const Cell* found = Find(cell);
  return found ? found->turns : 0;
}

void TileMap::ClearAllTiles() {
  rows.clear();
  cells.clear();
  storeSize = usedMin = usedMax = Vec2i(0);
  reach = 0;
  ++revision;
}

void TileMap::CopyTilesFrom(const TileMap& other) {
  rows = other.rows;
  cells = other.cells;
  storeMin = other.storeMin;
  storeSize = other.storeSize;
  usedMin = other.usedMin;
  usedMax = other.usedMax;
  reach = other.reach;
  ++revision;
}

Vec2 TileMap::CellSize() const {
  const TileGrid* grid = GetComponentInParent<TileGrid>(/*includeInactive=*/true);
  return grid ? grid->cellSize : Vec2(1);
}

Vec2 TileMap::CellCenterLocal(Vec2i cell) const { return (Vec2(cell) + 0.5f) * CellSize(); }

Vec3 TileMap::CellCenterWorld(Vec2i cell) const {
  return GetTransform().TransformPoint(Vec3(CellCenterLocal(cell), 0));
}

Vec2i TileMap::WorldToCell(Vec3 position) const {
  const Vec2 inCells = Vec2(GetTransform().InverseTransformPoint(position)) / CellSize();
  return {FloorToInt(inCells.x), FloorToInt(inCells.y)};
}

void TileMap::ForEachOutline(const std::function<void(const std::vector<Vec2>&)>& visit) const {
  const Vec2 cellSize = CellSize();
  for (int y = usedMin.y; y < usedMax.y; ++y) {
    for (int x = usedMin.x; x < usedMax.x; ++x) {
      const Cell& cell = *Find({x, y});
      if (cell.tile == nullptr || cell.tile->collider == TileCollider::None) continue;
      const Sprite* sprite = cell.tile->sprite.Get();
      std::vector<Vec2> outline = sprite && cell.tile->collider == TileCollider::Sprite
                                      ? sprite->PhysicsShape()
                                      : CoveredCells(sprite, cellSize);
      for (Vec2& point : outline) point = TurnClockwise(point, cell.turns) + (Vec2(x, y) + 0.5f) * cellSize;
      visit(outline);
    }
  }
}

namespace {

// Whether a tile paints every pixel of its cell solid, whichever way it is turned.
// Paints its quads in their colours, reading no picture. Never destroyed, as what the card holds outlives it.
const Material& FillMaterial(bool lit) {
  const auto make = [](bool lit) -> const Material& {
    auto& material = *new Material;
    material.ownShader = Shader::FromSource("vec4 Surface() { return vec4(1.0); }");
    material.lit = lit;
    return material;
  };
  static const Material& unlit = make(false);
  static const Material& litByLamps = make(true);
  return lit ? litByLamps : unlit;
}

bool FillsItsCell(const Tile* tile, Vec2 cellSize) {
  if (tile == nullptr || !tile->opaque || tile->color.a < 1) return false;
  const Sprite* sprite = tile->sprite.Get();
  if (sprite == nullptr) return false;
  constexpr float kSlack = 1e-4f;
  return glm::all(glm::lessThan(glm::abs(sprite->Min() + cellSize * 0.5f), Vec2(kSlack))) &&
         glm::all(glm::lessThan(glm::abs(sprite->Size() - cellSize), Vec2(kSlack)));
}

}  // namespace

const Tile* TileMap::TileQuad(Vec2i at, Color tint, Vertex* corners) const {
  const Cell* cell = Find(at);
  const Sprite* sprite = cell && cell->tile ? cell->tile->sprite.Get() : nullptr;
  if (sprite == nullptr) return nullptr;
  const Vec2 cellSize = CellSize();
  const Color color = cell->tile->color * tint;
  const Vec2 min = sprite->Min() / cellSize;
  const Vec2 size = sprite->Size() / cellSize;
  // Worked out in cells, where neighbours' corners come out exactly equal and leave no cracks.
  const auto corner = [&](Vec2 fraction) {
    const Vec2 inCells = TurnClockwise(min + size * fraction, cell->turns) + Vec2(at) + 0.5f;
    return Vertex{Vec3(inCells * cellSize, 0), sprite->Uv(fraction), color};
  };
  corners[0] = corner({0, 0});
  corners[1] = corner({1, 0});
  corners[2] = corner({1, 1});
  corners[3] = corner({0, 1});
  return cell->tile;
}

ENGINE_DESCRIBE(TileMapRenderer) { type.Base<Renderer>(); }

TileMapRenderer::TileMapRenderer() = default;
TileMapRenderer::~TileMapRenderer() = default;

std::optional<Bounds> TileMapRenderer::LocalBounds() const {
  const TileMap* map = GetComponent<TileMap>();
  if (map == nullptr) return Bounds{};
  return Bounds::FromMinMax(map->CellCenterLocal(map->usedMin) - map->reach,
                            map->CellCenterLocal(map->usedMax - 1) + map->reach);
}

void TileMapRenderer::Draw(Batch& batch) {
  const TileMap* map = GetComponent<TileMap>();
  if (map == nullptr || map->cells.empty()) return;
  const Vec2 cellSize = map->CellSize();
  // A map behind the ground shows more of itself than the ground does; a unit more for each unit of depth
  // is enough for any ordinary field of view.
  const float margin = map->reach + std::max(GetTransform().Position().z, 0.0f);
  const Vec2i cornerA = map->WorldToCell(Vec3(batch.viewMin - margin, 0));
  const Vec2i cornerB = map->WorldToCell(Vec3(batch.viewMax + margin, 0));
  // A tile of several cells paints past those the map holds, which the pictures draw cell by cell.
  const int overhang = static_cast<int>(std::ceil(map->reach / std::min(cellSize.x, cellSize.y) - 0.5f));
  const Vec2i from = glm::max(glm::min(cornerA, cornerB), map->usedMin - overhang);
  const Vec2i to = glm::min(glm::max(cornerA, cornerB), map->usedMax - 1 + overhang);

  const TileMap* over = cover.Get();
  if (over && (over->color.a < 1 || over->CellSize() != cellSize)) over = nullptr;
  const auto hides = [&](const TileMap& by, Vec2i at) {
    return FillsItsCell(by.GetTile(at), cellSize) && by.color.a >= 1;
  };
  // A cover nearer the eye is seen a little larger, pushed away from the point under the eye by less than a
  // cell across any ordinary view. So each of its cells still covers its own place, less a strip on the sides
  // that face that point, and the cover's next cells on those sides fill the strip: a cell of ours is hidden
  // where the cover is solid on it and on its neighbours towards the eye. One that does not lie nearer is
  // trusted only where the cover is solid all around.
  const bool nearer = over && over->GetTransform().Position().z <= GetTransform().Position().z;
  const Vec2 eye =
      Vec2(map->GetTransform().InverseTransformPoint(Vec3((batch.viewMin + batch.viewMax) * 0.5f, 0))) /
      cellSize;
  const auto towardsEye = [&](Vec2i at) {
    const auto along = [](int cell, float point) { return cell + 1 <= point ? 1 : cell >= point ? -1 : 0; };
    return Vec2i(along(at.x, eye.x), along(at.y, eye.y));
  };
  const auto hidden = [&](Vec2i at) {
    if (over == nullptr || !hides(*map, at)) return false;
    if (nearer) {
      const Vec2i step = towardsEye(at);
      return hides(*over, at) && hides(*over, at + Vec2i(step.x, 0)) && hides(*over, at + Vec2i(0, step.y)) &&
             hides(*over, at + step);
    }
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (!hides(*over, at + Vec2i(dx, dy))) return false;
      }
    }
    return true;
  };

  // Pictures of the cells are painted with the plain shader, and hold what blending by alpha laid down.
  const Material& material = SharedMaterial();
  if (batch.tilePixelsPerUnit > 0 && material.ownShader == nullptr && material.shader.Get() == nullptr &&
      material.blend == BlendMode::Alpha) {
    if (!pictures) pictures = std::make_unique<TilePictures>();
    fills.clear();
    pictures->Draw(*map, batch, from, to, hidden, map->color.a >= 1 ? &fills : nullptr);
    if (fills.empty()) return;
    batch.SetMaterial(&FillMaterial(material.lit), &properties);
    batch.SetSolid(true);
    for (size_t quad = 0; quad + 4 <= fills.size(); quad += 4)
      batch.AddQuad(nullptr, std::span<const Vertex, 4>(fills.data() + quad, 4));
    batch.SetMaterial(&material, &properties);
    return;
  }
  for (int y = to.y; y >= from.y; --y) {
    for (int x = from.x; x <= to.x; ++x) {
      Vertex corners[4];
      const Tile* tile = map->TileQuad({x, y}, map->color, corners);
      if (tile == nullptr || hidden({x, y})) continue;
      batch.SetSolid(tile->opaque && corners[0].color.a >= 1);
      batch.AddQuad(&tile->sprite->GetTexture(), corners);
    }
  }
  batch.SetSolid(false);
}

}  // namespace engine
