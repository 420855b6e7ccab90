/*
 * Trails a chain of joints behind the object and hands it to the LineRenderer. OnEnable lays the
 * chain out straight; OnLateFrame then pins the first joint to the object and works down from it.
 */
#include "game/fx/skeleton_cloak_processor.h"

#include "engine/reflect/type.h"
#include "engine/render/line_renderer.h"

namespace game {

ENGINE_DESCRIBE(SkeletonCloakProcessor) {
  type.Base<Component>();
  ENGINE_FIELDS(linkCount, linkLength, stiffness);
}

void SkeletonCloakProcessor::ResetClothesStatus() {
  joints.clear();
  // There is one joint more than links, so even a count of zero leaves the one that front() needs.
  for (int i = 0; i <= std::max(linkCount, 0); ++i) {
    joints.push_back(GetTransform().Position() -
                     ToVec3(GetTransform().Up() * (linkLength * static_cast<float>(i))));
  }
}

// Each joint is dragged along by the one before it, and drifts towards the wearer's back.
void SkeletonCloakProcessor::OnLateFrame() {
  const Vec2 back = -GetTransform().Up();
  // The exponential makes settling independent of frame rate: stiffness 9 over 1/60 second covers
  // about 14% of the way.
  const float settling = 1 - std::exp(-stiffness * Clock::DeltaTime());
  joints.front() = GetTransform().Position();
  for (size_t i = 1; i < joints.size(); ++i) {
    const Vec2 dragged = Normalized(Vec2(joints[i] - joints[i - 1]));
    // Normalizing again after the blend keeps the link at its full length.
    joints[i] = joints[i - 1] + ToVec3(Normalized(Lerp(dragged, back, settling)) * linkLength);
  }
  if (auto* line = GetComponent<LineRenderer>()) line->positions = joints;
}

}  // namespace game
