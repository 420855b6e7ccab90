#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/scene_object.h"

namespace engine {

// The one loaded scene, and the objects that outlast it. The scene "main" is the asset "Scenes/main.scene",
// whose root's children become the scene's roots.
class Scenes {
 public:
  // Carried out at the start of the next frame; the last request wins. Then, in order: the old objects'
  // destruction hooks, OnUnloaded, the new objects' creation hooks, OnLoaded, start hooks.
  static void Load(std::string name);
  static bool IsLoading();
  // Empty before the first load.
  static const std::string& Current();
  // Goes up by one as each scene unloads, so that long work can tell that its scene has gone.
  static int Generation();

  static Event<const std::string&>& OnUnloaded();
  static Event<const std::string&>& OnLoaded();

  // Only roots are kept: the object is made one.
  static void KeepAcrossLoads(SceneObject& object);
  static void ReturnToScene(SceneObject& object);

  static const std::vector<Transform*>& Roots() { return MutableRoots(); }
  // The first active object with that name or tag; null when there is none.
  static SceneObject* Find(std::string_view name);
  static SceneObject* FindWithTag(std::string_view tag);

  template <class T>
  static std::vector<T*> FindComponents(bool includeInactive = false) {
    std::vector<T*> all;
    Search(includeInactive, [&](const SceneObject& each) { return each.Collect(all), false; });
    return all;
  }
  template <class T>
  static T* FindComponent(bool includeInactive = false) {
    T* found = nullptr;
    Search(includeInactive, [&](const SceneObject& each) { return (found = each.GetComponent<T>()); });
    return found;
  }

 private:
  friend class Application;
  friend class Transform;

  static std::vector<Transform*>& MutableRoots();
  static SceneObject* Search(bool includeInactive, SceneObject::Test test);
  static void CarryOutLoad();
  static void Unload(bool includingKept);
  static void CarryOutDestruction();
  static void Reset();
};

}  // namespace engine
