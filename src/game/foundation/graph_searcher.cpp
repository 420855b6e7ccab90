#include "game/foundation/graph_searcher.h"

#include "game/foundation/helpers/geometry.h"

namespace game {
namespace {

uint8_t EncodeStep(IntVector2 step) { return static_cast<uint8_t>((step.x + 1) | (step.y + 1) << 4); }
IntVector2 DecodeStep(uint8_t code) { return {(code & 0xF) - 1, (code >> 4) - 1}; }

}  // namespace

GraphSearcher_BFS2D::GraphSearcher_BFS2D(IntVector2 size)
    : size(size), points(static_cast<size_t>(std::max(size.x, 0)) * std::max(size.y, 0)) {
  queue.reserve(std::max(size.x + size.y, 0));
  visitedPointIndexes.reserve(std::max(2 * (size.x + size.y), 0));
}

void GraphSearcher_BFS2D::Restart() {
  // Once the stamp comes round again, old records would pass for entered ones: clear them instead.
  if (++currentSeq == 0) {
    std::ranges::fill(points, Point{});
    currentSeq = 1;
  }
  queue.clear();
}

void GraphSearcher_BFS2D::AddInitialPoint(IntVector2 cell) {
  if (!Contains(cell)) return;
  const uint32_t index = P2I(cell);
  points[index] = {.seq = currentSeq, .fromPreviousOffset = InvalidIndex, .depth = 0};
  queue.push_back(index);
}

void GraphSearcher_BFS2D::ExecuteSearch() {
  visitedPointIndexes.clear();
  const std::span<const IntVector2> offsets =
      edgeType == GraphEdgeType::Near4 ? std::span<const IntVector2>(CommonFunctions::Near4PointAdd)
                                       : CommonFunctions::Near8PointAdd;
  const int64_t loopLimit = int64_t{size.x} * size.y;
  int64_t count = 0;
  for (size_t head = 0; head < queue.size(); ++head) {
    const uint32_t index = queue[head];
    const IntVector2 cell = I2P(index);
    VisitNode(cell);
    visitedPointIndexes.push_back(index);
    if (++count > loopLimit) {
      LogError("LoopBug {} ({}, {})", count, size.x, size.y);
      break;
    }
    const int depth = points[index].depth;
    if (maxDepth != 0 && depth >= maxDepth) continue;
    for (const IntVector2 offset : offsets) TryEnter(cell + offset, offset, depth + 1);
  }
  queue.clear();
}

void GraphSearcher_BFS2D::TryEnter(IntVector2 cell, IntVector2 step, int depth) {
  if (!Contains(cell)) return;
  const uint32_t index = P2I(cell);
  Point& point = points[index];
  if (point.seq == currentSeq) return;
  // Written before the question, so that it can walk back through the cell's predecessors.
  point.depth = static_cast<uint16_t>(depth);
  point.fromPreviousOffset = EncodeStep(step);
  if (!CheckNearNode(cell)) return;
  points[index].seq = currentSeq;
  queue.push_back(index);
}

IntVector2 GraphSearcher_BFS2D::I2P(uint32_t index) const {
  if (size.x == 0) return {static_cast<int>(index), 0};
  return {static_cast<int>(index % size.x), static_cast<int>(index / size.x)};
}

bool GraphSearcher_BFS2D::TryGetPreviousPoint(IntVector2 cell, IntVector2& previous) const {
  const uint8_t code = points[P2I(cell)].fromPreviousOffset;
  if (code == InvalidIndex) {
    previous = {};
    return false;
  }
  previous = cell - DecodeStep(code);
  return true;
}

IntVector2 GraphSearcher_BFS2D::GetPreviousPoint(IntVector2 cell) const {
  IntVector2 previous;
  TryGetPreviousPoint(cell, previous);
  return previous;
}

std::vector<IntVector2> GraphSearcher_BFS2D::GetVisitedPoints() const {
  std::vector<IntVector2> cells;
  cells.reserve(visitedPointIndexes.size());
  for (const uint32_t index : visitedPointIndexes) cells.push_back(I2P(index));
  return cells;
}

std::vector<GraphSearcher_BFS2D::VisitedPoint> GraphSearcher_BFS2D::GetVisitedPointInfos() const {
  std::vector<VisitedPoint> list;
  GetVisitedPointInfos(list);
  return list;
}

void GraphSearcher_BFS2D::GetVisitedPointInfos(std::vector<VisitedPoint>& list) const {
  list.clear();
  list.reserve(visitedPointIndexes.size());
  for (const uint32_t index : visitedPointIndexes) list.push_back({I2P(index), points[index].depth});
}

}  // namespace game
