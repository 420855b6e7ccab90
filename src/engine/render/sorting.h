#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace engine {

// The settings asset "Engine/SortingLayers.asset": the names of the sorting layers, from back to front.
class SortingLayers final : public Asset {
  ENGINE_CLASS(SortingLayers)

  // Its place from the back. An unknown name is reported once and drawn in front of the known ones.
  static int Rank(std::string_view name);

  std::vector<std::string> names;
};

// Sorts all renderers at and below its object as one, by its own layer and order. Among themselves they keep
// their own order.
class SortingGroup final : public Component {
  ENGINE_CLASS(SortingGroup)

  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  void OnEnable() override;

 private:
  friend class RenderQueue;

  int64_t enabledAt = 0;
};

}  // namespace engine
