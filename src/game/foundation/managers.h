#pragma once

#include "game/prelude.h"

namespace game {

class LevelGeneratorNew;
class MapRenderController;

// The dungeon scene's way to its map renderer and its level generator, which the floors below the level reach
// for a single call. Its body is the run's (flow/managers.cpp), which knows the types it holds.
class Managers final : public Component {
  ENGINE_CLASS(Managers)

  // Null outside the dungeon scene.
  static Managers* Instance() { return instance; }

  Ref<MapRenderController> map;
  Ref<LevelGeneratorNew> levelGenNew;

 private:
  void OnCreate() override { instance = this; }

  static Ref<Managers> instance;
};

}  // namespace game
