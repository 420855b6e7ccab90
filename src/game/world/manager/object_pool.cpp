#include "game/world/manager/object_pool.h"

#include "game/world/entity/render_entity.h"

namespace game {

void ObjectPool::Push(RenderObject& view) {
  if (view.prefabInfo.IsSet()) shelves[view.prefabInfo].views.emplace_back(&view);
}

RenderObject* ObjectPool::Pop(const PrefabInfo& prefab) {
  const auto found = shelves.find(prefab);
  if (found == shelves.end()) return nullptr;
  Shelf& shelf = found->second;

  const Ref<RenderEntity> candidate = std::exchange(shelf.toStore, nullptr);
  if (candidate && !candidate->IsTrash() && candidate->IsMounted()) candidate->UpdatePooling();

  // A view may have been destroyed along with whatever it was left under.
  while (!shelf.views.empty()) {
    RenderObject* view = shelf.views.back();
    shelf.views.pop_back();
    if (view) return view;
  }
  return nullptr;
}

void ObjectPool::SetAsToStoreEntity(RenderEntity& entity) {
  if (entity.IsMounted() && entity.prefabInfo.IsSet()) shelves[entity.prefabInfo].toStore = &entity;
}

void ObjectPool::RemoveToStoreEntity(const RenderEntity& entity) {
  const auto found = shelves.find(entity.prefabInfo);
  if (found != shelves.end() && found->second.toStore == &entity) found->second.toStore = nullptr;
}

}  // namespace game
