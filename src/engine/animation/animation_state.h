// Plays a skeleton's animations on numbered tracks. Every frame starts from the setup pose; each track then
// overrides only what its animation keys, weighted by its alpha, and cross-fades from what it played before.
//
// Combat is timed by events, so they are exact. Each entry keeps a cursor into its animation's events and
// fires them one by one after posing, however long the frame was. A receiver may play, clear, pause or seek:
// a replaced entry falls silent, a seek fires nothing that it skips, and a pause stops on the event's own
// frame.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/skeleton.h"
#include "engine/core/event.h"

namespace engine {

// What an entry's alpha blends its keys with.
enum class MixBlend {
  Replace,  // the tracks below
  First,    // the setup pose
};

// One play of one animation on one track. A pointer to it is good until the state next advances.
class TrackEntry {
 public:
  int TrackIndex() const { return trackIndex; }
  // Null for the empty entry that fades a track out.
  const SkeletonClip* Animation() const { return animation; }
  bool IsEmpty() const { return animation == nullptr; }
  float Duration() const { return animation ? animation->duration : 0; }

  // Seconds played, over all passes.
  float TrackTime() const { return float(trackTime); }
  // Seconds into the current pass; a finished entry stays at its duration.
  float AnimationTime() const;
  // Jumps without firing any event, or the completion, at or before `time`.
  void Seek(float time);

  bool loop = false;  // Clearing it ends the entry with the current pass.
  float speed = 1;
  float alpha = 1;
  float mixDuration = 0;  // seconds
  MixBlend blend = MixBlend::Replace;

 private:
  friend class AnimationState;

  float MixProgress() const { return mixTime >= mixDuration ? 1 : mixTime / mixDuration; }

  const SkeletonClip* animation = nullptr;
  int trackIndex = 0;
  double trackTime = 0;
  double passStart = 0;  // the track time at which the pass of `nextEvent` began
  size_t nextEvent = 0;
  bool completed = false;
  bool moved = false;  // Sought or started since it was last posed.
  float mixTime = 0;
  std::unique_ptr<TrackEntry> mixingFrom;
};

class AnimationState {
 public:
  explicit AnimationState(const SkeletonData& data) : data(&data) {}

  // The new entry is current at once, with the default mix. An unknown name answers null and changes nothing.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // Fades the track out; afterwards it has no entry.
  TrackEntry* SetEmptyAnimation(int track, float mixDuration);
  void ClearTracks();
  // Null for a track that plays nothing.
  TrackEntry* GetCurrent(int track) const;
  int TrackCount() const { return int(tracks.size()); }

  // A frame is these three in turn. DeliverEvents answers whether a receiver made the pose stale.
  void Advance(float deltaTime);
  void Apply(Skeleton& skeleton);
  bool DeliverEvents();

  // A hint for walks over many states; it changes nothing.
  void PrefetchTracks() const {
    for (const auto& entry : tracks) __builtin_prefetch(entry.get());
  }

  Event<TrackEntry&, const TimedEvent&> onEvent;
  // After the events of each pass of a looping entry, and once at the end of any other.
  Event<TrackEntry&> onComplete;

 private:
  TrackEntry* Start(int track, const SkeletonClip* animation);
  void AdvanceEntry(TrackEntry& entry, float deltaTime);
  void ApplyEntry(const TrackEntry& entry, SkeletonPose& pose, size_t depth);
  // Fires the entry's next due event or completion; answers false when nothing is due.
  bool DeliverNext(TrackEntry& entry);
  void Retire(std::unique_ptr<TrackEntry> entry);

  const SkeletonData* data;
  std::vector<std::unique_ptr<TrackEntry>> tracks;
  std::vector<std::unique_ptr<TrackEntry>> retired;  // May still be in a receiver's hands.
  std::vector<std::unique_ptr<TrackEntry>> spare;
  std::vector<SkeletonPose> fadingPoses;  // one for each depth of cross-fade
  bool delivering = false;
};

}  // namespace engine
