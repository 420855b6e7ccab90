#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/render/renderer.h"

namespace engine {

class Texture;
class TilePictures;
struct Vertex;

// None: no collision. Grid: the cells that its sprite covers. Sprite: the sprite's outline.
ENGINE_ENUM(TileCollider, None, Grid, Sprite);

// What a cell of a tile map can hold. Its sprite's pivot lies at the centre of the cell, so a tile of several
// cells has its pivot in the middle of its anchor cell.
class Tile final : public Asset {
  ENGINE_CLASS(Tile)

  AssetRef<Sprite> sprite;
  Color color{1, 1, 1, 1};
  TileCollider collider = TileCollider::None;
  // Every pixel of its sprite is solid, so that where it fills its cell nothing drawn before shows through.
  bool opaque = false;
  // The one colour of every pixel of its sprite, when they have one; else clear.
  Color fill = Color::Clear();
};

// Gives the tile maps at and below its object their cell size.
class TileGrid final : public Component {
  ENGINE_CLASS(TileGrid)

  Vec2 cellSize{1.28f, 1.28f};
};

// A tile and a number of clockwise quarter turns for each cell; cell (0, 0) has its bottom left at the
// object's position. It grows to hold whatever is written, and reading outside gives none.
class TileMap final : public Component {
  ENGINE_CLASS(TileMap)

  // What a character of `rows` stands for.
  struct Symbol {
    ENGINE_RECORD(Symbol)
    std::vector<AssetRef<Tile>> tiles;  // variants, spread by the cell's position
    int turns = 0;
  };

  // The tile must outlive the map, as loaded assets do. Null empties the cell.
  void SetTile(Vec2i cell, const Tile* tile, int turns = 0);
  const Tile* GetTile(Vec2i cell) const;
  int GetTurns(Vec2i cell) const;
  bool HasTile(Vec2i cell) const { return GetTile(cell) != nullptr; }
  void ClearAllTiles();
  // Instantiating a live map copies its `rows`, but not tiles written since; this does.
  void CopyTilesFrom(const TileMap& other);

  // The box of all cells that have held a tile since the last clearing.
  Vec2i Origin() const { return usedMin; }
  Vec2i Size() const { return usedMax - usedMin; }

  Vec2 CellSize() const;
  Vec2 CellCenterLocal(Vec2i cell) const;
  Vec3 CellCenterWorld(Vec2i cell) const;
  Vec2i WorldToCell(Vec3 position) const;

  // Calls `visit` with each colliding tile's outline, counter-clockwise in local space.
  void ForEachOutline(const std::function<void(const std::vector<Vec2>&)>& visit) const;
  // Changes with every write, so that what is derived from the tiles knows when it is stale.
  int Revision() const { return revision; }

  void OnCreate() override;
  // Paints `rows` if that has not happened yet; reading a map that was never active needs this first.
  void PaintRows();

  Color color{1, 1, 1, 1};
  // A map drawn by hand, top row first; its last row is y = 0. Other characters are empty cells.
  std::vector<std::string> rows;
  OrderedMap<std::string, Symbol> legend;

 private:
  friend class TileMapRenderer;
  friend class TilePictures;

  struct Cell {
    const Tile* tile = nullptr;
    uint8_t turns = 0;
  };

  const Cell* Find(Vec2i cell) const;
  void GrowToHold(Vec2i cell);
  // Writes the four corners, in local units and tinted, of the quad that a cell's tile is drawn with; its
  // tile, or null for a cell with nothing to draw.
  const Tile* TileQuad(Vec2i cell, Color tint, Vertex* corners) const;

  std::vector<Cell> cells;
  Vec2i storeMin{0, 0};
  Vec2i storeSize{0, 0};
  Vec2i usedMin{0, 0};
  Vec2i usedMax{0, 0};  // exclusive
  float reach = 0;      // the farthest that any of its sprites lies from its pivot
  int revision = 0;
};

// Draws the tile map of its object, as far as it is in view.
class TileMapRenderer final : public Renderer {
  ENGINE_CLASS(TileMapRenderer)

  TileMapRenderer();
  ~TileMapRenderer() override;

  void Draw(Batch& batch) override;
  std::optional<Bounds> LocalBounds() const override;

  // A map on the same grid that is drawn after this one, perhaps a little nearer the eye. A cell of ours
  // that it hides, one whose own tile and the cover's tiles on it and next to it towards the eye are solid
  // and fill their cells, is not drawn: the picture is the same without it, and the processor is spared.
  Ref<TileMap> cover;

 private:
  std::unique_ptr<TilePictures> pictures;  // where the batch asks for them
  std::vector<Vertex> fills;               // the corners of the plain quads that the pictures leave out
};

}  // namespace engine
