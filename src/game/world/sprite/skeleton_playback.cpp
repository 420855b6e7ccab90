#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_shadow.h"
#include "engine/reflect/type.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

using enum ObjectAnimation;

constexpr float ClearAnimationMinBlendTime = 0.01f;
constexpr float kDefaultFps = 30;

// What sets an animation apart from one that plays once on track 0.
struct Traits {
  ObjectAnimation animation = None;
  bool loops = false;
  int track = 0;
  ObjectAnimation fallBack = None;  // for a skeleton that lacks it
  MixBlend blend = MixBlend::Replace;
};

constexpr Traits kTraits[] = {
    {.animation = Idle, .loops = true},
    {.animation = Walk, .loops = true},
    {.animation = Walk_L, .loops = true},
    {.animation = Walk_R, .loops = true},
    {.animation = Walk_B, .loops = true},
    {.animation = ReadyAttack, .loops = true},
    {.animation = Stun, .loops = true, .fallBack = Idle},
    {.animation = TurnAny, .loops = true, .fallBack = Idle},
    {.animation = Roll, .fallBack = Walk},
    {.animation = Die, .fallBack = Idle},
    {.animation = Sleep, .fallBack = Idle},
    {.animation = Awake, .fallBack = Idle},
    {.animation = Revive, .fallBack = Idle},
    {.animation = WalkFast, .loops = true, .track = 1},
    {.animation = NoWeapon, .loops = true, .track = 2},
    {.animation = HandsOut, .track = 2},
    {.animation = TreeIdle, .track = 2},
    {.animation = NoBullet, .track = 2},
    {.animation = WalkUp, .loops = true, .track = 3, .fallBack = Walk},
    {.animation = WalkUp_L, .loops = true, .track = 3},
    {.animation = WalkUp_R, .loops = true, .track = 3},
    {.animation = WalkUp_B, .loops = true, .track = 3},
    {.animation = Walk_LF, .loops = true, .track = 4},
    {.animation = Walk_RF, .loops = true, .track = 4},
    {.animation = Walk_FReset, .track = 4, .blend = MixBlend::First},
    {.animation = TurnLeftUp, .track = 4},
    {.animation = TurnRightUp, .track = 4},
    {.animation = TurnAngle, .track = 4},
    {.animation = SkillUp, .track = 5},
    {.animation = WeaponUp, .track = 6},
};

struct Mix {
  ObjectAnimation from;  // None: any.
  ObjectAnimation to;
  float seconds;
};

// The first that fits counts, so the pairs come before the rules for any animation.
constexpr Mix kMixes[] = {
    {Idle, AttackPre, 0},   {Idle, Attack, 0},          {Idle, Skill, 0},
    {Idle, Walk, 0.2f},     {Walk, AttackPre, 0},       {Walk, Attack, 0},
    {Walk, Skill, 0},       {Walk, Idle, 0.2f},         {AttackPre, Attack, 0},
    {Attack, Attack, 0},    {Attack, Skill, 0.1f},      {Skill, Skill, 0.1f},
    {Hurt, Stun, 0.2f},     {None, Idle, 0.3f},         {None, Walk, 0.3f},
    {None, Hurt, 0},        {None, Stun, 0.2f},         {None, Die, 0},
    {None, WeaponBack, 0},  {None, Walk_LF, 0},         {None, Walk_RF, 0},
    {None, Walk_FReset, 0}, {None, Defend, 0.05f},      {None, Parry, 0},
    {None, Angry, 0.05f},   {None, RandomAngry, 0.05f}, {None, Awake, 0},
};

Traits TraitsOf(ObjectAnimation animation) {
  const auto found = std::ranges::find(kTraits, animation, &Traits::animation);
  return found != std::end(kTraits) ? *found : Traits{};
}

std::optional<float> MixBetween(ObjectAnimation from, ObjectAnimation to) {
  for (const Mix& mix : kMixes) {
    if (mix.to == to && (mix.from == from || mix.from == None)) return mix.seconds;
  }
  return std::nullopt;
}

}  // namespace

