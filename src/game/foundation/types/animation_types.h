#pragma once

#include "game/foundation/types/skill_types.h"
#include "game/prelude.h"

namespace engine {
struct TimedEvent;
}

namespace game {

// `None` marks an empty track.
ENGINE_ENUM(ObjectAnimation, Idle, Walk, Attack, AttackPre, JumpLeft, JumpRight, Defend, Parry, Roll,
            AttackAfterRoll, Hurt, ReadyAttack, SpecialAttack, Back, Die, Sleep, Awake, WeaponBack, NoWeapon,
            Skill, SkillUp, HandsOut, TreeIdle, WalkUp, Transform, TransportBegin, TransportEnd, TurnLeftUp,
            TurnRightUp, TurnAngle, NoBullet, Stun, TurnLeft, TurnRight, ShiftIn, ShiftOut, ShiftBack,
            WalkStart, WalkHide, Split, Angry, Revive, RandomAngry, WalkFast = 101, Walk_LF, Walk_RF, Walk_L,
            Walk_R, Walk_B, WalkUp_L, WalkUp_R, WalkUp_B, Walk_FReset, TurnAny = 201, WeaponUp = 301,
            None = 999);

ENGINE_ENUM(AnimationSeriesStep, Init, Start, Mid, End, Break);

// An event in a skeleton is named by one of these, optionally followed by "_" and parameters.
ENGINE_ENUM(AnimationEvent, None, Goto, Loop, Attack, AttackFade, ReadyShoot, Shoot, FindTargetPos, Cast,
            CastEnd, Move, EndMove, Face, HookBack, TrailEnable, TrailDisable, Parry, Blink, BlinkEnd, Ready,
            Rotate, RotateEnd, StabTrail, NextStep, KeepDirection, ResetTime, WeaponOut, RotateDisable,
            RotateEnable, TimeStop, TimeStopEnd, CreateBullet, BulletGo, BlinkToTarget, WalkJump,
            WalkJumpLand, Sprint, SprintAndMove, SprintBack, EndBullet, ResetHit, SlowDown, Defend, DefendEnd,
            FaceEnd, AttackLostTarget, FakeWeaponOut, ParryStartMakeDamage, SpecialBegin, SpecialEnd, Copy,
            AttackFace, EndAttack, End, AttackNextHeavy, ToCharge, CanAttack, AttackWalkEnable,
            AttackWalkDisable, AttackWarning, HandsOut, BossShutMouth, BossChew, BossSpit, BossZoom,
            BossZoomEnd, BossCameraLook, BossCameraCenter, BossCameraLose, BossTimeSlow, Split, MoveLeft,
            MoveRight, ChangePhase, BossIntro, Hide, Show, FocusDisable, FocusEnable, HideAll, ShowAll,
            HideRenderer, ShowRenderer, StepShake, Shake, ShakeBegin, ShakeEnd, FootStep, ShakeGround,
            ShakeLarge, HideEffects, ShowReadyEffect, Effect, EffectEnd, Flash, SprintInvincible,
            SprintInvincibleEnd, FadeIn, FadeOut, FadeInStrong, Transparent, AttackTrail, AttackTrailEnd,
            AttackTrailKeep, AttackTrailHit, AttackStab, AttackStabEnd, AttackStabPrepare, AttackStabHit,
            SelfLight, SnapFinger, BulletReady, BulletReadyEnd, Sfx, AttackSfx, HitGround, Invincible,
            InvincibleEnd, StartCharge, Charge, AttackPunch = 1001, AttackPunchEnd, AttackPunchPrepare,
            AttackPunchHit, Transform = 1101, SprintToWeapon, ExtraAttackReady = 1201, ExtraAttackArea,
            ExtraAttackAreaEnd, AttackSfxRepeat = 1301);
static_assert(static_cast<int>(AnimationEvent::Charge) == 119);

// `BeyondAnimation`: what the event starts outlives its animation.
ENGINE_ENUM(AnimationEventTag, None, BeyondAnimation);

// The name that sprites look an animation up by. Empty for those whose names come from data: AttackPre,
// Skill, SkillUp and WeaponUp.
std::string_view ObjectAnimationToString(ObjectAnimation animation);

// How an animation is played.
struct PlayOptions {
  AnimationLoop loop = AnimationLoop::Default;
  std::string_view name{};  // Empty: the animation's own.
  bool noMix = false;
  float speed = 1;
  bool ignoreSub = false;  // Leaves the sub-sprites alone.
  float scaleTo = -1;      // Unless negative, the seconds that it is to last, in place of `speed`.
  float alpha = 1;
  int trackAdd = 0;  // Only for animations with a track of their own.
};

// Up to three animations played one after another; an empty name is skipped.
struct SeriesOptions {
  AnimationLoop loop = AnimationLoop::Default;  // of the main part
  std::string_view start{};
  std::string_view name{};
  std::string_view end{};
  bool noMix = false;
  float speed = 1;
  bool ignoreSub = false;
};

// An event of a playing animation. It lasts only for the call.
struct AnimationEventInfo {
  bool HasTag(AnimationEventTag tag) const { return std::ranges::find(eventTags, tag) != eventTags.end(); }
  // Empty beyond the last.
  std::string_view Word(size_t index) const {
    return index < eventNameStrs.size() ? eventNameStrs[index] : std::string_view();
  }

  ObjectAnimation animation;
  std::string_view eventName;
  const TimedEvent& eventData;
  AnimationEvent eventType = AnimationEvent::None;
  std::vector<AnimationEventTag> eventTags{};
  std::vector<std::string> eventNameStrs{};  // The name split at "_"; none when it has no "_".
};

// One animation replacing another on a track.
struct AnimationChange {
  ObjectAnimation oldAnimation;
  std::string_view oldName;
  ObjectAnimation newAnimation;
  std::string_view newName;
  int track;
};

}  // namespace game
