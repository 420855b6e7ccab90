/*
 * Turns the timed events of a skeleton's clips into game events, and lets a "Loop" event repeat a
 * section or hold a frame. An event passes from OnSkeletonAnimationEvent to AnimationTriggerLoop
 * if it is a loop, and then, parsed, to the listeners. The loop state lives in the track's status,
 * where AnimationTriggerLoop sets it and BreakLoop ends it. A held frame is a pause under
 * PauseReasonEventLoop, so both must use that same reason. The other methods search a clip's event
 * list to seek or to measure time.
 */
#include "engine/animation/skeleton_animation.h"
#include "game/foundation/run_context.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

AnimationEvent ParseEventType(std::string_view typeText, const TimedEvent& event) {
  // The name's text decides first; if it is no known type, the event's string value is tried, and
  // None is left when both fail.
  if (const auto type = ParseEnum<AnimationEvent>(typeText)) return *type;
  if (event.stringValue.empty()) return AnimationEvent::None;
  return ParseEnum<AnimationEvent>(event.stringValue).value_or(AnimationEvent::None);
}

bool HasValue(const TimedEvent& event, int intValue) { return intValue < 0 || event.intValue == intValue; }

bool IsNamed(const TimedEvent& event, AnimationEvent type, const std::vector<std::string>& suffixes) {
  if (!event.name.starts_with(EnumName(type))) return false;
  const std::vector<std::string> words = Split(event.name, '_');
  // The first word must match whole, since the prefix test above also lets a longer word through.
  // For a type named Hit, Hit_Left_2 matches the suffixes {Left} but not {2}. The size test keeps
  // std::equal from reading past the last word.
  return words[0] == EnumName(type) && words.size() > suffixes.size() &&
         std::equal(suffixes.begin(), suffixes.end(), words.begin() + 1);
}

}  // namespace

std::vector<AnimationEventTag> SkeletonSprite::TryParseEventTag(const TimedEvent& event) {
  std::vector<AnimationEventTag> tags;
  if (event.tags.empty()) return tags;
  for (const std::string& text : Split(event.tags, ',')) {
    // A text that names no known tag is dropped, and the others still count.
    if (const auto tag = ParseEnum<AnimationEventTag>(text)) tags.push_back(*tag);
  }
  return tags;
}

void SkeletonSprite::OnSkeletonAnimationEvent(TrackEntry& entry, const TimedEvent& event) {
  const int track = entry.TrackIndex();
  // An entry that another has replaced on its track is no longer listened to.
  if (Entry(track) != &entry) return;
  // Comes before the check for listeners, so loops work when nobody listens.
  if (event.name == "Loop") AnimationTriggerLoop(track, event);
  if (!OnAnimationEvent) return;

  AnimationEventInfo info{
      .animation = GetCurrentAnimation(track), .eventName = event.name, .eventData = event};
  if (Contains(event.name, "_")) info.eventNameStrs = Split(event.name, '_');
  info.eventType = ParseEventType(info.eventNameStrs.empty() ? info.eventName : info.Word(0), event);
  info.eventTags = TryParseEventTag(event);
  Raise(OnAnimationEvent, info);
}

// A value from 1 names the frame to jump back to; any other holds this frame.
void SkeletonSprite::AnimationTriggerLoop(int track, const TimedEvent& event) {
  TrackAnimationStatus* status = TryGetTrackStatus(track);
  if (!status) return;
  // BreakLoop has asked for an end: this event uses up the request and lets the animation run on.
  if (std::exchange(status->isBreakLoop, false)) {
    if (event.intValue == 0) ResumeAnimation(PauseReasonEventLoop, track);
    return;
  }
  const RunContext* run = RunContext::Current();
  // Zero means that no loop has started, so later passes keep the time of the first one.
  if (status->loopStartedTime == 0 && run) status->loopStartedTime = run->LevelClock();

  const TrackEntry* entry = Entry(track);
  const bool holds = event.intValue < 1;
  // Copied because the receiver may replace the callback while it runs. It may also play something
  // else, so the status is fetched again and the entry compared before the loop goes on.
  const auto ask = OnTryAnimationLoopByEvent;
  const bool repeats = !ask || ask(CurrentAnimation(), holds);
  status = TryGetTrackStatus(track);
  if (!status || Entry(track) != entry) return;  // The answer came with another animation.

  (holds ? status->isInEventLoopFrame : status->isInEventLoopSection) = repeats;
  if (repeats)
    holds ? PauseAnimation(PauseReasonEventLoop, track) : AnimationGotoFrame(event.intValue, track);
}

