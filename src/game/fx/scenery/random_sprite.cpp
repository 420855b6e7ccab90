/*
 * Chooses a picture, a scale and, if wanted, an angle at random. OnStart does so only when no
 * choice is held, so one given to Set beforehand survives.
 */
#include "game/fx/scenery/random_sprite.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"

namespace game {

ENGINE_DESCRIBE(RandomSpriteData) {
  ENGINE_FIELD(index).Key(0);
  ENGINE_FIELD(scale).Key(1);
}

ENGINE_DESCRIBE(RandomSprite) {
  type.Base<Component>();
  ENGINE_FIELDS(sprites, randomScaleMin, randomScaleMax, randomRotation);
}

void RandomSprite::OnStart() {
  if (!data) ReRandom();
}

void RandomSprite::ReRandom() {
  RandomGenerator& random = Random::Looks();
  Set(Data{.index = random.Range(0, static_cast<int>(sprites.size())),
           .scale = random.Range(randomScaleMin, randomScaleMax)});
  // The angle is not part of Data, so putting a choice back does not bring it back.
  if (randomRotation) GetTransform().SetAngle(random.Range(0.0f, 360.0f));
}

void RandomSprite::Set(std::optional<Data> choice) {
  if (!choice) return;
  data = choice;
  GetTransform().SetLocalScale(Vec3(data->scale));
  auto* renderer = GetComponent<SpriteRenderer>();
  // An index that does not fit the list leaves the picture alone, though the scale has already
  // been applied.
  if (renderer && data->index >= 0 && data->index < std::ssize(sprites))
    renderer->sprite = sprites[data->index];
}

}  // namespace game
