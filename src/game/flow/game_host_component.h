#pragma once

#include "game/foundation/singleton.h"

namespace game {

// The one component that lasts as long as the program. It brings the frame and the scene events to the hub,
// and runs the routines that must survive a change of scene.
class GameHostComponent final : public SingletonComponentAlter<GameHostComponent> {
  ENGINE_CLASS(GameHostComponent)

  // After so many real seconds.
  void DelayInvoke(std::function<void()> action, float delayTime);
  void DelayDestory(SceneObject* object, float delayTime) { Destroy(object, delayTime); }

  // Each frame, with its length, before the hub's own update.
  Event<float> OnBeforeUpdateCallback;

 protected:
  InstanceMode Mode() const override { return InstanceMode::HoldFirst; }
  void OnLoadScene() override;
  void OnUnloadScene() override;

 private:
  int HookOrder() const override { return -900; }
  void OnFrame() override;
};

}  // namespace game
