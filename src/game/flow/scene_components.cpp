/*
 * Registers the scene components with the engine's reflection and gives the bodies of their scene,
 * frame and routine steps, which hand the work to Game, ResourceManager and Scenes.
 */
#include "game/flow/scene_components.h"

#include "engine/reflect/type.h"
#include "game/devtools/debug_action.h"
#include "game/flow/game.h"
#include "game/flow/game_host_component.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/ui/navigation/ui_navigator.h"

namespace game {

ENGINE_DESCRIBE(Initializer) { type.Base<Component>(); }
ENGINE_DESCRIBE(Settings) {
  type.Base<Component>();
  ENGINE_FIELDS(targetFps);
}
ENGINE_DESCRIBE(StartController) { type.Base<Component>(); }
ENGINE_DESCRIBE(LoadScene) {
  type.Base<Component>();
  ENGINE_FIELDS(sceneName);
}
ENGINE_DESCRIBE(PreloadController) {
  type.Base<Component>();
  ENGINE_FIELDS(ready, nextSceneName);
}

void Initializer::OnLoadScene() { Game::OnLoadScene(); }
void Initializer::OnUnloadScene() { Game::OnUnloadScene(); }

void Initializer::OnFrame() {
  Game::UISystem().Update();
  DebugAction::Update();
}

Routine StartController::PreloadThenPlay() {
  // The music waits until the preload has finished.
  co_await ResourceManager::PreLoadResourcesForMenu();
  Game::PlayCurrentSceneBgm();
}

Routine LoadScene::Load() {
  // The flag is static, so a second LoadScene that starts meanwhile requests no second load;
  // OnCreate clears it when the next one is created.
  if (!loadLevelAsync) {
    LogInfo("start to load {}", sceneName);
    // The engine carries a load out at the start of the next frame, which is when it may activate.
    Scenes::Load(sceneName);
    loadLevelAsync = true;
  }
  co_await NextFrame();
  LogInfo("loadLevelAsync.isDone");
}

void PreloadController::OnFrame() {
  if (ready) Scenes::Load(nextSceneName);
}

}  // namespace game
