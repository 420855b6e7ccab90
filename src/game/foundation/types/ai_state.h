/*
 * Defines the enumerations that describe an AI's state, the conditions tested on it, its walk
 * target and a boss's phase. Members without a number take the previous one plus one, so inserting
 * a name shifts those after it up to the next explicit value. Zero differs between them: it is
 * Idle in AIState, whose None is 999.
 */
#pragma once

#include "engine/reflect/described.h"

namespace game {

// What an AI is doing. Companion states start at 101, boss states at 201 and reactions at 301.
ENGINE_ENUM(AIState, Idle = 0, WalkToTarget, WalkAround, KeepWalk, Attack, WaitAttack, AttackEnd, Hide,
            WaitHide, EndHide, Jump, JumpToPlayer, WaitJump, WaitToIdle, Defend, MoveBack, MoveCurve,
            WaitMoveCurve, Sleep, StartPatrol, Patrol, Wait, Transport, TransportStep2, TransportStep3,
            TransportStep4, UseBuffSkill, UseBuffSkillStep2, ReadyAttack, RealAttack, IdleDefend, WalkDefend,
            KeepDistance, WaitKeepDistance, SleepHide, Awake, WeaponBack, TransportAway, WalkHide,
            WalkHideEnd, Dead, FollowMaster = 101, TransportToMaster, ShiftIn, ShiftOut, WaitForCommand,
            BossSplit = 201, BossSplitCreate, BossAngry, BossRandomAngry, HurtTransport = 301, LostTargetWait,
            TurnToTarget = 401, Roll = 501, DefendParry, None = 999, End = 1000);

// The facts that a state's behaviour reports and the state graph tests. None always holds.
ENGINE_ENUM(AICondition, None = 0, EndOfTime, TooFarFromMaster, FarFromMaster, CanAttackTarget, NearTarget,
            LostTarget, NoTarget, ReachWalkTarget, EndOfAttack, StopMoving, SeeTarget, WalkHide,
            InAttackRange, WeaponFlyBack);

// Has no empty value: zero already means AttackTarget.
ENGINE_ENUM(WalkTargetType, AttackTarget = 0, NearTarget, Master, Patrol);

// Phases are numbered in blocks with gaps, so a name added at a block's end leaves the others
// unchanged. The clone weapons keep their last digit across variants: BossCloneWeapon2 is 502, its
// P2 form 512 and its Angry form 522.
ENGINE_ENUM(BossPhase, None = 0, ReaperDefault, ReaperSword, ReaperSplitSword, ReaperSplitWheel,
            ReaperDefaultReadySplit, ReaperSwordReadySplit, ReaperSplitSpear, ReaperSplitDualSword,
            ReaperDefaultReadySplit2, BossDefault = 101, BossAngry, BossPhase2, Boss1PhaseRange = 201,
            Boss1PhaseMelee, Boss2PhaseStrength = 301, Boss2PhaseWizard, Boss4PhaseGod = 401, Boss4PhaseDevil,
            Boss4PhaseGodP2, Boss4PhaseDevilP2, Boss4PhaseGodAngry, Boss4PhaseDevilAngry,
            BossCloneWeapon1 = 501, BossCloneWeapon2, BossCloneWeapon1P2 = 511, BossCloneWeapon2P2,
            BossCloneWeapon1Angry = 521, BossCloneWeapon2Angry);

}  // namespace game
