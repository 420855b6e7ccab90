#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/keyframes.h"
#include "engine/core/maths.h"

namespace engine {

class Sprite;

// A 2D position, rotation and scale as a matrix: where the unit axes and the origin end up.
struct Affine2 {
  static Affine2 From(Vec2 position, float degrees, Vec2 scale);

  Vec2 Apply(Vec2 point) const { return origin + right * point.x + up * point.y; }
  Affine2 operator*(const Affine2& child) const;
  // Counter-clockwise degrees by which "up" is turned.
  float Rotation() const;

  Vec2 right{1, 0};
  Vec2 up{0, 1};
  Vec2 origin{0, 0};
};

// A bone relative to its parent. An unturned bone points up, as a role does.
struct BonePose {
  Vec2 position{0, 0};
  float rotation = 0;  // degrees, counter-clockwise
  Vec2 scale{1, 1};
};

struct BoneData {
  std::string name;
  int parent = -1;  // Always an earlier bone.
  BonePose setup;
};

// A place in the draw order that shows one attachment on one bone.
struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // Shown in the setup pose; empty for none.
  Vec4 color{1};
};

// What a slot can show: a picture (a region) or an invisible polygon (a bounding box).
struct Attachment {
  bool IsRegion() const { return sprite != nullptr; }
  bool IsBoundingBox() const { return !polygon.empty(); }

  const Sprite* sprite = nullptr;
  BonePose offset;  // of the picture's pivot from the bone
  Vec4 color{1};
  std::vector<Vec2> polygon;
};

// Attachments by name. What a skin lacks comes from the default skin, so skins can be tiny, and a new one
// can be composed at run time by copying entries.
struct Skin {
  const Attachment* Find(std::string_view attachmentName) const;

  std::string name;
  std::map<std::string, Attachment, std::less<>> attachments;
};

// The keys of one property of one bone or slot.
struct Timeline {
  enum class Channel { Move, Turn, Scale, Tint, Alpha, Show };

  Channel channel;
  int target;  // a bone for the first three channels, else a slot
  Keyframes keys;
};

struct SkeletonClip {
  std::string name;
  float duration = 0;  // seconds
  std::vector<Timeline> timelines;
  std::vector<TimedEvent> events;  // in time order
};

struct SlotPose {
  Vec4 color{1};
  const std::string* attachment = nullptr;  // A name owned by the SkeletonData.
};

// The local pose of every bone and slot; what animations write and cross-fades blend.
struct SkeletonPose {
  std::vector<BonePose> bones;
  std::vector<SlotPose> slots;
};

// Everything that the skeletons of one kind share. It is compiled from a SkeletonAsset and never changes.
struct SkeletonData {
  // These answer -1 or null for an unknown name.
  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const SkeletonClip* FindAnimation(std::string_view name) const;

  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // back to front
  Skin defaultSkin{.name = "default", .attachments = {}};
  std::vector<Skin> skins;
  std::map<std::string, SkeletonClip, std::less<>> animations;
  float defaultMix = 0;  // seconds
  // The bones' and slots' setup side by side, where every frame of every skeleton of the kind starts: copied
  // whole, it reads a few lines in place of one or two for each bone and slot among their names. Noted once
  // the data has its place, since a slot's setup points at its attachment's name; empty in data made by hand.
  SkeletonPose setupPose;
  void NoteSetupPose();
};

}  // namespace engine
