#pragma once

#include "engine/scene/scenes.h"
#include "game/prelude.h"

namespace game {

// The base of a plain object of which one is in use. That one is made on first use; an object that
// is constructed elsewhere stays an ordinary one until SetAsInstance.
template <class T>
class SingletonClass {
 public:
  // Null only after the instance has been destroyed with none set in its place.
  static T* Instance() {
    if (!made) {
      made = true;
      isMakingFirst = true;
      first = new T();
    }
    return static_cast<T*>(instance);
  }

  // Null, without making one, while there is none.
  static T* ExistingInstance() { return static_cast<T*>(instance); }

  // The previous instance is left as it is.
  void SetAsInstance() {
    made = true;
    instance = this;
  }

  virtual ~SingletonClass() {
    if (instance == this) instance = nullptr;
  }

 protected:
  // Registers before T's constructor runs, which may therefore use Instance.
  SingletonClass() {
    if (std::exchange(isMakingFirst, false) || (made && !instance)) instance = this;
  }
  SingletonClass(const SingletonClass&) = default;
  SingletonClass& operator=(const SingletonClass&) = default;

 private:
  static inline SingletonClass* instance = nullptr;
  static inline SingletonClass* first = nullptr;  // Lasts as long as the process.
  static inline bool made = false;
  static inline bool isMakingFirst = false;
};

// Puts the component on a new object that is named after its type.
inline void CreateNamedObject(std::unique_ptr<Component> component) {
  SceneObject& object = SceneObject::Create(std::string(component->TypeName()));
  object.AddComponent(std::move(component));
}

// The base of a component of which a scene holds one. A second one destroys its whole object, unless it
// asks to replace the first. Overrides of the two hooks call the base's.
template <class T>
class SingletonComponent : public Component {
 public:
  static T* Instance() { return static_cast<T*>(instance.Get()); }
  static T* TryCreateInstance() {
    if (!instance) CreateNamedObject(std::make_unique<T>());
    return Instance();
  }

 protected:
  virtual bool IsKeptAcrossScenes() const { return false; }
  virtual bool IsDestroyOld() const { return false; }

  void OnCreate() override {
    if (!instance) {
      instance = this;
      if (IsKeptAcrossScenes()) Scenes::KeepAcrossLoads(Object());
    } else if (IsDestroyOld()) {
      Destroy(std::exchange(instance, this).Get());
    } else {
      Destroy(&Object());
    }
  }

  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 private:
  static inline Ref<Component> instance;
};

// What happens when a second SingletonComponentAlter of one type comes to life.
enum class InstanceMode {
  KeepAcrossScenes = 1,
  ReplaceOld = 2,
  DestroyOldOnReplace = 4,

  Individual = 0,
  HoldFirst = KeepAcrossScenes,
  HoldLatest_ReserveOld = KeepAcrossScenes | ReplaceOld,
  HoldLatest_DestoryOld = KeepAcrossScenes | ReplaceOld | DestroyOldOnReplace,
};

// A single-instance component that hears of scene changes. A second one that does not replace the first
// destroys only itself. Overrides of the two hooks call the base's.
template <class T>
class SingletonComponentAlter : public Component {
 public:
  using InstanceMode = game::InstanceMode;

  static T* Instance() { return static_cast<T*>(instance.Get()); }
  static T* TryCreateInstance() {
    if (!instance) CreateNamedObject(std::make_unique<T>());
    return Instance();
  }

  // Stops keeping it, so that it goes with the current scene.
  void DestroyOnUnload() { Scenes::ReturnToScene(Object()); }

 protected:
  virtual InstanceMode Mode() const { return InstanceMode::Individual; }
  // When it becomes the instance.
  virtual void Init() {}
  // On the instance, when another one comes to life.
  virtual void OnMeetNewInstance() {}
  virtual void OnUnloadScene() {}
  virtual void OnLoadScene() {}

  void OnCreate() override {
    if (const Ref<SingletonComponentAlter> old = instance) {
      old->OnMeetNewInstance();
      if (!HasAnyFlag(Mode(), InstanceMode::ReplaceOld)) return Destroy(this);
      if (HasAnyFlag(Mode(), InstanceMode::DestroyOldOnReplace)) Destroy(old.Get());
    }
    RegisterInstance(this);
  }

  void OnDestroy() override {
    Scenes::OnLoaded().Unsubscribe(this);
    Scenes::OnUnloaded().Unsubscribe(this);
    if (instance == this) instance = nullptr;
  }

 private:
  void RegisterInstance(SingletonComponentAlter* thisInstance) {
    instance = thisInstance;
    Scenes::OnLoaded().Subscribe(
        thisInstance, [thisInstance](const std::string& scene) { thisInstance->OnLoadSceneCallback(scene); });
    Scenes::OnUnloaded().Subscribe(thisInstance, [thisInstance](const std::string& scene) {
      thisInstance->OnUnloadSceneCallback(scene);
    });
    thisInstance->Init();
    if (HasAnyFlag(thisInstance->Mode(), InstanceMode::KeepAcrossScenes))
      Scenes::KeepAcrossLoads(thisInstance->Object());
  }
  // The scene's own name is of no interest to the hooks.
  void OnLoadSceneCallback(const std::string&) { OnLoadScene(); }
  void OnUnloadSceneCallback(const std::string&) { OnUnloadScene(); }

  static inline Ref<SingletonComponentAlter> instance;
};

}  // namespace game
