#pragma once

#include "game/prelude.h"

namespace game {

class AttackArea;

// A probe that reports when an enemy's attack touches it. A rolling hero leaves one behind to tell a perfect
// roll.
class AttackDetectTrigger final : public Component {
  ENGINE_CLASS(AttackDetectTrigger)

  void OnContact(const Contact& contact) override;

  std::function<void(AttackDetectTrigger&, AttackArea&)> OnContactAttackArea;
  bool invokeOnce = true;
  bool haveInvoke = false;
};

}  // namespace game
