/*
 * Builds and combines the 2D matrices that place bones, and answers look-ups by name in a
 * skeleton's shared data. Bones, slots and listed skins are searched from the front, so the first
 * of two equal names wins. NoteSetupPose gathers the setup values into one pose, which points into
 * the slots and so has to be noted again if they move.
 */
#include "engine/animation/skeleton_data.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <typename Named>
int IndexOfName(const std::vector<Named>& items, std::string_view name) {
  const auto found = std::ranges::find(items, name, &Named::name);
  return found == items.end() ? -1 : int(found - items.begin());
}

}  // namespace

// Each axis is turned, then stretched: 90 degrees with scale (2, 1) gives right (0, 2) and up (-1,
// 0).
Affine2 Affine2::From(Vec2 position, float degrees, Vec2 scale) {
  const float cos = degrees == 0 ? 1 : std::cos(glm::radians(degrees));
  const float sin = degrees == 0 ? 0 : std::sin(glm::radians(degrees));
  return {Vec2(cos, sin) * scale.x, Vec2(-sin, cos) * scale.y, position};
}

// The child's axes are directions, so they skip this origin; only the child's origin goes through
// Apply.
Affine2 Affine2::operator*(const Affine2& child) const {
  return {right * child.right.x + up * child.right.y, right * child.up.x + up * child.up.y,
          Apply(child.origin)};
}

float Affine2::Rotation() const { return glm::degrees(std::atan2(-up.x, up.y)); }

const Attachment* Skin::Find(std::string_view attachmentName) const {
  const auto found = attachments.find(attachmentName);
  return found == attachments.end() ? nullptr : &found->second;
}

int SkeletonData::FindBone(std::string_view name) const { return IndexOfName(bones, name); }

int SkeletonData::FindSlot(std::string_view name) const { return IndexOfName(slots, name); }

void SkeletonData::NoteSetupPose() {
  setupPose.bones.clear();
  setupPose.slots.clear();
  for (const BoneData& bone : bones) setupPose.bones.push_back(bone.setup);
  for (const SlotData& slot : slots) setupPose.slots.push_back({slot.color, &slot.attachment});
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  // The default skin is asked first, so it hides a listed skin of the same name.
  if (name == defaultSkin.name) return &defaultSkin;
  const int index = IndexOfName(skins, name);
  return index < 0 ? nullptr : &skins[size_t(index)];
}

const SkeletonClip* SkeletonData::FindAnimation(std::string_view name) const {
  const auto found = animations.find(name);
  return found == animations.end() ? nullptr : &found->second;
}

}  // namespace engine