ENGINE_DESCRIBE(SkeletonSprite) {
  type.Base<ObjectSprite>();
  ENGINE_FIELDS(skeleton, fps, size, createShadow);
}

SkeletonSprite::SkeletonSprite() = default;
SkeletonSprite::~SkeletonSprite() = default;

SkeletonAnimation& SkeletonSprite::Animation() const {
  return Deref(skeleton ? skeleton.Get() : GetComponentInChildren<SkeletonAnimation>(true));
}

TrackEntry* SkeletonSprite::Entry(int track) const { return Animation().State().GetCurrent(track); }

void SkeletonSprite::Init() {
  if (std::exchange(inited, true)) return;
  skeleton = &Animation();
  AnimationState& state = skeleton->State();
  state.onComplete.Subscribe(this, [this](TrackEntry& entry) { OnSkeletonAnimationComplete(entry); });
  state.onEvent.Subscribe(
      this, [this](TrackEntry& entry, const TimedEvent& event) { OnSkeletonAnimationEvent(entry, event); });
  InitShadow();
  for (ObjectSprite* sub : subSprites) {
    if (sub) sub->Init();
  }
}

void SkeletonSprite::Reset() {
  ClearFade();
  animationStatusOnTrack.assign(1, {});
  // A new entity must not rise out of the last one's death.
  SkeletonAnimation& animation = Animation();
  animation.State().ClearTracks();
  animation.State().SetAnimation(0, animation.initialAnimation, /*loop=*/true);
  animation.Rebuild();
}

void SkeletonSprite::OnFrame() { UpdateTracksStatus(Clock::DeltaTime()); }

std::shared_ptr<SpriteStatus> SkeletonSprite::GetSpriteStatus() {
  auto saved = std::make_shared<SkeletonSpriteStatus>();
  saved->tracksStatus = animationStatusOnTrack;
  for (int track = 0; TrackAnimationStatus & status : saved->tracksStatus) {
    const TrackEntry* entry = Entry(track++);
    if (entry && status.animation != None) status.time = entry->TrackTime();
  }
  return saved;
}

void SkeletonSprite::SetSpriteStatus(const SpriteStatus* status) {
  Reset();
  const auto* saved = dynamic_cast<const SkeletonSpriteStatus*>(status);
  if (!saved) return;
  animationStatusOnTrack = saved->tracksStatus;
  for (int track = 0; track < std::ssize(animationStatusOnTrack); ++track) {
    const TrackAnimationStatus& playing = animationStatusOnTrack[track];
    if (playing.animation == None) continue;
    TrackEntry* entry = Animation().State().SetAnimation(track, playing.animationName, playing.isLoop);
    if (!entry) continue;
    entry->mixDuration = 0;
    entry->speed = playing.isPause ? 0 : playing.speed;
    if (playing.time > 0) entry->Seek(playing.time);
  }
}

const SkeletonClip* SkeletonSprite::FindClip(std::string_view prefix, std::string_view name) const {
  if (name.empty()) return nullptr;
  if (prefix.empty()) return Animation().Data().FindAnimation(name);
  fmt::memory_buffer joined;
  joined.append(prefix);
  joined.append(name);
  return Animation().Data().FindAnimation({joined.data(), joined.size()});
}

const SkeletonClip* SkeletonSprite::ResolveClip(std::string_view name) const {
  if (!animationPrefix.empty()) {
    if (const SkeletonClip* clip = FindClip(animationPrefix, name)) return clip;
    if (const SkeletonClip* clip = FindClip(defaultAnimationPrefix, name)) return clip;
  }
  return FindClip({}, name);
}

std::string_view SkeletonSprite::DefaultName(ObjectAnimation animation) const {
  return ObjectAnimationToString(HaveAnimation(animation) ? animation : TraitsOf(animation).fallBack);
}

