#include "game/level/objects/level_access.h"

#include "game/flow/game_controller.h"
#include "game/foundation/game_functions.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/player/player_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game::LevelAccess {

MapData* Map() {
  const GameController* controller = GameController::Instance();
  return controller ? controller->map.get() : nullptr;
}

MapPathController* Path() {
  const GameController* controller = GameController::Instance();
  return controller ? controller->path.Get() : nullptr;
}

float LevelTime() {
  const GameController* controller = GameController::Instance();
  return controller ? controller->LevelTime : 0;
}

Transform* UnitLightPoint() {
  const GameController* controller = GameController::Instance();
  return controller ? controller->lightPointForUnit.Get() : nullptr;
}

PlayerEntity* PlayerOf(const Component& collider) {
  if (GameFunctions::GetSceneObjectType(&collider) != SceneObjectType::Player) return nullptr;
  return FindEntityInParent<PlayerEntity>(&collider);
}

RenderObject* CreateEffect(std::string name, Vec3 position) {
  return ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect, std::move(name), position);
}

}  // namespace game::LevelAccess
