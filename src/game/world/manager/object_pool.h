#pragma once

#include "game/world/entity/prefab_info.h"

namespace game {

class RenderEntity;
class RenderObject;

// The free views of each template. It also remembers the object last made of each, so that a burst of
// creations out of view keeps handing one view on.
class ObjectPool {
 public:
  void Push(RenderObject& view);
  // Null when there is none.
  RenderObject* Pop(const PrefabInfo& prefab);

  // The next Pop of its template first tests whether this entity can give up its view.
  void SetAsToStoreEntity(RenderEntity& entity);
  void RemoveToStoreEntity(const RenderEntity& entity);

 private:
  struct Shelf {
    std::vector<Ref<RenderObject>> views;
    Ref<RenderEntity> toStore;
  };

  std::unordered_map<PrefabInfo, Shelf> shelves;
};

}  // namespace game
