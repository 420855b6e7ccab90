#pragma once

#include "engine/physics/physics.h"
#include "game/combat/trails/trail_geometry.h"
#include "game/foundation/types/damage_type.h"
#include "game/foundation/types/skill_types.h"
#include "game/world/entity/render_entity.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

class AttackArea;
class SwordTrailAuto;
struct SkeletonAttackTrailFrameData;
struct SkeletonAttackTrailFrames;

// The swing that a trail follows.
struct TrailSwing {
  float totalTime = 0;
  SwordTrailShape shape = SwordTrailShape::None;
  float keepTime = 0;     // How much of the recent sweep shows; 0 is all of it.
  float currentTime = 0;  // Where the animation stands.
  float animationSpeed = 1;
  const SkeletonAttackTrailFrames* framesPreData = nullptr;  // Used in place of the live bones.
};

// The sweep of a melee weapon, which is both the slash that is drawn and the area that hits. It records the
// blade each late frame, rebuilds its shape, and fades and destroys itself once it has ended.
class SwordTrailAutoEntity final : public RenderEntity {
  ENGINE_CLASS(SwordTrailAutoEntity)

  static constexpr float DefaultFadeOutTime = 0.1f;

  SwordTrailAutoEntity();

  // Setting up, in this order
  void SetRoot(Transform* newRoot);
  void SetPoints(std::vector<Ref<Transform>> points, Transform* pivot);
  void PrepareTrail();
  // With `laterHit` it hits only from EnableHit on. The layer and the duration are the role's own word for
  // its hit set-up; the trail keeps the duration and acts on neither.
  void SetCollideWithlayers(std::string_view layer, std::span<const std::string_view> collideWith,
                            std::function<DamageResult(AttackArea&, Collider&)> onTriggerCallback,
                            std::function<DamageType(AttackArea&)> onGetDamageType, bool laterHit,
                            float duration);
  void SetRangeScale(float scale, bool reset) { rangeScale = reset ? scale : rangeScale * scale; }
  void SetFanScale(float scale, bool reset) { fanScale = reset ? scale : fanScale * scale; }
  void TryScaleFrame(SwordTrailFrame& frame) const { frame.Scale(rangeScale, fanScale); }
  void StartTrail(const TrailSwing& swing);

  // During the attack
  void EnableHit(HitEffectActionType hitType);
  // From now on the sweep no longer shortens.
  void KeepTrailFromNow();
  // Unless forced, it first lives out its extra time.
  void EndTrail(bool force = false);

  // Waves: copies of a trail that leave the weapon and travel on
  SwordTrailAutoEntity* CloneTrail();
  void SetWave(float distance, float seconds);
  void SetWaveMoveable();
  void EndRecord();
  // Leaves it standing in the world.
  void RemoveFromParent();
  void SetVisable(bool visible);
  void SetEnableCollision(bool enable);

  bool IsCurve() const {
    return Shape == SwordTrailShape::Clockwise || Shape == SwordTrailShape::Counterclockwise;
  }
  bool IsStraight() const {
    return Shape == SwordTrailShape::StraightC || Shape == SwordTrailShape::StraightCC;
  }
  bool IsCurveOrBezier() const { return IsCurve() || Shape == SwordTrailShape::Bezier; }
  bool IsClockwise() const {
    return Shape == SwordTrailShape::Clockwise || Shape == SwordTrailShape::StraightC;
  }
  bool IsCounterClockwise() const { return (IsCurve() || IsStraight()) && !IsClockwise(); }
  bool IsWave() const { return wave > 0; }
  bool IsRendering() const { return isRenderring; }
  bool IsStabOrPunch() const;
  Vec3 GetTrailCenterPos() const { return TrailCenter; }
  Quat GetTrailDirection() const { return TrailDirection; }
  SwordTrailAuto& View() const;
  AttackArea* GetAttackArea() const;
  TrailFrames Frames() const { return frames; }

  // A trail made again in the storage of an ended one starts as a new one.
  void Init(const RenderObjectStatus* loadingStatus) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void OnDeactivated() override;
  void DestroyThis(bool immediately = false) override;
  void LateFrameUpdate() override;
  void FixedStepUpdate() override { CheckCollide(Clock::FixedStep()); }

  SwordTrailShape Shape = SwordTrailShape::None;
  HitEffectActionType HitType = HitEffectActionType::Default;
  float PowerRatio = 1;  // For the owner to apply to this trail's hits.
  bool IsSub = false;

