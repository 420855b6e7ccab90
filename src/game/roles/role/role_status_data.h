#pragma once

#include "game/effects/effect_records.h"
#include "game/foundation/types/role_types.h"
#include "game/world/battle/battle_object_status.h"

namespace game {

struct AiStatusData;
struct ItemData;
class RoleData;
class SpeedController;

// The saveable state of a role.
class RoleControllerStatusData : public BattleObjectStatusData {
  ENGINE_CLASS(RoleControllerStatusData)

  std::shared_ptr<RoleData> roleData;
  std::shared_ptr<SpeedController> speedController;
  Vec3 direction{0};
  ShowPart showPart = ShowPart::All;
  std::vector<SummonUnitData> summons;
  int currentSummonIndex = 0;  // -1: none.
};

class EnemyStatusData : public RoleControllerStatusData {
  ENGINE_CLASS(EnemyStatusData)

  std::shared_ptr<AiStatusData> aiStatusData;
  RoleState roleStatus = RoleState::Idle;
  int monsterId = 0;
  int id_masterPlayer = 0;  // -1: none.
  int totalDamage = 0;      // dealt
  bool isCopy = false;

  std::optional<std::vector<std::shared_ptr<ItemData>>> itemsToDrop;  // None: it drops at random.
  bool noDrop = false;

  bool isAttackOut = false;  // The attack has reached its Attack event.
  bool isAttackAnimationEnd = false;

  float timeAfterDead = 0;
  bool isDeadMoveEnd = false;
  bool isDeadAnimationEnd = false;
  bool deadBloodCreated = false;
  bool deadSplitDone = false;  // or ruled out

  float ghostTime = 0;  // The level time from which its corpse may raise a ghost; 0 for never.
  int ghostId = 0;
  bool ghostActive = false;
};

}  // namespace game
