/*
 * Keeps copies of a model object for reuse, hiding them when they are not needed instead of
 * destroying them. The first pool grows a row and shows its leading part; the second moves each
 * copy between a cached and a renting list.
 */
#include "game/ui/widgets/scene_object_cache_pool.h"

#include "game/ui/show.h"

namespace game {

SceneObject& InstantiateClone(SceneObject& model, Transform* parent) {
  return Instantiate(model, {.parent = parent});
}

SceneObjectCachePool::SceneObjectCachePool(SceneObject& model)
    : model(&model), root(model.GetTransform().Parent()) {
  model.SetActive(false);
}

// Unlike the other constructor, this one leaves the model's active state alone.
SceneObjectCachePool::SceneObjectCachePool(SceneObject& model, Transform& root)
    : model(&model), root(&root) {}

void SceneObjectCachePool::SetAmount(int amount, const MakeClone& make) {
  amount = std::max(amount, 0);
  while (std::ssize(objs) < amount) objs.emplace_back(&make(*model, root.Get()));
  // Only the copies between the old and the new amount change: going from 5 to 3 hides elements 3
  // and 4, and going back shows the same two.
  for (int i = std::min(usedCount, amount); i < std::max(usedCount, amount); ++i) Show(objs[i], i < amount);
  usedCount = amount;
}

// An index beyond the copies made so far throws, but one past the used amount still yields a
// hidden copy.
SceneObject& SceneObjectCachePool::Get(int index) const { return *objs.at(index); }

SceneObjectCachePoolSingle::SceneObjectCachePoolSingle(SceneObject& model)
    : model(&model), root(model.GetTransform().Parent()) {
  model.SetActive(false);
}

SceneObjectCachePoolSingle::SceneObjectCachePoolSingle(SceneObject& model, Transform& root)
    : model(&model), root(&root) {}

SceneObject& SceneObjectCachePoolSingle::GetOne(const MakeClone& make, bool setState, bool targetState,
                                                bool fromTail) {
  if (cached.empty()) cached.emplace_back(&make(*model, root.Get()));
  const auto taken = fromTail ? cached.end() - 1 : cached.begin();
  SceneObject& object = *renting.emplace_back(*taken);
  cached.erase(taken);
  if (setState) object.SetActive(targetState);
  return object;
}

void SceneObjectCachePoolSingle::Return(SceneObject* object, bool setInactive) {
  if (!object) return;
  // Removing it from both lists first keeps a copy that is returned twice from being cached twice.
  std::erase(renting, object);
  std::erase(cached, object);
  cached.emplace_back(object);
  if (setInactive) object->SetActive(false);
}

void SceneObjectCachePoolSingle::Reset() {
  // The loop runs over a copy of the list, as hiding an object may run code that returns it to the
  // pool.
  for (SceneObject* object : std::vector(renting)) Show(object, false);
  LazyReset();
}

void SceneObjectCachePoolSingle::LazyReset() {
  // Rented copies go to the front in their order. With A and B rented and C cached, the list
  // becomes A, B, C, so renting from the front hands out A and B again.
  cached.insert(cached.begin(), renting.begin(), renting.end());
  renting.clear();
}

void SceneObjectCachePoolSingle::LazyResetUnused() {
  for (SceneObject* object : std::vector(cached)) Show(object, false);
}

}  // namespace game
