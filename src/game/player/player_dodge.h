// What a hero's dodge keeps between frames: the roll under way, its attack area, the perfect-dodge window and
// how its length is stretched for a held roll or cut for a tapped one; and the roll's own steps, which work
// on the hero that it was made with.
#pragma once

#include "game/data/definitions/skill_data.h"
#include "game/prelude.h"

namespace game {

class AttackArea;
class PlayerEntity;
class RenderEntity;
class SkillState;

struct PlayerDodge {
  explicit PlayerDodge(PlayerEntity& hero) : hero(hero) {}

  using SkillPtr = std::shared_ptr<SkillState>;

  SkillRef usingRollSkill;
  std::shared_ptr<SkillState> usingRollSkillState;
  Ref<AttackArea> rollAttackArea;
  Ref<RenderEntity> perfectRollDetector;
  bool isCurrentPerfectRollDetecting = false;
  float lastRollStartTimePoint = 0;
  // How much longer than its animation a held roll lasts, and a tapped one.
  float rollAnimationLongAddTime = 0;
  float rollAnimationShortAddTime = 0;
  float rollAnimationOriginalTime = 0;
  bool currentRollIsShort = false;
  bool isInRollPreEnd = false;
  bool isInRollPost = false;
  bool isRollBlinking = false;
  bool isRollAnimationLooping = false;

  void RollTick(float dt, bool timeUp);
  void RollAttack();
  void OnRollStart();
  void OnRollEnd();
  void ChangeToRollEnd();
  void ChangeToRollEndWithLevel(int level);
  void EndRollWithLevels();
  void OnRollMoveOrStartInvincible();
  void OnInvokePerfectRoll(AttackArea* attackArea);
  void BeginRollBlinking(SkillPtr skillState);
  void EndRollBlinking(SkillPtr skillState);
  void BeginBlinkingAsBullet(SkillPtr skillState);
  void TryRecoverBurnOnRoll();
  void SetBlinkTarget(Vec2 target);
  void MakeRollShort();
  void OnRollAnimationPlayed(float animationDuration);
  bool HaveExtraInvincible() const;

  PlayerEntity& hero;
};

}  // namespace game
