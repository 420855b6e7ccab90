#pragma once

#include "game/world/entity/prefab_info.h"

namespace game {

class RenderEntity;
class RenderObject;

// The free views of one template, the last given back on top.
using ObjectPoolStack = std::vector<Ref<RenderObject>>;

// Where a view last met the pool: its template's stack there, so that a view that comes back finds it
// without hashing the template's names again.
struct PoolPlace {
  ObjectPoolStack* stack = nullptr;
  uint32_t pool = 0;  // the pool whose stack it is; none is 0
};

// The free views of each template. It also remembers the object last made of each, so that a burst of
// creations out of view keeps handing one view on.
class ObjectPool {
 public:
  ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  void Push(RenderObject& view);
  // Whether a view of the template was there; the view, or null.
  bool TryPop(const PrefabInfo& prefab, RenderObject*& view);
  // Null when there is none.
  RenderObject* Pop(const PrefabInfo& prefab);

  // The next Pop of its template first tests whether this entity can give up its view.
  void SetAsToStoreEntity(RenderEntity& entity);
  void RemoveToStoreEntity(const RenderEntity& entity);

 private:
  // The stack of the view's template, found once for each view in this pool. A view keeps its template.
  ObjectPoolStack& StackOf(RenderObject& view);
  bool IsOwn(PoolPlace place) const { return place.pool == id && place.stack; }

  uint32_t id;
  std::unordered_map<PrefabInfo, ObjectPoolStack> dict;
  // The last object made of each template that may give up its view to the next one.
  std::unordered_map<PrefabInfo, Ref<RenderEntity>> toStoreEntities;
};

}  // namespace game
