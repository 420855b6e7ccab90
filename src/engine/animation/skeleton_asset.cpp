/*
 * Compiles a skeleton as written into the SkeletonData that playback reads. CheckSyntax looks at
 * one file as it loads; names, which may come from included files, are resolved on the first call
 * to Data(). The compiler merges the included files and then the file itself, later definitions
 * winning, and only then builds bones, slots, attachments, skins and animations. Errors travel up
 * as std::invalid_argument, gaining a member's name at each Within they pass.
 */
#include "engine/animation/skeleton_asset.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/assets.h"
#include "engine/core/strings.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

// The top file has depth 0, so eight levels of includes pass and a ninth throws. This is what ends
// a circular include.
constexpr int kMaxIncludeDepth = 8;
constexpr std::string_view kPictureEnding = ".png";

Vec4 ToVec4(Color color) { return {color.r, color.g, color.b, color.a}; }

// Runs `action`, putting the member's name in front of what it complains of.
void Within(std::string_view member, const auto& action) {
  try {
    action();
  } catch (const std::invalid_argument& error) {
    // Nested calls build a path, such as: walk: arm.turn: "abc": expected a number. Exceptions of
    // other types pass through unchanged.
    throw std::invalid_argument(fmt::format("{}: {}", member, error.what()));
  }
}

void Require(bool condition, std::string_view what, std::string_view name) {
  if (!condition) throw std::invalid_argument(fmt::format("{} \"{}\"", what, name));
}

// Splits "bone.turn" into the channel and the name of its target.
std::pair<Timeline::Channel, std::string_view> ParseKeyName(std::string_view key) {
  using enum Timeline::Channel;
  static constexpr std::pair<std::string_view, Timeline::Channel> kChannels[] = {
      {".move", Move}, {".turn", Turn},   {".scale", Scale},
      {".tint", Tint}, {".alpha", Alpha}, {".show", Show}};
  for (const auto& [ending, channel] : kChannels) {
    // Matching the ending lets a target's name contain dots: "arm.left.turn" is Turn on
    // "arm.left".
    if (key.ends_with(ending)) return {channel, key.substr(0, key.size() - ending.size())};
  }
  throw std::invalid_argument("expected .move, .turn, .scale, .tint, .alpha or .show");
}

Keyframes ParseKeys(Timeline::Channel channel, std::string_view text, float fps) {
  return Keyframes::Parse(
      text, fps, channel == Timeline::Channel::Show ? Keyframes::Kind::Words : Keyframes::Kind::Numbers);
}

// All that can be checked without the included files, so that a slip fails the packaging.
void CheckSyntax(const SkeletonAsset& asset) {
  if (asset.fps <= 0) throw std::invalid_argument("fps must be above 0");
  for (const auto& [name, animation] : asset.animations) {
    for (const auto& [key, text] : animation.keys) {
      Within(name + "." + key, [&] { ParseKeys(ParseKeyName(key).first, text, asset.fps); });
    }
    if (animation.events) Within(name, [&] { ParseTimedEvents(*animation.events, asset.fps); });
  }
}

// Lays a file over those it includes, and resolves every name.
class SkeletonCompiler {
 public:
  // The order matters: slots look up bones, and animations look up both. The result is moved out
  // at the end, so one compiler serves one call.
  SkeletonData Compile(const SkeletonAsset& asset) {
    Merge(asset, 0);
    for (const auto& [name, bone] : bones) Within(name, [&] { AddBone(name, bone); });
    for (const auto& [name, slot] : slots) Within(name, [&] { AddSlot(name, slot); });
    for (const auto& [name, attachment] : attachments) AddAttachment(data.defaultSkin, name, attachment);
    for (const auto& [name, skin] : skins) AddSkin(name, skin);
    for (const auto& [name, animation] : animations) Within(name, [&] { AddAnimation(name, animation); });
    return std::move(data);
  }

 private:
  struct Animation {
    AnimationSource source;
    float fps = 0;
  };

