// What the hero's animation sets off: the sprite's callbacks, each event of an attack or a skill, and the
// sword trails' hits. Each step works on the hero that it was made with.
#pragma once

#include "game/player/player_entity.h"

namespace game {

struct PlayerAnimationEvents {
  explicit PlayerAnimationEvents(PlayerEntity& hero) : hero(hero) {}

  using SkillPtr = PlayerEntity::SkillPtr;
  using AttackRecord = PlayerEntity::AttackRecord;
  using Combo = PlayerEntity::Combo;

  // The sprite's callbacks (entity/animation.cpp) and the animation's events (entity/animation_events.cpp)
  void OnAnimationEvent_Real(const AnimationEventInfo& event);
  void OnAnimationComplete_Real(ObjectAnimation animation, std::string_view name, int track);
  void OnAnimationPlay_Real(const AnimationChange& change);
  void OnAnimationLoopingComplete_Real(ObjectAnimation animation, std::string_view name, int track);
  bool OnTryAnimationLoopByEvent_Real(ObjectAnimation animation);
  void OnAttackAnimationComplete();
  void LateUpdateSkeleton();
  void FaceTargetForEvent();
  void FaceTargetOncePerAttack();
  AudioUseType SwingAudio() const;
  void OnShootEvent(const AnimationEventInfo& event);
  void OnCastEvent(const AnimationEventInfo& event);
  void OnMoveEvent(const AnimationEventInfo& event);
  void OnSprintEvent(const AnimationEventInfo& event);
  void OnSprintToWeaponEvent(const AnimationEventInfo& event);
  void StartSkillSprint(const AnimationEventInfo& event, Vec2 goal, BattleEntity* target);
  void OnEndEvent();
  void OnCopyEvent(const AnimationEventInfo& event);
  void OnParryEvent();
  void OnFootStepEvent(const AnimationEventInfo& event);
  void CheckBufferedAction();
  bool IsLaterChargeHeld() const;
  // Trails (entity/trails.cpp)
  void SetUpTrailCollision(SwordTrailAutoEntity& trail, bool laterHit);
  void OnAttackTrailTrigger(SwordTrailAutoEntity& trail, Collider& collider, bool flag);

  PlayerEntity& hero;
};

}  // namespace game
