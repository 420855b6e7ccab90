#pragma once

#include "engine/tween/tween.h"
#include "game/prelude.h"

namespace game {

// Lets a standing attack area hit only for an instant after each move, while its sprite fades away.
class AttackAreaFade final : public Component {
  ENGINE_CLASS(AttackAreaFade)

  void StartFade();
  void StopFade();

  void OnEnable() override;
  void OnFrame() override;

  bool autoFade = true;

 private:
  bool HasMoved() const;
  void SetColliderEnabled(bool enabled);

  float activeTimeLeft = 0;
  Vec3 lastPosition{0};
  Quat lastRotation{1, 0, 0, 0};
  Tween fade;
};

}  // namespace game