 private:
  // Recording and life
  void RecordFrame();
  void RealtimeRecordFrame();
  void AddLocalFrame(std::vector<Vec3> points, float time);
  void TryFixFrame();
  void FindSegment(float dataTime);
  void RecordFrameFromPreData(const SkeletonAttackTrailFrameData& data);
  void CheckEnding();
  void CheckWave();

  // Shapes
  void Gen();
  void GenSlash();
  void GenStraightSlash();
  void GenBezier();
  void GenStab();
  void GenPunch() { GenStab(); }  // a punch is placed as a thrust is
  bool PassRebuildGate(bool evenWithoutNewFrame);
  // Answers the fill that the times give, which a trail of particles then draws at full.
  float UpdateFill(float longestFade);
  size_t KeepWindowStart() const;
  void UploadStrip(size_t startFrame, bool flipWinding);
  bool DrawLine();
  void HitWithRays(float tipScale);
  void HitWithPolygon(std::span<const Vec2> polygon);
  void CheckCollide(float deltaTime);  // at each step and after each build; the overlap needs no time

  // Particles
  void HideParticles();
  void GenParticle();
  void GenSparksParticle();
  void GenSparksParticleForBezier();
  void EmitSparks(std::span<const Ref<ParticleSystem>> emitters, float share, size_t firstPoint, float reach);

  Ref<Transform> root;
  Ref<Transform> pivotTrans;
  std::vector<Ref<Transform>> pointsTrans;
  Ref<Transform> offsetTrans;  // Set on no trail; kept for the templates that name it.
  std::vector<SwordTrailFrame> frames;
  Vec3 center{0};       // The pivot in the world.
  Vec3 localCenter{0};  // The pivot in the root's space.
  float rangeScale = 1;
  float fanScale = 1;

  float startTime = 0;
  float timeFromStart = 0;
  float totalTime = 0;
  float extraTime = 0;
  float keepTime = 0;
  float keepFromTime = -1;
  float lastRecordTime = -1;
  float timeFading = 0;
  bool isRenderring = false;
  bool isWaitingEnd = false;
  bool isEnding = false;
  bool isEndRecord = false;
  bool haveLateUpdate = false;

  float wave = 0;
  float waveMove = 0;
  std::optional<float> waveStartMoveTime;

  // The stretch of pre-recorded frames that is being played; an index of -1 is not yet found.
  const SkeletonAttackTrailFrames* framesPreData = nullptr;
  float startFrameTime = 0;
  float passedTime = 0;
  float animationSpeed = 1;
  float dataCurrentTime = 0;
  float currentStartFrameTime = 0;
  int currentFrameIndex = -1;
  int currentEndFrameIndex = -1;
  int currentStartFrameIndex = -1;
  Vec3 lastFrameRootPosition{0};
  float lastFrameDataTime = -1;

  // The root's pose when the trail left it.
  bool haveRemovedFromParent = false;
  Ref<Transform> originalRoot;
  Vec3 endRootPosition{0};
  Quat endRootRotation{1, 0, 0, 0};
  Vec3 endRootScale{1};
  Vec3 endSelfPosition{0};
  float waveMoveAtWaitingEnd = 0;
  Vec3 originalRootFinalPosition{0};

  std::shared_ptr<Mesh> mesh;
  std::vector<TrailRay> vertsBound;
  bool isFirstBoundSet = false;  // Nothing reads it.
  SweepBounds sweepBounds;
  float fill = 1;  // How much of it still shows.
  std::optional<float> fillStartFadeOut;
  size_t lastGenSlashFramesCount = 0;
  std::optional<size_t> lastRenderedBezierFrameIndex;
  // The tip of the newest frame at the rebuild before, its rays' points counted hilt then tip.
  int lastRenderedBezierVertIndex = -1;
  bool subParticleGent = false;  // Sparks were thrown in this trail.
  Vec2 particleLastV{0};         // The tip up to which they were thrown.
  Vec3 TrailCenter{0};
  Quat TrailDirection{1, 0, 0, 0};

  bool isCheckCollide = false;
  bool isCollisionHeld = false;  // A wave hits only once it has been sent off.
  QueryFilter collideFilter{0, /*triggers=*/true};
  float duration = 0;
  // What the polygon overlapped at the last test and at this one; kept, so that a test allocates nothing.
  std::vector<Ref<Collider>> collidingCols;
  std::vector<Ref<Collider>> collidingColsCurrent;
  std::vector<Collider*> triggerResults;
};

}  // namespace game
