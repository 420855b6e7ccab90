#pragma once

#include "game/level/objects/traps/trap_entity.h"

namespace engine {
class Animator;
}

namespace game {

class StabFloorEntity;

class StabFloorStatus final : public RenderObjectStatus {
  ENGINE_CLASS(StabFloorStatus)

  int power = 1;
  float timeOffset = 0;
  float interval = 2;
  bool disable = false;
};

// Its animator's state "Attack" raises the events OnAnimationEventAttack and OnAnimationEventAttackEnd.
class StabFloor final : public RenderObject {
  ENGINE_CLASS(StabFloor)

  std::unique_ptr<RenderEntity> CreateEntity() override;
  void OnCreate() override;
  StabFloorEntity* Entity() const;
  // The two events of the attack.
  void OnAnimationEventAttack() const;
  void OnAnimationEventAttackEnd() const;

  int power = 1;
  bool isTimeAttack = true;  // otherwise it stabs when it is stepped on
  float timeOffset = 0;
  float interval = 2;
  Ref<Collider> col;  // on only while the spikes are out
  Ref<Animator> animator;
  Ref<AttackArea> attackArea;
  std::function<void()> OnAnimationEventAttackCallback;
  std::function<void()> OnAnimationEventAttackEndCallback;
};

// Spikes that shoot out of the floor, and hurt each character once for each stab.
class StabFloorEntity final : public TrapEntity {
  ENGINE_CLASS(StabFloorEntity)

  void SetSpikesOut(bool out);

  void TurnOff() override;
  void Init(const RenderObjectStatus* loadingStatus) override;
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void FrameUpdate() override;
  void TriggerEnter(Collider& other) override;

  int power = 1;
  float timeOffset = 0;  // when in each interval it stabs
  float interval = 2;

 private:
  StabFloor& View() const { return Deref(obj.As<StabFloor>()); }

  bool isAttacking = false;
  bool disable = false;
};

}  // namespace game
