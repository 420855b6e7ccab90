#include "game/flow/game_host_component.h"

#include "engine/core/application.h"
#include "engine/reflect/type.h"
#include "game/flow/game.h"

namespace game {
namespace {

Routine InvokeAfter(std::function<void()> action, float delayTime) {
  co_await RealSeconds(delayTime);
  action();
}

}  // namespace

ENGINE_DESCRIBE(GameHostComponent) { type.Base<Component>(); }

void GameHostComponent::DelayInvoke(std::function<void()> action, float delayTime) {
  if (action) StartRoutine(InvokeAfter(std::move(action), delayTime));
}

void GameHostComponent::OnLoadScene() { Game::OnLoadScene(); }

void GameHostComponent::OnUnloadScene() { Game::OnUnloadScene(); }

void GameHostComponent::OnFrame() {
  OnBeforeUpdateCallback(Clock::DeltaTime());
  Game::OnUpdate();
}

}  // namespace game
