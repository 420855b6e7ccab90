#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <vector>

namespace engine {

class Batch;
class Camera;
class Renderer;
class SortingGroup;
class SpriteMask;

// Knows the enabled renderers and masks, and paints those that a camera sees into a batch in their order.
class RenderQueue {
 public:
  static void Add(Renderer& renderer);
  static void Remove(Renderer& renderer);
  static void Add(SpriteMask& mask);
  static void Remove(SpriteMask& mask);
  static void Add(SortingGroup& group);

  // With `sharp`, what wants the screen's pixels goes there, and so does what follows it and lies over it,
  // but for tile maps, which stay in their picture: what the two batches paint may then lie out of order
  // only where a tile map lies over a label.
  void Draw(const Camera& camera, uint32_t layerMask, Batch& batch, Batch* sharp = nullptr);

 private:
  // Deeper groups do not sort; their renderers join the deepest one that does.
  static constexpr int kDeepestGroups = 3;

  struct Key {
    int layer = 0;
    int order = 0;
    float nearness = 0;
    int64_t enabledAt = 0;

    auto operator<=>(const Key&) const = default;
  };
  struct Item {
    std::array<Key, kDeepestGroups + 1> keys;  // the outermost group's first, the renderer's own last
    Renderer* renderer = nullptr;
  };

  static Item MakeItem(Renderer& renderer);
  static void DrawItem(Renderer& renderer, Batch& batch);

  std::vector<Item> items;
};

}  // namespace engine
