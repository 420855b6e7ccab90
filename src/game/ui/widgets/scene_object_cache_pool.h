#pragma once

#include "game/prelude.h"

namespace game {

// Makes a copy of the model under the parent. Callers pass the engine's own, which is the default.
using MakeClone = std::function<SceneObject&(SceneObject& model, Transform* parent)>;
SceneObject& InstantiateClone(SceneObject& model, Transform* parent);

// A row of copies of one object, of which exactly the first few are active. Element i is always the same
// copy.
class SceneObjectCachePool {
 public:
  // The model lies in the scene: it is hidden, and the copies become its siblings.
  explicit SceneObjectCachePool(SceneObject& model);
  SceneObjectCachePool(SceneObject& model, Transform& root);

  void SetAmount(int amount, const MakeClone& make = InstantiateClone);
  int UsedCount() const { return usedCount; }
  SceneObject& Get(int index) const;
  template <class T>
  T* Get(int index) const {
    return Get(index).GetComponent<T>();
  }

 private:
  Ref<SceneObject> model;
  Ref<Transform> root;
  std::vector<Ref<SceneObject>> objs;
  int usedCount = 0;
};

// Rents out copies of one object and takes them back.
class SceneObjectCachePoolSingle {
 public:
  // The model lies in the scene: it is hidden, and the copies become its siblings.
  explicit SceneObjectCachePoolSingle(SceneObject& model);
  SceneObjectCachePoolSingle(SceneObject& model, Transform& root);

  SceneObject& GetOne(const MakeClone& make = InstantiateClone, bool setState = true, bool targetState = true,
                      bool fromTail = false);
  void Return(SceneObject* object, bool setInactive = true);
  void Reset();
  // Takes all back without hiding them. Rent again, then hide the rest with LazyResetUnused: nothing
  // flickers.
  void LazyReset();
  void LazyResetUnused();
  const std::vector<Ref<SceneObject>>& Renting() const { return renting; }

 private:
  Ref<SceneObject> model;
  Ref<Transform> root;
  std::vector<Ref<SceneObject>> cached;
  std::vector<Ref<SceneObject>> renting;
};

}  // namespace game
