/*
 * Turns sorting layer names into ranks through a list loaded on the first request, and enters
 * sorting groups in the render queue.
 */
#include "engine/render/sorting.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "engine/render/device/render_queue.h"

namespace engine {
namespace {

constexpr const char* kAddress = "Engine/SortingLayers.asset";

std::vector<std::string> LoadNames() {
  const SortingLayers* layers = Assets::Load<SortingLayers>(kAddress);
  return layers ? layers->names : std::vector<std::string>{"Default"};
}

}  // namespace

ENGINE_DESCRIBE(SortingLayers) {
  type.Base<Asset>();
  type.Field("names", &SortingLayers::names);
}

int SortingLayers::Rank(std::string_view name) {
  static std::vector<std::string> known = LoadNames();
  // For an unknown name this is the list's length: with only "Default" known, a new name gets 1.
  // Appending it below makes later calls return the same rank without another warning.
  const auto rank = std::ranges::find(known, name) - known.begin();
  if (rank == std::ssize(known)) {
    LogWarning("There is no sorting layer \"{}\"", name);
    known.emplace_back(name);
  }
  return static_cast<int>(rank);
}

ENGINE_DESCRIBE(SortingGroup) {
  type.Base<Component>();
  type.Field("sortingLayer", &SortingGroup::sortingLayer);
  type.Field("sortingOrder", &SortingGroup::sortingOrder);
}

void SortingGroup::OnEnable() { RenderQueue::Add(*this); }

}  // namespace engine
