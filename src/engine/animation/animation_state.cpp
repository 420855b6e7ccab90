/*
 * Plays skeleton animations on numbered tracks, fades between them and reports their timed events.
 * Starting an animation puts a new entry on its track and hangs the previous one behind it as a
 * chain of fading entries. Advance moves the clocks, DeliverEvents then calls the handlers for
 * what fell due, and Apply rebuilds the pose from the setup pose, track by track. Entries that
 * leave a track wait in a retired list and are reused only after a later Advance outside delivery,
 * so a handler may replace the very entry it was called for.
 */
#include "engine/animation/animation_state.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Plays that interrupt each other faster than they fade keep only this many older entries.
constexpr size_t kMaxFadeDepth = 3;
// Frame times add up to just short of a key's time; without this it would be reached a frame late.
constexpr double kTimeSlack = 1e-5;

template <typename T>
T Mixed(const T& from, const T& to, float weight) {
  return from + (to - from) * weight;
}

// Move and turn keys are offsets from the setup pose and scale keys are factors of it. With
// MixBlend::First the blend starts from the setup pose, which discards what lower tracks did to
// this bone; otherwise it starts from the bone as they left it.
void ApplyToBone(const Timeline& timeline, Vec4 value, const TrackEntry& entry, const BonePose& setup,
                 BonePose& bone) {
  const BonePose& base = entry.blend == MixBlend::First ? setup : bone;
  if (timeline.channel == Timeline::Channel::Move) {
    bone.position = Mixed(base.position, setup.position + Vec2(value), entry.alpha);
  } else if (timeline.channel == Timeline::Channel::Turn) {
    bone.rotation = Mixed(base.rotation, setup.rotation + value.x, entry.alpha);
  } else {
    bone.scale = Mixed(base.scale, setup.scale * Vec2(value), entry.alpha);
  }
}

void ApplyKeys(const TrackEntry& entry, const SkeletonData& data, SkeletonPose& pose) {
  if (entry.IsEmpty() || entry.alpha <= 0) return;
  const float time = entry.AnimationTime() + float(kTimeSlack);
  for (const Timeline& timeline : entry.Animation()->timelines) {
    const size_t target = size_t(timeline.target);
    switch (timeline.channel) {
      case Timeline::Channel::Move:
      case Timeline::Channel::Turn:
      case Timeline::Channel::Scale:
        ApplyToBone(timeline, timeline.keys.Sample(time), entry, data.bones[target].setup,
                    pose.bones[target]);
        break;
      case Timeline::Channel::Tint:
        pose.slots[target].color = Mixed(pose.slots[target].color, timeline.keys.Sample(time), entry.alpha);
        break;
      case Timeline::Channel::Alpha:
        pose.slots[target].color.a =
            Mixed(pose.slots[target].color.a, timeline.keys.Sample(time).x, entry.alpha);
        break;
      // Not weighted: any alpha above 0 switches the attachment outright.
      case Timeline::Channel::Show: pose.slots[target].attachment = &timeline.keys.WordAt(time); break;
    }
  }
}

// Attachments cannot blend: the new ones show at once, so that no attack box outlives its animation.
void CrossFade(const SkeletonPose& from, SkeletonPose& to, float progress) {
  for (size_t i = 0; i < to.bones.size(); ++i) {
    const BonePose& old = from.bones[i];
    BonePose& bone = to.bones[i];
    bone.position = Mixed(old.position, bone.position, progress);
    // Turns the short way round: from 350 to 10 degrees the remainder of -340 is 20, so halfway
    // gives 360, not 180.
    bone.rotation = old.rotation + std::remainder(bone.rotation - old.rotation, 360.f) * progress;
    bone.scale = Mixed(old.scale, bone.scale, progress);
  }
  for (size_t i = 0; i < to.slots.size(); ++i) {
    to.slots[i].color = Mixed(from.slots[i].color, to.slots[i].color, progress);
  }
}

}  // namespace

float TrackEntry::AnimationTime() const {
  const double duration = Duration();
  // Delivery may open the next pass up to kTimeSlack early, leaving trackTime just below
  // passStart; that counts as 0.
  const double time = std::max(trackTime - passStart, 0.0);
  // The passStart of a looping entry moves on only in delivery, which fading entries never get, so
  // several passes may have piled up here: 5 seconds into a 2 second loop gives 1.
  return float(loop && duration > 0 ? std::fmod(time, duration) : std::min(time, duration));
}

void TrackEntry::Seek(float time) {
  const double duration = Duration();
  trackTime = time > 0 ? time : 0;
  passStart = loop && duration > 0 ? std::floor(trackTime / duration) * duration : 0;
  const double reached = trackTime - passStart + kTimeSlack;
  completed = !loop && reached >= duration;
  moved = true;
  nextEvent = 0;
  // Events up to the new time are skipped, not delivered.
  while (animation && nextEvent < animation->events.size() && animation->events[nextEvent].time <= reached) {
    ++nextEvent;
  }
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const SkeletonClip* animation = data->FindAnimation(name);
  if (!animation || track < 0) return nullptr;
  TrackEntry* entry = Start(track, animation);
  entry->loop = loop;
  entry->mixDuration = data->defaultMix;
  return entry;
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  if (track < 0) return nullptr;
  TrackEntry* entry = Start(track, nullptr);
  entry->mixDuration = mixDuration;
  return entry;
}

void AnimationState::ClearTracks() {
  for (auto& entry : tracks) Retire(std::move(entry));
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  return track >= 0 && track < TrackCount() ? tracks[size_t(track)].get() : nullptr;
}

