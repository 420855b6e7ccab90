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
  // Each frame, after the one above: the hub's update, which the start-up subscribes once.
  Event<float> OnUpdateCallback;
  // The program went to the background (true) or came back from it.
  Event<bool> OnApplicationPauseCallback;

 protected:
  InstanceMode Mode() const override { return InstanceMode::HoldFirst; }
  void Init() override;
  void OnLoadScene() override;
  void OnUnloadScene() override;

 private:
  int HookOrder() const override { return -900; }
  void OnFrame() override;
};

}  // namespace game
