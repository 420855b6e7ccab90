#pragma once

#include "game/world/entity/render_entity.h"

namespace game {

class AttackArea;
enum class AudioUseType : int;

// Whether it is a hero's or an enemy's, and so sets traps off.
bool IsCharacterCollider(const Collider& collider);

// A trap that is saved with its level.
class TrapEntity : public RenderEntity {
  ENGINE_CLASS(TrapEntity)

  // For good.
  virtual void TurnOff() {}

 protected:
  // Hurts the player or enemy that the collider belongs to.
  void Hurt(Collider& victim, int damage, AttackArea* attackArea, AudioUseType sound);
};

}  // namespace game
