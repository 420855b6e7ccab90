/*
 * Loads the layer names from an asset on first use and answers lookups between names, indices and
 * masks from that one list.
 */
#include "engine/scene/layers.h"

#include "engine/assets/assets.h"
#include "engine/reflect/type.h"

namespace engine {
namespace {

class LayerNames final : public Asset {
  ENGINE_CLASS(LayerNames)

  std::vector<std::string> names;
};

ENGINE_DESCRIBE(LayerNames) { type.Base<Asset>().Field("names", &LayerNames::names); }

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    auto listed = dynamic_cast<LayerNames&>(Assets::Require("Engine/Layers.asset")).names;
    // Layers past the listed ones get empty names, so indices 0 to 31 are valid.
    listed.resize(Layers::kCount);
    return listed;
  }();
  return names;
}

}  // namespace

int Layers::IndexOf(std::string_view name) {
  const auto found = std::ranges::find(Names(), name);
  // An empty name would otherwise match an unnamed layer.
  return name.empty() || found == Names().end() ? -1 : static_cast<int>(found - Names().begin());
}

std::string_view Layers::NameOf(int layer) { return Bit(layer) ? Names()[layer] : std::string_view(); }

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  // Names at layers 0 and 3 give 1 | 8 = 9; an unknown one gives -1, whose bit is 0.
  for (const std::string_view name : names) mask |= Bit(IndexOf(name));
  return mask;
}

}  // namespace engine
