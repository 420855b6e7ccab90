#pragma once

#include "game/foundation/int_vector2.h"

namespace engine {
class Sprite;
}

namespace game {

// A patch of trapped floor. When it starts it moves to the middle of its cells.
class TrapFloorGroup : public Component {
  ENGINE_CLASS(TrapFloorGroup)

  void SetPoints(const std::vector<IntVector2>& cells) { points = cells; }

  std::vector<IntVector2> points;

 protected:
  void OnStart() override;
};

// Only looks cold.
class TrapFloorColdGroup final : public TrapFloorGroup {
  ENGINE_CLASS(TrapFloorColdGroup)

 private:
  void OnStart() override;

  std::unordered_set<IntVector2> pointsSet;
};

// Turns the player who stands on it into a zombie.
class TrapFloorInfectGroup final : public TrapFloorGroup {
  ENGINE_CLASS(TrapFloorInfectGroup)

 private:
  void OnStart() override;
  void OnFrame() override;

  std::unordered_set<IntVector2> pointsSet;
};

// Grows ice tiles on its cells while the player is near.
class TrapFloorIceGroup final : public TrapFloorGroup {
  ENGINE_CLASS(TrapFloorIceGroup)

  float interval = 10;
  int genNum = 3;  // tiles each time
  int maxNum = 12;
  float playerNear = 10;  // 0 for any distance
  AssetRef<Template> genTemplate;

 private:
  void OnFrame() override;

  void ForgetFreedCells();
  void GrowTile();

  OrderedMap<IntVector2, Ref<SceneObject>> exists;  // a tile, or the character that it caught
  float time = 0;
};

// After a while it freezes whoever stands on it, or else gives way to its next stage.
class TrapFloorIce final : public Component {
  ENGINE_CLASS(TrapFloorIce)

  float time = 1;
  float freezeTime = 5;
  AssetRef<Template> genTemplate;
  // The tile, and the frozen character or the next stage.
  std::function<void(SceneObject& tile, SceneObject& successor)> OnFreeze;

 private:
  void OnFrame() override;

  bool FreezeCharacters() const;
};

// Shows one of several pictures of ice.
class IceFloor final : public Component {
  ENGINE_CLASS(IceFloor)

  std::vector<AssetRef<Sprite>> randomSprites;

 private:
  void OnStart() override;
};

}  // namespace game
