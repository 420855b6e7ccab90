// The steps of a hero's frame update that stand apart from the update itself: reading the input, walking
// and turning under the player's hand, and advancing the attack, the skill and the late events.
#pragma once

#include <memory>

#include "game/prelude.h"

namespace game {

class PlayerEntity;
class SkillState;

struct PlayerFrameSteps {
  using SkillPtr = std::shared_ptr<SkillState>;

  explicit PlayerFrameSteps(PlayerEntity& owner) : hero(owner) {}

  void ReadControl();
  void ControlStep(float dt);
  void AttackStep(float dt);
  void SkillStep(bool timeUp);
  void ShiftOutAttackStep();
  void CheckThrowedWeaponBack();
  void ProcessLateEvents();
  void SkillRotateStep(float dt);

  PlayerEntity& hero;
  Vec2 lastFixedUpdatePos{0};
  Vec3 fixedUpdateMoved{0};  // since the last physics step
};

}  // namespace game
