/*
 * Steps through a clip's sprite ids at a rate in frames per second and shows each on the
 * FrameSprite beside it. Start resets the play and shows the first frame; Advance then walks each
 * frame that the time has reached, reporting its event text, and wraps or completes at the end. A
 * receiver may start another clip, which playCount reveals to the loop.
 */
#include "engine/animation/frame_animator.h"

#include <algorithm>

#include "engine/animation/animation_system.h"
#include "engine/core/clock.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"

namespace engine {

ENGINE_DESCRIBE(FrameSprite) {
  type.Base<SpriteRenderer>();
  ENGINE_FIELDS(sprites, spriteId);
}

ENGINE_DESCRIBE(FrameClip) { ENGINE_FIELDS(name, frames, fps, loop, events); }

ENGINE_DESCRIBE(FrameAnimator) {
  type.Base<Component>();
  ENGINE_FIELDS(clips, playAutomatically);
}

void FrameSprite::SetSpriteId(int id) {
  spriteId = id;
  // The id is kept even when it is out of range; only the picture stays.
  if (id >= 0 && size_t(id) < sprites.size()) sprite = sprites[size_t(id)];
}

std::string_view FrameClip::EventAt(int frame) const {
  return frame >= 0 && size_t(frame) < events.size() ? std::string_view(events[size_t(frame)]) : "";
}

const FrameClip* FrameAnimator::FindClip(std::string_view name) const {
  const auto found = std::ranges::find(clips, name, &FrameClip::name);
  return found == clips.end() ? nullptr : &*found;
}

bool FrameAnimator::Play(std::string_view name) {
  const FrameClip* clip = FindClip(name);
  if (clip) Start(int(clip - clips.data()));
  return clip != nullptr;
}

void FrameAnimator::Restart() {
  if (!clips.empty()) Start(std::max(current, 0));
}

void FrameAnimator::OnEnable() {
  if (playAutomatically && current < 0) Restart();
  AnimateWhileEnabled(*this,
                      [](Component& self) { static_cast<FrameAnimator&>(self).Advance(Clock::DeltaTime()); });
}

void FrameAnimator::Start(int clip) {
  current = clip;
  clipFps = CurrentClip()->fps;
  position = 0;
  nextFrame = 0;
  ++playCount;
  // A clip without frames never plays; if looping, it would keep Advance's loop from ending.
  playing = !CurrentClip()->frames.empty();
  if (playing) Show(0);
}

void FrameAnimator::Show(int frame) {
  if (auto* sprite = GetComponent<FrameSprite>()) sprite->SetSpriteId(CurrentClip()->frames[size_t(frame)]);
}

void FrameAnimator::Advance(float deltaTime) {
  if (!playing) return;
  const FrameClip& clip = *CurrentClip();
  const int frameCount = int(clip.frames.size());
  const int play = playCount;
  position += std::max(deltaTime * clipFps, 0.f);
  // At 12 fps, a first step of 0.25 seconds reaches position 3 and shows frames 0 to 3, skipping
  // no event.
  while (playing && play == playCount && float(nextFrame) <= position) {
    if (nextFrame < frameCount) {
      const int frame = nextFrame++;
      Show(frame);
      if (!clip.EventAt(frame).empty()) onFrameEvent(*this, clip, frame);
    } else if (clip.loop) {
      position -= float(frameCount);
      nextFrame = 0;
    } else {
      // Cleared before the event, so that a receiver can start a clip and have it stay playing.
      playing = false;
      onCompleted(*this, clip);
    }
  }
}

}  // namespace engine
