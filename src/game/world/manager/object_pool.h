#pragma once

#include "game/world/entity/prefab_info.h"

namespace game {

class RenderEntity;
class RenderObject;

struct ObjectPoolShelf {
  std::vector<Ref<RenderObject>> views;
  Ref<RenderEntity> toStore;
};

// Where a view or entity last met the pool: its template's shelf there, so that a view that comes back or an
// entity that ends finds it without hashing the template's names again.
struct PoolPlace {
  ObjectPoolShelf* shelf = nullptr;
  uint32_t pool = 0;  // the pool whose shelf it is; none is 0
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
  using Shelf = ObjectPoolShelf;

  // The shelf of the view's template, found once for each view in this pool. A view keeps its template.
  Shelf& ShelfOf(RenderObject& view);
  bool IsOwn(PoolPlace place) const { return place.pool == id && place.shelf; }

  uint32_t id;
  std::unordered_map<PrefabInfo, Shelf> shelves;
};

}  // namespace game
