#pragma once

#include "game/world/entity/render_entity.h"

namespace game {

class AttackArea;
enum class AudioUseType : int;

// A trap that is saved with its level.
class TrapEntity : public RenderEntity {
  ENGINE_CLASS(TrapEntity)

  // For good.
  virtual void TurnOff() {}

 protected:
  static bool IsCharacter(const Collider& collider);
  // Hurts the player or enemy that the collider belongs to.
  void Hurt(Collider& victim, int damage, AttackArea* attackArea, AudioUseType sound);
};

}  // namespace game
