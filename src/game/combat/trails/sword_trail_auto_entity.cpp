// A trail's life: recording the blade, ending, and travelling on as a wave. Its shapes are in
// trail_building.cpp.

#include "game/combat/trails/sword_trail_auto_entity.h"

#include "engine/physics/physics.h"
#include "engine/reflect/type.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sorting.h"
#include "game/combat/attack_area.h"
#include "game/combat/trails/sword_trail_auto.h"
#include "game/data/settings/attack_trails.h"
#include "game/foundation/pools.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

constexpr float kLeastTurn = 1;  // Degrees between frames. Nearly a full turn is a small one the wrong way.
constexpr float kMostTurn = 350;
constexpr float kLeastCurveStep = 0.05f;
// A pre-recorded frame is taken up to this much early: at data time 0.100 a frame at 0.103 is
// already due, since 0.103 - 0.0033 lies below 0.100.
constexpr float kRecordedFrameSlack = 1.0f / 300;
constexpr float kLongestParticleWait = 3;
constexpr size_t kPooledRays = 64;  // The room that the ray list is lent with.

}  // namespace

ENGINE_DESCRIBE(SwordTrailAutoEntity) { type.Base<RenderEntity>(); }

// Every attack makes a trail, so its ray list is lent by the pool of large lists and given back at its end.
SwordTrailAutoEntity::SwordTrailAutoEntity()
    : mesh(std::make_shared<Mesh>()), vertsBound(LargeListPool<TrailRay>::Get(kPooledRays)) {
  SetPoolLevel(PoolLevel::Trash);
  DontSaveSelf = true;
}

bool SwordTrailAutoEntity::IsStabOrPunch() const { return View().IsStabOrPunch(); }

SwordTrailAuto& SwordTrailAutoEntity::View() const { return Deref(GetObjOrPrefabInstance<SwordTrailAuto>()); }

AttackArea* SwordTrailAutoEntity::GetAttackArea() const {
  return IsMounted() ? View().attackArea.Get() : nullptr;
}

void SwordTrailAutoEntity::Init(const RenderObjectStatus* loadingStatus) {
  RenderEntity::Init(loadingStatus);
  timeFromStart = 0;
  fanScale = 1;
  isRenderring = isEnding = isWaitingEnd = isCheckCollide = false;
  HitType = HitEffectActionType::Default;
  waveMove = 0;
  IsSub = false;
  PowerRatio = 1;
  rangeScale = 1;
  wave = 0;
  extraTime = 0;
  waveStartMoveTime.reset();  // Not yet sent off.
  haveRemovedFromParent = false;
  originalRoot = {};
  SetVisable(true);
}

void SwordTrailAutoEntity::MountObj(RenderObject& object, bool applyStatus) {
  RenderEntity::MountObj(object, applyStatus);
  SwordTrailAuto& view = View();
  if (view.isStab) Shape = SwordTrailShape::Stab;
  // Stays off until SetCollideWithlayers has given it its callbacks.
  view.attackArea->SetEnabled(false);
  if (view.meshFilter) view.meshFilter->mesh = mesh;
  if (view.lineRenderer) view.lineRenderer->positions.clear();
  SetVisable(true);
}

// Forgetting the overlaps makes a collider that is still inside count as newly touched at the next
// test.
void SwordTrailAutoEntity::OnDeactivated() {
  collidingCols.clear();
  collidingColsCurrent.clear();
  SetEnableCollision(false);
}

void SwordTrailAutoEntity::DestroyThis(bool immediately) {
  if (!IsTrash() && IsMounted()) HideParticles();
  // The exchange leaves an empty list without capacity behind, so a second call does not give the
  // same list back twice.
  if (vertsBound.capacity() > 0) LargeListPool<TrailRay>::Release(std::exchange(vertsBound, {}));
  isRenderring = false;
  RenderEntity::DestroyThis(immediately);
}

void SwordTrailAutoEntity::SetRoot(Transform* newRoot) {
  root = newRoot;
  SetParent(newRoot);
  mountedTransform->SetLocalPose(Vec3(0), Quat(), Vec3(1));
}

void SwordTrailAutoEntity::SetPoints(std::vector<Ref<Transform>> points, Transform* pivot) {
  pointsTrans = std::move(points);
  pivotTrans = pivot;
}

