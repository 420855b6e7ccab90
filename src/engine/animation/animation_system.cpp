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
  void (*hint)(const Component&, int);
};

std::vector<Animated> animated;

class AnimationSystem final : public System {
 public:
  void Run(Stage stage) override {
    if (stage != Stage::Animation) return;
    std::erase_if(animated, [](const Animated& each) { return !each.IsRunning(); });
    // A frame steps a hundred skeletons or more, each reading little but from many places, and waits on
    // memory more than it works: those a few places ahead are asked for early, first the handle, then the
    // component, then what the component points at, and last what that points at.
    constexpr size_t kHandleAhead = 6;
    constexpr size_t kFetchAhead = 4;
    constexpr size_t kFollowAhead = 2;
    const auto hint = [](const Animated& ahead, int depth) {
      if (!ahead.hint) return;
      if (const Component* component = ahead.component.Get()) ahead.hint(*component, depth);
    };
    // What an event's receiver enables joins the list, and starts with the next frame.
    for (size_t i = 0, count = animated.size(); i < count; ++i) {
      if (i + kHandleAhead < count) __builtin_prefetch(animated[i + kHandleAhead].component.Identity());
      if (i + kFetchAhead < count) __builtin_prefetch(animated[i + kFetchAhead].component.Get());
      if (i + kFollowAhead < count) hint(animated[i + kFollowAhead], 0);
      if (i + 1 < count) hint(animated[i + 1], 1);
      if (animated[i].IsRunning()) Guarded("animation", [&] { animated[i].step(*animated[i].component); });
    }
  }

  void Stop() override { animated.clear(); }
};

}  // namespace

ENGINE_SYSTEM(AnimationSystem, 30);

void AnimateWhileEnabled(Component& component, void (*step)(Component&),
                         void (*hint)(const Component&, int)) {
  const auto isIt = [&](const Animated& each) { return each.component == &component; };
  if (std::ranges::none_of(animated, isIt)) animated.push_back({&component, step, hint});
}

}  // namespace engine
