#pragma once

#include "engine/assets/asset.h"
#include "engine/core/shared_callback.h"
#include "game/foundation/types/animation_types.h"

namespace engine {
class Material;
class PropertyBlock;
class Renderer;
class Shader;
class Sprite;
}  // namespace engine

namespace game {

class SpriteStatus;

// Why an animation is paused: nothing in particular, a text, a state, or an object by its identity.
class PauseReason {
 public:
  PauseReason() = default;
  PauseReason(std::string_view text) : key(std::string(text)) {}
  PauseReason(const char* text) : key(std::string(text)) {}
  PauseReason(const Referable* object) : key(static_cast<const void*>(object)) {}
  template <NamedEnum State>
  PauseReason(State state) : key(fmt::format("{}.{}", DescribeEnum(state).name, state)) {}

  bool operator==(const PauseReason&) const = default;
  bool IsNull() const { return std::holds_alternative<std::monostate>(key); }

 private:
  std::variant<std::monostate, std::string, const void*> key;
};

// The one way in which entities animate and colour their views, whatever draws them. What a kind of sprite
// cannot do it ignores, and a track that does not exist behaves as an empty one.
class ObjectSprite : public Component {
  ENGINE_CLASS(ObjectSprite)

  static constexpr const char* PauseReasonEventLoop = "PauseReasonEventLoop";
  static constexpr const char* PauseReasonEventPause = "PauseReasonEventPause";

  // Life

  // At every mount.
  virtual void Init() {}
  // For a new entity.
  virtual void Reset() { ClearFade(); }
  virtual std::shared_ptr<SpriteStatus> GetSpriteStatus() { return nullptr; }
  virtual void SetSpriteStatus(const SpriteStatus* /*status*/) {}
  // Drops what its last entity left on it: callbacks and pauses.
  void Release();

  // Playback. A play answers the track that it took, or -1.

  virtual int PlayAnimation(ObjectAnimation, const PlayOptions& = {}) { return -1; }
  virtual int PlayAnimationSeries(ObjectAnimation, const SeriesOptions&) { return -1; }
  virtual void RestartAnimation() {}
  virtual void ClearAnimation(int /*track*/, float /*blendTime*/ = 0) {}
  // Only for an animation with a track of its own.
  virtual void ClearAnimation(ObjectAnimation, float /*blendTime*/ = 0) {}
  // Ends a loop after its current pass.
  virtual void BreakLoop(int /*track*/ = 0) {}
  virtual void ChangeAnimationSpeed(int /*track*/, float /*speed*/) {}
  virtual void SetTimeScale(float /*inGameTimeScale*/) {}
  // One extra step: the frame's, or with `realTime` what slowed time has kept from it.
  virtual void ManuallyUpdate(bool /*realTime*/ = false) {}
  virtual void UpdateImmediately() {}

  // Seeking fires none of the events that it skips.

  virtual void AnimationGotoFrame(int /*frame*/, int /*track*/ = 0, float /*fps*/ = 0) {}
  virtual void AnimationGotoTime(float /*seconds*/, int /*track*/ = 0) {}
  virtual void AnimationGotoNormalizedTime(float /*ratio*/, int /*track*/ = 0) {}
  // A negative value matches any.
  virtual bool AnimationGotoEventFrame(AnimationEvent, int /*intValue*/ = -1, int /*track*/ = 0) {
    return false;
  }
  virtual void AnimationGotoEnd(int /*track*/ = 0) {}

  // Queries

  virtual ObjectAnimation CurrentAnimation() const { return ObjectAnimation::Idle; }
  virtual ObjectAnimation GetCurrentAnimation(int /*track*/ = 0) const { return ObjectAnimation::None; }
  virtual std::string GetCurrentAnimationName(int /*track*/ = 0) const { return {}; }
  // Without its prefix.
  virtual std::string GetCurrentAnimationOriginName(int track = 0) const {
    return GetCurrentAnimationName(track);
  }
  virtual bool IsCurrentAnimationLoop(int /*track*/ = 0) const { return false; }
  virtual bool IsCurrentInEventLoop(int /*track*/ = 0) const { return false; }
  bool IsPlaying(ObjectAnimation animation) const { return GetAnimationTrack(animation) >= 0; }
  virtual int GetAnimationTrack(ObjectAnimation) const { return -1; }
  virtual float GetAnimationSpeed(ObjectAnimation) const { return 1; }
  bool HaveAnimation(ObjectAnimation animation) const {
    return HaveAnimation(ObjectAnimationToString(animation));
  }
  virtual bool HaveAnimation(std::string_view /*name*/, bool /*dontAddPrefix*/ = false) const {
    return false;
  }
  float GetAnimationDuration(ObjectAnimation animation) const;
  virtual float GetAnimationDuration(std::string_view /*name*/) const { return 0; }
  virtual float GetAnimationDuration(int /*track*/) const { return 0; }
  virtual float GetAnimationEventInterval(ObjectAnimation, AnimationEvent /*from*/,
                                          AnimationEvent /*to*/) const {
    return 0;
  }
  // Seconds until the next such event whose name goes on with these suffixes; 0 when there is none.
  virtual float FindNextEventTime(AnimationEvent, int /*intValue*/ = -1, int /*track*/ = 0,
                                  const std::vector<std::string>& /*suffixes*/ = {}) const {
    return 0;
  }
  virtual float GetCurrentAnimationTime(int /*track*/ = 0) const { return 0; }
  virtual float GetCurrentAnimationNormalizedTime(int /*track*/ = 0) const { return 0; }