// "Default" is drawn under the floor.
void SwordTrailAutoEntity::SetVisable(bool visible) {
  if (auto* group = GetViewComponent<SortingGroup>()) group->sortingLayer = visible ? "Effect" : "Default";
}

void SwordTrailAutoEntity::SetEnableCollision(bool enable) {
  // Remembered apart from the collider's own state, because HitWithPolygon sets that state again
  // at each build and would otherwise switch a held polygon back on.
  isCollisionHeld = !enable;
  if (IsMounted()) View().polygonCol->SetEnabled(enable);
}

void SwordTrailAutoEntity::PrepareTrail() {
  if (!isCheckCollide) return;
  View().polygonCol->SetPoints({});
  SetEnableCollision(true);
}

// The view must be mounted by now. The layer names are folded into one mask, so an empty list
// leaves a mask of 0.
void SwordTrailAutoEntity::SetCollideWithlayers(
    std::string_view /*layer*/, std::span<const std::string_view> collideWith,
    std::function<DamageResult(AttackArea&, Collider&)> onTriggerCallback,
    std::function<DamageType(AttackArea&)> onGetDamageType, bool laterHit, float newDuration) {
  AttackArea& area = *View().attackArea;
  area.SetEnabled(true);
  area.OnHitCollider = std::move(onTriggerCallback);
  area.OnGetDamageType = std::move(onGetDamageType);
  area.SetDamageType(View().damageType);
  isCheckCollide = !laterHit;
  HitType = HitEffectActionType::Default;
  LayerMask layerMask = 0;
  for (const std::string_view name : collideWith) layerMask |= Layers::Bit(Layers::IndexOf(name));
  collideFilter = {layerMask, /*triggers=*/true};
  duration = newDuration;
}

void SwordTrailAutoEntity::EnableHit(HitEffectActionType hitType) {
  isCheckCollide = true;
  HitType = hitType;
}

// Besides clearing the last swing's frames and shape, this records the pre-recorded frames already
// due and builds once, so the trail need not wait for the next late update. Shape has to be set
// before GenParticle, which chooses the parts to show by it.
void SwordTrailAutoEntity::StartTrail(const TrailSwing& swing) {
  if (!isRenderring) HideParticles();
  Shape = swing.shape;
  totalTime = swing.totalTime;
  keepTime = swing.keepTime;
  keepFromTime = -1;
  startTime = Clock::Time();
  isRenderring = true;
  isEndRecord = haveLateUpdate = false;
  framesPreData = swing.framesPreData;
  startFrameTime = swing.currentTime;
  animationSpeed = swing.animationSpeed;
  passedTime = 0;
  currentFrameIndex = -1;

  frames.clear();
  lastGenSlashFramesCount = 0;
  subParticleGent = false;
  sweepBounds = {};
  mesh->Clear();
  View().polygonCol->SetPoints({});
  // Has to come before GenParticle switches the particles on. Extra time counts here only if
  // SetWave was called before the start.
  View().FitParticlesTo(extraTime + totalTime);

  TryFixFrame();
  GenParticle();
  Gen();
}

// The time is brought up to date first because the fill, the keep window and the ending are all
// worked out from it. CheckEnding comes after the build since it may destroy the trail.
void SwordTrailAutoEntity::LateFrameUpdate() {
  timeFromStart = Clock::Time() - startTime;
  RecordFrame();
  Gen();
  CheckEnding();
  haveLateUpdate = true;
}

void SwordTrailAutoEntity::RecordFrame() {
  if (isWaitingEnd || isEndRecord || !isRenderring) return;
  if (pivotTrans) {
    center = pivotTrans->Position();
    if (root) localCenter = root->InverseTransformPoint(center);
  }
  // From here on, thrusts and punches follow the live bones even when the swing brought
  // pre-recorded frames.
  if (!framesPreData || IsStabOrPunch()) return RealtimeRecordFrame();
  // StartTrail has already played the data at its starting time, so the first late update adds no
  // time; later ones add their own step.
  if (haveLateUpdate) passedTime += Clock::DeltaTime();
  TryFixFrame();
}

void SwordTrailAutoEntity::RealtimeRecordFrame() {
  // Records at most once for each clock time, so a clock that stands still adds no frames.
  if (!pivotTrans || std::exchange(lastRecordTime, Clock::Time()) == Clock::Time()) return;
  std::vector<Vec3> points;
  for (const Transform* point : pointsTrans) {
    // Points are kept in the pivot's space, so frames already recorded stay valid while the pivot
    // moves or turns.
    if (point) points.push_back(pivotTrans->InverseTransformPoint(point->Position()));
  }
  AddLocalFrame(std::move(points), Clock::Time() - startTime);
}

