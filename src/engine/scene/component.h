#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/described.h"

namespace engine {

class SceneObject;
class Transform;
struct Contact;

// One behaviour or property of a scene object. Refs to it test false once it is destroyed, and its memory
// lasts until the frame has ended. An exception in a hook is logged and goes no further.
class Component : public Referable, public Described {
  ENGINE_CLASS(Component)

  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& Object() const { return *object; }
  Transform& GetTransform() const;
  // Its object's.
  const std::string& Name() const;

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled, on an active object: between OnEnable and OnDisable.
  bool IsActiveAndEnabled() const { return running; }
  // OnCreate has run; never so in a template.
  bool IsCreated() const { return created; }

  // As SceneObject's; defined in scene_object.h.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Runs it to its first wait. It dies with the component, and when the object is deactivated; on an
  // inactive object it never starts.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

  // The physics calls this, on active objects. One that does not override it is not called again.
  virtual void OnContact(const Contact&);

  // Zero, unless the class marks itself as one that is looked for often, so that finding it needs no cast.
  uint8_t KindTag() const { return kindTag; }

 protected:
  uint8_t kindTag = 0;

  // When it is first on an active object, enabled or not.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  // Once, before its first update.
  virtual void OnStart() {}
  virtual void OnDisable() {}
  // Only after OnCreate.
  virtual void OnDestroy() {}

  // Its object, or one above it, got another parent. These three are called only until a class is found not
  // to override one: override them, but never call them.
  virtual void OnParentChanged();
  // Its object's children were added to, removed from or reordered.
  virtual void OnChildrenChanged();
  virtual void OnLayerChanged();

  // Per-frame hooks run by rising order, and within one order as the components were enabled.
  virtual int HookOrder() const { return 0; }
  // For one that has found, once started, that a per-frame hook it overrides has nothing to do for the rest
  // of its life: it leaves the hook's list, as one that does not override it does after its first frame.
  void LeaveFixedSteps();
  void LeaveLateFrames();

 private:
  friend class ComponentHooks;
  friend class PhysicsWorld;
  friend class SceneObject;
  friend class Transform;

  enum Hook { kFixedStep, kFrame, kLateFrame, kHookCount };
  // A bit for each notice that its class leaves alone.
  enum Notice : uint8_t { kParentNotice = 1, kChildrenNotice = 2, kLayerNotice = 4 };

  // Override these, but never call them: each takes the component off its list, so that a hook which is not
  // overridden costs nothing after its first frame.
  virtual void OnFixedStep();
  virtual void OnFrame();
  virtual void OnLateFrame();

  void Wake();
  void UpdateRunning();
  void End();

  SceneObject* object = nullptr;
  std::array<int, kHookCount> placeInHookList{-1, -1, -1};
  std::array<bool, kHookCount> lacksHook{};
  bool enabled = true;
  bool created = false;
  bool running = false;
  bool started = false;
  bool ending = false;
  bool hasRoutines = false;
  bool lacksContact = false;
  uint8_t lacksNotices = 0;
};

}  // namespace engine
