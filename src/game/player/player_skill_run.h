// What a hero keeps of the skill it is running: its effects, turning and dashing, a sprint or blink under
// way, hiding as a bullet, a looping animation and the aiming of an ultra.
#pragma once

#include "engine/animation/keyframes.h"
#include "game/prelude.h"

namespace game {

class BattleEntity;
class EffectStatus;
class EnemyEntity;
class RenderEntity;
class RoleEntity;

struct PlayerSkillRun {
  // A journey that takes some time while the hero cannot be touched.
  struct Blink {
    Vec2 from{0};
    Vec2 to{0};
    float totalTime = 1;
    float timeLeft = 0;
  };
  struct Sprint {
    Ref<BattleEntity> target;
    Ref<RenderEntity> smoke;  // Trails the hero, and is left behind when it arrives.
    std::optional<TimedEvent> thenMove;
  };

  bool isUsingSpecialAction = false;
  bool hasSkillCastOut = false;
  bool transformed = false;
  Vec2 skillStartPosition{0};
  Ref<RenderEntity> skillCastingEffect;
  Ref<RenderEntity> skillEffectEntity;  // The hit of a Hit skill.
  std::vector<std::pair<Ref<EffectStatus>, Ref<RoleEntity>>> _effectsToRemoveBySkillEnding;
  bool isSkillRotating = false;
  float skillRotateSpeed = -2988;       // degrees a second
  std::optional<float> skillRotateMax;  // degrees left
  float skillStepTimer = -1;
  int skillCount = 0;  // dashes left
  Vec2 skillSprintGotoPos{0};
  Ref<EnemyEntity> skillSprintLastTarget;
  std::optional<Sprint> sprint;
  Blink blink;
  bool isBlinking = false;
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
};

}  // namespace game
