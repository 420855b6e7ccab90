#pragma once

#include "game/prelude.h"

namespace game {

// Reports that the character whom the player controls has walked into its trigger.
class TriggerCollider final : public Component {
  ENGINE_CLASS(TriggerCollider)

  // Switches its collider.
  void SetActive(bool active);
  void OnContact(const Contact& contact) override;

  std::function<void()> OnPlayerEnter;
  bool onceEnter = false;
};

// Reports each collision that its collider begins.
class CollideWallArea final : public Component {
  ENGINE_CLASS(CollideWallArea)

  void OnContact(const Contact& contact) override;

  Event<CollideWallArea&> OnCollide;
};

}  // namespace game