void SwordTrailAutoEntity::AddLocalFrame(std::vector<Vec3> points, float time) {
  if (points.empty()) return;
  SwordTrailFrame frame(std::move(points), time, IsCurveOrBezier());
  // Scaled before the comparisons below, since the frames already in the list were scaled too.
  TryScaleFrame(frame);
  if (!frames.empty() && IsCurve()) {
    frame.deltaAngle = GetAngleBetweenPoints(Shape, frames.back(), frame).angle2;
    // A dropped frame is not lost motion, because the next one is measured against the last kept
    // frame: two turns of 0.6 degrees each drop the first and keep the second, at 1.2 degrees.
    // Straight slashes and thrusts skip both filters.
    if (std::abs(frame.deltaAngle) < kLeastTurn || std::abs(frame.deltaAngle) > kMostTurn) return;
  }
  if (!frames.empty() && Shape == SwordTrailShape::Bezier &&
      Distance(frames.back().Last(), frame.Last()) < kLeastCurveStep)
    return;
  frames.push_back(std::move(frame));
}

// Takes the pre-recorded frames that have come due.
void SwordTrailAutoEntity::TryFixFrame() {
  if (!isRenderring || !framesPreData) return;
  // Animation time, not clock time: a start at 0.2 with 0.1 seconds passed at speed 1.5 gives
  // 0.35.
  dataCurrentTime = startFrameTime + passedTime * animationSpeed;
  if (currentFrameIndex < 0) FindSegment(dataCurrentTime);
  const auto& recorded = framesPreData->frames;
  for (; currentFrameIndex >= 0 && currentFrameIndex < std::ssize(recorded); ++currentFrameIndex) {
    const SkeletonAttackTrailFrameData& frame = recorded[currentFrameIndex];
    // The index stays on the End frame, so later calls stop here at once and do not run into the
    // next segment.
    if (frame.type == SkeletonAttackTrailFrameType::End ||
        frame.time - kRecordedFrameSlack >= dataCurrentTime)
      break;
    RecordFrameFromPreData(frame);
  }
  if (root) lastFrameRootPosition = root->Position();
  lastFrameDataTime = dataCurrentTime;
}

// The segment is the one whose End frame comes next. Without one the last segment found is played again.
void SwordTrailAutoEntity::FindSegment(float dataTime) {
  int start = -1;
  const auto& recorded = framesPreData->frames;
  for (int i = 0; i < std::ssize(recorded); ++i) {
    if (recorded[i].type == SkeletonAttackTrailFrameType::Start) start = i;
    if (recorded[i].type != SkeletonAttackTrailFrameType::End || recorded[i].time <= dataTime) continue;
    if (start >= 0) {
      currentEndFrameIndex = i - 1;
      currentStartFrameIndex = start + 1;
      currentStartFrameTime = recorded[start].time;
    }
    break;
  }
  currentFrameIndex = currentStartFrameIndex;
}

void SwordTrailAutoEntity::RecordFrameFromPreData(const SkeletonAttackTrailFrameData& data) {
  if (!isRenderring) return;
  const float time = data.time - currentStartFrameTime;
  if (data.type == SkeletonAttackTrailFrameType::Keep) keepFromTime = time;
  if (data.type != SkeletonAttackTrailFrameType::Pos) return;
  std::vector<Vec3> points;
  // Made relative to the pivot, so that these frames lie in the same space as those taken from
  // live bones.
  for (const Vec2& pose : data.poses) points.push_back(ToVec3(pose - data.pivot));
  localCenter = ToVec3(data.pivot);
  if (root) center = root->TransformPoint(localCenter);
  AddLocalFrame(std::move(points), time);
}

// With pre-recorded frames the call does nothing, as a Keep frame in the data sets the time
// instead.
void SwordTrailAutoEntity::KeepTrailFromNow() {
  if (!framesPreData) keepFromTime = Clock::Time() - startTime;
}

