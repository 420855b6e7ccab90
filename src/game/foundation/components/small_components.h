#pragma once

#include "game/prelude.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace game {

ENGINE_ENUM(HidePlatform, None = 0, Pc = 1, Mobile = 2, PcAndEditor = 3, MobileAndEditor = 4);

// Hides its object with the phone interface, or with the desktop one.
class HideOnPlatform final : public Component {
  ENGINE_CLASS(HideOnPlatform)
  HidePlatform hidePlatform = HidePlatform::None;

 private:
  void OnCreate() override;
};

// A blink in real time: shown for `onTime`, then hidden or fading out and in again.
class Flash : public Component {
  ENGINE_CLASS(Flash)
  float flashTime = 0.5f;  // Of each of the two fades.
  bool isFade = false;
  float onTime = 0;

  // From 0 to 1, at a time since the blinking started.
  float AlphaAt(float time) const;

 protected:
  float startTime = 0;  // Real seconds.
};

// Blinks the image on its object.
class ImageFlash final : public Flash {
  ENGINE_CLASS(ImageFlash)
  bool isFlash = true;

  // Switching it off shows the image as it was.
  void SetFlash(bool flash);

 private:
  void OnStart() override;
  void OnFrame() override;

  Ref<Image> image;
  Color originColor;  // As the image had it at the start.
  Color color;        // As it is shown now.
  bool _started = false;
};

// Blinks the sprite on its object, up to full opacity.
class SpriteFlash final : public Flash {
  ENGINE_CLASS(SpriteFlash)

 private:
  void OnStart() override;
  void OnFrame() override;

  Ref<SpriteRenderer> sprite;
  Color color;
};

// Marks a point for whoever edits a template. It does nothing in the game.
class ShowPointInEditor final : public Component {
  ENGINE_CLASS(ShowPointInEditor)
  bool draw = true;
  Color color{0, 1, 0, 1};
  float size = 1;
};

}  // namespace game
