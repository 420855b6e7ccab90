/*
 * Runs the player's way into and out of a boss arena. The outer trigger opens the gate; the inner
 * one puts the player under system control, starts the walk along walkingPath and closes the gate
 * behind them. However that walk ends, OnWalkingEnd corrects the position, raises OnPlayerEnter
 * and turns both triggers off.
 */
#include "game/level/generation/pipeline/boss_map.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "game/ai/core/system_commander.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_control.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/objects/areas/trigger_collider.h"
#include "game/level/objects/interactables/lock_door_entity.h"
#include "game/level/objects/map/premade_map.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

// A walk that ends farther than this from its goal has failed.
constexpr float kArrivalTolerance = 1;

}  // namespace

ENGINE_DESCRIBE(BossMap) {
  type.Base<Component>();
  ENGINE_FIELDS(doorEnterPoints, doorExitPoints, walkingPath, startPoint, bossPoint, exitPoint, treasurePoint,
                triggerBeforeEnter, triggerAfterEnter, cameraBounds, summonBounds, boundsDontGenObstacles);
}

void BossMap::OnStart() {
  // The triggers are parts of this object, and end with it.
  triggerBeforeEnter->OnPlayerEnter = [this] { OnPlayerBeforeEnter(); };
  triggerAfterEnter->OnPlayerEnter = [this] { OnPlayerAfterEnter(); };
}

void BossMap::OnPlayerBeforeEnter() {
  doorEnter->OpenDoor();
  PlayDoorSlide();
}

void BossMap::OnPlayerAfterEnter() {
  // Without a boss nothing is started: the gate stays open and the triggers stay on.
  if (RunControl::Current()->NoBoss()) return;
  PlayerEntity& player = Deref(RunContext::Current()->Hero());
  player.SetAsSystemControl();
  const auto onEnd = [self = Ref(this)](PlayerEntity* walker) { self->OnWalkingEnd(walker); };
  const auto onTimeout = [self = Ref(this)](PlayerEntity* walker) { self->OnWalkingTimeout(walker); };
  player.sysCommander->WalkPath(walkingPath, /*timeout=*/0, onEnd, onTimeout);

  // The position is copied now, so the callback needs neither the door nor this map when it runs.
  doorEnter->CloseDoor(/*ignoreTimeScale=*/false, [position = doorEnter->Position2D()] {
    AudioManager::PlayRandomSfx(AudioUseType::ExplosionM, position);
  });
  PlayDoorSlide();
}

void BossMap::OnWalkingEnd(PlayerEntity* player) {
  // Must come before the next line: with enterred still false, the goal would be startPoint and
  // not the path's end.
  enterred = true;
  const Vec2 inside = GetPositionToUnstuckRole();
  // A walker 0.8 from the goal is left there; one 1.5 away is moved onto it.
  if (Distance(player->Position2D(), inside) > kArrivalTolerance)
    RunControl::Current()->TransportPlayerToPositionToFixBug(inside);
  OnPlayerEnter();
  DisableTriggers();
}

Vec3 BossMap::GetPositionToUnstuckRole() const {
  return (enterred && !walkingPath.empty() ? walkingPath.back() : startPoint)->Position();
}

void BossMap::OpenExitDoor() {
  // A missing exit door does not stop the arena from counting as passed.
  if (doorExit) doorExit->OpenDoor();
  DisableTriggers();
  passed = true;
}

void BossMap::PlayDoorSlide() const {
  for (const auto& leaf : {doorEnter->View().door1, doorEnter->View().door2}) {
    AudioManager::PlayRandomSfx(AudioUseType::DungeonDoorSlide, leaf->GetTransform().Position2D());
  }
}

void BossMap::DisableTriggers() {
  triggerBeforeEnter->SetActive(false);
  triggerAfterEnter->SetActive(false);
}

}  // namespace game
