#pragma once

#include "game/world/sprite/object_sprite.h"
#include "game/world/sprite/sprite_status.h"

namespace engine {
class SkeletonAnimation;
class SkeletonGhostTrail;
class SkeletonShadow;
class TrackEntry;
struct SkeletonClip;
struct Skin;
enum class MixBlend;
}  // namespace engine

namespace game {

// The sprite of every skeletal character. It maps the game's animations to a skeleton's names and tracks,
// turns its events into callbacks, and offers its bones as transforms.
class SkeletonSprite : public ObjectSprite {
  ENGINE_CLASS(SkeletonSprite)

  // How the game's animations play: which loop by default, which name stands in for one a skeleton lacks,
  // the track, the speed factor and blend of each, and the mix between two.
  static const std::set<ObjectAnimation> LoopAnimation;
  static const std::map<ObjectAnimation, ObjectAnimation> FallBackAnimation;
  static const std::map<ObjectAnimation, int> AnimationTrack;
  static const std::map<ObjectAnimation, float> AnimationDefaultSpeed;
  static const std::map<ObjectAnimation, MixBlend> AnimationBlend;
  static const std::map<std::pair<ObjectAnimation, ObjectAnimation>, float> AniToAniMix;

  using Anchors = std::vector<Ref<Transform>>;
  // Per trail number, its points in order.
  using TrailPoints = std::vector<Anchors>;

  SkeletonSprite();
  ~SkeletonSprite() override;

  void Init() override;
  void Reset() override;
  std::shared_ptr<SpriteStatus> GetSpriteStatus() override;
  void SetSpriteStatus(const SpriteStatus* status) override;

  // Playback

  int PlayAnimation(ObjectAnimation animation, const PlayOptions& options = {}) override;
  int PlayAnimationSeries(ObjectAnimation animation, const SeriesOptions& options) override;
  int TryAnimationSeriesNext();
  void RestartAnimation() override;
  void ClearAnimation(int track, float blendTime = 0) override;
  void ClearAnimation(ObjectAnimation animation, float blendTime = 0) override;
  void BreakLoop(int track = 0) override;
  void ChangeAnimationSpeed(int track, float speed) override;
  void SetTimeScale(float inGameTimeScale) override;
  void ManuallyUpdate(bool realTime = false) override;
  void UpdateImmediately() override;
  // Poses the skeleton and its mesh at the present time, without advancing it.
  void RebuildMesh();
  void RealPauseAnimation(int track) override;
  void RealResumeAnimation(int track) override;

  void AnimationGotoFrame(int frame, int track = 0, float rate = 0) override;
  void AnimationGotoTime(float seconds, int track = 0) override;
  void AnimationGotoNormalizedTime(float ratio, int track = 0) override;
  bool AnimationGotoEventFrame(AnimationEvent type, int intValue = -1, int track = 0) override;
  void AnimationGotoEnd(int track = 0) override;

  // Queries

  using ObjectSprite::GetAnimationDuration;
  using ObjectSprite::HaveAnimation;
  // Good until the next play.
  TrackAnimationStatus* TryGetTrackStatus(int track);
  const TrackAnimationStatus* TryGetTrackStatus(int track) const;
  ObjectAnimation CurrentAnimation() const override { return GetCurrentAnimation(0); }
  ObjectAnimation GetCurrentAnimation(int track = 0) const override;
  std::string GetCurrentAnimationName(int track = 0) const override;
  std::string GetCurrentAnimationOriginName(int track = 0) const override;
  bool IsCurrentAnimationLoop(int track = 0) const override;
  bool IsCurrentInEventLoop(int track = 0) const override;
  int GetAnimationTrack(ObjectAnimation animation) const override;
  float GetAnimationSpeed(ObjectAnimation animation) const override;
  bool HaveAnimation(std::string_view name, bool dontAddPrefix = false) const override;
  float GetAnimationDuration(std::string_view name) const override;
  float GetAnimationDuration(int track) const override;
  float GetCurrentAnimationTime(int track = 0) const override;
  float GetCurrentAnimationNormalizedTime(int track = 0) const override;
  float AnimationGetTime(int track = 0) const { return GetCurrentAnimationTime(track); }

