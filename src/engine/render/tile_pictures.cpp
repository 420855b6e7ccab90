#include "engine/render/tile_pictures.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/clock.h"
#include "engine/render/graphics.h"
#include "engine/render/tile_map.h"

namespace engine {
namespace {

constexpr int kPieceCells = 8;
// A pixel of the neighbours' tiles around each picture, so that filtering at its edge reads what lies there.
constexpr int kBorder = 1;
// What is known of which cells the map paints: a picture's own and the ring of cells around them.
constexpr int kKnownSide = kPieceCells + 2;
// A nearer view paints the pictures again, but only once a cell is drawn this much larger than it holds;
// the pictures start with that much to spare, so that small zooms do not paint them at all.
constexpr float kSpareScale = 1.15f;
constexpr int kFewestPixelsPerCell = 4;
constexpr int kMostPixelsPerCell = 128;
// Pictures out of view for this many draws are let go; every so many draws they are looked over.
constexpr int64_t kUnseenDraws = 180;
constexpr int64_t kLookOverEvery = 60;

int FloorDivide(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

// Where a cell of a picture or of the ring around it is in what is known of them.
size_t KnownAt(Vec2i cell, Vec2i first) { return (cell.y - first.y + 1) * kKnownSide + cell.x - first.x + 1; }

// Joins an area to one of the same pass that it continues in a straight line, or adds it.
void AddArea(std::vector<Graphics::PaintedAgain>& passes, const Graphics::PaintedAgain& added) {
  const glm::ivec4 a = added.within;
  for (Graphics::PaintedAgain& pass : passes) {
    glm::ivec4& b = pass.within;
    if (pass.viewProjection != added.viewProjection) continue;
    if (b.x == a.x && b.z == a.z && b.y + b.w == a.y) {
      b.w += a.w;
      return;
    }
    if (b.y == a.y && b.w == a.w && b.x + b.z == a.x) {
      b.z += a.z;
      return;
    }
  }
  passes.push_back(added);
}

}  // namespace

TilePictures::TilePictures() = default;
TilePictures::~TilePictures() = default;

void TilePictures::FitTo(float pixelsPerUnit, Vec2 cellSize) {
  const float wanted = pixelsPerUnit * std::max(cellSize.x, cellSize.y);
  if (pixelsPerCell >= wanted && pixelsPerCell <= wanted * kSpareScale * kSpareScale) return;
  pixelsPerCell =
      std::clamp(static_cast<int>(std::ceil(wanted * kSpareScale)), kFewestPixelsPerCell, kMostPixelsPerCell);
  // Kept to the frame's end like any other: a batch of this frame may still draw them.
  RetireAll();
}

void TilePictures::Draw(const TileMap& map, Batch& batch, Vec2i from, Vec2i to,
                        const std::function<bool(Vec2i)>& hidden, std::vector<Vertex>* fills) {
  if (Clock::FrameCount() != retiredInFrame) retired.clear();
  if (map.Revision() != revision) {
    revision = map.Revision();
    RetireAll();
  }
  const Vec2 cellSize = map.CellSize();
  FitTo(batch.tilePixelsPerUnit, cellSize);
  ++draws;
  const float side = kPieceCells * pixelsPerCell + 2 * kBorder;
  for (int pieceY = FloorDivide(to.y, kPieceCells); pieceY >= FloorDivide(from.y, kPieceCells); --pieceY) {
    for (int pieceX = FloorDivide(from.x, kPieceCells); pieceX <= FloorDivide(to.x, kPieceCells); ++pieceX) {
      Piece& piece = PieceAt(map, {pieceX, pieceY});
      piece.lastDrawn = draws;
      if (!piece.picture) continue;
      const Vec2i first = Vec2i(pieceX, pieceY) * kPieceCells;
      const Vec2i low = glm::max(from, first);
      const Vec2i high = glm::min(to, first + kPieceCells - 1);
      // The cells that show are joined into rectangles, each one quad: a software renderer paints a large
      // quad's pixels for much less than those of small ones along their edges. A plain quad of one colour
      // reads no picture, which spares it most of what the wide dark tops of the walls cost.
      enum Kind : uint8_t { kNone, kPictured, kPlain };
      std::array<Kind, kPieceCells * kPieceCells> kinds{};
      const auto index = [&](int column, int row) {
        return (row - first.y) * kPieceCells + column - first.x;
      };
      for (int y = low.y; y <= high.y; ++y) {
        for (int x = low.x; x <= high.x; ++x) {
          if (!piece.painted[KnownAt({x, y}, first)] || hidden({x, y})) continue;
          kinds[index(x, y)] = fills && piece.fills[index(x, y)].a > 0 ? kPlain : kPictured;
        }
      }
      const auto corner = [&](int column, int row) {
        const Vec2 uv = (Vec2(Vec2i(column, row) - first) * static_cast<float>(pixelsPerCell) +
                         static_cast<float>(kBorder)) /
                        side;
        return Vertex{Vec3(Vec2(column, row) * cellSize, 0), uv, map.color};
      };
      for (int top = high.y; top >= low.y; --top) {
        for (int x = low.x; x <= high.x; ++x) {
          const Kind kind = kinds[index(x, top)];
          if (kind == kNone) continue;
          const Color color = piece.fills[index(x, top)];
          const auto same = [&](int column, int row) {
            return kinds[index(column, row)] == kind &&
                   (kind != kPlain || piece.fills[index(column, row)] == color);
          };
          int end = x + 1;
          while (end <= high.x && same(end, top)) ++end;
          const auto rowSame = [&](int row) {
            for (int column = x; column < end; ++column) {
              if (!same(column, row)) return false;
            }
            return true;
          };
          int bottom = top;
          while (bottom > low.y && rowSame(bottom - 1)) --bottom;
          for (int row = bottom; row <= top; ++row) {
            for (int column = x; column < end; ++column) kinds[index(column, row)] = kNone;
          }
          Vertex corners[] = {corner(x, bottom), corner(end, bottom), corner(end, top + 1),
                              corner(x, top + 1)};
          if (kind == kPictured) {
            batch.AddQuad(piece.picture.get(), corners);
          } else {
            for (const Vertex& plain : corners)
              fills->push_back({plain.position, Vec2(0), color * map.color});
          }
          x = end - 1;
        }
      }
    }
  }
  if (draws % kLookOverEvery == 0) ForgetUnseen();
}

TilePictures::Piece& TilePictures::PieceAt(const TileMap& map, Vec2i at) {
  const auto [found, added] = pieces.try_emplace({at.x, at.y});
  if (added) Paint(map, at, found->second);
  return found->second;
}

void TilePictures::Paint(const TileMap& map, Vec2i at, Piece& into) {
  const Vec2 cellSize = map.CellSize();
  const Vec2i first = at * kPieceCells;
  const Vec2i last = first + kPieceCells;  // exclusive
  const int reach = static_cast<int>(std::ceil(map.reach / std::min(cellSize.x, cellSize.y))) + 1;
  into.painted.assign(kKnownSide * kKnownSide, false);
  into.fills.assign(kPieceCells * kPieceCells, Color::Clear());
  std::array<int, kPieceCells * kPieceCells> reached{};  // by how many tiles
  painting.Clear();
  bool any = false;
  // In the order the map draws them, so that tiles that overlap lie as they would.
  for (int y = last.y - 1 + reach; y >= first.y - reach; --y) {
    for (int x = first.x - reach; x < last.x + reach; ++x) {
      Vertex corners[4];
      const Tile* tile = map.TileQuad({x, y}, {1, 1, 1, 1}, corners);
      if (tile == nullptr) continue;
      Vec2 low(corners[0].position), high(corners[0].position);
      for (const Vertex& corner : corners) {
        low = glm::min(low, Vec2(corner.position));
        high = glm::max(high, Vec2(corner.position));
      }
      constexpr float kSlack = 1e-3f;
      const Vec2i lowCell(glm::floor(low / cellSize + kSlack));
      const Vec2i highCell(glm::ceil(high / cellSize - kSlack));  // exclusive
      // A tile in the cells around still paints the border.
      if (glm::any(glm::greaterThan(lowCell, last)) || glm::any(glm::lessThan(highCell, first))) continue;
      const Vec2i covers0 = glm::max(lowCell, first - 1);
      const Vec2i covers1 = glm::min(highCell, last + 1);
      for (int row = covers0.y; row < covers1.y; ++row) {
        for (int column = covers0.x; column < covers1.x; ++column) {
          into.painted[KnownAt({column, row}, first)] = true;
          const Vec2i own = Vec2i(column, row) - first;
          if (glm::all(glm::greaterThanEqual(own, Vec2i(0))) &&
              glm::all(glm::lessThan(own, Vec2i(kPieceCells))))
            ++reached[own.y * kPieceCells + own.x];
        }
      }
      const Vec2i own = Vec2i(x, y) - first;
      if (tile->fill.a >= 1 && corners[0].color.a >= 1 && lowCell == Vec2i(x, y) &&
          highCell == Vec2i(x + 1, y + 1) && glm::all(glm::greaterThanEqual(own, Vec2i(0))) &&
          glm::all(glm::lessThan(own, Vec2i(kPieceCells))))
        into.fills[own.y * kPieceCells + own.x] = tile->fill * corners[0].color;
      painting.SetSolid(tile->opaque && corners[0].color.a >= 1);
      painting.AddQuad(&tile->sprite->GetTexture(), corners);
      any = true;
    }
  }
  // Only where no other tile reaches.
  for (size_t cell = 0; cell < reached.size(); ++cell) {
    if (reached[cell] != 1) into.fills[cell] = Color::Clear();
  }
  if (!any) return;
  const int side = kPieceCells * pixelsPerCell + 2 * kBorder;
  into.picture = std::make_unique<RenderTexture>(side, side);
  into.picture->name = "Tile picture";
  const Vec2 border = cellSize * (static_cast<float>(kBorder) / pixelsPerCell);
  const Vec2 low = Vec2(first) * cellSize - border;
  const Vec2 high = Vec2(last) * cellSize + border;
  Mat4 flatten = glm::ortho(low.x, high.x, low.y, high.y);
  flatten[2].z = 0;
  // Filtering at the edge of a cell that is drawn reads half a pixel into the next. Where the map paints
  // nothing there, as at the edge of a level's part whose floor goes on in the next part's map, a clear pixel
  // would be mixed in and show as a dark seam across the floor. So the pixels next to such an edge take the
  // edge's own: the tiles painted again, moved a pixel that way, only on those pixels.
  const auto known = [&](Vec2i cell) { return static_cast<bool>(into.painted[KnownAt(cell, first)]); };
  const auto pixelOf = [&](int cell, int firstCell) { return kBorder + (cell - firstCell) * pixelsPerCell; };
  std::vector<Graphics::PaintedAgain> again;
  for (int y = first.y; y < last.y; ++y) {
    for (int x = first.x; x < last.x; ++x) {
      if (!known({x, y})) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || known({x + dx, y + dy})) continue;
          // The pixels of the next cell along this one's edge, or at its corner.
          const auto span = [&](int step, int cell, int firstCell) {
            const int start = pixelOf(cell, firstCell);
            return step == 0  ? Vec2i(start, pixelsPerCell)
                   : step > 0 ? Vec2i(start + pixelsPerCell, 1)
                              : Vec2i(start - 1, 1);
          };
          const Vec2i across = span(dx, x, first.x), up = span(dy, y, first.y);
          const Vec2 moved = Vec2(dx, dy) * cellSize / static_cast<float>(pixelsPerCell);
          AddArea(again, {glm::translate(flatten, Vec3(moved, 0)), {across.x, up.x, across.y, up.y}});
        }
      }
    }
  }
  Graphics::PaintInto(*into.picture, painting, flatten, again);
}

void TilePictures::ForgetUnseen() {
  for (auto piece = pieces.begin(); piece != pieces.end();) {
    if (draws - piece->second.lastDrawn > kUnseenDraws) {
      Retire(piece++);
    } else {
      ++piece;
    }
  }
}

void TilePictures::Retire(std::map<std::pair<int, int>, Piece>::iterator piece) {
  if (piece->second.picture) retired.push_back(std::move(piece->second.picture));
  retiredInFrame = Clock::FrameCount();
  pieces.erase(piece);
}

void TilePictures::RetireAll() {
  while (!pieces.empty()) Retire(pieces.begin());
}

}  // namespace engine