  void Merge(const SkeletonAsset& asset, int depth) {
    Require(depth <= kMaxIncludeDepth, "includes go round in a circle at", asset.address);
    // Included files go first, so that this file's own entries replace theirs and its animations
    // can build on theirs.
    for (const AssetRef<SkeletonAsset>& included : asset.include) {
      Require(included.Get(), "no skeleton", included.Address());
      Merge(*included, depth + 1);
    }
    // One folder serves the whole merged skeleton. Pictures are loaded after merging, so a body's
    // own folder also applies to attachments written in the rig it includes.
    if (!asset.art.empty()) art = asset.art;
    if (asset.defaultMix) data.defaultMix = *asset.defaultMix;
    for (const auto& [name, bone] : asset.bones) bones[name] = bone;
    for (const auto& [name, slot] : asset.slots) slots[name] = slot;
    for (const auto& [name, attachment] : asset.attachments) attachments[name] = attachment;
    for (const auto& [name, skin] : asset.skins) {
      // Skins merge entry by entry, unlike the maps above: redefining "boots" in a skin keeps the
      // "hat" that an included file gave it.
      for (const auto& [entry, attachment] : skin) skins[name][entry] = attachment;
    }
    for (const auto& [name, animation] : asset.animations) {
      // The fps is kept with each animation because included files may differ in theirs.
      Within(name, [&] { animations.insert_or_assign(name, {Derived(animation), asset.fps}); });
    }
  }

  AnimationSource Derived(const AnimationSource& own) const {
    if (own.like.empty()) return own;
    // The model is sought among animations merged so far and was itself derived already, so chains
    // need no further steps. An animation may even name itself, to extend the version from an
    // included file.
    const Animation* model = animations.Find(own.like);
    Require(model, "no earlier animation", own.like);
    AnimationSource derived = model->source;
    if (own.frames > 0) derived.frames = own.frames;
    // Events are replaced as a whole list, so a list that is present but empty drops the model's;
    // keys are replaced one by one.
    if (own.events) derived.events = own.events;
    for (const auto& [key, text] : own.keys) derived.keys[key] = text;
    return derived;
  }

  void AddBone(const std::string& name, const BoneSource& source) {
    const int parent = data.FindBone(source.parent);
    // Only bones already added are found, which gives every parent a lower index than its
    // children. Skeleton::Place relies on this for its recursion to end.
    Require(parent >= 0 || source.parent.empty(), "no earlier bone", source.parent);
    data.bones.push_back({name, parent, {source.at, source.turn, source.scale}});
  }

  void AddSlot(const std::string& name, const SlotSource& source) {
    const std::string& boneName = source.bone.empty() ? name : source.bone;
    const int bone = data.FindBone(boneName);
    Require(bone >= 0, "no bone", boneName);
    // A missing `show` falls back to the slot's name, while one written as empty makes the slot
    // start with nothing shown.
    data.slots.push_back({name, bone, source.show.value_or(name), ToVec4(source.color)});
    ExpectAttachment(data.slots.back().attachment);
  }

  // An attachment that is only ever named is the picture of that name, if the art has one.
  void ExpectAttachment(const std::string& name) {
    // Attachments that are written out are left to Compile, which adds them after the slots; a
    // default one made here would be redundant.
    if (!name.empty() && !attachments.contains(name) && !data.defaultSkin.Find(name)) {
      AddAttachment(data.defaultSkin, name, {});
    }
  }

  void AddAttachment(Skin& skin, const std::string& name, const AttachmentSource& source) const {
    const std::string& image = source.image.empty() ? name : source.image;
    const bool isAddress = image.ends_with(kPictureEnding);
    Attachment attachment{
        nullptr, {source.at, source.turn, source.scale}, ToVec4(source.color), source.polygon};
    if (!attachment.IsBoundingBox()) {
      attachment.sprite =
          Assets::Load<Sprite>(isAddress ? image : fmt::format("{}{}{}", art, image, kPictureEnding));
      // A name is looked up in the art folder, "arm" in "body/" being "body/arm.png", and may lack
      // a picture. An image that itself ends in ".png" is taken as an address and must load.
      Require(attachment.sprite || !isAddress, "no picture", image);
    }
    skin.attachments.insert_or_assign(name, std::move(attachment));
  }

