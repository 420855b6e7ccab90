#pragma once

#include "game/effects/obj_passive_controller.h"

namespace game {

class RoleData;
class RoleEntity;

// An extra trail that leaves the weapon and travels on.
struct TrailWave {
  float wave = 0;  // distance
  float extraTime = 0;
  float powerRatio = 1;
};

// What effects make of a weapon trail that is starting.
struct TrailBoost {
  float scale = 1;
  std::vector<TrailWave> subTrails;
};

// The effect engine of a role. It turns hurts, stuns and freezes into reactions, knows which attack is under
// way, and can heal.
class PassiveController : public ObjPassiveController {
 public:
  void Init(RoleEntity& owner, std::shared_ptr<RoleData> data);

  // Refuses the hurts and controls that the role is too steady for.
  EffectStatus* AddEffect(const EffectDataNew* data, const EffectAdding& adding = {}) override;

  void SetCurrentAction(AttackActionType actionType, int actionId);
  // Ignored unless that action is the current one.
  virtual void ClearAction(int actionId);
  bool CheckActionMatch(const EffectStatus& status, AttackActionType actionType) const;
  // None stands for the current action.
  bool CheckActionMatchCurrent(const EffectStatus& status,
                               AttackActionType action = AttackActionType::None) const;

  // What a cost in mana comes to after reductions.
  float ConsumingMp(float mp, AttackActionType actionType);
  TrailBoost OnStartingTrail();

  AttackActionType currentAction = AttackActionType::None;
  int currentActionId = 0;

 protected:
  void InitMatProcessor() override;
  std::shared_ptr<ObjPassiveControllerData> CreateData() const override;
  void BeginFrame() override;
  void ProcessEffectAddingBehaviours(EffectStatus& status) override;
  void ProcessEffectRemovingBahaviours(EffectStatus& status) override;
  bool CheckPassiveCondition(EffectStatus& status, EffectTiming timing, const EffectContext& context,
                             bool ignoreAction) override;
  void OnTriggerEffect(EffectStatus& status) override;
  Outcome Perform(const Action& action) override;

  virtual bool ApplyHurtStun(EffectStatus& status);
  virtual void PlayHurtAnimation(const EffectStatus& status);

  // Its flat value, plus its share of the most that there can be.
  static int HealingOf(const EffectStatus& status, float most);

  RoleEntity* role = nullptr;
  std::shared_ptr<RoleData> roleData;

 private:
  bool Resists(const EffectDataNew& data) const;
  bool CheckActionInterval(EffectStatus& status, float interval) const;
  void ApplyHurtEffect(EffectStatus& effect);
  void PauseAnimationFor(EffectStatus& status);
  void ProcessRemovingHurtBahaviours(const EffectStatus& status);
  void QueueDelayedHealing(EffectStatus& status, int amount);

  // The actions that stopped being current in the frame `recentActionTypesFrame`.
  std::vector<AttackActionType> recentActionTypes;
  int recentActionTypesFrame = 0;
};

}  // namespace game