// Ends in two stages when there is extra time. The first call only detaches the trail and marks it
// as waiting, and it goes on drawing and hitting; CheckEnding forces the second once the total and
// extra time are over, which stops the hits and starts the fade.
void SwordTrailAutoEntity::EndTrail(bool force) {
  if (IsTrash() || !IsMounted()) return;
  RemoveFromParent();
  if (extraTime > 0 && !force) {
    isWaitingEnd = true;
    return;
  }
  View().polygonCol->SetPoints({});
  SetEnableCollision(false);
  isRenderring = false;
  isEnding = true;
  if (View().meshRenderer) View().meshRenderer->SetEnabled(false);
}

void SwordTrailAutoEntity::RemoveFromParent() {
  Transform* parent = Parent();
  if (haveRemovedFromParent || !parent) return;
  haveRemovedFromParent = true;
  // The parent's pose is read before SetParent below replaces that parent; CheckWave places the
  // detached trail from these values.
  endRootPosition = parent->Position();
  endRootRotation = parent->Rotation();
  endRootScale = parent->WorldScale();
  originalRoot = parent;
  // A thrust's wave sent off before its recording ends starts from here, not from the middle of the world.
  if (!isEndRecord) originalRootFinalPosition = parent->Position();
  SetParent(&ObjectsManager::Instance()->GetTransform());
  // The distance covered while attached, which CheckWave subtracts so that only the travel since
  // then is added to the stored pose.
  waveMoveAtWaitingEnd = waveMove;
  endSelfPosition = Position();
}

void SwordTrailAutoEntity::EndRecord() {
  isEndRecord = true;
  // A detached trail's parent is the objects manager, so the root it left is asked instead.
  const Transform* from = originalRoot ? originalRoot.Get() : Parent();
  if (from) originalRootFinalPosition = from->Position();
}

void SwordTrailAutoEntity::CheckEnding() {
  if (isWaitingEnd && !isEnding && timeFromStart >= totalTime + extraTime) EndTrail(/*force=*/true);
  if (!isEnding) return;
  timeFading += Clock::DeltaTime();
  const float fadeOutTime = View().fadeOutTime;
  // Without a fade-out time the trail lasts until no particle lives, but no longer than
  // kLongestParticleWait, so a looping system cannot keep it forever.
  const bool hasFaded = fadeOutTime > 0 ? timeFading >= fadeOutTime
                                        : timeFading > kLongestParticleWait || !View().HasLiveParticles();
  if (fadeOutTime > 0) timeFading = std::min(timeFading, fadeOutTime);
  if (hasFaded) DestroyThis();
}

// The copy shares the root and the bones but takes over no frames, scales or hit set-up; the
// caller still has to set those and start it. Answers null when no entity could be made.
SwordTrailAutoEntity* SwordTrailAutoEntity::CloneTrail() {
  auto* clone =
      GetEntity<SwordTrailAutoEntity>(ObjectsManager::Instance()->CreateObject(prefabInfo, Position()));
  if (!clone) return nullptr;
  clone->SetRoot(Parent());
  clone->mountedSceneObject->name = Name() + "_sub";
  clone->SetPoints(pointsTrans, pivotTrans);
  return clone;
}

void SwordTrailAutoEntity::SetWave(float distance, float seconds) {
  wave = distance;
  extraTime = seconds;
}

void SwordTrailAutoEntity::SetWaveMoveable() {
  waveStartMoveTime = Clock::Time();
  extraTime += timeFromStart;
}

// Moves the whole trail along its root's up axis; its shape stays as recorded.
void SwordTrailAutoEntity::CheckWave() {
  if (wave == 0) return;
  const float progress = !waveStartMoveTime ? 0
                         : extraTime > 0    ? Clamp01((Clock::Time() - *waveStartMoveTime) / extraTime)
                                            : 1;
  waveMove = wave * progress;
  if (progress == 1) EndTrail();

  const bool isThrust = IsStabOrPunch();
  const Vec3 point = isThrust ? frames.back().First() : Vec3(0);
  if (!haveRemovedFromParent) return mountedTransform->SetLocalPosition(point + Vec3(0, waveMove, 0));
  // The detached trail no longer inherits the root's scale, so it is applied by hand: leaving at 1
  // and now at 3 under a scale of 2 gives 4 units in the world.
  const float travelled = endRootScale.x * (waveMove - waveMoveAtWaitingEnd);
  const Vec3 origin = isThrust ? originalRootFinalPosition : endRootPosition;
  MoveTo(origin + endRootRotation * (point + Vec3(0, travelled, 0)));
}

}  // namespace game
