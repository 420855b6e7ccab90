#pragma once

#include "game/foundation/int_vector2.h"

namespace engine {
class EdgeCollider;
class LineRenderer;
}  // namespace engine

namespace game {

// The border that shuts a battle room. It is invisible but for a flash whenever the player runs into it.
class TriggerRoomEdgeLine final : public Component {
  ENGINE_CLASS(TriggerRoomEdgeLine)

  // Both answer the convex outline: around the cells, or through their centres.
  std::vector<Vec2> InitFromPoints(const OrderedSet<IntVector2>& points);
  std::vector<Vec2> InitFromEdge(const std::vector<IntVector2>& edge);
  // Having faded in, it fades out again.
  void FadeIn() { Fade(1); }
  void FadeOut(bool thenDestroy);
  void Fade(int direction);
  void DisableCol();
  void OnContact(const Contact& contact) override;

  float fadeTime = 1;

 private:
  void OnCreate() override;
  void OnFrame() override;

  void SetAlpha(float alpha);

  Ref<LineRenderer> line;
  Ref<EdgeCollider> col;
  int fadeDirection = 0;
  bool destroyAfterFadeOut = false;
};

}  // namespace game
