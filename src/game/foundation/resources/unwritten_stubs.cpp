// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/foundation/resources/resource_manager.h"

namespace game {

using engine::Unwritten;

auto ResourceManager::CreateFromPrefab(game::PrefabInfo const&, glm::vec3,
                                       std::optional<glm::qua<float, (glm::qualifier)0>>, engine::Transform*)
    -> SceneObject* {
  Unwritten("ResourceManager::CreateFromPrefab");
}
auto ResourceManager::GetPrefabName(engine::AssetRef<engine::Template> const&) -> std::string {
  Unwritten("ResourceManager::GetPrefabName");
}
auto ResourceManager::GetResourceGO(game::PrefabInfo const&, bool) -> const Template* {
  Unwritten("ResourceManager::GetResourceGO");
}
auto ResourceManager::GetResourceGO(game::ResType, std::string_view, bool) -> const Template* {
  Unwritten("ResourceManager::GetResourceGO");
}
auto ResourceManager::GetSoKeyForPath(game::ResType, std::string_view) -> std::string {
  Unwritten("ResourceManager::GetSoKeyForPath");
}
auto ResourceManager::GetSprite(game::ResType, std::string_view) -> const Sprite* {
  Unwritten("ResourceManager::GetSprite");
}
auto ResourceManager::GetSpriteKeyForPath(game::ResType, std::string_view, std::string_view) -> std::string {
  Unwritten("ResourceManager::GetSpriteKeyForPath");
}
auto ResourceManager::GetTempRenderTexture(std::string const&, int, int) -> std::shared_ptr<RenderTexture> {
  Unwritten("ResourceManager::GetTempRenderTexture");
}
auto ResourceManager::CreateFromPrefab(engine::Template const*, Vec3, std::optional<Quat>, engine::Transform*)
    -> SceneObject* {
  Unwritten("ResourceManager::CreateFromPrefab");
}
auto ResourceManager::Init() -> void { Unwritten("ResourceManager::Init"); }
auto ResourceManager::PreLoadResourcesForMenu(Progress) -> Routine {
  Unwritten("ResourceManager::PreLoadResourcesForMenu");
}
auto ResourceManager::PrePreLoad(Progress) -> Routine { Unwritten("ResourceManager::PrePreLoad"); }
auto ResourceManager::PreLoadResourcesForDung(int, Progress, bool) -> Routine {
  Unwritten("ResourceManager::PreLoadResourcesForDung");
}

}  // namespace game
