/*
 * Divides the floor into square patches with one byte of stain count for each. Init sizes the grid
 * that TryStain then fills; before it the grid is empty, so any position counts as outside.
 */
#include "game/fx/scenery/blood_manager.h"

namespace game {
namespace {

constexpr float kPatchSize = 1.28f;
constexpr int kStainsPerPatch = 2;

struct BloodGrid {
  Vec2i size{0};
  std::vector<uint8_t> stains;
};

BloodGrid& Floor() {
  static BloodGrid grid;
  return grid;
}

}  // namespace

void BloodManager::Init(float width, float height) {
  // Rounding up covers a partial last patch: a width of 10 gives 7.8, so 8 patches.
  const Vec2i size(std::max(CeilToInt(width / kPatchSize), 0), std::max(CeilToInt(height / kPatchSize), 0));
  Floor() = {size, std::vector<uint8_t>(static_cast<size_t>(size.x) * size.y)};
}

bool BloodManager::TryStain(Vec2 position) {
  BloodGrid& grid = Floor();
  const Vec2i patch(FloorToInt(position.x / kPatchSize), FloorToInt(position.y / kPatchSize));
  // Positions off the grid are allowed and not counted.
  if (patch.x < 0 || patch.y < 0 || patch.x >= grid.size.x || patch.y >= grid.size.y) return true;
  uint8_t& stains = grid.stains[static_cast<size_t>(patch.y) * grid.size.x + patch.x];
  if (stains >= kStainsPerPatch) return false;
  ++stains;
  return true;
}

}  // namespace game