void SkeletonSprite::BreakLoop(int track) {
  TrackAnimationStatus* status = TryGetTrackStatus(track);
  if (!status) return;
  // An animation that loops as a whole only loses its loop flag and plays to its end; a series
  // moves on to its next step.
  if (std::exchange(status->isLoop, false)) {
    if (TrackEntry* entry = Entry(track)) entry->loop = false;
    if (IsPlayingSeries) TryAnimationSeriesNext();
    return;
  }
  // The request waits for the next "Loop" event, and asking twice changes nothing. A held frame
  // stands still and would not get there, so it is resumed below at once.
  if (std::exchange(status->isBreakLoop, true)) return;
  status->loopStartedTime = 0;
  status->isInEventLoopSection = false;
  if (std::exchange(status->isInEventLoopFrame, false)) ResumeAnimation(PauseReasonEventLoop, track);
}

bool SkeletonSprite::IsCurrentInEventLoop(int track) const {
  const TrackAnimationStatus* status = TryGetTrackStatus(track);
  return status && (status->isInEventLoopFrame || status->isInEventLoopSection);
}

bool SkeletonSprite::AnimationGotoEventFrame(AnimationEvent type, int intValue, int track) {
  const TrackEntry* entry = Entry(track);
  if (!entry || entry->IsEmpty()) return false;
  for (const TimedEvent& event : entry->Animation()->events) {
    // The whole name must match, so a name with suffixes is passed over here, unlike in
    // FindNextEvent. The search begins at the clip's start and may therefore seek backwards.
    if (event.name != EnumName(type) || !HasValue(event, intValue)) continue;
    AnimationGotoTime(event.time, track);
    return true;
  }
  return false;
}

float SkeletonSprite::GetAnimationEventInterval(ObjectAnimation animation, AnimationEvent from,
                                                AnimationEvent to) const {
  const SkeletonClip* clip = FindClip({}, ObjectAnimationToString(animation));
  if (!clip) return -1;
  float fromTime = 0;
  float toTime = 0;
  // There is no early exit: the last event of each name counts, and an absent one counts as time
  // 0. With `from` at 0.2 and 0.5 and `to` at 0.9, the answer is 0.4.
  for (const TimedEvent& event : clip->events) {
    if (event.name == EnumName(from)) fromTime = event.time;
    if (event.name == EnumName(to)) toTime = event.time;
  }
  return toTime - fromTime;
}

const TimedEvent* SkeletonSprite::FindNextEvent(AnimationEvent type, float& seconds, int intValue, int track,
                                                const std::vector<std::string>& suffixes) const {
  seconds = -1;
  const TrackEntry* entry = Entry(track);
  if (!entry || entry->IsEmpty()) return nullptr;
  // A paused track will go on at the speed that it had.
  const float speed = entry->speed != 0 ? entry->speed : savedSkeletonTimeScale.GetOr(track, 1);
  for (const TimedEvent& event : entry->Animation()->events) {
    // The first match in list order is taken, and the search does not wrap round to the start of a
    // looping clip.
    if (event.time < entry->AnimationTime() || !HasValue(event, intValue) || !IsNamed(event, type, suffixes))
      continue;
    // Clip time divided by speed: an event at 1.5, seen from 0.5 at speed 2, is 0.5 seconds away.
    seconds = (event.time - entry->AnimationTime()) / speed;
    return &event;
  }
  return nullptr;
}

float SkeletonSprite::FindNextEventTime(AnimationEvent type, int intValue, int track,
                                        const std::vector<std::string>& suffixes) const {
  float seconds = 0;
  // An event due at this very moment also gives 0; the pointer from FindNextEvent tells that apart
  // from no event.
  return FindNextEvent(type, seconds, intValue, track, suffixes) ? seconds : 0;
}

}  // namespace game
