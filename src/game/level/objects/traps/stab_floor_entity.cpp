/*
 * Stabs the floor's spikes out on a timer or when a character steps on it, and lets the attack
 * animation decide how long they stay out. The animation's two events reach the view, which passes
 * them on through callbacks that the entity sets when it is mounted. Those callbacks switch the
 * collider and the attacking flag together, and a touch hurts only while that flag is set.
 * Settings and the off switch are kept in the entity and written to its saved status.
 */
#include "game/level/objects/traps/stab_floor_entity.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "game/combat/attack_area.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/objects/level_access.h"

namespace game {
namespace {

constexpr std::string_view kAttackState = "Attack";

}  // namespace

ENGINE_DESCRIBE(StabFloorStatus) {
  type.Base<RenderObjectStatus>().Tag("IRenderObjectStatus", 3);
  ENGINE_FIELD(power).Key(4);
  ENGINE_FIELD(timeOffset).Key(5);
  ENGINE_FIELD(interval).Key(6);
  ENGINE_FIELD(disable).Key(7);
}

ENGINE_DESCRIBE(StabFloor) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(power, isTimeAttack, timeOffset, interval, col);
}

ENGINE_DESCRIBE(StabFloorEntity) { type.Base<TrapEntity>(); }

std::unique_ptr<RenderEntity> StabFloor::CreateEntity() { return std::make_unique<StabFloorEntity>(); }

StabFloorEntity* StabFloor::Entity() const { return entity.As<StabFloorEntity>(); }

void StabFloor::OnCreate() {
  RenderObject::OnCreate();
  col->SetEnabled(false);
  attackArea = GetComponent<AttackArea>();
  animator = GetComponent<Animator>();
  animator->onEvent.Subscribe(this, [this](const TimedEvent& event) {
    if (event.name == "OnAnimationEventAttack") OnAnimationEventAttack();
    if (event.name == "OnAnimationEventAttackEnd") OnAnimationEventAttackEnd();
  });
}

void StabFloor::OnAnimationEventAttack() const {
  if (OnAnimationEventAttackCallback) OnAnimationEventAttackCallback();
}

void StabFloor::OnAnimationEventAttackEnd() const {
  if (OnAnimationEventAttackEndCallback) OnAnimationEventAttackEndCallback();
}

void StabFloorEntity::Init(const RenderObjectStatus* loadingStatus) {
  TrapEntity::Init(loadingStatus);
  const auto takeSettings = [this](const auto& from) {
    power = from.power;
    timeOffset = from.timeOffset;
    interval = from.interval;
  };
  // A null or foreign status fails the cast too, so a floor with no save of its own takes its
  // settings from the view or its prefab.
  if (const auto* status = dynamic_cast<const StabFloorStatus*>(loadingStatus)) {
    takeSettings(*status);
    disable = status->disable;
  } else {
    takeSettings(Deref(GetObjOrPrefabInstance<StabFloor>()));
  }
}

std::shared_ptr<RenderObjectStatus> StabFloorEntity::GetSaveStatus(
    std::shared_ptr<RenderObjectStatus> saving) {
  const auto status = GivenOrNew<StabFloorStatus>(saving);
  status->power = power;
  status->timeOffset = timeOffset;
  status->interval = interval;
  status->disable = disable;
  return TrapEntity::GetSaveStatus(status);
}

// The view may have been pooled in the middle of a stab.
void StabFloorEntity::MountObj(RenderObject& view, bool applyStatus) {
  TrapEntity::MountObj(view, applyStatus);
  StabFloor& floor = View();
  // The view keeps these callbacks, so they hold a Ref and test it: an event that comes once the
  // entity is gone does nothing.
  floor.OnAnimationEventAttackCallback = [floor = Ref(this)] {
    if (floor) floor->SetSpikesOut(true);
  };
  floor.OnAnimationEventAttackEndCallback = [floor = Ref(this)] {
    if (floor) floor->SetSpikesOut(false);
  };
  SetSpikesOut(false);
}

void StabFloorEntity::SetSpikesOut(bool out) {
  // Testing disable here means that an attack event still to come from a running animation cannot
  // bring the spikes back after TurnOff.
  isAttacking = out && !disable;
  if (OwnView()) View().col->SetEnabled(isAttacking);
  if (isAttacking) AudioManager::PlayRandomSfx(AudioUseType::DungeonFloorStab, Position2D());
}

void StabFloorEntity::TurnOff() {
  disable = true;
  SetSpikesOut(false);
}

void StabFloorEntity::FrameUpdate() {
  if (disable || !View().isTimeAttack || interval <= 0) return;
  // True in just the first frame after each due time. With timeOffset 0.5, interval 2 and frames
  // of 0.016 s, level time 4.51 gives Repeat(4.01, 2) = 0.01, which is below 0.016, so it stabs;
  // the next frame gives 0.026 and does not. The guard above keeps a zero interval out of Repeat.
  const float sinceDue = Repeat(LevelAccess::LevelTime() - timeOffset, interval);
  if (sinceDue < Clock::DeltaTime()) View().animator->Play(kAttackState);
}

void StabFloorEntity::TriggerEnter(Collider& other) {
  if (disable || !IsCharacterCollider(other)) return;
  const StabFloor& view = View();
  if (!view.animator->IsInState(kAttackState)) {
    if (!view.isTimeAttack) view.animator->Play(kAttackState);
  } else if (isAttacking) {
    Hurt(other, power, view.attackArea, AudioUseType::EnemyHitStab);
  }
}

}  // namespace game
