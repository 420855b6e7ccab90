#pragma once

#include <vector>

#include "engine/animation/skeleton_animation.h"
#include "engine/core/curve.h"

namespace engine {

// Draws a skeleton again in one flat colour, shifted by a fixed world offset however the skeleton turns.
// Its sorting layer and order are its own.
class SkeletonShadow final : public Renderer {
  ENGINE_CLASS(SkeletonShadow)

 public:
  struct Part {
    bool enabled = true;
    Vec3 offset{0};
  };

  // Makes a child object of the skeleton, with one entry in `parts` for each part that it has now.
  static SkeletonShadow& Attach(SkeletonAnimation& skeleton);

  void Draw(Batch& batch) override;
  std::optional<Bounds> LocalBounds() const override;

  Color color{0, 0, 0, 0.35f};
  std::vector<Part> parts;

 private:
  Ref<SkeletonAnimation> source;
  std::vector<SkeletonAnimation::Piece> pieces;
};

// Fading flat copies of a skeleton along the way that it has just jumped.
class SkeletonGhostTrail final : public Renderer {
  ENGINE_CLASS(SkeletonGhostTrail)

 public:
  // Makes a child object of the skeleton.
  static SkeletonGhostTrail& Attach(SkeletonAnimation& skeleton);

  // Spreads copies from there to where the skeleton is now, in the recorded pose or else the current one.
  // A jump too short to see leaves none.
  void ShowFrom(Vec2 from);
  // Remembers the current pose for the next ShowFrom.
  void RecordPose();
  void Clear();

  void OnFrame() override;
  void Draw(Batch& batch) override;

  Color color{0.5f, 0.8f, 1, 0.5f};
  Gradient gradient;  // over a copy's life; multiplies `color`
  float timeScale = 1;

 private:
  struct Ghost {
    Vec3 offset;
    float age;
  };

  Ref<SkeletonAnimation> source;
  std::vector<SkeletonAnimation::Piece> pose;
  bool recorded = false;
  glm::mat4 placement{1};
  std::vector<Ghost> ghosts;
};

}  // namespace engine
