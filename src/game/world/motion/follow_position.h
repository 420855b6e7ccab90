#pragma once

#include "game/prelude.h"

namespace game {

// Keeps its object where another one is, such as a shot that stays on whoever cast it. Nothing followed,
// or one that has gone, leaves the object where it is.
class FollowPosition final : public Component {
  ENGINE_CLASS(FollowPosition)

 public:
  Ref<Transform> follow;

 private:
  // After everything has moved, so that it is seen where the followed one is drawn.
  void OnLateFrame() override;
};

}  // namespace game
