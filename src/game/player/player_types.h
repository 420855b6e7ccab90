#pragma once

#include <cstdint>

#include "engine/reflect/described.h"

namespace game {

enum class InputCmd : uint8_t;

// Where the back hero stands in an assist.
ENGINE_ENUM(PlayerSubState, None, UsingBackupSkill, EndingBackupSkill);

// A hit that effects made half as strong again (M) or twice as strong (L).
ENGINE_ENUM(CriticalLevel, None, M, L, LL);

ENGINE_ENUM(AttackActionLoopState, None, Loop, End);

ENGINE_ENUM(BulletAmountState, None, WaitingForRecover, Recovering);

ENGINE_ENUM_OF(uint8_t, CheckingCmdType, None, Down, Pressing, DownAndPressing, Up);

// A command that may start an action, and the way it is watched for.
struct CheckingCmd {
  InputCmd cmd{};
  CheckingCmdType type = CheckingCmdType::None;
  bool isTriggerred = false;
};

}  // namespace game