  // -1 for an animation that the skeleton lacks.
  float GetAnimationEventInterval(ObjectAnimation animation, AnimationEvent from,
                                  AnimationEvent to) const override;
  float FindNextEventTime(AnimationEvent type, int intValue = -1, int track = 0,
                          const std::vector<std::string>& suffixes = {}) const override;
  // The same search. Without a match it answers null, and `seconds` is -1.
  const TimedEvent* FindNextEvent(AnimationEvent type, float& seconds, int intValue = -1, int track = 0,
                                  const std::vector<std::string>& suffixes = {}) const;
  static std::vector<AnimationEventTag> TryParseEventTag(const TimedEvent& event);

  // Looks

  Renderer& MainRenderer() const override;
  Renderer* ShadowRenderer() const override;
  // A new block filled from the skeleton's renderer; the shadow's comes empty.
  std::shared_ptr<PropertyBlock> GetPropertyBlock() override;
  std::shared_ptr<PropertyBlock> GetShadowPropertyBlock() override;
  void SetPropertyBlock(const PropertyBlock& value) override;
  void SetShadowPropertyBlock(const PropertyBlock& value) override;
  void SetShader(const AssetRef<Shader>& shader) override;
  void ClearShader() override;
  // An empty reference gives it back the template's.
  void SetMaterial(const AssetRef<Material>& material);
  // Wears the skin's attachments in the places of its own. Null takes it off again.
  void SetSkin(const Skin* skin);
  void SetSkinName(std::string_view name);
  // Leaves the slots as the running animation has them.
  void SetSkinNameInMiddle(std::string_view name);
  void SetSortingOrderAdd(int add) override;
  void ClearFade() override;
  // Unlike other sprites it does not call this by itself.
  void CheckFade() override;

  void SetShadowOffset(float value) override;
  void HideShadow() override;
  void ShowShadow() override;
  void SetShadowSortingLayer(std::string_view name, std::optional<int> order = {}) override;
  void SetShadowSortingOrderAdd(int add) override;

  // The renderer that draws the skeleton, looked up once; the shadow's, looked up until a part of it shows
  // and kept from then on.
  Renderer& GetMeshRenderer() const;
  virtual Renderer* GetShadowMeshRenderer() const;
  // Sets the last block again once the skeleton draws with another number of materials, so that what an
  // attachment brings gets it too. Runs each frame.
  void CheckSettedPropertyBlock();
  virtual const Material* GetShadowMeshMaterial() const;

  // The ghosts that a hero leaves behind. The other three do nothing before InitTrail.
  void InitTrail();
  void StartTrail(Vec2 fromPos);
  void ManuallyRecordTrail();
  void ResetTrail();

  // Anchors: objects that follow bones. They are made on first request; a missing bone gives none.

  SceneObject* CreateBoneFollower(std::string_view boneName, Transform* parent = nullptr,
                                  std::string_view objectName = {});
  // A missing bone is looked for again at the next call; a bone found once is answered from the map.
  Transform* FindAndCreateBoneTrans(std::string_view boneName);
  // None when the skeleton has not even the first of the bones.
  const Anchors* FindAndCreateShootPoses();
  const Anchors* FindAndCreateBulletReadyPoses();
  // Looked up once: a skeleton without the bone answers none from then on.
  Transform* FindAndCreateReadyEffectPos() { return FindOnce(readyPosInited, readyPos, "_ReadyEffectPos"); }
  Transform* FindAndCreateFootStepLPos() { return FindOnce(footStepLPosInited, footStepLPos, "_FootStepL"); }
  Transform* FindAndCreateFootStepRPos() { return FindOnce(footStepRPosInited, footStepRPos, "_FootStepR"); }
  // Fills the attack lists and the pivot, once.
  void FindAndCreateAttackTrailPoints();

  void OnFrame() override;

