#pragma once

#include "game/foundation/types/battle_types.h"
#include "game/world/entity/render_object_status.h"

namespace game {

class IPassiveControllerData;

// The state that a battle entity keeps in a saveable form at all times. A derived record continues its keys,
// and takes a tag of the union "IBattleObjectStatusData".
class BattleObjectStatusData : public Described {
  ENGINE_CLASS(BattleObjectStatusData)

  Vec2 velocity{0};
  float drag = 0;
  Team team = Team::Undefined;
  OrderedMap<ObjectStatusKey, int> statusInt;
  OrderedMap<ObjectStatusKey, float> statusFloat;
  ObjectDynamicFlag dynamicFlags = ObjectDynamicFlag::None;
  std::shared_ptr<IPassiveControllerData> passiveControllerData;
};

using IBattleObjectStatusData = BattleObjectStatusData;

class BattleObjectStatus : public RenderObjectStatus {
  ENGINE_CLASS(BattleObjectStatus)

  std::shared_ptr<BattleObjectStatusData> statusData;
};

}  // namespace game
