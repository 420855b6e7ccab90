/*
 * Builds a random tree of nodes on a coarse grid and turns it into floor cells. The tree starts as
 * one node at the origin, and AddBranch extends it by a walk of weighted random steps that jumps
 * to another node when it gets stuck. The node list, the set of taken positions and their bounding
 * box describe the same nodes and have to grow together. ToCells only reads the tree, so it
 * belongs after the last branch.
 */
#include "game/level/generation/layout/frame_builder.h"

#include "game/foundation/helpers/random_picks.h"
#include "game/level/generation/layout/cell_shapes.h"

namespace game {
namespace {

constexpr float kMinBranchTurn = 30;
constexpr float kWeightScale = 1000;

// How strongly a branch is drawn ahead, to its sides and back.
struct Lean {
  float degrees;
  float weight;
};
constexpr Lean kLeans[] = {{0, 5}, {90, 2.5f}, {-90, 2.5f}, {180, 1}};

}  // namespace

FrameBuilder::FrameBuilder(const Shape& shape, float headingDegrees)
    : shape(shape), mainDirection(Rotated({0, 1}, headingDegrees)) {}

bool FrameBuilder::AddBranch(int length) {
  size_t current = RandomNode();
  // There is always a leaf, so this ends.
  while (frame[current].connected == ConnectDirection::All) current = RandomNode();
  // A turn of 30 to 330 degrees keeps a branch at least 30 degrees off the direction of the one
  // before, to either side.
  mainDirection = Rotated(mainDirection, Random::Range(kMinBranchTurn, 360 - kMinBranchTurn));
  const std::vector<WeightDirection> directions = WeighDirections();
  LogInfo("Len {}", length);
  for (const WeightDirection& each : directions) LogInfo("directionWeight {} {}", each.value, each.weight);
  const auto isStuck = [&](FrameNode& node) { return Candidates(node, directions).empty(); };

  for (int i = 0; i < length; ++i) {
    // The whole frame has to be tested before the draw below, which would never end with no free
    // node left. Nodes already placed stay when this answers false.
    if (isStuck(frame[current]) && std::ranges::all_of(frame, isStuck)) return false;
    while (isStuck(frame[current])) current = RandomNode();

    std::vector<WeightDirection> candidates = Candidates(frame[current], directions);
    const ConnectDirection direction = CommonFunctions::RandomWeightElement(candidates)->value;
    const IntVector2 pos = frame[current].pos + DirectionToOffset(direction);
    frame[current].connected |= direction;
    // An index survives the reallocation that push_back may cause; a reference to the node would
    // not.
    current = frame.size();
    frame.push_back({pos, DirectionRevert(direction)});
    visited.insert(pos);
    box.Include(pos);
  }
  return true;
}

size_t FrameBuilder::RandomNode() const { return Random::Range(0, static_cast<int>(frame.size())); }

std::vector<FrameBuilder::WeightDirection> FrameBuilder::WeighDirections() const {
  std::vector<WeightDirection> directions;
  for (ConnectDirection direction : AllDirections) {
    float pull = 0;
    for (const Lean& lean : kLeans) {
      const float along = Dot(Rotated(mainDirection, lean.degrees), DirectionToOffset(direction).ToVector2());
      pull += lean.weight * std::max(along, 0.0f);
    }
    // With the main direction along an axis the weights are about 5000 ahead, 2500 to each side
    // and 1000 back. At 45 degrees the two nearer directions get about 5303 each and the others
    // about 2475, so the lean alone rules out no direction.
    directions.emplace_back(direction, TruncateToInt(pull * kWeightScale));
  }
  return directions;
}

std::vector<FrameBuilder::WeightDirection> FrameBuilder::Candidates(
    FrameNode& node, const std::vector<WeightDirection>& directions) {
  if (IsSolid()) node.connected = CheckNearExist(visited, node.pos);
  std::vector<WeightDirection> candidates = directions;
  std::erase_if(candidates, [&](const WeightDirection& each) { return !CanGrow(node, each.value); });
  return candidates;
}

bool FrameBuilder::CanGrow(const FrameNode& node, ConnectDirection direction) const {
  const IntVector2 next = node.pos + DirectionToOffset(direction);
  if (HasAnyFlag(node.connected, direction) || visited.contains(next)) return false;
  // A new node may not stretch the box past the range. With a range of 4 and nodes from -1 to 2,
  // the next may lie from -2 to 3.
  if (!CellBox{box.max - shape.range, box.min + shape.range}.Contains(next)) return false;
  // Where nodes touch, one that met any but its parent would close a loop.
  return !IsSolid() || CheckNearExist(visited, next) == DirectionRevert(direction);
}

CellBox FrameBuilder::BlockOf(IntVector2 nodePos) const {
  const int inset = shape.cellSize / 2 - shape.frameSize / 2;
  return CellBox::Sized(nodePos * shape.cellSize + IntVector2{inset, inset},
                        {shape.frameSize, shape.frameSize});
}

CellList FrameBuilder::ToCells() const {
  LogInfo("frame origin count {} {} {}", frame.size(), box.min.ToString(), box.max.ToString());
  CellSet cells;
  const auto add = [&](const CellBox& block) {
    for (IntVector2 cell : block) cells.insert(cell);
  };
  const auto forEachLink = [&](const FrameNode& node, auto visit) {
    for (ConnectDirection side : AllDirections) {
      if (!IsSolid() && HasAnyFlag(node.connected, side)) visit(DirectionToOffset(side));
    }
  };

  // With a cell size of 10 and a frame size of 2, a block covers 4 to 5 and its copy, moved by a
  // reach of 4, covers 8 to 9. Cells 6 and 7 are left to the second pass.
  const int reach = shape.cellSize / 2 - shape.frameSize / 2;
  for (const FrameNode& node : frame) {
    const CellBox block = BlockOf(node.pos);
    add(block);
    forEachLink(node, [&](IntVector2 step) { add({block.min + step * reach, block.max + step * reach}); });
  }
  // With some sizes the two halves of a corridor fall short of each other.
  for (const FrameNode& node : frame) {
    forEachLink(node, [&](IntVector2 step) {
      CellBox corridor = BlockOf(node.pos);
      corridor.Include(BlockOf(node.pos + step).min);
      corridor.Include(BlockOf(node.pos + step).max);
      add(corridor);
    });
  }
  return {cells.begin(), cells.end()};
}

}  // namespace game
