#pragma once

#include "game/level/objects/traps/trap_entity.h"

namespace engine {
class BoxCollider;
class ParticleSystem;
}  // namespace engine

namespace game {

class LaserBeam2d;

class RayTrapStatus final : public RenderObjectStatus {
  ENGINE_CLASS(RayTrapStatus)

  Vec2 pos1{};  // the ends of its sweep
  Vec2 pos2{};
  float len = 0;  // of the beam, across the sweep
  bool disable = false;
};

class RayTrap final : public RenderObject {
  ENGINE_CLASS(RayTrap)

  struct EndPoint {
    ENGINE_RECORD(EndPoint)

    Ref<Transform> trans;
    Ref<ParticleSystem> particleReady;
    Ref<ParticleSystem> particleShoot;
  };

  std::unique_ptr<RenderEntity> CreateEntity() override;

  std::array<EndPoint, 2> endPoints;  // left and right
  Ref<LaserBeam2d> laser2d;
  Ref<BoxCollider> boxCol;
  Ref<AttackArea> attackArea;
  int damage = 10;
  float timeReady = 1;
  float timeRest = 0.5f;
  float moveSpeed = 5;
};

// A beam that sweeps to and fro. Its cycle joins the level's clock wherever it is laid out, so that all keep
// in step however often they are pooled.
class RayTrapEntity final : public TrapEntity {
  ENGINE_CLASS(RayTrapEntity)

  enum class State { None, Ready, Run, Rest };

  RayTrapEntity() { IsLargeObject = true; }

  void InitTrap(Vec2 pos1, Vec2 pos2, float len);

  void TurnOff() override;
  void Init(const RenderObjectStatus* loadingStatus) override;
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  Rect GetLocalRange() const override;
  Rect GetWorldRange() const override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void UnMountObj(bool saveData) override;
  void OnDeactivated() override;
  void TriggerEnter(Collider& other) override;

 private:
  RayTrap& View() const { return Deref(obj.As<RayTrap>()); }
  void InitObj();
  void ComputeRanges();
  void StopCycle();
  Routine Cycle();
  // Moves it evenly from `from` to `to` between those two times of the level's clock.
  Routine MoveUntil(Vec2 from, Vec2 to, double departure, double arrival);
  void SetStatus(State value);

  RayTrapStatus status;
  Rect worldRect{};
  bool inited = false;  // its sweep is known
  RoutineHandle runningRoutine;
  State state = State::None;
  float timeAtDisabled = 0;
};

}  // namespace game
