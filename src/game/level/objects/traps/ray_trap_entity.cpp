#include "game/level/objects/traps/ray_trap_entity.h"

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "game/combat/attack_area.h"
#include "game/fx/audio/audio_manager.h"
#include "game/fx/beams/laser_beam_2d.h"

namespace game {

ENGINE_DESCRIBE(RayTrapStatus) {
  type.Base<RenderObjectStatus>().Tag("IRenderObjectStatus", 12);
  ENGINE_FIELD(pos1).Key(4);
  ENGINE_FIELD(pos2).Key(5);
  ENGINE_FIELD(len).Key(6);
  ENGINE_FIELD(disable).Key(7);
}

ENGINE_DESCRIBE(RayTrap::EndPoint) { ENGINE_FIELDS(trans, particleReady, particleShoot); }

ENGINE_DESCRIBE(RayTrap) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(endPoints, laser2d, boxCol, attackArea, damage, timeReady, timeRest, moveSpeed);
}

ENGINE_DESCRIBE(RayTrapEntity) { type.Base<TrapEntity>(); }

std::unique_ptr<RenderEntity> RayTrap::CreateEntity() { return std::make_unique<RayTrapEntity>(); }

void RayTrapEntity::Init(const RenderObjectStatus* loadingStatus) {
  TrapEntity::Init(loadingStatus);
  if (const auto* saved = dynamic_cast<const RayTrapStatus*>(loadingStatus)) {
    status = *saved;
    isPlaced = true;
  }
}

std::shared_ptr<RenderObjectStatus> RayTrapEntity::GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving) {
  return TrapEntity::GetSaveStatus(saving ? saving : std::make_shared<RayTrapStatus>(status));
}

void RayTrapEntity::InitTrap(Vec2 pos1, Vec2 pos2, float len) {
  status.pos1 = pos1;
  status.pos2 = pos2;
  status.len = len;
  status.disable = false;
  isPlaced = true;
  if (IsMounted()) InitObj();
}

Rect RayTrapEntity::GetLocalRange() const {
  return Rect::FromCenter({}, Vec2(std::max(status.len, Distance(status.pos1, status.pos2))));
}

Rect RayTrapEntity::GetWorldRange() const {
  return Rect::FromCenter((status.pos1 + status.pos2) / 2.0f, GetLocalRange().Size());
}

void RayTrapEntity::MountObj(RenderObject& view, bool applyStatus) {
  TrapEntity::MountObj(view, applyStatus);
  if (isPlaced) InitObj();
}

void RayTrapEntity::InitObj() {
  const RayTrap& view = View();
  SetAngle(SignedAngle({0, 1}, status.pos2 - status.pos1));
  view.endPoints[0].trans->SetLocalPosition(Vec2(-status.len / 2, 0));
  view.endPoints[1].trans->SetLocalPosition(Vec2(status.len / 2, 0));
  view.laser2d->MaxLength = status.len;
  view.laser2d->GetTransform().SetPosition(view.endPoints[0].trans->Position());
  view.boxCol->SetSize({status.len, view.boxCol->Size().y});
  state = State::None;
  SetStatus(PlaceAt(status.disable ? timeAtDisabled : Clock::TimeSinceLevelLoad()));
}

RayTrapEntity::State RayTrapEntity::PlaceAt(float time) {
  const RayTrap& view = View();
  const float sweepTime = Round(Distance(status.pos1, status.pos2) / view.moveSpeed * 100) / 100;
  const float cycleTime = view.timeReady + sweepTime + view.timeRest;
  const int cycle = FloorToInt(time / cycleTime);
  const float sweeping = time - cycle * cycleTime - view.timeReady;
  const float share = InverseLerp(0, sweepTime, sweeping);
  MoveTo(Lerp(status.pos1, status.pos2, cycle % 2 == 0 ? share : 1 - share));
  return sweeping < 0 ? State::Ready : sweeping < sweepTime ? State::Run : State::Rest;
}

void RayTrapEntity::FrameUpdate() {
  if (!isPlaced || status.disable) return;
  const State now = PlaceAt(Clock::TimeSinceLevelLoad());
  if (now == state) return;
  if (now == State::Run) AudioManager::PlayRandomSfx(AudioUseType::DungeonRayTrap, Position2D());
  SetStatus(now);
}

void RayTrapEntity::SetStatus(State value) {
  state = value;
  const RayTrap& view = View();
  for (const RayTrap::EndPoint& end : view.endPoints) {
    end.particleReady->Object().SetActive(!status.disable && state != State::Rest);
    end.particleShoot->Object().SetActive(!status.disable && state != State::Ready);
    if (state == State::Rest) end.particleShoot->StopEmitting();
    if (state == State::Run) end.particleReady->StopEmitting();
  }
  const bool burning = state == State::Run && !status.disable;
  view.laser2d->Object().SetActive(burning);
  view.boxCol->SetEnabled(burning);
}

void RayTrapEntity::TurnOff() {
  status.disable = true;
  timeAtDisabled = Clock::TimeSinceLevelLoad();
  if (IsMounted()) SetStatus(State::Rest);
}

void RayTrapEntity::TriggerEnter(Collider& other) {
  if (IsCharacterCollider(other)) Hurt(other, View().damage, View().attackArea, AudioUseType::EnemyHitImpact);
}

}  // namespace game
