#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/skeleton_data.h"
#include "engine/assets/asset.h"
#include "engine/core/ordered_map.h"

namespace engine {

struct BoneSource {
  ENGINE_RECORD(BoneSource)
  std::string parent;
  Vec2 at{0, 0};
  float turn = 0;
  Vec2 scale{1, 1};
};

struct SlotSource {
  ENGINE_RECORD(SlotSource)
  std::string bone;                 // Default: the bone of the slot's name.
  std::optional<std::string> show;  // Default: the attachment of the slot's name.
  Color color{1, 1, 1, 1};
};

struct AttachmentSource {
  ENGINE_RECORD(AttachmentSource)
  std::string image;  // An address, or a name within the art folder. Default: the attachment's name.
  Vec2 at{0, 0};
  float turn = 0;
  Vec2 scale{1, 1};
  Color color{1, 1, 1, 1};
  std::vector<Vec2> polygon;  // Makes it a bounding box.
};

struct AnimationSource {
  ENGINE_RECORD(AnimationSource)
  std::string like;  // An animation whose length, keys and events this one starts from.
  float frames = 0;  // Default: up to its last key or event.
  OrderedMap<std::string, std::string> keys;
  std::optional<std::vector<std::string>> events;
};

// A skeleton as it is written (docs/formats/skeletons.md). It may include others, so that a rig and its
// animations are written once and each body adds only its art.
class SkeletonAsset final : public Asset {
  ENGINE_CLASS(SkeletonAsset)

 public:
  // Compiled on the first call. Throws std::invalid_argument, naming the member that is wrong.
  const SkeletonData& Data() const;

  std::vector<AssetRef<SkeletonAsset>> include;
  std::string art;  // the folder of its pictures, ending in "/"
  float fps = 30;
  std::optional<float> defaultMix;
  OrderedMap<std::string, BoneSource> bones;
  OrderedMap<std::string, SlotSource> slots;
  OrderedMap<std::string, AttachmentSource> attachments;
  OrderedMap<std::string, OrderedMap<std::string, AttachmentSource>> skins;
  OrderedMap<std::string, AnimationSource> animations;

 private:
  mutable std::shared_ptr<SkeletonData> compiled;
};

}  // namespace engine
