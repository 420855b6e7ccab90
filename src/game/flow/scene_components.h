// Small components that a scene may hold; nothing creates them in code.
#pragma once

#include "game/foundation/singleton.h"

namespace game {

// Brings the scene events to the hub, and runs the UI navigation and the developer actions each frame.
class Initializer final : public SingletonComponentAlter<Initializer> {
  ENGINE_CLASS(Initializer)

  void ManualInit() {}

 protected:
  InstanceMode Mode() const override { return InstanceMode::HoldFirst; }
  void OnLoadScene() override;
  void OnUnloadScene() override;

 private:
  void OnFrame() override;
};

// A value that the scene sets and nothing reads.
class Settings final : public Component {
  ENGINE_CLASS(Settings)

  int targetFps = 60;
};

// Preloads the menu's assets, then plays the scene's music.
class StartController final : public SingletonComponent<StartController> {
  ENGINE_CLASS(StartController)

 private:
  void OnStart() override { StartRoutine(PreloadThenPlay()); }
  Routine PreloadThenPlay();
};

// Loads another scene as soon as this one has started.
class LoadScene final : public Component {
  ENGINE_CLASS(LoadScene)

  // Set while a load that one of these started is under way.
  static inline bool loadLevelAsync = false;

  std::string sceneName = "main";

 private:
  void OnCreate() override { loadLevelAsync = false; }
  void OnStart() override { StartRoutine(Load()); }
  Routine Load();
};

// Asks for the next scene every frame once the storage is ready.
class PreloadController final : public Component {
  ENGINE_CLASS(PreloadController)

  bool ready = false;
  std::string nextSceneName = "start";

 private:
  void OnStart() override { ready = true; }
  void OnFrame() override;
};

}  // namespace game