  // Pausing. Track 0 counts its pauses by reason, and runs again when none is left.

  void PauseAnimation(const PauseReason& reason = {}, int track = 0);
  void ResumeAnimation(const PauseReason& reason = {}, int track = 0);
  void ClearAnimationPausing(const PauseReason& reason = {}, int track = 0);
  void ClearAllAnimationPausing(int track = 0);
  virtual void RealPauseAnimation(int /*track*/) {}
  virtual void RealResumeAnimation(int /*track*/) {}

  // Looks

  virtual Renderer& MainRenderer() const = 0;
  virtual Renderer* ShadowRenderer() const = 0;

  virtual Color GetColor() const { return color; }
  virtual void SetColor(Color value) { color = value; }
  virtual void SetSprite(const AssetRef<Sprite>& /*image*/) {}
  virtual void SetSprite(int /*id*/) {}

  // A block to write into: what is written shows once it is set back. Each kind of sprite says whether it
  // comes filled from the renderer, and which renderers a block that is set reaches.
  virtual std::shared_ptr<PropertyBlock> GetPropertyBlock() = 0;
  virtual std::shared_ptr<PropertyBlock> GetShadowPropertyBlock() = 0;
  virtual void SetPropertyBlock(const PropertyBlock& block) = 0;
  virtual void SetShadowPropertyBlock(const PropertyBlock& block) = 0;
  const Material& GetMaterial() const;
  const Material* GetShadowMaterial() const;
  virtual void SetShader(const AssetRef<Shader>&) {}
  virtual void ClearShader() {}

  void SetSortingLayer(std::string_view name);
  void SetSortingLayer(std::string_view name, int order);
  virtual void SetSortingOrder(int /*order*/) {}
  virtual void SetSortingOrderAdd(int /*add*/) {}
  virtual int GetSortingOrder() const { return 0; }

  // The shadow lies straight below the sprite, however that turns.

  float ShadowOffset() const { return shadowOffset; }
  virtual void SetShadowOffset(float value) { shadowOffset = value; }
  // Unless forced, only when it has turned since the last time.
  void UpdateShadow(bool force = false);
  virtual void SetShadowActive(bool /*active*/) {}
  virtual void HideShadow() {}
  virtual void ShowShadow() {}
  virtual void SetShadowSortingLayer(std::string_view /*name*/, std::optional<int> /*order*/ = {}) {}
  virtual void SetShadowSortingOrderAdd(int /*add*/) {}

  // Fades. A strong one flashes in white, whichever way it goes.

  void FadeIn(float seconds, bool isStrong = false, bool isRealTime = false);
  void FadeOut(float seconds, bool isStrong = false, bool isRealTime = false);
  virtual void ClearFade();
  // Advances and shows the fade.
  virtual void CheckFade() {}

  int shadowSortingOrder = 0;       // 1 or more replaces the game's usual one.
  std::string shadowHideUnderSlot;  // What lies below this slot casts no shadow.

  Vec3 currentShadowOffset{0};
  std::vector<Ref<ObjectSprite>> subSprites;  // They play whatever this one plays.
  AnimationSeriesStep PlayingSeriesStep = AnimationSeriesStep::Start;
  bool IsPlayingSeries = false;

  // Whether a "Loop" event may repeat its section or hold its frame; without an answer it may.
  std::function<bool(ObjectAnimation, bool isFrameHold)> OnTryAnimationLoopByEvent;
  SharedCallback<void(const AnimationEventInfo&)> OnAnimationEvent;
  // An animation that does not loop has ended, or a whole series.
  SharedCallback<void(ObjectAnimation, std::string_view name, int track)> OnAnimationComplete;
  SharedCallback<void(ObjectAnimation, std::string_view name, int track)> OnAnimationLoopingComplete;
  SharedCallback<void(const AnimationChange&)> OnAnimationPlay;

 protected:
  struct FadeLook {
    float alpha;
    std::optional<float> fill;  // of a strong fade
  };

  // A receiver may replace the callback that it was called through.
  template <class Callback, class... Args>
  static void Raise(Callback callback, const Args&... args) {
    if (callback) callback(args...);
  }

  // Nothing while no fade runs.
  std::optional<FadeLook> AdvanceFade();
  bool IsStrongFade() const { return isStrongFade; }
  virtual void PlaceShadow(bool force);

 private:
  void ReleasePauses(const PauseReason& reason, bool all);
  void ResumeUnlessHeld(int track);

  float shadowOffset = 0;
  // A rotation no view has, so that the first update always runs.
  Quat updateShadowLastRotation = FromEuler({77, 88, 99});
  Color color = Color::White();
  // Track 0's pauses: how many each reason holds, how many have none, and all of them.
  std::vector<std::pair<PauseReason, int>> pauseAnimationBy;
  int pauseAnimationByNullCount = 0;
  int pauseAnimationByCount = 0;
  float fadeTotalTime = 0;
  float fadeCurrentTime = 0;
  int fadeDirection = 0;  // 1 in, -1 out, 0 none
  bool fadeRealTime = false;
  bool isStrongFade = false;
};

}  // namespace game
