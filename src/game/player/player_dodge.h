// What a hero's dodge keeps between frames: the roll skill that its power-up makes, the roll under way, its
// attack area, the perfect-dodge window and how its length is stretched for a held roll or cut for a tapped
// one; and the roll's own steps. It works on the hero that made it and on the running skill's record, whose
// blink it moves; everything else asks it through its methods.
#pragma once

#include "game/data/definitions/skill_data.h"
#include "game/prelude.h"

namespace game {

class AttackArea;
class EffectStatus;
class PlayerEntity;
class RenderEntity;
class SkillState;
struct PlayerSkillRun;
struct PowerUpStatus;

class PlayerDodge {
 public:
  using SkillPtr = std::shared_ptr<SkillState>;

  PlayerDodge(PlayerEntity& hero, PlayerSkillRun& skillRun) : hero(hero), skillRun(skillRun) {}

  // The roll skill, made for the roll power-up that the hero owns (see PlayerEntity::GetRollSkill).
  const SkillPtr& RollSkillState() const { return _rollSkillState; }
  bool IsRollSkillOf(const std::shared_ptr<PowerUpStatus>& powerUp) const {
    return powerUp == _rollSkillPowerUp;
  }
  void KeepRollSkillPowerUp(std::shared_ptr<PowerUpStatus> powerUp) {
    _rollSkillPowerUp = std::move(powerUp);
  }
  void KeepRollSkillState(SkillPtr state) { _rollSkillState = std::move(state); }

  // The roll under way
  const SkillRef& UsingRollSkill() const { return usingRollSkill; }
  const SkillPtr& UsingRollSkillState() const { return usingRollSkillState; }
  const Ref<AttackArea>& RollAttackArea() const { return rollAttackArea; }
  bool IsRollBlinking() const { return isRollBlinking; }
  bool IsRollAnimationLooping() const { return isRollAnimationLooping; }
  float RollAnimationLongAddTime() const { return rollAnimationLongAddTime; }

  // A new roll with that skill; each part in the order the roll takes it.
  void UseRollSkill(const SkillPtr& skillState);
  void ResetRollPhases();
  // Makes the circular attack area on first need, sizes it for the effect and arms it.
  void ArmRollAttackArea(EffectStatus& attackOrKnock);
  void NoteRollStarted();
  // How much longer than its animation of `length` seconds a held roll lasts, and a tapped one.
  void SetRollAnimationTimes(float length, float longAddTime, float shortAddTime);
  void SetRollAnimationLooping(bool looping) { isRollAnimationLooping = looping; }
  void EnterRollPreEnd() { isInRollPreEnd = true; }
  // Leaving the roll: the attack area goes quiet. Answers whether it was armed.
  bool DisarmRollAttackArea();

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

 private:
  PlayerEntity& hero;
  PlayerSkillRun& skillRun;

  std::shared_ptr<SkillState> _rollSkillState;
  std::shared_ptr<PowerUpStatus> _rollSkillPowerUp;  // The one that `_rollSkillState` was made for.
  SkillRef usingRollSkill;
  std::shared_ptr<SkillState> usingRollSkillState;
  Ref<AttackArea> rollAttackArea;
  Ref<RenderEntity> perfectRollDetector;
  bool isCurrentPerfectRollDetecting = false;
  float lastRollStartTimePoint = 0;
  float rollAnimationLongAddTime = 0;
  float rollAnimationShortAddTime = 0;
  float rollAnimationOriginalTime = 0;
  bool currentRollIsShort = false;
  bool isInRollPreEnd = false;
  bool isInRollPost = false;
  bool isRollBlinking = false;
  bool isRollAnimationLooping = false;
};

}  // namespace game