int SkeletonSprite::PlayAnimation(ObjectAnimation animation, const PlayOptions& options) {
  return PlayAnimationReal(animation, options, /*isInSeries=*/false);
}

int SkeletonSprite::PlayAnimationReal(ObjectAnimation animation, const PlayOptions& options,
                                      bool isInSeries) {
  IsPlayingSeries = isInSeries;
  for (ObjectSprite* sub : subSprites) {
    if (sub && !options.ignoreSub)
      sub->PlayAnimation(animation, {options.loop, options.name, options.noMix, options.speed});
  }

  const std::string_view name = options.name.empty() ? DefaultName(animation) : options.name;
  const SkeletonClip* clip = ResolveClip(name);
  const Traits traits = TraitsOf(animation);
  const int track = traits.track > 0 ? traits.track + options.trackAdd : 0;
  if (!clip || track < 0) return -1;

  const bool loops =
      options.loop == AnimationLoop::Loop || (options.loop == AnimationLoop::Default && traits.loops);
  const float speed =
      options.scaleTo >= 0 ? clip->duration / std::max(options.scaleTo, 1e-4f) : options.speed;
  if (loops && ContinueLoop(track, animation, *clip, speed, options.alpha)) return track;

  if (track == 0) {
    static const PauseReason eventLoop(PauseReasonEventLoop);
    static const PauseReason eventPause(PauseReasonEventPause);
    ClearAnimationPausing(eventLoop);
    ClearAnimationPausing(eventPause);
  }
  TrackEntry& entry = *Animation().State().SetAnimation(track, clip->name, loops);
  entry.speed = speed;
  entry.alpha = options.alpha;
  entry.blend = traits.blend;
  entry.mixDuration =
      options.noMix ? 0 : MixBetween(GetCurrentAnimation(track), animation).value_or(entry.mixDuration);

  TrackAnimationStatus status{animation, std::string(name), clip->name, /*isPause=*/false, loops, speed};
  if (track >= std::ssize(animationStatusOnTrack)) animationStatusOnTrack.resize(track + 1);
  const std::string oldName = GetCurrentAnimationName(track);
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
  if (!status || !entry || status->animationName != clip.name || status->clearBlendTime > 0) return false;
  if (status->animation != animation) return true;
  entry->speed = status->speed = speed;
  entry->alpha = alpha;
  entry->loop = true;
  return true;
}

void SkeletonSprite::RestartAnimation() {
  if (!TryGetTrackStatus(0)) return;
  const TrackAnimationStatus status = *TryGetTrackStatus(0);
  PlayAnimation(status.animation, {.loop = status.isLoop ? AnimationLoop::Loop : AnimationLoop::Default,
                                   .name = status.animationName,
                                   .speed = status.speed});
}

int SkeletonSprite::PlayAnimationSeries(ObjectAnimation animation, const SeriesOptions& options) {
  series = {animation,     {std::string(options.start), std::string(options.name), std::string(options.end)},
            options.loop,  options.noMix,
            options.speed, options.ignoreSub};
  IsPlayingSeries = true;
  PlayingSeriesStep = AnimationSeriesStep::Init;
  return TryAnimationSeriesNext();
}

int SkeletonSprite::TryAnimationSeriesNext() {
  using enum AnimationSeriesStep;
  while (PlayingSeriesStep < End) {
    const std::string name = series.names[static_cast<int>(PlayingSeriesStep)];
    PlayingSeriesStep = static_cast<AnimationSeriesStep>(static_cast<int>(PlayingSeriesStep) + 1);
    if (name.empty()) continue;
    return PlayAnimationReal(
        series.animation,
        {.loop = PlayingSeriesStep == Mid ? series.loop : AnimationLoop::Default,
         .name = name,
         .noMix = PlayingSeriesStep == Mid || (PlayingSeriesStep == Start && series.noMix),
         .speed = series.speed,
         .ignoreSub = series.ignoreSub},
        /*isInSeries=*/true);
  }
  PlayingSeriesStep = Break;
  IsPlayingSeries = false;
  Raise(OnAnimationComplete, ObjectAnimation(series.animation), std::string(series.names.back()), 0);
  return -1;
}

