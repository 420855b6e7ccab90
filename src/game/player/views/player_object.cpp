// Making a hero's view.
#include "game/foundation/game_functions.h"
#include "game/player/views/player.h"
#include "game/world/entity/prefab_info.h"
#include "game/world/manager/objects_manager.h"

namespace game::GameFunctions {

// The view of a hero, made from the "Player" template and left to the caller to set up and register.
Player* CreatePlayerObject(Vec3 position) {
  ObjectsManager* manager = ObjectsManager::Instance();
  if (!manager) return nullptr;
  return dynamic_cast<Player*>(
      manager->CreateUnmanagedObject(PrefabInfo(ResType::CharacterSkeleton, "Player"), position));
}

}  // namespace game::GameFunctions
