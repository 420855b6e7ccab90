// What a hero keeps of the skill it is running: its effects, turning and dashing, a sprint or blink under
// way, hiding as a bullet, a looping animation and the aiming of an ultra.
#pragma once

#include "engine/animation/keyframes.h"
#include "game/player/player_entity.h"
#include "game/prelude.h"

namespace game {

class BattleEntity;
class EffectStatus;
class EnemyEntity;
class RenderEntity;
class RoleEntity;

struct PlayerSkillRun {
  using AttackRecord = PlayerEntity::AttackRecord;
  using SkillPtr = PlayerEntity::SkillPtr;
  using SkillUse = PlayerEntity::SkillUse;

  explicit PlayerSkillRun(PlayerEntity& owner) : hero(owner) {}

  // Starting a skill (entity/skill_use.cpp)
  SkillPtr ChooseSkillState(int skillNum, const SkillUse& use, AttackActionType& type);
  bool UseSkillState(int skillNum, const SkillUse& use);
  bool CanJoinRunningAttack(const SkillPtr& state) const;
  bool PayForSkill(int skillNum, const SkillUse& use, const SkillPtr& state, AttackActionType type);
  void ToggleSkill(const SkillPtr& state, bool isUltra);
  void StartUpperBodySkill(int skillNum, const SkillPtr& state);
  void EnterSkill(int skillNum, const SkillPtr& state);
  void ResetSkillRunValues();
  void RunSkillAtUse(const SkillPtr& state, bool enteredSkill);
  void RunImmediateSkillActions(const SkillPtr& state);
  void RecordSkillUse(int skillNum, const SkillState& state, bool isUltra);
  void FinishUse(const SkillUse& use);

  // Running it (entity/skill_progress.cpp)
  void MoveAlongBlink();
  void ContinueSprintAndBlink(const SkillState& skillState);
  void SteerSkillMove(const SkillState& skillState);
  void ContinueCharge(const SkillState& skillState);
  void SteerControlledBullets();
  void DrainMpOverTime(SkillState& skillState);
  void NextDashStep(const SkillDataNew& skill);
  void EndRunningSkill(const SkillDataNew& skill);

  PlayerEntity& hero;
  std::vector<SkillActionFlag> skillActions;  // Of the skill in use, in the order they run.
  std::vector<SkillPtr> activeSkillStates;    // The toggles that are on.
  int CurrentSkillUsedMp = 0;                 // What starting the skill paid.
  float CurrentSkillUsedEp = 0;
  bool isUsingSpecialAction = false;
  bool hasSkillCastOut = false;
  bool transformed = false;
  Vec2 skillStartPosition{0};
  Ref<RenderEntity> skillCastingEffect;
  Ref<RenderEntity> skillEffectEntity;  // The hit of a Hit skill.
  std::vector<std::pair<Ref<EffectStatus>, Ref<RoleEntity>>> _effectsToRemoveBySkillEnding;
  bool isSkillRotating = false;
  float skillRotateSpeed = -2988;  // degrees a second
  bool isSkillRotateMax = false;
  float skillRotateMax = 0;  // degrees left, when `isSkillRotateMax`
  float skillStepTimer = -1;
  int skillCount = 0;  // dashes left
  Vec2 skillSprintGotoPos{0};
  Ref<EnemyEntity> skillSprintLastTarget;
  // A sprint that an animation event started travels as a blink does, unseen and untouchable.
  bool isSkillSprinting = false;
  Ref<RenderEntity> sprintingSmoke;  // Trails the hero, and is left behind when it arrives.
  Ref<BattleEntity> sprintingTarget;
  AnimationEvent sprintingEventType = AnimationEvent::None;
  TimedEvent sprintingEventData{};
  bool isBlinking = false;
  float waitForBlinking = 0;
  float totalBlinkingTime = 1;
  Vec2 blinkStartPosition{0};
  Vec2 blinkTargetPosition{0};
  bool isHidingAsBullet = false;
  float waitForHiding = 0;
  bool isAnimationInLoop = false;
  float animationLoopMaxTime = 0;
  float animationLoopPassedTime = 0;
  int loopCount = 0;
  std::vector<int> eventDatasForLateUpdate;  // Shown once the skeleton is posed.
  bool isSkillTargetSelected = false;
  bool isEndSelectingSkillByInput = false;
  bool isEndSelectingSkillByEvent = false;
  float skillSelectingTimeScale = 1;
  bool isGettingReadyForUsingSkillEffect = false;
  Ref<BattleEntity> currentSkillTarget;
  Vec2 currentSkillTargetDirection{0};
};

}  // namespace game
