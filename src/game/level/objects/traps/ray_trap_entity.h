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

// A beam that sweeps to and fro. Where it is follows from the level's clock alone, so that all keep in step
// however often they are pooled.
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
  void FrameUpdate() override;
  void TriggerEnter(Collider& other) override;

 private:
  RayTrap& View() const { return Deref(obj.As<RayTrap>()); }
  void InitObj();
  // Moves it to where it is at that level time, and answers what it does then.
  State PlaceAt(float time);
  void SetStatus(State value);

  RayTrapStatus status;
  bool isPlaced = false;  // its sweep is known
  State state = State::None;
  float timeAtDisabled = 0;
};

}  // namespace game
