// The kit's base for components of which one exists: found in the scene, or made on an object of its own
// that outlives scene loads. Asking for it from two threads at once still makes one.
#pragma once

#include <fmt/format.h>

#include <mutex>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"

namespace sdk::kit {

template <class T>
class Singleton : public engine::Component {
 public:
  static T& Inst() {
    // Held for the whole look-up, which may come back here from the new component's own start.
    const std::scoped_lock locked(Lock());
    engine::Ref<T>& instance = Instance();
    if (instance) return *instance;
    const std::vector<T*> found = engine::Scenes::FindComponents<T>(/*includeInactive=*/true);
    if (found.size() > 1) {
      engine::LogError(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening "
          "the scene might fix it.");
    }
    if (!found.empty()) {
      instance = engine::Ref<T>(found.front());
    } else {
      engine::SceneObject& object =
          engine::SceneObject::Create(fmt::format("(singleton) sdk::{}", T::StaticType().name));
      instance = engine::Ref<T>(&object.AddComponent<T>());
      engine::Scenes::KeepAcrossLoads(object);
    }
    WatchQuit();
    return *instance;
  }

  // When the application quits, the instance's object goes.
  static void OnApplicationQuit() {
    const std::scoped_lock locked(Lock());
    if (engine::Ref<T>& instance = Instance()) engine::Destroy(&instance->Object());
    Instance() = {};
  }

 private:
  static engine::Ref<T>& Instance() {
    static engine::Ref<T> instance;
    return instance;
  }
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
  static void WatchQuit() {
    static const bool watching =
        (engine::Application::OnQuitting().Subscribe([] { OnApplicationQuit(); }), true);
    (void)watching;
  }
};

}  // namespace sdk::kit
