/*
 * Draws flat-coloured repeats of a skeleton: a shadow that follows its present pose, and a trail
 * of copies that stays behind after a jump. Both sit on a child object made by Attach and read the
 * skeleton's pieces through `source`. The shadow collects the pieces at each Draw, while the trail
 * draws one stored pose at several offsets. ShowFrom fills the trail, OnFrame ages it and Draw
 * fades it.
 */
#include "engine/animation/skeleton_shadow.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/reflect/type.h"
#include "engine/render/batch.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr float kGhostSpacing = 0.8f;
constexpr int kMaxGhosts = 8;
constexpr float kGhostLife = 0.3f;  // seconds

template <class T>
T& AddBelow(SkeletonAnimation& skeleton, std::string name) {
  SceneObject& object = SceneObject::Create(std::move(name), &skeleton.GetTransform());
  object.SetLayer(skeleton.Object().Layer());
  return object.AddComponent<T>();
}

Mat4 Shifted(Mat4 matrix, Vec3 offset) {
  // The fourth column holds the translation, so the offset is added in world axes, after any turn
  // or scale in the matrix.
  matrix[3] += Vec4(offset, 0);
  return matrix;
}

// Leaves only the outline of each picture, filled with one colour.
void Flatten(PropertyBlock& properties, Color color) {
  // The fill is opaque here; callers put the fading into the colour that they give DrawPiece.
  properties.SetColor("_FillColor", color.WithAlpha(1));
  properties.SetFloat("_FillPhase", 1);
}

}  // namespace

ENGINE_DESCRIBE(SkeletonShadow) {
  type.Base<Renderer>();
  ENGINE_FIELDS(color, source);
}

SkeletonShadow& SkeletonShadow::Attach(SkeletonAnimation& skeleton) {
  auto& shadow = AddBelow<SkeletonShadow>(skeleton, "Shadow");
  shadow.source = &skeleton;
  shadow.parts.resize(size_t(skeleton.PartCount()));
  return shadow;
}

void SkeletonShadow::Draw(Batch& batch) {
  if (!source || !source->visible || !source->IsActiveAndEnabled()) return;
  Flatten(properties, color);
  batch.SetMaterial(&SharedMaterial(), &properties);
  // A body that fades takes its shadow with it.
  const float alpha = color.a * source->properties.GetFloat("_Alpha", 1);
  source->CollectPieces(pieces);
  for (const SkeletonAnimation::Piece& piece : pieces) {
    // `parts` is sized in Attach, so a piece whose part number lies beyond it casts no shadow
    // unless the list is extended.
    if (size_t(piece.part) >= parts.size() || !parts[size_t(piece.part)].enabled) continue;
    batch.SetTransform(Shifted(source->GetTransform().WorldMatrix(), parts[size_t(piece.part)].offset));
    SkeletonAnimation::DrawPiece(batch, piece, Color::White().WithAlpha(alpha * piece.color.a));
  }
}

std::optional<Bounds> SkeletonShadow::LocalBounds() const {
  return source ? source->LocalBounds() : Bounds{};
}

ENGINE_DESCRIBE(SkeletonGhostTrail) {
  type.Base<Renderer>();
  ENGINE_FIELDS(color, gradient, timeScale, source);
}

SkeletonGhostTrail& SkeletonGhostTrail::Attach(SkeletonAnimation& skeleton) {
  auto& trail = AddBelow<SkeletonGhostTrail>(skeleton, "GhostTrail");
  trail.source = &skeleton;
  return trail;
}

void SkeletonGhostTrail::RecordPose() {
  // The pose is taken before the jump, and `recorded` tells the next ShowFrom not to replace it
  // with the pose after landing.
  source->CollectPieces(pose);
  recorded = true;
}

void SkeletonGhostTrail::ShowFrom(Vec2 from) {
  // Kept as it is now, so the copies stay where they are while the skeleton moves on.
  placement = source->GetTransform().WorldMatrix();
  const Vec2 back = from - source->GetTransform().Position2D();
  // A jump of 3 units gives 3 / 0.8 = 3.75, so 3 copies; one of 10 units gives 12, cut to 8. Below
  // 0.8 the count is 0, and the loop with its division by `count` does not run.
  const int count = std::min(FloorToInt(Length(back) / kGhostSpacing), kMaxGhosts);
  // The exchange comes first in the condition so that a recorded pose is used up even by a jump
  // too short for copies.
  if (!std::exchange(recorded, false) && count > 0) source->CollectPieces(pose);
  if (count > 0) ghosts.clear();
  for (int i = count; i >= 1; --i) {
    // The farthest copy is the oldest, so the trail draws in towards the body.
    const float fraction = float(i) / float(count);
    // Copies start part-way through their life. Of three, the farthest starts at 0.15 s and the
    // nearest at 0.05 s, so at normal speed they have 0.15 s and 0.25 s left.
    ghosts.push_back({ToVec3(back * fraction), kGhostLife * fraction / 2});
  }
}

void SkeletonGhostTrail::Clear() {
  ghosts.clear();
  recorded = false;
}

void SkeletonGhostTrail::OnFrame() {
  for (Ghost& ghost : ghosts) ghost.age += Clock::DeltaTime() * timeScale;
  std::erase_if(ghosts, [](const Ghost& ghost) { return ghost.age >= kGhostLife; });
}

void SkeletonGhostTrail::Draw(Batch& batch) {
  if (!source || !source->visible) return;
  for (const Ghost& ghost : ghosts) {
    const float life = ghost.age / kGhostLife;
    const Color tint = color * gradient.Evaluate(life);
    Flatten(properties, tint);
    batch.SetMaterial(&SharedMaterial(), &properties);
    batch.SetTransform(Shifted(placement, ghost.offset));
    for (const SkeletonAnimation::Piece& piece : pose) {
      // At age 0.15 s `life` is 0.5, so a tint alpha of 0.5 draws an opaque piece at 0.25.
      SkeletonAnimation::DrawPiece(batch, piece,
                                   Color::White().WithAlpha(tint.a * (1 - life) * piece.color.a));
    }
  }
}

}  // namespace engine
