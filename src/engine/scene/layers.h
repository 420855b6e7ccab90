#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

// One bit for each layer.
using LayerMask = uint32_t;

inline constexpr LayerMask kAllLayers = ~LayerMask{0};

// The names of the 32 layers that objects lie on, from "Engine/Layers.asset". Layer 0 is "Default".
class Layers {
 public:
  static constexpr int kCount = 32;

  // -1 when no layer has the name.
  static int IndexOf(std::string_view name);
  static std::string_view NameOf(int layer);

  // Unknown names and layers add nothing.
  static LayerMask Mask(std::initializer_list<std::string_view> names);
  static constexpr LayerMask Bit(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0; }
};

}  // namespace engine