  void AddSkin(const std::string& name, const OrderedMap<std::string, AttachmentSource>& entries) {
    Skin skin{name, {}};
    for (const auto& [entry, attachment] : entries) AddAttachment(skin, entry, attachment);
    data.skins.push_back(std::move(skin));
  }

  void AddAnimation(const std::string& name, const Animation& animation) {
    SkeletonClip clip{name, animation.source.frames / animation.fps, {}, {}};
    float lastMoment = 0;
    for (const auto& [key, text] : animation.source.keys) {
      Within(key, [&] { clip.timelines.push_back(TimelineOf(key, text, animation.fps)); });
      lastMoment = std::max(lastMoment, clip.timelines.back().keys.EndTime());
    }
    if (animation.source.events) clip.events = ParseTimedEvents(*animation.source.events, animation.fps);
    const float lastEvent = clip.events.empty() ? 0 : clip.events.back().time;
    // Without a written length, the clip ends at its last key or event: at 30 fps, a last key at
    // frame 24 and an event at frame 30 give 1 second.
    if (clip.duration <= 0) clip.duration = std::max(lastMoment, lastEvent);
    // An event beyond a written length is an error, but keys may run past it.
    if (!clip.events.empty())
      Require(lastEvent <= clip.duration, "it ends before the event", clip.events.back().name);
    data.animations.insert_or_assign(name, std::move(clip));
  }

  Timeline TimelineOf(std::string_view key, std::string_view text, float fps) {
    const auto [channel, targetName] = ParseKeyName(key);
    // Relies on the bone channels being declared up to Scale and the slot channels after it.
    const bool onBone = channel <= Timeline::Channel::Scale;
    const int target = onBone ? data.FindBone(targetName) : data.FindSlot(targetName);
    Require(target >= 0, onBone ? "no bone" : "no slot", targetName);
    Timeline timeline{channel, target, ParseKeys(channel, text, fps)};
    if (channel == Timeline::Channel::Show) {
      // Words may name pictures that no slot starts with, so each gets its default attachment
      // here.
      for (const std::string& word : timeline.keys.Words()) ExpectAttachment(word);
    }
    return timeline;
  }

  std::string art;
  OrderedMap<std::string, BoneSource> bones;
  OrderedMap<std::string, SlotSource> slots;
  OrderedMap<std::string, AttachmentSource> attachments;
  OrderedMap<std::string, OrderedMap<std::string, AttachmentSource>> skins;
  OrderedMap<std::string, Animation> animations;
  SkeletonData data;
};

}  // namespace

ENGINE_DESCRIBE(BoneSource) { ENGINE_FIELDS(parent, at, turn, scale); }
ENGINE_DESCRIBE(SlotSource) { ENGINE_FIELDS(bone, show, color); }
ENGINE_DESCRIBE(AttachmentSource) { ENGINE_FIELDS(image, at, turn, scale, color, polygon); }
ENGINE_DESCRIBE(AnimationSource) { ENGINE_FIELDS(like, frames, keys, events); }

ENGINE_DESCRIBE(SkeletonAsset) {
  type.Base<Asset>().AfterLoad(CheckSyntax);
  ENGINE_FIELDS(include, art, fps, defaultMix, bones, slots, attachments, skins, animations);
}

const SkeletonData& SkeletonAsset::Data() const {
  // If compiling throws, `compiled` stays null and the next call tries again. The asset owns the
  // result, and each Skeleton made from it keeps a plain pointer to it.
  if (!compiled)
    Within(address, [&] {
      compiled = std::make_shared<SkeletonData>(SkeletonCompiler().Compile(*this));
      compiled->NoteSetupPose();
    });
  return *compiled;
}

}  // namespace engine
