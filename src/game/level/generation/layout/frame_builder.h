#pragma once

#include <vector>

#include "game/foundation/types/map_types.h"
#include "game/foundation/weight_object.h"

namespace game {

struct FrameNode {
  IntVector2 pos;
  ConnectDirection connected = ConnectDirection::None;
};

// Grows the skeleton of a level: a tree of nodes on a coarse grid, whose links become corridors. Each branch
// leans in a direction of its own.
class FrameBuilder {
 public:
  struct Shape {
    IntVector2 range;   // the most that node positions may differ
    int cellSize = 0;   // cells from node to node
    int frameSize = 0;  // the width of a corridor; equal to `cellSize`, nodes touch
  };

  FrameBuilder(const Shape& shape, float headingDegrees);

  // Answers false when there was no room for all of its nodes.
  bool AddBranch(int length);
  const std::vector<FrameNode>& Nodes() const { return frame; }
  CellList ToCells() const;

 private:
  using WeightDirection = WeightT<ConnectDirection>;

  size_t RandomNode() const;
  std::vector<WeightDirection> WeighDirections() const;
  std::vector<WeightDirection> Candidates(FrameNode& node, const std::vector<WeightDirection>& directions);
  bool CanGrow(const FrameNode& node, ConnectDirection direction) const;
  bool IsSolid() const { return shape.cellSize <= shape.frameSize; }
  CellBox BlockOf(IntVector2 nodePos) const;

  Shape shape;
  Vec2 mainDirection;
  std::vector<FrameNode> frame{FrameNode{}};
  CellLookup visited{IntVector2{}};
  CellBox box;
};

}  // namespace game
