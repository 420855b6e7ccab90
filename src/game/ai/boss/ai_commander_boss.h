#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/ai/boss/boss_phase_setting.h"
#include "game/ai/commander/ai_commander.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BossEntity;

// The hands attack: the boss throws its chained hands ahead, grabs the floor and hauls itself after them.
enum class BossAttackState {
  None = 0,
  Boss1HandsForward = 101,
  Boss1HandsGrab,
  Boss1HandsBack,
  Boss1HandsRelease,
  Boss1HandsEnding
};

struct BossAttackStateExtensions {
  // The hands carry the boss along while they pull back and let go.
  static constexpr bool IsDashMoving(BossAttackState state) {
    return state == BossAttackState::Boss1HandsBack || state == BossAttackState::Boss1HandsRelease;
  }
};

// An AI that goes through phases, each with its own look, states and attacks. It also runs what only bosses
// do: raging, splitting in two, swallowing a hero, and the hands attack.
class AiCommanderBoss : public AiCommander {
  ENGINE_CLASS(AiCommanderBoss)

 public:
  enum class EatStep { None, Pull, Eat, End };

  static constexpr int HurtLevelPhaseChange = 4;
  static constexpr float HandsOutOffsetUnscaled = 3.5f;  // times the boss's scale
  static constexpr float HandsOutMaxDisUnscaled = 30;

  std::shared_ptr<AiCommanderBoss> Clone() const;
  void Init(SceneObject* object, Team side) override;
  void LateInitByMonster() override;

  void SetPhase(BossPhase newPhase);
  // HurtLevelPhaseChange once the health is down to the phase's threshold, else 0. The phase changes when
  // that hurt wears off.
  int CheckHurtFreeze();
  // Makes this boss the second half of `from`.
  void SetAsSplitting(BossEntity* from, BossPhase newPhase);

  void InitStatuses(std::shared_ptr<AiStatusData> statusData = nullptr) override;
  bool IsAiAvailable(AIState state) override;
  // The list of the base, kept to the current phase's attacks once more.
  const std::vector<int>& GetAvailableAttacks(BattleEntity* target, bool ignoreTarget = false) override;
  bool CheckAttackAvailable(int attackIndex, BattleEntity* target, bool ignoreTarget = false,
                            bool canbeManual = false, bool isManual = false) override;
  DamageResult OnCalcTakingDamage(BattleEntity* attacker, int& damage) override;
  bool OnCheckAddingEffect(const EffectDataNew* effectData) override;
  void OnEffectRemoving(EffectStatus* effect) override;
  void OnInterruptToIdle() override;
  void OnDie() override;
  bool OnProcessTriggerObject(AttackArea* fromArea, BulletEntity* fromBullet, BattleEntity* other) override;
  void OnAnimationEvent(const AnimationEventInfo& event) override;
  void OnAnimationEnd(ObjectAnimation animation) override;
  using AiCommander::Attack;

  // What the boss's template sets.
  std::vector<BossPhaseSetting> phases;
  BossPhase initPhase = BossPhase::None;
  std::vector<Ref<SceneObject>> armsChain;
  std::vector<Ref<Transform>> handsEffectPoint;

  // Each phase's settings, by their place in `phases`; of two for one phase, the later counts.
  std::map<BossPhase, size_t> phaseDict;
  BossPhase phase = BossPhase::None;
  const BossPhaseSetting* currentPhaseSetting = nullptr;  // of the last phase entered that has one
  std::vector<int> availableInPhase;  // the reused answer of GetAvailableAttacks while a phase limits it
  int hpToChangePhase = 0;            // 0 when health changes nothing
  BossAttackState bossAttackStatus = BossAttackState::None;
  EatStep eatStep = EatStep::None;
  bool splitted = false;

 protected:
  bool UpdateAI() override;
  bool OnAiTransationing(AIState from, AIState to) override;
  bool IsAiSettingSelfAvailable(const AiSetting& setting) override;
  bool IsOutsideScreen() const override { return false; }
  bool ProcessCurrentAI(Steering& steering) override;
  void OnCollideWithWall(const Contact& collision) override;
  bool Attack(BattleEntity* target) override;
  BulletEntity* CreateBullet(const BulletPlacement& placement, const AttackSettingPtr& setting) override;

 private:
  struct HandsAttack {
    float handsOutSpeed = 50;
    float drawBackMaxSpeed = 50;
    float drawBackAcceleration = 50;  // a second
    Vec2 handsOutTarget{};
    float HandsOutOffset = 0;  // from the boss's middle to its hands at rest
    float HandsOutMaxDis = 0;
    float HandsOutMaxTime = 1;  // the length of the animation that stretches them that far
    int handsOutTrackIndex = -1;
    float handsOutDis = 0;
    float handsOutTime = 0;
    float handsOutTotalPercent = 0;  // of HandsOutMaxDis
    float handsOutPercent = 0;
    float handsOutStartTime = 0;
    float startDrawBackAfterTime = -1;
    Vec2 darwBackStartPos{};
    Vec2 drawBackTargetPos{};
    Vec2 drawBackNextMovement{};
    float drawBackSpeed = 0;
    std::vector<Ref<ParticleSystem>> boss1FloorEffects;
    std::vector<Ref<SceneObject>> armShadows;
  };

  // phases.cpp
  void DressForPhase(const BossPhaseSetting& setting);
  Routine SetObjectsActiveInTime(std::vector<Ref<SceneObject>> objects, float time, bool random, bool active);
  void CalcPhaseChangeHp();
  bool IsAtThreshold() const;
  bool TryChangePhase(const std::function<bool(const BossPhaseChange&)>& match);
  bool IsInPhases(const std::vector<BossPhase>& allowed) const;
  void EnterAngry(AIState state);
  void EnterSplit();
  void SetUntouchable(bool isUntouchable);

  // boss_events.cpp
  void RealOnAnimationEvent(const AnimationEventInfo& event);
  void RealOnAnimationEnd(ObjectAnimation animation);
  void OnCameraEvent(const AnimationEventInfo& event);
  void OnChangePhaseEvent();
  void ContinueRoll();
  void Split();
  void Swallow(RoleEntity& victim);
  void TrySpitEatingTarget();
  BossEntity* Boss() const;

  // hands_attack.cpp
  void GotoBossAttackState(BossAttackState toState);
  void UpdateBossAttackState();
  void ThrowHands();
  void GrabFloor();
  void StartDrawBack();
  bool CalcDrawBackNextMovement();
  Vec2 DrawBackDirection() const;
  void StretchHandsTo(float distance);
  void HandsAnimationBackBy(Vec2 movement);
  void HandsAnimationRelease(bool isInterrupting);
  void ClearHandsOutAnimation();
  void EndBossAIStates();
  void StopDash();
  void ShowArms(bool isShown);
  Vec2 BonePosition(const std::string& bone) const;
  void InitAttachmentsShadow();
  void UpdateAttachmentsShadow();

  const BossPhaseChange* hpToChangePhaseTo = nullptr;
  const BossPhaseChange* hurtPhaseChanging = nullptr;
  BossPhase splittingCreatePhase = BossPhase::None;
  Ref<RoleEntity> eatingTarget;
  HandsAttack hands;
};

}  // namespace game
