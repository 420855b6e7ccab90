#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ordered_map.h"
#include "game/ai/core/ai_setting.h"
#include "game/foundation/int_vector2.h"

namespace game {

class BattleEntity;
class AiStateMachine;

// The cooldown of one attack.
struct AttackStatus {
  ENGINE_RECORD(AttackStatus)

  float time = 0;  // seconds left of the window
  int count = 0;   // uses within it
};

// The part of an AI that is saved with its role.
struct AiStatusData {
  ENGINE_RECORD(AiStatusData)

  // The level times of recent uses, oldest first.
  using UseHistory = std::vector<float>;

  std::shared_ptr<AiStateMachine> stateMachine;
  AiSettingPtr currentAiSetting;
  OrderedMap<AIState, UseHistory> aiLastUse;
  OrderedMap<AiSettingPtr, UseHistory> aiSettingLastUse;  // for states with several settings
  bool todoInitAI = false;

  float aiStateTotalTime = 0;  // 0 never runs out
  float aiStateTime = 0;       // left
  float aiStateLastTime = 0;   // left a frame ago
  float aiStatePassTime = 0;
  float aiStateLoopTimeOut = 0;  // how long a looping attack may hold the state
  bool isAiStateTimeEnd = false;
  AIState waitToState = AIState::Idle;
  float waitToStateTime = 0;

  Ref<BattleEntity> Target;  // not saved
  Vec3 TargetPos{};
  Vec3 PathPos{};
  Vec3 lastCalcVelocity{};
  Vec2 lastTargetPos{};
  bool lastTargetPosReached = true;
  Vec2 lastNextPos{};
  bool lastNextPosReached = true;
  IntVector2 lastTargetPoint;
  float lastPathFindingTime = 0;
  int aiLeftRight = 0;  // +1 or -1
  Vec3 patrolPoint{};

  WalkTargetType walkTargetType = WalkTargetType::AttackTarget;
  float walkCd = 0;
  int walkToAttackIndex = -1;
  float walkToAttackRange = 0;
  float walkToSpeedMult = 0;
  bool isWalkHide = false;
  bool isWalkJumping = false;

  std::vector<AttackStatus> attackStatuses;  // by attack index
  bool dashStarted = false;
  bool rotateEnable = false;
  bool isAttackingDestroyableObject = false;
  bool isCurrentAttackLostTarget = false;
  bool isPlayingSkillBuffAnimation = false;
  std::optional<std::vector<int>> bulletsFromAttacks;  // pairs of a bullet's object id and an attack index
};

}  // namespace game