  // The anchors, made on first request and kept as long as the view. A list stays none for a kind of anchor
  // the skeleton has no bones for; an offset list may be shorter than its trails, and has gaps.
  bool shootPosInited = false;
  std::optional<Anchors> shootPosList;
  bool bulletReadyPosInited = false;
  std::optional<Anchors> bulletReadyPosList;
  bool readyPosInited = false;
  Ref<Transform> readyPos;
  bool footStepLPosInited = false;
  bool footStepRPosInited = false;
  Ref<Transform> footStepLPos;
  Ref<Transform> footStepRPos;
  std::map<std::string, Ref<Transform>, std::less<>> boneFollowers;
  bool attackTrailInited = false;
  std::optional<TrailPoints> attackTrailList;
  std::optional<Anchors> attackTrailOffset;
  std::optional<TrailPoints> attackStabList;
  std::optional<Anchors> attackStabOffset;
  Ref<Transform> attackTrailPivot;
  std::optional<TrailPoints> attackPunchList;
  std::optional<Anchors> attackPunchOffset;

  Ref<SkeletonAnimation> skeleton;  // Default: the nearest at or below its object.
  float fps = 0;                    // For seeking by frame; 0 means 30.
  float size = 0;                   // A hero's radius, when above 0.
  bool createShadow = true;
  // When not empty, blocks go whole to these renderers instead of the skeleton's materials.
  std::vector<Ref<Renderer>> renderersToSetProperty;

  // Names are tried with the first prefix, with the second, and bare.
  std::string animationPrefix;
  std::string defaultAnimationPrefix;

  Ref<SkeletonShadow> shadowController;
  Ref<SkeletonGhostTrail> trailController;

 protected:
  void PlaceShadow(bool force) override;

 private:
  std::shared_ptr<PropertyBlock> settedBlock;  // the last block set on the skeleton
  int settedBlockMatCount = -1;                // the materials, or renderers, that it reached
  mutable bool cachedMeshRenderer = false;
  mutable Ref<Renderer> meshRenderer;
  mutable bool cachedShadowMeshRenderer = false;
  mutable Ref<Renderer> shadowMeshRenderer;

  SkeletonAnimation& Animation() const;
  TrackEntry* Entry(int track) const;
  const SkeletonClip* FindClip(std::string_view prefix, std::string_view name) const;
  const SkeletonClip* ResolveClip(std::string_view name) const;
  std::string_view DefaultName(ObjectAnimation animation) const;
  int PlayAnimationReal(ObjectAnimation animation, const PlayOptions& options, bool isInSeries);
  bool ContinueLoop(int track, ObjectAnimation animation, const SkeletonClip& clip, float speed, float alpha);
  void UpdateTracksStatus(float deltaTime);
  void OnSkeletonAnimationComplete(TrackEntry& entry);
  void OnSkeletonAnimationEvent(TrackEntry& entry, const TimedEvent& event);
  void AnimationTriggerLoop(int track, const TimedEvent& event);
  void InitShadow();
  Transform* CreateAnchor(std::string_view boneName);
  std::optional<Anchors> CreateNumberedAnchors(std::string_view bareName, std::string_view numberedName);
  Transform* FindOnce(bool& inited, Ref<Transform>& anchor, std::string_view boneName) {
    if (!std::exchange(inited, true)) anchor = CreateAnchor(boneName);
    return anchor.Get();
  }
  void CreateTrailAnchors(std::string_view pointName, std::string_view offsetName,
                          std::optional<TrailPoints>& points, std::optional<Anchors>& offsets);

  std::vector<TrackAnimationStatus> animationStatusOnTrack{1};
  OrderedMap<int, float> savedSkeletonTimeScale;  // the speeds of paused tracks
  std::array<std::string, 3> playingSeries;       // start, main and end
  AnimationLoop seriesLoop = AnimationLoop::Default;
  bool seriesNoMix = false;
  float seriesSpeed = 1;
  bool seriesIgnoreSub = false;
  ObjectAnimation seriresAnimationType = ObjectAnimation::None;
  bool inited = false;

  std::shared_ptr<const Material> defaultMaterial;     // as the skeleton was drawn at Init
  std::optional<AssetRef<Material>> _defaultMaterial;  // the renderer's, before the first SetMaterial
  std::unique_ptr<Skin> basicSkin;
};

}  // namespace game
