#pragma once

#include "engine/render/material.h"
#include "game/prelude.h"

namespace game {

class DestroyableEntity;

// Keeps a secret passage under black covers until the wall that guards it is broken. A passage without such a
// wall shows while the player stands in it.
class HiddenPath final : public Component {
  ENGINE_CLASS(HiddenPath)

  static constexpr float FadeDuration = 0.5f;

  void PlayerEnter() { isPlayerIn = true; }
  void DisableCols();
  void OnContact(const Contact& contact) override;

  Ref<SceneObject> sightBlockFade;     // the flat cover
  Ref<SceneObject> sightBlockNotFade;  // the upright one
  Ref<DestroyableEntity> relatedWall;

 private:
  void OnStart() override;
  void OnFixedStep() override;
  void OnFrame() override;

  bool IsOpen() const;
  void Fade(float to);

  bool isPlayerIn = false;
  bool hasRelatedWall = false;
  int continueOutFrame = 0;  // physics steps since the player was inside
  Color color{0, 0, 0, 1};   // of the flat cover
  Color color2{0, 0, 0, 1};  // of the upright cover while the path opens
  float alpha = 1;
  PropertyBlock property, property2;
};

}  // namespace game
