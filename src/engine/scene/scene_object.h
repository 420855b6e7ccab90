#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/function_ref.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"

namespace engine {

namespace detail {

// The classes already asked whether they are a T: each slot holds a class's identity, with the low bit set
// where it is one. Slots are filled once and never change, so threads may share them.
template <class T>
struct CastAnswers {
  static constexpr size_t kSlots = 32;
  inline static std::array<std::atomic<uintptr_t>, kSlots> slots{};
};

}  // namespace detail

// As dynamic_cast to T, with each class's answer remembered by its identity: a search over an object's
// components asks of the same few classes again and again, where a failed cast compares names along the
// bases.
template <class T, class From>
T* CastComponent(From* component) {
  if constexpr (std::is_base_of_v<T, From>) {
    return component;
  } else {
    static_assert(alignof(std::type_info) > 1);
    auto& slots = detail::CastAnswers<T>::slots;
    const auto type = reinterpret_cast<uintptr_t>(&typeid(*component));
    for (size_t probe = 0, i = (type >> 4) % slots.size(); probe < slots.size();
         ++probe, i = (i + 1) % slots.size()) {
      uintptr_t seen = slots[i].load(std::memory_order_relaxed);
      if (seen == 0) {
        T* answer = dynamic_cast<T*>(component);
        slots[i].compare_exchange_strong(seen, type | (answer ? 1 : 0), std::memory_order_relaxed);
        return answer;
      }
      if ((seen & ~uintptr_t{1}) != type) continue;
      if (!(seen & 1)) return nullptr;
      if constexpr (std::is_base_of_v<From, T>) {
        return static_cast<T*>(component);
      } else {
        return dynamic_cast<T*>(component);
      }
    }
    return dynamic_cast<T*>(component);
  }
}

// Where a copy goes. What is not given stays as in the original, relative to the parent.
struct Placement {
  Transform* parent = nullptr;
  std::optional<Vec3> position{};  // In the world.
  std::optional<Quat> rotation{};  // In the world.
};

// A named node of the scene tree that carries components. The scene owns it: it ends through Destroy, after
// which Refs to it test false, and its memory lasts until the frame has ended.
class SceneObject final : public Referable, public Described {
  ENGINE_CLASS(SceneObject)

  static SceneObject& Create(std::string name, Transform* parent = nullptr);

  Transform& GetTransform() const { return *transform; }

  bool ActiveSelf() const { return activeSelf; }
  // It and all above it are active, and it is in a scene.
  bool IsActive() const { return active; }
  void SetActive(bool value);

  int Layer() const { return layer; }
  void SetLayer(int value);

  // Part of a template: it can be read and copied, and no hook of it ever runs.
  bool IsTemplate() const { return isTemplate; }

  // On an active object the component's creation hook has run when this returns.
  template <class T>
  T& AddComponent() {
    return static_cast<T&>(AddComponent(std::make_unique<T>()));
  }
  Component& AddComponent(std::unique_ptr<Component> component);

  // T may be a base class or an interface. All answer null, or nothing, when there is none.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components) {
      if (T* found = CastComponent<T>(component.get())) return found;
    }
    return nullptr;
  }
  template <class T>
  T& GetOrAddComponent() {
    T* found = GetComponent<T>();
    return found ? *found : AddComponent<T>();
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> all;
    Collect(all);
    return all;
  }
  // These include the object itself. Children are searched depth first.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    T* found = nullptr;
    SearchUp(includeInactive, [&](const SceneObject& each) { return (found = each.GetComponent<T>()); });
    return found;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    SearchDown(includeInactive, [&](const SceneObject& each) { return (found = each.GetComponent<T>()); });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> all;
    SearchDown(includeInactive, [&](const SceneObject& each) { return each.Collect(all), false; });
    return all;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
  // Safe when `visit` adds or destroys components.
  void ForEachComponent(FunctionRef<void(Component&)> visit) const;

  std::string name;
  std::string tag;

 private:
  friend class Component;
  friend class PhysicsWorld;
  friend class Scenes;
  friend class Template;
  friend class TemplateBuilder;
  friend class Transform;
  friend SceneObject& Instantiate(const SceneObject&, const Placement&);
  friend void DestroyImmediately(SceneObject*);
  friend void DestroyImmediately(Component*);

  using Test = FunctionRef<bool(const SceneObject&)>;

  // It starts inactive in effect, so that it can be filled in before any hook runs.
  SceneObject(std::string name, Transform* parent, bool isTemplate);

  Component& Attach(std::unique_ptr<Component> component);
  SceneObject& CopyTree(Transform* parent, std::vector<std::pair<Referable*, Referable*>>& copies) const;
  void Notify(void (Component::*hook)(), uint8_t notice);
  void NotifyChildAdded();
  void UpdateActive();
  bool MarkActive();
  void BecomeSceneRoot();
  void RunActivationHooks();
  void ForEachChild(FunctionRef<void(SceneObject&)> visit) const;
  // As ForEachComponent, over those that may take contacts: the walk reads none of the others.
  void ForEachContactTaker(FunctionRef<void(Component&)> visit) const;
  void EndComponents();
  void Remove(Component& component);
  void LeavesContacts(const Component& component);
  void Release();
  void End();

  bool SearchUp(bool includeInactive, Test test) const;
  bool SearchDown(bool includeInactive, Test test) const;
  template <class T>
  void Collect(std::vector<T*>& all) const {
    for (const auto& component : components) {
      if (T* found = CastComponent<T>(component.get())) all.push_back(found);
    }
  }

  std::vector<std::unique_ptr<Component>> components;
  Transform* transform = nullptr;
  int layer = 0;
  bool activeSelf = true;
  bool active = false;
  bool isTemplate = false;
  bool keptAcrossLoads = false;
  bool ending = false;
  // None of its components took the last contact sent to it, and none has come since.
  bool takesNoContact = false;
  // Bit i is clear once the component at index i has been found to leave contacts alone; one at 64 or more
  // is always looked at.
  uint64_t mayTakeContact = 0;
  // The notices that none of its components takes, nor ever will: those of classes that leave them alone,
  // and those ending. Cleared as a component is added.
  uint8_t leftAlone = 0;
};

// Copies a template's or a live object's whole tree, at once: its described members, with references inside
// the tree pointing into the copy. Creation hooks have run when it returns.
SceneObject& Instantiate(const SceneObject& original, const Placement& placement = {});

// At the end of the frame, or of the first frame after the delay in scaled seconds. Null, asking twice and
// asking from the victim's own hook are all fine. Destroying a component leaves its object.
void Destroy(SceneObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
void DestroyImmediately(SceneObject* object);
void DestroyImmediately(Component* component);

inline Transform& Component::GetTransform() const { return object->GetTransform(); }
inline const std::string& Component::Name() const { return object->name; }

template <class T>
T* Component::GetComponent() const {
  return object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return object->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return object->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