void SkeletonSprite::OnSkeletonAnimationComplete(TrackEntry& entry) {
  const int track = entry.TrackIndex();
  if (Entry(track) != &entry || entry.IsEmpty() || !TryGetTrackStatus(track)) return;
  if (!entry.loop && track == 0 && IsPlayingSeries) {
    TryAnimationSeriesNext();
    return;
  }
  Raise(entry.loop ? OnAnimationLoopingComplete : OnAnimationComplete, GetCurrentAnimation(track),
        entry.Animation()->name, track);
}

void SkeletonSprite::ClearAnimation(int track, float blendTime) {
  TrackAnimationStatus* status = TryGetTrackStatus(track);
  if (!status || status->animation == None) return;
  const TrackEntry* entry = Entry(track);
  if (!entry || !entry->IsEmpty()) Animation().State().SetEmptyAnimation(track, blendTime);
  status->clearBlendTime = std::max(blendTime, 0.f) + ClearAnimationMinBlendTime;
  status->animation = None;
  status->animationName.clear();
}

void SkeletonSprite::ClearAnimation(ObjectAnimation animation, float blendTime) {
  if (const int track = TraitsOf(animation).track; track > 0) ClearAnimation(track, blendTime);
}

void SkeletonSprite::UpdateTracksStatus(float deltaTime) {
  for (TrackAnimationStatus& status : animationStatusOnTrack) {
    status.clearBlendTime = std::max(0.f, status.clearBlendTime - deltaTime);
  }
}

void SkeletonSprite::RealPauseAnimation(int track) {
  TrackEntry* entry = Entry(track);
  if (!entry || entry->speed == 0) return;
  savedSkeletonTimeScale[track] = std::exchange(entry->speed, 0);
  if (TrackAnimationStatus* status = TryGetTrackStatus(track)) status->isPause = true;
}

void SkeletonSprite::RealResumeAnimation(int track) {
  TrackEntry* entry = Entry(track);
  if (!entry || entry->speed != 0) return;
  entry->speed = savedSkeletonTimeScale.GetOr(track, 1);
  if (TrackAnimationStatus* status = TryGetTrackStatus(track)) status->isPause = false;
}

void SkeletonSprite::ChangeAnimationSpeed(int track, float speed) {
  if (TrackEntry* entry = Entry(track)) entry->speed = speed;
  if (IsPlayingSeries) series.speed = speed;
}

void SkeletonSprite::SetTimeScale(float inGameTimeScale) {
  Animation().timeScale = inGameTimeScale;
  if (trailController) trailController->timeScale = inGameTimeScale;
}

void SkeletonSprite::ManuallyUpdate(bool realTime) {
  const float step = realTime ? Clock::UnscaledDeltaTime() - Clock::DeltaTime() : Clock::DeltaTime();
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

int SkeletonSprite::GetAnimationTrack(ObjectAnimation animation) const {
  const auto found = std::ranges::find(animationStatusOnTrack, animation, &TrackAnimationStatus::animation);
  return found == animationStatusOnTrack.end() ? -1
                                               : static_cast<int>(found - animationStatusOnTrack.begin());
}

float SkeletonSprite::GetAnimationSpeed(ObjectAnimation animation) const {
  const TrackAnimationStatus* status = TryGetTrackStatus(GetAnimationTrack(animation));
  return status ? status->speed : 1;
}

bool SkeletonSprite::HaveAnimation(std::string_view name, bool dontAddPrefix) const {
  return FindClip({}, name) || (!dontAddPrefix && FindClip(animationPrefix, name));
}

float SkeletonSprite::GetAnimationDuration(std::string_view name) const {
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
  return duration > 0 ? GetCurrentAnimationTime(track) / duration : 0;
}

}  // namespace game
