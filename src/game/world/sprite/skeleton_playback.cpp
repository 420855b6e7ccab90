/*
 * Turns requests for game animations into clips on numbered skeleton tracks, and keeps for each
 * track a status record beside the engine's own entry. A play resolves the clip and the track,
 * lets a matching loop run on or starts a new entry, announces the change and only then stores the
 * new status. A series feeds up to three names through the same path, with the completion of one
 * on track 0 starting the next. Name queries read the status and time queries read the entry, so
 * clearing, pausing and restoring have to touch both. Init must run first for completions and
 * events to arrive, because it subscribes to them.
 */
#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_shadow.h"
#include "engine/reflect/type.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

using enum ObjectAnimation;

// Added to each clear's blend time, so that even a blend of 0 leaves clearBlendTime above zero for
// a moment.
constexpr float ClearAnimationMinBlendTime = 0.01f;
constexpr float kDefaultFps = 30;

// Looks for the exact pair first, then for any animation before `to`, then for any after `from`.
// Idle to Walk finds its own 0.2, while Attack to Idle has no pair and gets the 0.3 of None to
// Idle. No match gives nullopt, and the caller keeps the mix that the engine chose.
std::optional<float> MixBetween(ObjectAnimation from, ObjectAnimation to) {
  const auto& mixes = SkeletonSprite::AniToAniMix;
  for (const auto& pair : {std::pair(from, to), std::pair(None, to), std::pair(from, None)}) {
    if (const auto found = mixes.find(pair); found != mixes.end()) return found->second;
  }
  return std::nullopt;
}

