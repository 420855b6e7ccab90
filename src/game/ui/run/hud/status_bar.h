#pragma once

#include "game/foundation/types/ml_string.h"
#include "game/prelude.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// A bar of health, mana or time. What it has just lost lingers for a moment, so that a hit can be read.
class StatusBar final : public Component {
  ENGINE_CLASS(StatusBar)

  void Set(float value, float maximum);
  // The next value shows without a trail, as when the bar passes to someone else.
  void Restart() { isFresh = true; }
  float Ratio() const { return ratio; }

  Ref<Image> fill;
  Ref<Image> trail;  // optional
  Ref<Label> text;   // optional
  MLString caption;  // names the gauge before its numbers, for one that messages speak of

 private:
  void OnFrame() override;

  float ratio = 0;
  float trailDelay = 0;
  bool isFresh = true;
  std::pair<int, int> shownNumbers{-1, -1};
  std::string shownCaption;
};

void PlaceOverWorldPoint(Transform& canvasObject, Vec3 point);

// Keeps a canvas object over a scene object.
class UIAnchorToSceneObject final : public Component {
  ENGINE_CLASS(UIAnchorToSceneObject)

  void SetToAnchor(SceneObject* object, bool show = true);
  void UpdatePosition();

  Vec2 worldOffset{};

 private:
  void OnLateFrame() override { UpdatePosition(); }
  // After the camera has moved.
  int HookOrder() const override { return 1000; }

  Ref<SceneObject> anchor;
};

}  // namespace game
