/*
 * Passes the engine's pause, scene and frame callbacks on as events or Game calls, and runs
 * delayed actions as routines.
 */
#include "game/flow/game_host_component.h"

#include "engine/core/application.h"
#include "engine/reflect/type.h"
#include "game/flow/game.h"

namespace game {
namespace {

// The action is taken by value, so the suspended routine still owns it after the caller has
// returned.
Routine InvokeAfter(std::function<void()> action, float delayTime) {
  co_await RealSeconds(delayTime);
  action();
}

}  // namespace

ENGINE_DESCRIBE(GameHostComponent) { type.Base<Component>(); }

void GameHostComponent::DelayInvoke(std::function<void()> action, float delayTime) {
  // An empty function starts no routine, since calling it after the wait would throw.
  if (action) StartRoutine(InvokeAfter(std::move(action), delayTime));
}

void GameHostComponent::Init() {
  Application::OnPause().Subscribe(this, [this](bool paused) { OnApplicationPauseCallback(paused); });
}

void GameHostComponent::OnLoadScene() { Game::OnLoadScene(); }

void GameHostComponent::OnUnloadScene() { Game::OnUnloadScene(); }

void GameHostComponent::OnFrame() {
  const float frameTime = Clock::DeltaTime();
  OnBeforeUpdateCallback(frameTime);
  OnUpdateCallback(frameTime);
}

}  // namespace game
