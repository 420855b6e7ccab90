#pragma once

#include "game/effects/passive_controller.h"
#include "game/foundation/types/power_up_types.h"
#include "game/foundation/types/role_types.h"

namespace game {

class PlayerEntity;
struct PowerUpStatus;

// The effect engine of a hero. It keeps the effects of power-ups, measures movement for the conditions that
// ask for it, and carries out what only heroes can do.
class PlayerPassiveController final : public PassiveController {
 public:
  void Init(PlayerEntity& owner, std::shared_ptr<RoleData> data);
  // The back hero's attacks then gain from the main hero's attack effects too.
  void SetAsBackupPassiveController(PlayerPassiveController* main) { mainPassiveController = main; }
  void FixedStepUpdate();

  // Either may be null.
  void ChangePowerUp(PowerUpStatus* oldStatus, PowerUpStatus* status, PowerUpSource powerUpSource);
  // Gives a loaded power-up's effect the source that older saves lack, or adds the effect.
  void FixPowerUpForOldVersion(PowerUpStatus& status, PowerUpSource powerUpSource);

  void ImportData(const ObjPassiveControllerData& data) override;
  EffectStatus* AddEffect(const EffectDataNew* data, const EffectAdding& adding = {}) override;
  using PassiveController::ProcessEffects;
  void ProcessEffects(EffectTiming timing, float& powerRatio, int& powerValue,
                      const EffectContext& context = {}) override;
  bool GetAttributeAddAndMult(AttributeType type, float& addBefore, float& mult, float& addAfter) override;
  void ClearAction(int actionId) override;
  bool TryTriggerChance(EffectStatus& status) override;

  Ref<PlayerPassiveController> mainPassiveController;

 private:
  std::shared_ptr<ObjPassiveControllerData> CreateData() const override;
  void ProcessEffectAddingBehaviours(EffectStatus& status) override;
  void ProcessEffectRemovingBahaviours(EffectStatus& status) override;
  bool CheckPassiveCondition(EffectStatus& status, EffectTiming timing, const EffectContext& context,
                             bool ignoreAction) override;
  bool CheckPassiveRatio(EffectStatus& status, BattleEntity* target, ConditionStrength& strength,
                         int reservedInt) override;
  std::vector<BattleEntity*> GetTargets(const EffectStatus& status, BattleEntity* currentTarget) override;
  Outcome Perform(const Action& action) override;
  bool ApplyHurtStun(EffectStatus& status) override;
  void PlayHurtAnimation(const EffectStatus& status) override;

  void AddPowerUpEffect(PowerUpStatus& status, EffectSourceType sourceType);
  void RecordMoveOf(EffectStatus& status);
  void GatherDistance(float distance);
  void CheckChargeEffect();
  bool CheckHeroCondition(const EffectConditionNode& node, EffectStatus& status, bool checkOnly);
  bool IsUsingSupportSkill() const;
  bool IsUsingCharacterSpecial() const;

  void HealFrontHero(const EffectStatus& status);
  void PreventDying(const EffectStatus& status);
  int PayDamageWithMp(int amount);
  void MakeMoney(const Action& action);
  void CastBullets(const Action& action);
  void Revive(const Action& action);
  void ScheduleNextStep(EffectStatus& status);
  void ResetCoolDowns();
  void TriggerSourceSkills(const EffectStatus& status);
  void FreeRandomSkill();
  void RefundMp(EffectStatus& status, int actionId);
  void RefundEp(EffectStatus& status, int actionId);
  void FillUltraEnergy(float amount);

  PlayerEntity* player = nullptr;
  int preventDyingFrame = -1;
  EffectList effectsRecordMove;  // Those with a condition on distance moved.
  Vec2 lastPos{0};
  bool hasBeenRecordPos = false;  // `lastPos` holds a position.
  int TryTriggerChanceDepth = 0;  // How many chance rolls are under way.
  RoleState lastPlayerStatus = RoleState::None;
};

}  // namespace game
