#pragma once

#include "game/prelude.h"

namespace game {

// Brackets around a point of the world, such as the locked target.
class TargetCursor final : public Component {
  ENGINE_CLASS(TargetCursor)

  // With `replay` it closes in anew.
  void ShowAtWorldPos(Vec3 position, bool replay = false);
  void Hide() { Object().SetActive(false); }

 private:
  void OnLateFrame() override;
  // After the camera has moved.
  int HookOrder() const override { return 1000; }

  Vec3 worldPosition{};
};

}  // namespace game
