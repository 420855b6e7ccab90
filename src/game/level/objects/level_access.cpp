/*
 * Forwards questions about the current run to its RunContext, answering with null or 0 when there
 * is none, and adds two small helpers for finding the hero behind a collider and for spawning
 * effects.
 */
#include "game/level/objects/level_access.h"

#include "game/foundation/game_functions.h"
#include "game/foundation/run_context.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/player/player_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game::LevelAccess {

MapData* Map() {
  const RunContext* run = RunContext::Current();
  return run ? run->Map() : nullptr;
}

MapPathController* Path() {
  const RunContext* run = RunContext::Current();
  return run ? run->Paths() : nullptr;
}

float LevelTime() {
  const RunContext* run = RunContext::Current();
  return run ? run->LevelClock() : 0;
}

Transform* UnitLightPoint() {
  const RunContext* run = RunContext::Current();
  return run ? run->UnitLightPoint() : nullptr;
}

// Both tests must pass: a collider below the hero in the hierarchy still gives null if its object
// type is not Player.
PlayerEntity* PlayerOf(const Component& collider) {
  if (GameFunctions::GetSceneObjectType(&collider) != SceneObjectType::Player) return nullptr;
  return FindEntityInParent<PlayerEntity>(&collider);
}

RenderObject* CreateEffect(std::string name, Vec3 position) {
  return ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect, std::move(name), position);
}

}  // namespace game::LevelAccess
