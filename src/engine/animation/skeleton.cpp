#include "engine/animation/skeleton.h"

namespace engine {

Skeleton::Skeleton(const SkeletonData& data) : data(&data), placements(data.bones.size()) {
  pose.bones.resize(data.bones.size());
  pose.slots.resize(data.slots.size());
  SetToSetupPose();
  UpdateBones();
}

void Skeleton::SetToSetupPose() {
  for (size_t i = 0; i < pose.bones.size(); ++i) pose.bones[i] = data->bones[i].setup;
  SetSlotsToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < pose.slots.size(); ++i) {
    pose.slots[i] = {data->slots[i].color, &data->slots[i].attachment};
  }
}

void Skeleton::UpdateBones() {
  for (size_t i = 0; i < placements.size(); ++i) {
    const BonePose& bone = pose.bones[i];
    const Affine2 local = Affine2::From(bone.position, bone.rotation, bone.scale);
    const int parent = data->bones[i].parent;
    placements[i] = parent < 0 ? local : placements[size_t(parent)] * local;
  }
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
  const Attachment* worn = skin ? skin->Find(name) : nullptr;
  return worn ? worn : data->defaultSkin.Find(name);
}

}  // namespace engine
