#pragma once

#include "game/prelude.h"

namespace engine {
class Label;
}

namespace game {

// An arrow at the screen's edge that points at someone out of view.
class PlayerDirection final : public Component {
  ENGINE_CLASS(PlayerDirection)

  void SetText(const std::string& text);
  void SetDirection(Vec2 value);
  void SetDead(bool isDead);
  // Hangs over someone in view, pointing down.
  void SetInView(Vec3 worldPosition);
  // Goes to the edge that it points at.
  void UpdatePos();

  Ref<Transform> arrow;
  Ref<Label> label;
  Ref<SceneObject> deadMark;
  float margin = 70;  // from the edge, in canvas units

 private:
  Vec2 direction{0, 1};
};

}  // namespace game
