#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"

namespace engine {
namespace {

struct Animated {
  bool IsRunning() const { return component && component->IsActiveAndEnabled(); }

  Ref<Component> component;
  void (*step)(Component&);
};

std::vector<Animated> animated;

class AnimationSystem final : public System {
 public:
  void Run(Stage stage) override {
    if (stage != Stage::Animation) return;
    std::erase_if(animated, [](const Animated& each) { return !each.IsRunning(); });
    // What an event's receiver enables joins the list, and starts with the next frame.
    for (size_t i = 0, count = animated.size(); i < count; ++i) {
      if (animated[i].IsRunning()) Guarded("animation", [&] { animated[i].step(*animated[i].component); });
    }
  }

  void Stop() override { animated.clear(); }
};

}  // namespace

ENGINE_SYSTEM(AnimationSystem, 30);

void AnimateWhileEnabled(Component& component, void (*step)(Component&)) {
  const auto isIt = [&](const Animated& each) { return each.component == &component; };
  if (std::ranges::none_of(animated, isIt)) animated.push_back({&component, step});
}

}  // namespace engine
