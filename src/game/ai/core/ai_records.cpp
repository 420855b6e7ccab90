/*
 * Describes the AI's settings and saved status to the reflection layer, field by field. The lists
 * are written by hand beside the structs in the headers, so a new member stays unknown to
 * reflection until it is added here with a key that its type does not use yet.
 */
#include "engine/reflect/type.h"
#include "game/ai/core/ai_graph.h"
#include "game/ai/core/ai_setting.h"
#include "game/ai/core/ai_status_data.h"

namespace game {

ENGINE_DESCRIBE(AiSetting) {
  ENGINE_FIELD(enable).Key(0);
  ENGINE_FIELD(state).Key(1);
  ENGINE_FIELD(interval).Key(2);
  ENGINE_FIELD(count).Key(3);
  ENGINE_FIELD(minDuration).Key(4);
  ENGINE_FIELD(maxDuration).Key(5);
  ENGINE_FIELD(speed).Key(6);
  ENGINE_FIELD(context1).Key(7);
  ENGINE_FIELD(context2).Key(8);
  ENGINE_FIELD(strength).Key(9);
  ENGINE_FIELD(phases).Key(10);
}

ENGINE_DESCRIBE(AiSettingList) {
  type.Base<Asset>();
  // The list has no key, unlike the fields of the settings inside it.
  ENGINE_FIELD(list);
}

ENGINE_DESCRIBE(AttackStatus) {
  ENGINE_FIELD(time).Key(0);
  ENGINE_FIELD(count).Key(1);
}

// The keys follow neither the order of the members nor an unbroken run: 3, 7 and 23 to 29 are not
// in use. Target is the one member left out.
ENGINE_DESCRIBE(AiStatusData) {
  ENGINE_FIELD(currentAiSetting).Key(0);
  ENGINE_FIELD(aiLastUse).Key(1);
  ENGINE_FIELD(aiSettingLastUse).Key(2);
  ENGINE_FIELD(aiStateLastTime).Key(4);
  ENGINE_FIELD(aiStateTime).Key(5);
  ENGINE_FIELD(aiStatePassTime).Key(6);
  ENGINE_FIELD(aiStateTotalTime).Key(8);
  // The described name starts with an underscore that the member lacks, so name and member are
  // given separately. The same goes for dashStarted.
  type.Field("_isAiStateTimeEnd", &AiStatusData::isAiStateTimeEnd).Key(9);
  ENGINE_FIELD(waitToState).Key(10);
  ENGINE_FIELD(waitToStateTime).Key(11);
  ENGINE_FIELD(lastCalcVelocity).Key(12);
  ENGINE_FIELD(lastTargetPos).Key(13);
  ENGINE_FIELD(lastTargetPosReached).Key(14);
  ENGINE_FIELD(lastNextPos).Key(15);
  ENGINE_FIELD(lastNextPosReached).Key(16);
  ENGINE_FIELD(lastTargetPoint).Key(17);
  ENGINE_FIELD(lastPathFindingTime).Key(18);
  ENGINE_FIELD(aiLeftRight).Key(19);
  ENGINE_FIELD(patrolPoint).Key(20);
  type.Field("_dashStarted", &AiStatusData::dashStarted).Key(21);
  ENGINE_FIELD(rotateEnable).Key(22);
  ENGINE_FIELD(walkCd).Key(30);
  ENGINE_FIELD(isAttackingDestroyableObject).Key(31);
  // The status header only forward-declares AiStateMachine; including ai_graph.h supplies the full
  // type.
  ENGINE_FIELD(stateMachine).Key(32);
  ENGINE_FIELD(walkTargetType).Key(33);
  ENGINE_FIELD(isWalkHide).Key(34);
  ENGINE_FIELD(attackStatuses).Key(35);
  ENGINE_FIELD(walkToAttackIndex).Key(36);
  ENGINE_FIELD(walkToAttackRange).Key(37);
  ENGINE_FIELD(walkToSpeedMult).Key(38);
  ENGINE_FIELD(isCurrentAttackLostTarget).Key(39);
  ENGINE_FIELD(TargetPos).Key(40);
  ENGINE_FIELD(PathPos).Key(41);
  ENGINE_FIELD(isWalkJumping).Key(42);
  ENGINE_FIELD(isPlayingSkillBuffAnimation).Key(43);
  ENGINE_FIELD(todoInitAI).Key(44);
  ENGINE_FIELD(bulletsFromAttacks).Key(45);
  ENGINE_FIELD(aiStateLoopTimeOut).Key(46);
}

}  // namespace game
