/*
 * Keeps one body's pose, works out bone placements on demand and picks the attachment a slot
 * shows. UpdateBones advances a counter, and BonePlacement recomputes a bone whose stamp differs
 * from it, ancestors first. A change to `pose` made after a bone was placed therefore stays unseen
 * until the next UpdateBones. The skeleton points into its SkeletonData, which must outlive it.
 */
#include "engine/animation/skeleton.h"

#include <algorithm>

namespace engine {

Skeleton::Skeleton(const SkeletonData& data)
    : data(&data), placements(data.bones.size()), placedIn(data.bones.size(), 0) {
  pose.bones.resize(data.bones.size());
  pose.slots.resize(data.slots.size());
  SetToSetupPose();
  UpdateBones();
}

void Skeleton::SetToSetupPose() {
  if (data->setupPose.bones.size() == pose.bones.size()) {
    std::ranges::copy(data->setupPose.bones, pose.bones.begin());
  } else {
    for (size_t i = 0; i < pose.bones.size(); ++i) pose.bones[i] = data->bones[i].setup;
  }
  SetSlotsToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  if (data->setupPose.slots.size() == pose.slots.size()) {
    std::ranges::copy(data->setupPose.slots, pose.slots.begin());
    return;
  }
  for (size_t i = 0; i < pose.slots.size(); ++i) {
    pose.slots[i] = {data->slots[i].color, &data->slots[i].attachment};
  }
}

void Skeleton::UpdateBones() {
  // Zero marks a bone never placed. When the counter wraps round to it, old stamps could match
  // again, so they are all cleared and counting restarts at 1.
  if (++updates == 0) {
    std::ranges::fill(placedIn, 0);
    updates = 1;
  }
}

const Affine2& Skeleton::BonePlacement(int bone) const {
  const size_t index = size_t(bone);
  if (placedIn.at(index) != updates) Place(index);
  return placements[index];
}

// A parent comes before its children, so this goes no deeper than the bone's own ancestors.
void Skeleton::Place(size_t bone) const {
  const BonePose& local = pose.bones[bone];
  const int parent = data->bones[bone].parent;
  const Affine2 placement = Affine2::From(local.position, local.rotation, local.scale);
  placements[bone] = parent < 0 ? placement : BonePlacement(parent) * placement;
  placedIn[bone] = updates;
}

void Skeleton::SetSkin(const Skin* newSkin) {
  if (newSkin == CurrentSkin()) return;
  skin = newSkin ? std::optional(*newSkin) : std::nullopt;
}

bool Skeleton::SetSkinByName(std::string_view name) {
  const Skin* named = data->FindSkin(name);
  if (named) SetSkin(named);
  return named != nullptr;
}

const Attachment* Skeleton::ShownAttachment(int slot) const {
  const std::string& name = *pose.slots.at(size_t(slot)).attachment;
  if (name.empty()) return nullptr;
  // The worn skin comes first and the default one fills its gaps, so a skin need list only what
  // differs.
  const Attachment* worn = skin ? skin->Find(name) : nullptr;
  return worn ? worn : data->defaultSkin.Find(name);
}

}  // namespace engine
