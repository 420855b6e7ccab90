#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/keyframes.h"
#include "engine/core/event.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

// A sprite renderer that shows one of a numbered collection of sprites.
class FrameSprite final : public SpriteRenderer {
  ENGINE_CLASS(FrameSprite)

 public:
  int SpriteId() const { return spriteId; }
  // An id outside the collection keeps the picture.
  void SetSpriteId(int id);

  void OnCreate() override { SetSpriteId(spriteId); }

  std::vector<AssetRef<Sprite>> sprites;

 private:
  int spriteId = 0;
};

struct FrameClip {
  ENGINE_RECORD(FrameClip)

  float Duration() const { return fps > 0 ? float(frames.size()) / fps : 0; }
  // The text that the frame reports, or an empty one.
  std::string_view EventAt(int frame) const;

  std::string name;
  std::vector<int> frames;  // sprite ids
  float fps = 12;
  bool loop = false;
  std::vector<std::string> events;  // by frame; may be shorter than `frames`
};

// Flips the FrameSprite of its object through named clips.
class FrameAnimator final : public Component {
  ENGINE_CLASS(FrameAnimator)

 public:
  // These answer null when there is no such clip.
  const FrameClip* FindClip(std::string_view name) const;
  const FrameClip* DefaultClip() const { return clips.empty() ? nullptr : &clips.front(); }
  const FrameClip* CurrentClip() const { return current < 0 ? nullptr : &clips[size_t(current)]; }

  // From its first frame, at its own rate. Answers false for an unknown clip.
  bool Play(std::string_view name);
  // The current clip, or else the default one, from its first frame.
  void Restart();
  void Stop() { playing = false; }
  bool IsPlaying() const { return playing; }
  bool IsPlaying(std::string_view name) const { return playing && CurrentClip()->name == name; }

  void Advance(float deltaTime);
  void OnEnable() override;

  std::vector<FrameClip> clips;  // The first is the default.
  bool playAutomatically = false;
  float clipFps = 0;  // The rate of the clip that is playing; may be changed until the next play.

  // At the end of a clip that does not loop.
  Event<FrameAnimator&, const FrameClip&> onCompleted;
  // On reaching a frame that has an event text.
  Event<FrameAnimator&, const FrameClip&, int> onFrameEvent;

 private:
  void Start(int clip);
  void Show(int frame);

  int current = -1;
  int nextFrame = 0;  // the first whose event has not been reported
  int playCount = 0;
  float position = 0;  // in frames
  bool playing = false;
};

}  // namespace engine
