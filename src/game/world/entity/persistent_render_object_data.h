#pragma once

#include "game/foundation/int_vector2.h"
#include "game/world/entity/entity_types.h"
#include "game/world/entity/prefab_info.h"
#include "game/world/entity/render_object_status.h"

namespace game {

class RenderEntity;

// One level object in the run save, with its sub-objects.
struct PersistentRenderObjectData {
  ENGINE_RECORD(PersistentRenderObjectData)

  Ref<RenderEntity> entity;          // What it was made from; not saved.
  bool useForPremadeObject = false;  // Only `status` counts; not saved.

  int id = kNoObjectId;
  RenderObjectType type = RenderObjectType::Default;
  PoolVarient varient = PoolVarient::None;
  PoolTiming poolTiming = PoolTiming::None;
  std::string entityTypeName;
  std::optional<PrefabInfo> prefabInfo;
  std::optional<std::string> name;
  Vec3 position{0};
  Vec3 euler{0};
  Vec3 localScale{0};
  bool isLarge = false;
  int fromParentSubObjectIndex = 0;
  std::shared_ptr<RenderObjectStatus> status;
  std::optional<std::vector<std::shared_ptr<PersistentRenderObjectData>>> subData;

  // Part of the saved layout, and always at their defaults.
  RenderObjectPhase phase = RenderObjectPhase::None;
  bool isLoaded = false;
  bool isSpecial = false;
  IntVector2 point;
  IntVector2 minPoint;
  IntVector2 maxPoint;
};

// The object manager's share of the run save.
struct ObjectsSaveData {
  ENGINE_RECORD(ObjectsSaveData)

  std::vector<std::shared_ptr<PersistentRenderObjectData>> objects;
  int currentObjectId = 0;
};

}  // namespace game