template <class Map>
auto Listed(const Map& map, ObjectAnimation animation) -> std::optional<typename Map::mapped_type> {
  const auto found = map.find(animation);
  return found == map.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

// Consulted only when a play leaves its loop option at Default; an explicit Loop loops any
// animation.
const std::set<ObjectAnimation> SkeletonSprite::LoopAnimation{
    Idle,    Walk,   NoWeapon, WalkUp, ReadyAttack, Stun,     WalkFast, Walk_LF,
    Walk_RF, Walk_L, Walk_R,   Walk_B, WalkUp_L,    WalkUp_R, WalkUp_B, TurnAny,
};

// Followed for one step only, and only the name is replaced: a WalkUp that falls back to Walk
// still plays on WalkUp's track 3.
const std::map<ObjectAnimation, ObjectAnimation> SkeletonSprite::FallBackAnimation{
    {Roll, Walk},   {Die, Idle},  {Sleep, Idle},  {Awake, Idle},
    {WalkUp, Walk}, {Stun, Idle}, {Revive, Idle}, {TurnAny, Idle},
};

// Animations missing here play on track 0. Those that share a number replace one another, as
// NoWeapon, HandsOut, TreeIdle and NoBullet do on track 2.
const std::map<ObjectAnimation, int> SkeletonSprite::AnimationTrack{
    {NoWeapon, 2},    {SkillUp, 5},   {HandsOut, 2}, {TreeIdle, 2},    {WalkUp, 3},   {TurnLeftUp, 4},
    {TurnRightUp, 4}, {TurnAngle, 4}, {NoBullet, 2}, {WalkFast, 1},    {Walk_LF, 4},  {Walk_RF, 4},
    {WalkUp_L, 3},    {WalkUp_R, 3},  {WalkUp_B, 3}, {Walk_FReset, 4}, {WeaponUp, 6},
};

// Factors multiplied into the speed of a newly started entry. An animation that is not listed
// counts as 1.
const std::map<ObjectAnimation, float> SkeletonSprite::AnimationDefaultSpeed{
    {Walk, 1},
    {Attack, 1},
    {Skill, 1},
};

// Animations missing here keep the blend that a new entry comes with.
const std::map<ObjectAnimation, MixBlend> SkeletonSprite::AnimationBlend{
    {SkillUp, MixBlend::Replace},     {WalkUp, MixBlend::Replace},    {TurnLeftUp, MixBlend::Replace},
    {TurnRightUp, MixBlend::Replace}, {TurnAngle, MixBlend::Replace}, {Walk_LF, MixBlend::Replace},
    {Walk_RF, MixBlend::Replace},     {WalkUp_L, MixBlend::Replace},  {WalkUp_R, MixBlend::Replace},
    {WalkUp_B, MixBlend::Replace},    {Walk_FReset, MixBlend::First},
};

// A None in the first place stands for any animation before, in the second for any after.
const std::map<std::pair<ObjectAnimation, ObjectAnimation>, float> SkeletonSprite::AniToAniMix{
    {{Idle, AttackPre}, 0},   {{Idle, Attack}, 0},          {{Idle, Skill}, 0},
    {{Idle, Walk}, 0.2f},     {{Walk, AttackPre}, 0},       {{Walk, Attack}, 0},
    {{Walk, Skill}, 0},       {{Walk, Idle}, 0.2f},         {{AttackPre, Attack}, 0},
    {{Attack, Attack}, 0},    {{Attack, Skill}, 0.1f},      {{Skill, Skill}, 0.1f},
    {{Hurt, Stun}, 0.2f},     {{None, Idle}, 0.3f},         {{None, Walk}, 0.3f},
    {{None, Hurt}, 0},        {{None, Stun}, 0.2f},         {{None, Die}, 0},
    {{None, WeaponBack}, 0},  {{None, Walk_LF}, 0},         {{None, Walk_RF}, 0},
    {{None, Walk_FReset}, 0}, {{None, Defend}, 0.05f},      {{None, Parry}, 0},
    {{None, Angry}, 0.05f},   {{None, RandomAngry}, 0.05f}, {{None, Awake}, 0},
};

ENGINE_DESCRIBE(SkeletonSprite) {
  type.Base<ObjectSprite>();
  ENGINE_FIELDS(skeleton, fps, size, createShadow, renderersToSetProperty);
}

SkeletonSprite::SkeletonSprite() = default;
SkeletonSprite::~SkeletonSprite() = default;

// Until Init stores the component in `skeleton`, a sprite without a set reference searches for it
// at each call.
SkeletonAnimation& SkeletonSprite::Animation() const {
  return Deref(skeleton ? skeleton.Get() : GetComponentInChildren<SkeletonAnimation>(true));
}

TrackEntry* SkeletonSprite::Entry(int track) const { return Animation().State().GetCurrent(track); }

void SkeletonSprite::Init() {
  // Sub-sprites and outside callers may both ask for Init; a second pass would subscribe the
  // callbacks twice and report each completion double.
  if (std::exchange(inited, true)) return;
  skeleton = &Animation();
  defaultMaterial = skeleton->SharedMaterial().Copy();
  AnimationState& state = skeleton->State();
  state.onComplete.Subscribe(this, [this](TrackEntry& entry) { OnSkeletonAnimationComplete(entry); });
  state.onEvent.Subscribe(
      this, [this](TrackEntry& entry, const TimedEvent& event) { OnSkeletonAnimationEvent(entry, event); });
  InitShadow();
  for (ObjectSprite* sub : subSprites) {
    if (sub) sub->Init();
  }
}

// Leaves one blank status for track 0 and drops the rest. The skeleton's entries are not touched,
// but completions on higher tracks are ignored until something plays there again.
void SkeletonSprite::Reset() {
  ClearFade();
  animationStatusOnTrack.assign(1, {});
}

void SkeletonSprite::OnFrame() {
  UpdateTracksStatus(Clock::DeltaTime());
  CheckSettedPropertyBlock();
}

std::shared_ptr<SpriteStatus> SkeletonSprite::GetSpriteStatus() {
  auto saved = std::make_shared<SkeletonSpriteStatus>();
  saved->tracksStatus = animationStatusOnTrack;
  // The position is taken from the live entry at the moment of saving, and only for tracks that
  // are not cleared. It goes into the copy, so the running status stays as it was.
  for (int track = 0; TrackAnimationStatus & status : saved->tracksStatus) {
    const TrackEntry* entry = Entry(track++);
    if (entry && status.animation != None) status.time = entry->TrackTime();
  }
  return saved;
}

// A null status or one of another sprite type changes nothing. The saved names are those of
// resolved clips, so they go straight to the engine without prefixes or fallbacks, and no play
// callback is raised.
void SkeletonSprite::SetSpriteStatus(const SpriteStatus* status) {
  const auto* saved = dynamic_cast<const SkeletonSpriteStatus*>(status);
  if (!saved) return;
  animationStatusOnTrack = saved->tracksStatus;
  for (int track = 0; track < std::ssize(animationStatusOnTrack); ++track) {
    const TrackAnimationStatus& playing = animationStatusOnTrack[track];
    if (playing.animation == None) continue;
    TrackEntry* entry = Animation().State().SetAnimation(track, playing.animationName, playing.isLoop);
    if (!entry) continue;
    // Without this the restored pose would blend in from whatever the track showed before.
    entry->mixDuration = 0;
    // A paused track comes back standing still, while its status keeps the speed it had.
    entry->speed = playing.isPause ? 0 : playing.speed;
    if (playing.time > 0) entry->Seek(playing.time);
  }
}

// An empty name is refused before joining; otherwise a clip named exactly like the prefix could
// match.
const SkeletonClip* SkeletonSprite::FindClip(std::string_view prefix, std::string_view name) const {
  if (name.empty()) return nullptr;
  if (prefix.empty()) return Animation().Data().FindAnimation(name);
  fmt::memory_buffer joined;
  joined.append(prefix);
  joined.append(name);
  // The buffer has no terminating zero, so the name is passed with its length.
  return Animation().Data().FindAnimation({joined.data(), joined.size()});
}

// With prefixes "A_" and "B_", the name "Walk" is tried as "A_Walk", "B_Walk" and "Walk". When
// animationPrefix is empty, the default prefix is not tried either.
const SkeletonClip* SkeletonSprite::ResolveClip(std::string_view name) const {
  if (!animationPrefix.empty()) {
    if (const SkeletonClip* clip = FindClip(animationPrefix, name)) return clip;
    if (const SkeletonClip* clip = FindClip(defaultAnimationPrefix, name)) return clip;
  }
  return FindClip({}, name);
}

std::string_view SkeletonSprite::DefaultName(ObjectAnimation animation) const {
  if (HaveAnimation(animation)) return ObjectAnimationToString(animation);
  const std::optional<ObjectAnimation> fallBack = Listed(FallBackAnimation, animation);
  return fallBack ? ObjectAnimationToString(*fallBack) : std::string_view();
}

int SkeletonSprite::PlayAnimation(ObjectAnimation animation, const PlayOptions& options) {
  return PlayAnimationReal(animation, options, /*isInSeries=*/false);
}

// Returns the track, or -1 when there is no clip or trackAdd pushes the track below 0. Sub-sprites
// are told before that check, so they may play what this skeleton cannot.
int SkeletonSprite::PlayAnimationReal(ObjectAnimation animation, const PlayOptions& options,
                                      bool isInSeries) {
  // Set on entry, so that any play from outside ends a running series, even one that then finds no
  // clip.
  IsPlayingSeries = isInSeries;
  for (ObjectSprite* sub : subSprites) {
    if (sub && !options.ignoreSub)
      sub->PlayAnimation(animation, {options.loop, options.name, options.noMix, options.speed});
  }

  const std::string_view name = options.name.empty() ? DefaultName(animation) : options.name;
  const SkeletonClip* clip = ResolveClip(name);
  const std::optional<int> listedTrack = Listed(AnimationTrack, animation);
  // trackAdd counts only for listed animations: SkillUp with 1 goes to track 6, while Attack stays
  // on 0 whatever is added.
  const int track = listedTrack ? *listedTrack + options.trackAdd : 0;
  if (!clip || track < 0) return -1;

  const bool loops = options.loop == AnimationLoop::Loop ||
                     (options.loop == AnimationLoop::Default && LoopAnimation.contains(animation));
  // A scaleTo of 0 or more is the time the clip should take and overrides the speed: a clip of 2 s
  // with scaleTo 0.5 runs at 4. A negative one leaves options.speed in force.
  float speed = options.scaleTo >= 0 ? clip->duration / options.scaleTo : options.speed;
  if (loops && ContinueLoop(track, animation, *clip, speed, options.alpha)) return track;
  speed *= Listed(AnimationDefaultSpeed, animation).value_or(1);

  // A new main animation must not inherit a hold that an event of the last one set. Higher tracks
  // leave these holds alone, and so does a loop that merely continues, since it has returned
  // above.
  if (track == 0) {
    static const PauseReason eventLoop(PauseReasonEventLoop);
    static const PauseReason eventPause(PauseReasonEventPause);
    ClearAnimationPausing(eventLoop);
    ClearAnimationPausing(eventPause);
  }
  TrackEntry& entry = *Animation().State().SetAnimation(track, clip->name, loops);
  entry.speed = speed;
  entry.alpha = options.alpha;
  if (const std::optional<MixBlend> blend = Listed(AnimationBlend, animation)) entry.blend = *blend;
  // Relies on the status still describing the previous animation, so it has to come before the new
  // status is stored. A track that is unused or cleared counts as None.
  entry.mixDuration =
      options.noMix ? 0 : MixBetween(GetCurrentAnimation(track), animation).value_or(entry.mixDuration);

  // Keeps both the name as it was asked for and the name of the clip it resolved to.
  TrackAnimationStatus status{animation, std::string(name), clip->name, /*isPause=*/false, loops, speed};
  // Has to happen before the store below, which dereferences the status without a check. Growing
  // may move the vector, so status pointers taken earlier are no longer valid.
  if (track >= std::ssize(animationStatusOnTrack)) animationStatusOnTrack.resize(track + 1);
  // A copy, because a receiver that plays something itself overwrites the status this name comes
  // from.
  const std::string oldName = GetCurrentAnimationName(track);
  // During this call the status queries still answer with the old animation, although the new
  // entry is already running.
  Raise(OnAnimationPlay, AnimationChange{GetCurrentAnimation(track), oldName, animation, clip->name, track});
  // The receiver may have played something else in its place.
  if (Entry(track) == &entry) *TryGetTrackStatus(track) = std::move(status);
  return track;
}

// A loop that is asked for again goes on, at the new speed.
bool SkeletonSprite::ContinueLoop(int track, ObjectAnimation animation, const SkeletonClip& clip, float speed,
                                  float alpha) {
  TrackAnimationStatus* status = TryGetTrackStatus(track);
  TrackEntry* entry = Entry(track);
  // False makes the caller start the clip afresh. The clip's name is compared rather than the
  // animation, as several animations can resolve to one clip.
  if (!status || !entry || status->animationName != clip.name || status->clearBlendTime > 0) return false;
  // The clip already runs for another animation and goes on untouched. If Stun falls back to Idle
  // while Idle loops, nothing restarts and the status still says Idle.
  if (status->animation != animation) return true;
  entry->speed = status->speed = speed;
  entry->alpha = alpha;
  // The same clip may have been started to play once; from here on it loops.
  entry->loop = true;
  return true;
}

void SkeletonSprite::RestartAnimation() {
  if (!TryGetTrackStatus(0)) return;
  // Copied because the play is given a name from this status and then writes over the original.
  const TrackAnimationStatus status = *TryGetTrackStatus(0);
  PlayAnimation(status.animation, {.loop = status.isLoop ? AnimationLoop::Loop : AnimationLoop::Default,
                                   .name = status.animationName,
                                   .speed = status.speed});
}

// Returns the track of the first name that plays. Empty names are skipped, and if all three are
// empty the series completes at once and the answer is -1.
int SkeletonSprite::PlayAnimationSeries(ObjectAnimation animation, const SeriesOptions& options) {
  // Owned copies, since the later names are needed only when earlier clips complete, long after
  // this call has returned.
  playingSeries = {std::string(options.start), std::string(options.name), std::string(options.end)};
  seriresAnimationType = animation;
  seriesLoop = options.loop;
  seriesNoMix = options.noMix;
  seriesSpeed = options.speed;
  seriesIgnoreSub = options.ignoreSub;
  IsPlayingSeries = true;
  PlayingSeriesStep = AnimationSeriesStep::Init;
  return TryAnimationSeriesNext();
}

int SkeletonSprite::TryAnimationSeriesNext() {
  using enum AnimationSeriesStep;
  while (PlayingSeriesStep < End) {
    // Copied, because a receiver of the play callback may start another series and overwrite the
    // array.
    const std::string name = playingSeries[static_cast<int>(PlayingSeriesStep)];
    // Advanced before playing, so below Start means that the start clip is being launched and Mid
    // the main one. A receiver that asks for the next step from within the play also gets the
    // following name, not this one again.
    PlayingSeriesStep = static_cast<AnimationSeriesStep>(static_cast<int>(PlayingSeriesStep) + 1);
    // With no start, main "Cast" and end "CastEnd", the first call skips to "Cast", its completion
    // plays "CastEnd", and the completion after that leaves the loop.
    if (name.empty()) continue;
    // Only the main clip takes the series' loop option, and it always starts without a mix. The
    // start clip mixes unless seriesNoMix is set, and the end clip mixes as usual.
    return PlayAnimationReal(
        seriresAnimationType,
        {.loop = PlayingSeriesStep == Mid ? seriesLoop : AnimationLoop::Default,
         .name = name,
         .noMix = PlayingSeriesStep == Mid || (PlayingSeriesStep == Start && seriesNoMix),
         .speed = seriesSpeed,
         .ignoreSub = seriesIgnoreSub},
        /*isInSeries=*/true);
  }
  PlayingSeriesStep = Break;
  // Cleared before the callback, so that a series started by the receiver is not switched off
  // afterwards.
  IsPlayingSeries = false;
  // The single completion of the whole series, reported with the end name even when that is empty.
  // The arguments are copies, as the receiver may overwrite the members.
  Raise(OnAnimationComplete, ObjectAnimation(seriresAnimationType), std::string(playingSeries.back()), 0);
  return -1;
}

void SkeletonSprite::OnSkeletonAnimationComplete(TrackEntry& entry) {
  const int track = entry.TrackIndex();
  // Drops completions from entries that are no longer current on their track, such as one still
  // mixing out, and from the empty animation that ClearAnimation sets.
  if (Entry(track) != &entry || entry.IsEmpty() || !TryGetTrackStatus(track)) return;
  // A looping main clip does not advance the series by completing; it reports its rounds below
  // like any other loop.
  if (!entry.loop && track == 0 && IsPlayingSeries) {
    TryAnimationSeriesNext();
    return;
  }
  Raise(entry.loop ? OnAnimationLoopingComplete : OnAnimationComplete, GetCurrentAnimation(track),
        entry.Animation()->name, track);
}

void SkeletonSprite::ClearAnimation(int track, float blendTime) {
  TrackAnimationStatus* status = TryGetTrackStatus(track);
  // A second clear during the blend stops here, so it neither restarts the blend nor extends
  // clearBlendTime.
  if (!status || status->animation == None) return;
  const TrackEntry* entry = Entry(track);
  if (!entry || !entry->IsEmpty()) Animation().State().SetEmptyAnimation(track, blendTime);
  // A blend of 0.3 gives 0.31, which UpdateTracksStatus counts down to 0.
  status->clearBlendTime = std::max(blendTime, 0.f) + ClearAnimationMinBlendTime;
  status->animation = None;
  status->animationName.clear();
}

// Clears the listed track whatever plays there: asking for NoWeapon also ends HandsOut. For an
// animation without a listed track, such as Idle, it does nothing.
void SkeletonSprite::ClearAnimation(ObjectAnimation animation, float blendTime) {
  if (const std::optional<int> track = Listed(AnimationTrack, animation)) ClearAnimation(*track, blendTime);
}

void SkeletonSprite::UpdateTracksStatus(float deltaTime) {
  for (TrackAnimationStatus& status : animationStatusOnTrack) {
    status.clearBlendTime = std::max(0.f, status.clearBlendTime - deltaTime);
  }
}

void SkeletonSprite::RealPauseAnimation(int track) {
  TrackEntry* entry = Entry(track);
  // A second pause must not get through, or it would save 0 as the speed to return to.
  if (!entry || entry->speed == 0) return;
  savedSkeletonTimeScale[track] = std::exchange(entry->speed, 0);
  if (TrackAnimationStatus* status = TryGetTrackStatus(track)) status->isPause = true;
}

void SkeletonSprite::RealResumeAnimation(int track) {
  TrackEntry* entry = Entry(track);
  if (!entry || entry->speed != 0) return;
  // A track that stands still without a saved speed resumes at 1.
  entry->speed = savedSkeletonTimeScale.GetOr(track, 1);
  if (TrackAnimationStatus* status = TryGetTrackStatus(track)) status->isPause = false;
}

void SkeletonSprite::ChangeAnimationSpeed(int track, float speed) {
  if (TrackEntry* entry = Entry(track)) entry->speed = speed;
  // Remembered so that the remaining clips of the series start at this speed too.
  if (IsPlayingSeries) seriesSpeed = speed;
}

void SkeletonSprite::SetTimeScale(float inGameTimeScale) {
  Animation().timeScale = inGameTimeScale;
  if (trailController) trailController->timeScale = inGameTimeScale;
}

void SkeletonSprite::ManuallyUpdate(bool realTime) {
  // In real time this is only the part of the frame that scaled time leaves out: with 0.04 s
  // unscaled and 0.01 s scaled, the step is 0.03 s.
  const float step = realTime ? Clock::UnscaledDeltaTime() - Clock::DeltaTime() : Clock::DeltaTime();
  // When game time runs at full speed or faster there is nothing to add, and a negative step would
  // lengthen the clear times.
  if (realTime && step <= 0) return;
  Animation().Advance(step);
  UpdateTracksStatus(step);
}

void SkeletonSprite::UpdateImmediately() {
  ManuallyUpdate();
  RebuildMesh();
}

void SkeletonSprite::RebuildMesh() { Animation().Rebuild(); }

void SkeletonSprite::AnimationGotoFrame(int frame, int track, float rate) {
  // A rate given by the caller wins, then the sprite's fps, then the default. Frame 15 at the
  // default 30 seeks to 0.5 s.
  if (rate <= 0) rate = fps > 0 ? fps : kDefaultFps;
  if (TrackEntry* entry = Entry(track)) entry->Seek(frame / rate);
}

void SkeletonSprite::AnimationGotoTime(float seconds, int track) {
  if (TrackEntry* entry = Entry(track)) {
    entry->Seek(seconds);
  } else if (track >= 0) {
    LogInfo("WHy");
  }
}

void SkeletonSprite::AnimationGotoNormalizedTime(float ratio, int track) {
  // Ratios outside 0 to 1 land on the start or the end; 0.25 of a 2 s clip seeks to 0.5 s.
  AnimationGotoTime(Clamp01(ratio) * GetAnimationDuration(track), track);
}

void SkeletonSprite::AnimationGotoEnd(int track) {
  if (TrackEntry* entry = Entry(track)) entry->Seek(entry->Duration());
}

TrackAnimationStatus* SkeletonSprite::TryGetTrackStatus(int track) {
  return track >= 0 && track < std::ssize(animationStatusOnTrack) ? &animationStatusOnTrack[track] : nullptr;
}

const TrackAnimationStatus* SkeletonSprite::TryGetTrackStatus(int track) const {
  return track >= 0 && track < std::ssize(animationStatusOnTrack) ? &animationStatusOnTrack[track] : nullptr;
}

ObjectAnimation SkeletonSprite::GetCurrentAnimation(int track) const {
  const TrackAnimationStatus* status = TryGetTrackStatus(track);
  return status ? status->animation : None;
}

std::string SkeletonSprite::GetCurrentAnimationName(int track) const {
  const TrackAnimationStatus* status = TryGetTrackStatus(track);
  return status ? status->animationName : "";
}

std::string SkeletonSprite::GetCurrentAnimationOriginName(int track) const {
  const TrackAnimationStatus* status = TryGetTrackStatus(track);
  return status ? status->animationOriginName : "";
}

bool SkeletonSprite::IsCurrentAnimationLoop(int track) const {
  const TrackAnimationStatus* status = TryGetTrackStatus(track);
  return status && status->isLoop;
}

// Searches what the tracks are playing, not the AnimationTrack table, and answers the lowest match
// or -1.
int SkeletonSprite::GetAnimationTrack(ObjectAnimation animation) const {
  const auto found = std::ranges::find(animationStatusOnTrack, animation, &TrackAnimationStatus::animation);
  return found == animationStatusOnTrack.end() ? -1
                                               : static_cast<int>(found - animationStatusOnTrack.begin());
}

float SkeletonSprite::GetAnimationSpeed(ObjectAnimation animation) const {
  // A track of -1 gives no status, so an animation that is not playing reports a speed of 1.
  const TrackAnimationStatus* status = TryGetTrackStatus(GetAnimationTrack(animation));
  return status ? status->speed : 1;
}

bool SkeletonSprite::HaveAnimation(std::string_view name, bool dontAddPrefix) const {
  return FindClip({}, name) || (!dontAddPrefix && FindClip(animationPrefix, name));
}

float SkeletonSprite::GetAnimationDuration(std::string_view name) const {
  // The prefixed clip goes first, so a bare one of the same name cannot supply the wrong length.
  const SkeletonClip* clip = FindClip(animationPrefix, name);
  if (!clip) clip = FindClip({}, name);
  return clip ? clip->duration : 0;
}

float SkeletonSprite::GetAnimationDuration(int track) const {
  const TrackEntry* entry = Entry(track);
  return entry ? entry->Duration() : 0;
}

float SkeletonSprite::GetCurrentAnimationTime(int track) const {
  const TrackEntry* entry = Entry(track);
  return entry ? entry->TrackTime() : 0;
}

float SkeletonSprite::GetCurrentAnimationNormalizedTime(int track) const {
  const float duration = GetAnimationDuration(track);
  // Guards the division for an empty track or a clip without length.
  return duration > 0 ? GetCurrentAnimationTime(track) / duration : 0;
}

}  // namespace game
