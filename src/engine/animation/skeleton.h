#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/skeleton_data.h"

namespace engine {

struct SlotPose {
  Vec4 color{1};
  const std::string* attachment = nullptr;  // A name owned by the SkeletonData.
};

// The local pose of every bone and slot; what animations write and cross-fades blend.
struct SkeletonPose {
  std::vector<BonePose> bones;
  std::vector<SlotPose> slots;
};

// One posed body: its pose, where that puts its bones, and the skin it wears.
class Skeleton {
 public:
  explicit Skeleton(const SkeletonData& data);

  const SkeletonData& Data() const { return *data; }

  void SetToSetupPose();
  void SetSlotsToSetupPose();
  // Derives every bone's placement from the pose.
  void UpdateBones();
  // Where a bone is in the skeleton's own space.
  const Affine2& BonePlacement(int bone) const { return placements.at(size_t(bone)); }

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
  std::vector<Affine2> placements;
  std::optional<Skin> skin;
};

}  // namespace engine
