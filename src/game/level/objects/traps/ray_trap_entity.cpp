/*
 * Sweeps a beam to and fro between two points, with a warm-up before and a rest after each sweep.
 * InitTrap or a loaded status supplies the points and the beam's length; InitObj lays out the
 * mounted view from them and starts Cycle. Cycle works out from the level's clock where the trap
 * should be, then drives SetStatus for the particles, beam and collider, and MoveUntil for the
 * motion. Unmounting, deactivating and TurnOff stop the routine; the next layout computes its
 * place afresh.
 */
#include "game/level/objects/traps/ray_trap_entity.h"

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "game/combat/attack_area.h"
#include "game/fx/audio/audio_manager.h"
#include "game/fx/beams/laser_beam_2d.h"

namespace game {
namespace {

// Ends closer than this make no sweep to turn along.
constexpr float kSameSpot = 1e-5f;

}  // namespace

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
    inited = true;
    ComputeRanges();
  } else {
    status = RayTrapStatus{};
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
  inited = true;
  ComputeRanges();
  // An unmounted trap is laid out later by MountObj, which checks inited.
  if (IsMounted() && IsActive()) InitObj();
}

void RayTrapEntity::ComputeRanges() {
  worldRect = Rect::FromCenter((status.pos1 + status.pos2) / 2.0f, GetLocalRange().Size());
}

Rect RayTrapEntity::GetLocalRange() const {
  // A square as wide as the longer of beam and sweep: a beam of 4 swept over 10 gives 10 by 10.
  return Rect::FromCenter({}, Vec2(std::max(status.len, Distance(status.pos1, status.pos2))));
}

// Fixed around the middle of the sweep, since the entity's own position moves along it.
Rect RayTrapEntity::GetWorldRange() const { return worldRect; }

void RayTrapEntity::MountObj(RenderObject& view, bool applyStatus) {
  TrapEntity::MountObj(view, applyStatus);
  if (inited) InitObj();
}

void RayTrapEntity::UnMountObj(bool saveData) {
  StopCycle();
  TrapEntity::UnMountObj(saveData);
}

void RayTrapEntity::OnDeactivated() {
  StopCycle();
  TrapEntity::OnDeactivated();
}

void RayTrapEntity::InitObj() {
  const Vec2 sweep = status.pos2 - status.pos1;
  const Vec2 direction = Length(sweep) <= kSameSpot ? Vec2(0) : Normalized(sweep);
  SetAngle(direction == Vec2(0) ? 0 : SignedAngle({0, 1}, direction));
  MoveTo((status.pos1 + status.pos2) / 2.0f);
  const RayTrap& view = View();
  // The angle set above points local y along the sweep, so the beam lies on local x, across it.
  view.endPoints[0].trans->SetLocalPosition(Vec2(-status.len / 2, 0));
  view.endPoints[1].trans->SetLocalPosition(Vec2(status.len / 2, 0));
  view.laser2d->MaxLength = status.len;
  view.laser2d->GetTransform().SetPosition(view.endPoints[0].trans->Position());
  view.boxCol->SetSize({status.len, view.boxCol->Size().y});
  SetStatus(State::Rest);
  StopCycle();
  runningRoutine = StartRoutine(Cycle());
}

void RayTrapEntity::StopCycle() { runningRoutine.Stop(); }