TrackEntry* AnimationState::Start(int track, const SkeletonClip* animation) {
  if (track >= TrackCount()) tracks.resize(size_t(track) + 1);
  if (spare.empty()) spare.push_back(std::make_unique<TrackEntry>());
  std::unique_ptr<TrackEntry> entry = std::move(spare.back());
  spare.pop_back();
  *entry = TrackEntry();
  entry->animation = animation;
  entry->trackIndex = track;
  entry->moved = true;
  entry->mixingFrom = std::move(tracks[size_t(track)]);

  TrackEntry* oldest = entry.get();
  for (size_t depth = 0; depth < kMaxFadeDepth && oldest->mixingFrom; ++depth) {
    oldest = oldest->mixingFrom.get();
  }
  // Cuts the chain behind the third older entry, which also keeps the depth in ApplyEntry within
  // fadingPoses.
  Retire(std::move(oldest->mixingFrom));
  return (tracks[size_t(track)] = std::move(entry)).get();
}

void AnimationState::Retire(std::unique_ptr<TrackEntry> entry) {
  while (entry) {
    std::unique_ptr<TrackEntry> older = std::move(entry->mixingFrom);
    retired.push_back(std::move(entry));
    entry = std::move(older);
  }
}

void AnimationState::Advance(float deltaTime) {
  if (!delivering) {
    std::ranges::move(retired, std::back_inserter(spare));
    retired.clear();
  }
  for (auto& entry : tracks) {
    if (!entry) continue;
    AdvanceEntry(*entry, deltaTime);
    if (entry->IsEmpty() && !entry->mixingFrom) Retire(std::move(entry));
  }
}

void AnimationState::AdvanceEntry(TrackEntry& entry, float deltaTime) {
  const float step = deltaTime * entry.speed;
  // Time never runs backwards: a negative, zero or non-finite step leaves the entry where it is.
  if (step > 0 && std::isfinite(step)) entry.trackTime += step;
  if (!entry.mixingFrom) return;
  // The fade runs on unscaled time, so it finishes even when the entry's speed is 0.
  entry.mixTime += deltaTime;
  if (entry.MixProgress() >= 1) {
    Retire(std::move(entry.mixingFrom));
  } else {
    AdvanceEntry(*entry.mixingFrom, deltaTime);
  }
}

void AnimationState::Apply(Skeleton& skeleton) {
  fadingPoses.resize(kMaxFadeDepth);
  skeleton.SetToSetupPose();
  for (const auto& entry : tracks) {
    if (!entry) continue;
    ApplyEntry(*entry, skeleton.pose, 0);
    entry->moved = false;
  }
  skeleton.UpdateBones();
}

// The older entry is posed on a copy of what the lower tracks made, this one on the pose itself,
// and the two are then blended. An empty entry adds no keys, so fading to it returns to the lower
// tracks' pose.
void AnimationState::ApplyEntry(const TrackEntry& entry, SkeletonPose& pose, size_t depth) {
  const bool fading = entry.mixingFrom && entry.MixProgress() < 1;
  if (fading) {
    fadingPoses[depth] = pose;
    ApplyEntry(*entry.mixingFrom, fadingPoses[depth], depth + 1);
  }
  ApplyKeys(entry, *data, pose);
  if (fading) CrossFade(fadingPoses[depth], pose, entry.MixProgress());
}

// Returns true when an entry was started, sought or set back since the last Apply, so the pose no
// longer matches it.
bool AnimationState::DeliverEvents() {
  // A receiver that advances this state by hand leaves the newly due events to the loop below.
  if (delivering) return false;
  struct Delivery {
    bool& flag;
    ~Delivery() { flag = false; }
  } delivery{delivering = true};

  for (int track = 0; track < TrackCount(); ++track) {
    TrackEntry* entry = GetCurrent(track);
    // Stops once a handler has replaced the entry; the newcomer's events wait for the next call.
    while (entry && entry == GetCurrent(track) && DeliverNext(*entry)) {
    }
  }
  return std::ranges::any_of(tracks, [](const auto& entry) { return entry && entry->moved; });
}

bool AnimationState::DeliverNext(TrackEntry& entry) {
  if (entry.IsEmpty() || entry.completed) return false;
  const SkeletonClip& clip = *entry.animation;
  const double reached = entry.trackTime - entry.passStart + kTimeSlack;

  if (entry.nextEvent < clip.events.size()) {
    const TimedEvent& event = clip.events[entry.nextEvent];
    if (event.time > reached) return false;
    // Counted before the call, so that a Seek made by the handler is not disturbed afterwards.
    ++entry.nextEvent;
    const bool wasRunning = entry.speed > 0;
    const double timeBefore = entry.trackTime;
    onEvent(entry, event);
    // A handler that stops the entry freezes it at the event's own time: with the event at 0.50
    // and the frame at 0.53, it goes back to 0.50.
    if (wasRunning && entry.speed == 0 && entry.trackTime == timeBefore) {
      entry.trackTime = entry.passStart + event.time;
      entry.moved = true;
    }
    return true;
  }

  if (clip.duration > reached) return false;
  // One pass is closed per call, so a long frame still delivers the events of each pass it
  // crossed. A loop of zero length completes once instead, since it would otherwise never end.
  if (entry.loop && clip.duration > 0) {
    entry.passStart += clip.duration;
    entry.nextEvent = 0;
  } else {
    entry.completed = true;
  }
  onComplete(entry);
  return true;
}

}  // namespace engine
