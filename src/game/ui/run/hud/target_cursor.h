#pragma once

#include <optional>

#include "game/prelude.h"

namespace game {

// Brackets around a point of the world, such as the locked target.
class TargetCursor final : public Component {
  ENGINE_CLASS(TargetCursor)

  // With `replay` it closes in anew.
  void ShowAtWorldPos(Vec3 position, bool replay = false);
  // Framing a body of that radius, so that the brackets stand outside it and leave it in sight.
  void ShowAround(Vec3 center, float radius, bool replay = false);
  // A body that the brackets should not hide, such as the hero's beside her locked foe: while they stand
  // over it they fade. A radius of 0 lets them stand anywhere.
  void KeepInSight(Vec3 center, float radius);
  // A cursor shown again starts whole.
  void Hide();
  // How strongly the brackets are drawn, from 0 to 1.
  float Opacity() const;

 private:
  void OnLateFrame() override;
  // After the camera has moved.
  int HookOrder() const override { return 1000; }

  // Its side, in screen pixels.
  float Place();
  void Fade(float side);

  Vec3 worldPosition{};
  float worldRadius = 0;
  Vec3 keptPosition{};
  float keptRadius = 0;
  std::optional<float> restingSide;  // of the template, the least it shows
};

}  // namespace game
