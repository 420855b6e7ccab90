#pragma once

#include "game/prelude.h"

namespace engine {
class Image;
}

namespace game {

// A row of pips for the ammunition of a hero's weapon.
class PlayerBulletBar final : public Component {
  ENGINE_CLASS(PlayerBulletBar)

  void Set(int amount, int capacity);

  Ref<Image> pipTemplate;
  Color fullColor{1, 1, 1, 1};
  Color emptyColor{0.3f, 0.3f, 0.3f, 0.7f};

 private:
  std::vector<Ref<Image>> pips;
};

}  // namespace game
