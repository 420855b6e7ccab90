#pragma once

#include "game/prelude.h"

namespace engine {
class Animator;
}

namespace game {

class BulletEntity;

// Nocks three arrows side by side, and looses them one after another.
class WallArrowTrap final : public Component {
  ENGINE_CLASS(WallArrowTrap)

  // Does nothing during a volley.
  void Trigger();

  AssetRef<Template> arrowTemplate;
  Vec2 direction{0, 1};
  float prepare = 0.5f;

 private:
  void OnEnable() override { running = false; }

  Routine Volley();
  void NockArrows();

  bool running = false;
  std::vector<Ref<BulletEntity>> bullets;
};

// A pressure plate that sets off arrow traps for as long as something stands on it.
class FloorBotton final : public Component {
  ENGINE_CLASS(FloorBotton)

  bool IsPressed() const;
  void OnContact(const Contact& contact) override;

  std::vector<Ref<WallArrowTrap>> traps;

 private:
  void OnCreate() override;
  void OnFixedStep() override;

  Ref<Animator> animator;  // states Idle, Pressed
  bool isAnythingOn = false;
};

}  // namespace game
