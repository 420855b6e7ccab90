#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/skeleton_data.h"

namespace engine {

// One posed body: its pose, where that puts its bones, and the skin it wears.
class Skeleton {
 public:
  explicit Skeleton(const SkeletonData& data);

  const SkeletonData& Data() const { return *data; }

  void SetToSetupPose();
  void SetSlotsToSetupPose();
  // Takes the pose as it is now for every bone's placement. Each is worked out when first asked for, since
  // most frames read only the few bones that carry a hitbox or a weapon's point, and a body out of view reads
  // no others; the pose is left alone until the next call.
  void UpdateBones();
  // Where a bone is in the skeleton's own space.
  const Affine2& BonePlacement(int bone) const;

  // Null while only the default skin is worn.
  const Skin* CurrentSkin() const { return skin ? &*skin : nullptr; }
  // Wears a copy of the skin; null takes it off.
  void SetSkin(const Skin* newSkin);
  // Answers false, changing nothing, for an unknown name.
  bool SetSkinByName(std::string_view name);
  // What the slot shows now, or null.
  const Attachment* ShownAttachment(int slot) const;

  SkeletonPose pose;
  Color tint{1, 1, 1, 1};

 private:
  const SkeletonData* data;
  void Place(size_t bone) const;

  mutable std::vector<Affine2> placements;
  mutable std::vector<uint32_t> placedIn;  // the call to UpdateBones that each placement follows
  uint32_t updates = 0;
  std::optional<Skin> skin;
};

}  // namespace engine