// Every wait ends at a time of the level's clock, not a span from the frame it began in, so that a trap
// laid out again joins the same cycle as those that never stopped.
Routine RayTrapEntity::Cycle() {
  SetStatus(State::Rest);
  const float timeReady = View().timeReady;
  const float timeRest = View().timeRest;
  const float sweepTime = Round(Distance(status.pos1, status.pos2) / View().moveSpeed * 100) / 100;
  const float cycleTime = timeReady + timeRest + sweepTime;
  // A cycle of no length would go round for ever within one frame.
  if (!(cycleTime > 0)) co_return;
  Vec2 start = status.pos1;
  Vec2 end = status.pos2;
  // A disabled trap is placed as it stood when it was turned off, and the routine ends there.
  const double time = status.disable ? timeAtDisabled : Clock::TimeSinceLevelLoad();
  // Each cycle is one crossing, and odd ones run back. With 1 second ready, 2 sweeping and 1 at
  // rest, time 9.5 is 1.5 into cycle 2: from pos1 to pos2, a quarter of the way across.
  const double cycles = std::floor(time / cycleTime);
  const double phase = time - cycles * cycleTime;
  if (FloorToInt(cycles) % 2 != 0) std::swap(start, end);
  MoveTo(start);
  const double cycleStart = time - phase;
  const auto until = [](double levelTime) {
    return Until([levelTime] { return Clock::TimeSinceLevelLoad() >= levelTime; });
  };

  double readyEnd = cycleStart + timeReady;
  if (phase < timeReady) {
    SetStatus(State::Ready);
    if (status.disable) co_return;
    co_await until(readyEnd);
  } else {
    if (phase < timeReady + sweepTime) {
      SetStatus(State::Run);
      const float left = static_cast<float>(timeReady + sweepTime - phase);
      MoveTo(end + (start - end) * Clamp01(left / sweepTime));
      if (status.disable) co_return;
      co_await MoveUntil(start, end, readyEnd, readyEnd + sweepTime);
      SetStatus(State::Rest);
      co_await until(readyEnd + sweepTime + timeRest);
    } else {
      SetStatus(State::Rest);
      MoveTo(end);
      if (status.disable) co_return;
      co_await until(cycleStart + cycleTime);
    }
    // Either branch has now reached the end of the cycle it joined, so the direction turns and the
    // next warm-up is timed from cycleStart.
    std::swap(start, end);
    SetStatus(State::Ready);
    readyEnd = cycleStart + cycleTime + timeReady;
    co_await until(readyEnd);
  }
  for (;;) {
    // A trap that joined in mid-sweep didn't pass here, so that first sweep has no sound.
    AudioManager::PlayRandomSfx(AudioUseType::DungeonRayTrap, Position2D());
    SetStatus(State::Run);
    co_await MoveUntil(start, end, readyEnd, readyEnd + sweepTime);
    SetStatus(State::Rest);
    co_await until(readyEnd + sweepTime + timeRest);
    std::swap(start, end);
    SetStatus(State::Ready);
    readyEnd += cycleTime;
    co_await until(readyEnd);
  }
}

Routine RayTrapEntity::MoveUntil(Vec2 from, Vec2 to, double departure, double arrival) {
  while (Clock::TimeSinceLevelLoad() < arrival) {
    // Taken from the clock, so a slow frame skips ahead instead of delaying arrival. Callers have
    // waited for departure, so with equal times the loop isn't entered and nothing is divided by
    // zero.
    const double share = (Clock::TimeSinceLevelLoad() - departure) / (arrival - departure);
    MoveTo(Lerp(from, to, Clamp01(static_cast<float>(share))));
    co_await NextFrame();
  }
  MoveTo(to);
}

void RayTrapEntity::SetStatus(State value) {
  if (!IsMounted()) return;
  state = value;
  const RayTrap& view = View();
  for (const RayTrap::EndPoint& end : view.endPoints) {
    // Ready particles stay active during the run and shot particles during the rest, with emission
    // stopped, so those already in the air can die out.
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
  // Set before SetStatus, which then hides everything, the particles of the rest included.
  status.disable = true;
  timeAtDisabled = Clock::TimeSinceLevelLoad();
  if (!IsMounted()) return;
  StopCycle();
  SetStatus(State::Rest);
}

void RayTrapEntity::TriggerEnter(Collider& other) {
  if (IsCharacterCollider(other)) Hurt(other, View().damage, View().attackArea, AudioUseType::EnemyHitImpact);
}

}  // namespace game
