#pragma once

#include "game/prelude.h"

namespace game {

// A picture that is stretched between two points.
class LinkLine final : public Component {
  ENGINE_CLASS(LinkLine)

  void Init(Vec3 pos1, Vec3 pos2);

  Ref<Transform> p1, p2;  // its ends, within the template

 private:
  void OnCreate() override;
  void OnEnable() override;

  Vec3 originLocalScale{1};
  float originP1P2Dis = 1;
  Vec2 originDirection{0, 1};  // from the first end to the second
};

}  // namespace game
