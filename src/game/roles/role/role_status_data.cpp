/*
 * Registers the fields of the role and enemy save-state classes with the reflection layer, pairing
 * each with a fixed number. The enemy class builds on the role class, and both are tagged under
 * one interface name, with 1 and 2 telling them apart.
 */
#include "game/roles/role/role_status_data.h"

#include "engine/reflect/type.h"
#include "game/ai/core/ai_status_data.h"
#include "game/data/records/item_data.h"
#include "game/data/records/role_data.h"
#include "game/world/motion/speed_controller.h"

namespace game {

ENGINE_DESCRIBE(RoleControllerStatusData) {
  type.Base<BattleObjectStatusData>().Tag("IBattleObjectStatusData", 1);
  ENGINE_FIELD(roleData).Key(10);
  ENGINE_FIELD(speedController).Key(11);
  ENGINE_FIELD(direction).Key(13);
  ENGINE_FIELD(showPart).Key(14);
  ENGINE_FIELD(summons).Key(16);
  ENGINE_FIELD(currentSummonIndex).Key(17);
}

ENGINE_DESCRIBE(EnemyStatusData) {
  type.Base<RoleControllerStatusData>().Tag("IBattleObjectStatusData", 2);
  // Numbering resumes at 20, clear of the 10 to 17 taken by the role class, since an enemy carries
  // both sets; a new field in either class needs a number neither uses.
  ENGINE_FIELD(aiStatusData).Key(20);
  ENGINE_FIELD(itemsToDrop).Key(21);
  ENGINE_FIELD(ghostTime).Key(22);
  ENGINE_FIELD(ghostId).Key(23);
  ENGINE_FIELD(ghostActive).Key(24);
  ENGINE_FIELD(timeAfterDead).Key(25);
  ENGINE_FIELD(roleStatus).Key(26);
  ENGINE_FIELD(deadSplitDone).Key(27);
  ENGINE_FIELD(deadBloodCreated).Key(28);
  ENGINE_FIELD(isAttackAnimationEnd).Key(30);
  ENGINE_FIELD(isDeadMoveEnd).Key(31);
  ENGINE_FIELD(isDeadAnimationEnd).Key(32);
  ENGINE_FIELD(isAttackOut).Key(33);
  ENGINE_FIELD(monsterId).Key(34);
  ENGINE_FIELD(noDrop).Key(35);
  ENGINE_FIELD(id_masterPlayer).Key(36);
  ENGINE_FIELD(totalDamage).Key(37);
  ENGINE_FIELD(isCopy).Key(38);
}

}  // namespace game
