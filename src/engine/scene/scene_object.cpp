#include "engine/scene/scene_object.h"

#include "engine/core/log.h"
#include "engine/reflect/clone.h"
#include "engine/reflect/type.h"
#include "engine/scene/component_hooks.h"

namespace engine {
namespace {

// Walks the items as they were at the start, whatever `visit` does to their list; what it destroys is not
// freed before the frame ends. Nested walks share one stack, so none allocates.
template <class Item, class Items, class Visit, class Take>
void WalkSnapshot(const Items& items, Visit visit, Take take) {
  static std::vector<Item*> stack;
  struct Restore {
    ~Restore() { stack.resize(size); }
    size_t size = stack.size();
  } start;
  for (size_t i = 0; i < items.size(); ++i) {
    if (take(i)) stack.push_back(std::to_address(items[i]));
  }
  for (size_t i = start.size, end = stack.size(); i < end; ++i) {
    if (!stack[i]->IsExpired()) visit(*stack[i]);
  }
}

}  // namespace

ENGINE_DESCRIBE(SceneObject) {}

SceneObject::SceneObject(std::string name, Transform* parent, bool isTemplate)
    : name(std::move(name)), isTemplate(isTemplate) {
  if (parent && parent->IsExpired()) ThrowNullReference();
  transform = static_cast<Transform*>(&Attach(std::make_unique<Transform>()));
  transform->ending = true;  // It has no hooks, so it sits out the life cycle.
  transform->Attach(parent);
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
  SceneObject& object = *new SceneObject(std::move(name), parent, /*isTemplate=*/false);
  object.UpdateActive();
  if (parent) parent->NotifyChildrenChanged();
  return object;
}

void SceneObject::SetActive(bool value) {
  activeSelf = value;
  UpdateActive();
}

void SceneObject::SetLayer(int value) {
  if (value < 0 || value >= Layers::kCount) return LogError("'{}' cannot lie on layer {}", name, value);
  if (std::exchange(layer, value) != value) Notify(&Component::OnLayerChanged, Component::kLayerNotice);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& added = Attach(std::move(component));
  if (ending) {
    added.ending = true;
    added.ExpireRefs();
  }
  added.Wake();
  return added;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  component->object = this;
  takesNoContact = false;
  leftAlone = 0;
  if (components.size() < 64 && !component->lacksContact) mayTakeContact |= uint64_t{1} << components.size();
  return *components.emplace_back(std::move(component));
}

void SceneObject::ForEachComponent(FunctionRef<void(Component&)> visit) const {
  WalkSnapshot<Component>(components, visit, [](size_t) { return true; });
}

void SceneObject::ForEachContactTaker(FunctionRef<void(Component&)> visit) const {
  WalkSnapshot<Component>(components, visit,
                          [this](size_t i) { return i >= 64 || (mayTakeContact >> i & 1); });
}

void SceneObject::ForEachChild(FunctionRef<void(SceneObject&)> visit) const {
  WalkSnapshot<Transform>(
      transform->Children(), [&](Transform& child) { visit(child.Object()); }, [](size_t) { return true; });
}

void SceneObject::LeavesContacts(const Component& component) {
  const auto found = std::ranges::find(components, &component, &std::unique_ptr<Component>::get);
  const auto index = static_cast<size_t>(found - components.begin());
  if (index < 64) mayTakeContact &= ~(uint64_t{1} << index);
}

void SceneObject::NotifyChildAdded() { transform->NotifyChildrenChanged(); }

// An object none of whose components takes the notice, as most, is passed over without a walk; one whose
// components are all of classes that leave it alone, or ending, is passed over without reading them.
void SceneObject::Notify(void (Component::*hook)(), uint8_t notice) {
  if (leftAlone & notice) return;
  const auto takes = [notice](const Component& component) {
    return component.created && !component.ending && !(component.lacksNotices & notice);
  };
  if (std::ranges::none_of(components, [&](const auto& component) { return takes(*component); })) {
    if (std::ranges::all_of(components, [&](const auto& component) {
          return component->ending || (component->lacksNotices & notice);
        })) {
      leftAlone |= notice;
    }
    return;
  }
  ForEachComponent([&](Component& component) {
    if (takes(component)) ComponentHooks::Call(component, hook);
  });
}

// The whole tree's flags change before any hook runs, so that a hook sees its children as they will be.
void SceneObject::UpdateActive() {
  if (MarkActive()) RunActivationHooks();
}

bool SceneObject::MarkActive() {
  const Transform* parent = transform->Parent();
  const bool now = activeSelf && !isTemplate && !IsExpired() && (!parent || parent->Object().active);
  if (std::exchange(active, now) == now) return false;
  for (Transform* child : transform->Children()) child->Object().MarkActive();
  return true;
}

// Runs no hook, so that all the roots of a new scene can be in place before the first one wakes.
void SceneObject::BecomeSceneRoot() {
  transform->Detach();
  transform->Attach(nullptr);
  transform->MarkStale();
  MarkActive();
}

void SceneObject::RunActivationHooks() {
  ForEachComponent([](Component& component) { component.Wake(); });
  ForEachChild([](SceneObject& child) {
    if (child.activeSelf) child.RunActivationHooks();
  });
}

bool SceneObject::SearchUp(bool includeInactive, Test test) const {
  for (const Transform* each = transform; each; each = each->Parent()) {
    const SceneObject& object = each->Object();
    if ((includeInactive || &object == this || object.active || isTemplate) && test(object)) return true;
  }
  return false;
}

// The start counts even when inactive, so that pooled objects and templates can be searched.
bool SceneObject::SearchDown(bool includeInactive, Test test) const {
  if (test(*this)) return true;
  for (const Transform* child : transform->Children()) {
    const SceneObject& object = child->Object();
    if ((includeInactive || object.activeSelf) && object.SearchDown(includeInactive, test)) return true;
  }
  return false;
}

SceneObject& SceneObject::CopyTree(Transform* parent,
                                   std::vector<std::pair<Referable*, Referable*>>& copies) const {
  SceneObject& copy = *new SceneObject(name, nullptr, /*isTemplate=*/true);
  copy.isTemplate = false;
  copy.tag = tag;
  copy.layer = layer;
  copy.activeSelf = activeSelf;
  copy.transform->SetLocalPose(transform->localPosition, transform->localRotation, transform->localScale);
  copies.emplace_back(const_cast<SceneObject*>(this), &copy);
  copies.emplace_back(transform, copy.transform);
  for (const auto& component : std::span(components).subspan(1)) {
    if (auto created = component->GetType().Create<Component>()) {
      copies.emplace_back(component.get(), &copy.Attach(std::move(created)));
    }
  }
  for (const Transform* child : transform->Children()) child->Object().CopyTree(copy.transform, copies);
  // Last, so that a copy put inside its own original is not copied in turn.
  copy.transform->Attach(parent);
  return copy;
}

SceneObject& Instantiate(const SceneObject& original, const Placement& placement) {
  if (placement.parent && placement.parent->IsExpired()) ThrowNullReference();
  std::vector<std::pair<Referable*, Referable*>> copies;
  SceneObject& copy = original.CopyTree(placement.parent, copies);

  const auto intoCopy = [&](Referable* target) {
    const auto found = std::ranges::find(copies, target, &std::pair<Referable*, Referable*>::first);
    return found == copies.end() ? target : found->second;
  };
  for (const auto& [from, to] : copies) {
    const auto* component = dynamic_cast<const Component*>(from);
    if (!component) continue;
    const TypeInfo& type = component->GetType();
    CloneFields(type.WholeObject(*component), type.WholeObject(*static_cast<Component*>(to)), type, intoCopy);
  }

  if (placement.position) copy.transform->SetPosition(*placement.position);
  if (placement.rotation) copy.transform->SetRotation(*placement.rotation);
  copy.UpdateActive();
  if (placement.parent) placement.parent->Object().NotifyChildAdded();
  return copy;
}

// Every hook of the tree runs while the whole tree is still there to be read.
void SceneObject::End() {
  if (ending) return;
  EndComponents();
  if (IsExpired()) return;  // A hook destroyed something above it.
  Transform* parent = transform->Parent();
  transform->Detach();
  Release();
  if (parent) parent->NotifyChildrenChanged();
}

void SceneObject::EndComponents() {
  ending = true;
  ForEachComponent([](Component& component) { component.End(); });
  ForEachChild([](SceneObject& child) { child.EndComponents(); });
}

void SceneObject::Release() {
  if (!ending) EndComponents();  // A destruction hook put it here.
  active = false;
  ExpireRefs();
  ForEachChild([](SceneObject& child) { child.Release(); });
  for (const auto& component : components) component->ExpireRefs();
  FreeBetweenFrames(std::unique_ptr<Referable>(this));
}

void SceneObject::Remove(Component& component) {
  if (component.ending) return;
  component.End();
  component.ExpireRefs();
  const auto found = std::ranges::find(components, &component, &std::unique_ptr<Component>::get);
  FreeBetweenFrames(std::move(*found));
  // Those after it move down a place, and one that comes within the first 64 is looked at again.
  const auto index = static_cast<size_t>(found - components.begin());
  if (index < 64) {
    const uint64_t below = (uint64_t{1} << index) - 1;
    mayTakeContact = (mayTakeContact & below) | ((mayTakeContact >> 1) & ~below) | (uint64_t{1} << 63);
  }
  components.erase(found);
}

void DestroyImmediately(SceneObject* object) {
  if (object && object->isTemplate)
    return LogError("'{}' is a template and cannot be destroyed", object->name);
  if (object) object->End();
}

void DestroyImmediately(Component* component) {
  if (component && !component->Object().isTemplate) component->Object().Remove(*component);
}

}  // namespace engine
