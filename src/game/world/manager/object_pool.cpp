/*
 * Keeps the free views of each template on a stack and hands out the last one given back. A view
 * notes its stack when it first comes in, so later returns to the same pool need no lookup. A pop
 * first lets the entity last noted for the template give up its view, which may land on that very
 * stack in time to be taken.
 */
#include "game/world/manager/object_pool.h"

#include "game/world/entity/render_entity.h"

namespace game {
namespace {

constexpr size_t kStackCapacity = 4;

uint32_t NewPoolId() {
  static uint32_t last = 0;
  return ++last;
}

}  // namespace

ObjectPool::ObjectPool() : id(NewPoolId()) {}

ObjectPoolStack& ObjectPool::StackOf(RenderObject& view) {
  // A view can outlive a pool and still point to a stack that is gone. Each pool has its own id,
  // even one built at the same address, so such a pointer is not followed.
  if (IsOwn(view.poolPlace)) return *view.poolPlace.stack;
  ObjectPoolStack& stack = dict[view.prefabInfo];
  if (stack.empty()) stack.reserve(kStackCapacity);
  // The address stays good while the map grows: rehashing an unordered_map does not move its
  // elements, and no entry is erased here.
  view.poolPlace = {&stack, id};
  return stack;
}

void ObjectPool::Push(RenderObject& view) {
  if (view.prefabInfo.IsSet()) StackOf(view).emplace_back(&view);
}

RenderObject* ObjectPool::Pop(const PrefabInfo& prefab) {
  RenderObject* view = nullptr;
  TryPop(prefab, view);
  return view;
}

bool ObjectPool::TryPop(const PrefabInfo& prefab, RenderObject*& view) {
  view = nullptr;
  if (const auto candidate = toStoreEntities.find(prefab); candidate != toStoreEntities.end()) {
    // Taken out by emptying its place: the template keeps its slot, so that a frame of shots allocates
    // nothing.
    const Ref<RenderEntity> entity = std::exchange(candidate->second, Ref<RenderEntity>());
    if (entity && !entity->IsTrash() && entity->IsMounted()) entity->UpdatePooling();
  }

  // Looked up only now, because UpdatePooling may push a view and so add the template's first
  // entry.
  const auto found = dict.find(prefab);
  if (found == dict.end()) return false;
  ObjectPoolStack& stack = found->second;
  // A view may have been destroyed along with whatever it was left under.
  while (!stack.empty()) {
    view = stack.back();
    stack.pop_back();
    if (view) return true;
  }
  return false;
}

void ObjectPool::SetAsToStoreEntity(RenderEntity& entity) {
  if (!entity.IsMounted() || !entity.prefabInfo.IsSet()) return;
  toStoreEntities.insert_or_assign(entity.prefabInfo, Ref(&entity));
}

void ObjectPool::RemoveToStoreEntity(const RenderEntity& entity) {
  if (toStoreEntities.empty() || !entity.prefabInfo.IsSet()) return;
  const auto found = toStoreEntities.find(entity.prefabInfo);
  // Emptied only if it still names this entity, since a later one of the same template may have
  // taken the place.
  if (found != toStoreEntities.end() && found->second == &entity) found->second = Ref<RenderEntity>();
}

}  // namespace game
