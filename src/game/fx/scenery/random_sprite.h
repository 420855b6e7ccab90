#pragma once

#include "engine/render/sprite.h"
#include "game/prelude.h"

namespace game {

struct RandomSpriteData {
  ENGINE_RECORD(RandomSpriteData)

  int index = 0;
  float scale = 1;
};

// Gives its object's SpriteRenderer one of several pictures at a random size. The choice can be kept and put
// back.
class RandomSprite final : public Component {
  ENGINE_CLASS(RandomSprite)

  using Data = RandomSpriteData;

  void ReRandom();
  // None is ignored.
  void Set(std::optional<Data> choice);

  void OnStart() override;

  std::vector<AssetRef<Sprite>> sprites;
  float randomScaleMin = 1;
  float randomScaleMax = 1;
  bool randomRotation = false;
  std::optional<Data> data;  // The present choice.
};

}  // namespace game
