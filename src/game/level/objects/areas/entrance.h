#pragma once

#include "game/prelude.h"

namespace game {

class PlayerEntity;

// A room of the lobby, of which one shows at a time.
class StartPlace final : public Component {
  ENGINE_CLASS(StartPlace)

  // While it shows, units cast their shadows from its light.
  void Show(bool show);

  Ref<Transform> mainLight;
};

// Leads to another room of the lobby, or into the dungeon, when the player walks through it the right way.
class Entrance final : public Component {
  ENGINE_CLASS(Entrance)

  void Enter(PlayerEntity& player);
  void OnContact(const Contact& contact) override;

  Vec2 stayDirection{};  // only x counts, unless that is 0
  Ref<StartPlace> toPlace;
  Ref<Transform> toPos;
  std::function<void()> Entered;  // in place of all else

 private:
  void OnEnable() override { isLastFrameStay = 0; }
  void OnStart() override;
  void OnFixedStep() override;

  bool IsTheRightWay(Vec3 from, Vec3 to) const;

  Ref<StartPlace> fromPlace;
  int isLastFrameStay = 0;  // physics steps for which the last contact still counts
  Vec3 lastStayPos{};
};

class CampFire final : public Component {
  ENGINE_CLASS(CampFire)

  float radius = 3;
};

}  // namespace game
