#include "game/world/manager/object_pool.h"

#include "game/world/entity/render_entity.h"

namespace game {
namespace {

uint32_t NewPoolId() {
  static uint32_t last = 0;
  return ++last;
}

}  // namespace

ObjectPool::ObjectPool() : id(NewPoolId()) {}

ObjectPool::Shelf& ObjectPool::ShelfOf(RenderObject& view) {
  if (IsOwn(view.poolPlace)) return *view.poolPlace.shelf;
  Shelf& shelf = shelves[view.prefabInfo];
  view.poolPlace = {&shelf, id};
  return shelf;
}

void ObjectPool::Push(RenderObject& view) {
  if (view.prefabInfo.IsSet()) ShelfOf(view).views.emplace_back(&view);
}

RenderObject* ObjectPool::Pop(const PrefabInfo& prefab) {
  RenderObject* view = nullptr;
  TryPop(prefab, view);
  return view;
}

bool ObjectPool::TryPop(const PrefabInfo& prefab, RenderObject*& view) {
  view = nullptr;
  const auto found = shelves.find(prefab);
  if (found == shelves.end()) return false;
  Shelf& shelf = found->second;

  const Ref<RenderEntity> candidate = std::exchange(shelf.toStore, nullptr);
  if (candidate && !candidate->IsTrash() && candidate->IsMounted()) candidate->UpdatePooling();

  // A view may have been destroyed along with whatever it was left under.
  while (!shelf.views.empty()) {
    view = shelf.views.back();
    shelf.views.pop_back();
    if (view) return true;
  }
  return false;
}

// A mounted entity has its view's template.
void ObjectPool::SetAsToStoreEntity(RenderEntity& entity) {
  if (!entity.IsMounted() || !entity.prefabInfo.IsSet()) return;
  Shelf& shelf = entity.obj ? ShelfOf(*entity.obj) : shelves[entity.prefabInfo];
  shelf.toStore = &entity;
  entity.filing.toStoreAt = {&shelf, id};
}

// Only the shelf that it was set on can hold it.
void ObjectPool::RemoveToStoreEntity(const RenderEntity& entity) {
  const PoolPlace place = entity.filing.toStoreAt;
  if (IsOwn(place) && place.shelf->toStore == &entity) place.shelf->toStore = nullptr;
}

}  // namespace game
