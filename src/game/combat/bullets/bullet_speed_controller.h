#pragma once

#include "game/foundation/types/bullet_types.h"
#include "game/world/motion/speed_controller.h"

namespace game {

class BulletEntity;

// Steers a bullet, within the limits of its properties. It turns on a circle, and flies straight on to make
// room when its target lies inside that circle.
class BulletSpeedController final : public SpeedController {
  ENGINE_CLASS(BulletSpeedController)

  void SetBullet(BulletEntity* value);
  // Sets its own velocity, leaving the target and the body alone.
  void SetInitialSpeed(Vec2 velocity) { currentSelfV = velocity; }
  float GetBulletPropertyFloat(BulletPropertyKey key) const;
  bool HaveBulletProperty(BulletPropertyKey key) const;

  float GetMinSpeed() const override;
  float GetMinSpeedToMove() const override { return GetMinSpeed(); }
  float GetTurnSpeed() const override;
  float GetAcceleration() const override { return GetBulletPropertyFloat(BulletPropertyKey::Acceleration); }
  float GetDrag(DragType drag) const override;
  bool HaveTurnSpeed() const override { return GetTurnSpeed() > 0; }
  bool HaveAcceralation() const override { return HaveBulletProperty(BulletPropertyKey::Acceleration); }
  Vec2 CalcVtoTargetPos(Vec2 currentV, Vec2 targetPos) override;

 private:
  Ref<BulletEntity> bullet;
};

}  // namespace game
