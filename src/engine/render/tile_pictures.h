#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/maths.h"
#include "engine/render/batch.h"

namespace engine {

class RenderTexture;
class TileMap;

// The cells of a tile map painted once into pictures of a few cells square, then drawn from those as a few
// rectangles of the cells that show. A software renderer pays for every small triangle and its edges:
// measured in a level with one painting thread, the world took 10 ms a frame in place of 13, from far fewer
// triangles. The pictures are painted again when the map changes or the view comes much nearer, and those
// out of view for a while are let go.
class TilePictures {
 public:
  TilePictures();
  ~TilePictures();

  // Adds the cells from `from` to `to`, both included, leaving out those that `hidden` answers for. The batch
  // keeps its material, which is drawn with the map's colour. With `fills`, a cell that a tile of one colour
  // fills, and no other tile reaches, goes there instead as the corners of a plain quad, already tinted.
  void Draw(const TileMap& map, Batch& batch, Vec2i from, Vec2i to, const std::function<bool(Vec2i)>& hidden,
            std::vector<Vertex>* fills = nullptr);

 private:
  struct Piece {
    std::unique_ptr<RenderTexture> picture;  // none where no tile reaches
    std::vector<bool> painted;  // the cells that some tile paints on, row by row, with a ring of cells around
    std::vector<Color> fills;   // of its own cells, row by row: the one colour of a plain one, or clear
    int64_t lastDrawn = 0;
  };

  Piece& PieceAt(const TileMap& map, Vec2i piece);
  void Paint(const TileMap& map, Vec2i piece, Piece& into);
  void ForgetUnseen();
  // How many pixels a cell gets, for a view that shows this many a unit.
  void FitTo(float pixelsPerUnit, Vec2 cellSize);

  // Lets pictures go, keeping them until the next frame, since this one's batches may still draw them.
  void Retire(std::map<std::pair<int, int>, Piece>::iterator piece);
  void RetireAll();

  std::map<std::pair<int, int>, Piece> pieces;
  std::vector<std::unique_ptr<RenderTexture>> retired;
  int retiredInFrame = -1;
  Batch painting;
  int revision = -1;
  int pixelsPerCell = 0;
  int64_t draws = 0;
};

}  // namespace engine
