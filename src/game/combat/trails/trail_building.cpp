// What a trail makes of its recorded frames: the mesh or line that is drawn, the polygon that hits, and
// sparks.

#include "engine/particles/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/attack_area.h"
#include "game/combat/trails/sword_trail_auto.h"
#include "game/combat/trails/sword_trail_auto_entity.h"
#include "game/data/data_manager.h"
#include "game/data/settings/game_const.h"
#include "game/foundation/collection_extension.h"

namespace game {
namespace {

constexpr float kFillHeadroom = 1.1f;
constexpr float kMeshOpacity = 0.7f;
constexpr float kCurveHitScale = 1.1f;
constexpr float kLeastSparkSweep = 1;  // degrees
constexpr float kLeastSparkPath = 0.1f;
constexpr float kFullSparkPath = 10;  // A curve this long throws as many sparks as a full circle.
constexpr float kCurveSparkReach = 0.7f;
constexpr size_t kFirstTriggerResults = 10;  // room for the overlaps of a first test

void SetAllActive(std::span<const Ref<SceneObject>> objects, bool active) {
  for (SceneObject* object : objects) {
    if (object) object->SetActive(active);
  }
}

}  // namespace

void SwordTrailAutoEntity::Gen() {
  switch (Shape) {
    case SwordTrailShape::None: return;
    case SwordTrailShape::Clockwise:
    case SwordTrailShape::Counterclockwise: return GenSlash();
    case SwordTrailShape::StraightC:
    case SwordTrailShape::StraightCC: return GenStraightSlash();
    case SwordTrailShape::Bezier: return GenBezier();
    case SwordTrailShape::Stab: return GenStab();
    case SwordTrailShape::Punch: return GenPunch();
  }
}

// More than a test: it switches the renderer on and moves the wave, so call it once per build. It
// refuses while there are fewer than two frames or the first point of the newest frame is still
// where the oldest had it.
bool SwordTrailAutoEntity::PassRebuildGate(bool evenWithoutNewFrame) {
  if (frames.size() < 2 || Approximately(frames.front().First(), frames.back().First())) return false;
  if (!View().particle && View().meshRenderer) View().meshRenderer->SetEnabled(true);
  // Done before the check for new frames, because a wave travels on after recording has stopped.
  CheckWave();
  return evenWithoutNewFrame || lastGenSlashFramesCount != frames.size();
}

// Particles fade by themselves, so a trail that they draw stays whole.
float SwordTrailAutoEntity::UpdateFill(float longestFade) {
  if (totalTime > 0) {
    const float life = totalTime + extraTime;
    fill = Clamp01((life - timeFromStart) / std::min(keepTime > 0 ? keepTime : life, longestFade) *
                   kFillHeadroom);
  }
  return std::exchange(fill, View().particle ? 1 : fill);
}

// Finds the oldest frame that still shows. With a keep time of 0.2, at 0.5 of a longer swing,
// frames at 0.1, 0.35 and 0.4 give index 1, since the first is 0.4 old. The last frame is the
// fallback and is not tested, so the list must not be empty.
size_t SwordTrailAutoEntity::KeepWindowStart() const {
  if (keepTime <= 0 && keepFromTime <= 0) return 0;
  const auto isKept = [&](const SwordTrailFrame& frame) {
    // Age is measured up to the total time at most, so the sweep stops shortening once the swing
    // is over.
    return (keepFromTime >= 0 && frame.time >= keepFromTime) ||
           std::min(timeFromStart, totalTime) - frame.time <= keepTime;
  };
  return std::find_if(frames.begin(), frames.end() - 1, isKept) - frames.begin();
}

void SwordTrailAutoEntity::GenSlash() {
  if (!isRenderring || !PassRebuildGate(/*evenWithoutNewFrame=*/false)) return;
  UpdateFill(DefaultFadeOutTime);
  // The rays and the strip below must share this start, as the strip's direction is taken from the
  // frame at it.
  const size_t start = FindFanStart(frames, KeepWindowStart());
  BuildFanRays(frames, {Shape, start, View().sectorNum, keepTime != 0}, sweepBounds, vertsBound);
  UploadStrip(start, /*flipWinding=*/Shape == SwordTrailShape::Counterclockwise);
  HitWithRays(1);
}

void SwordTrailAutoEntity::GenStraightSlash() {
  if (!isRenderring || !PassRebuildGate(/*evenWithoutNewFrame=*/false)) return;
  // UpdateFill runs as an argument of the log call, and UploadStrip depends on its result, so this
  // line cannot be dropped as mere logging. The infinite fade makes the fill fall over the whole
  // keep time or life rather than a short end.
  LogInfo("GenStraightSlash {} {} {}", UpdateFill(kInfinity), timeFromStart, totalTime);
  const size_t start = KeepWindowStart();
  BuildStraightRays(frames[start], frames.back(), View().sectorNum, vertsBound);
  UploadStrip(start, /*flipWinding=*/Shape == SwordTrailShape::StraightC);
  HitWithRays(1);
}

// Unlike the others, a curve goes on being rebuilt while it fades: its line shrinks from the old end.
void SwordTrailAutoEntity::GenBezier() {
  if (!PassRebuildGate(/*evenWithoutNewFrame=*/timeFading > 0)) return;
  if (timeFading > 0) {
    // The fill at the start of the fade is held so that each build scales the same value: from
    // 0.8, halfway through the fade gives 0.4, however many builds came before.
    if (!fillStartFadeOut) fillStartFadeOut = fill;
    fill = *fillStartFadeOut * (1 - Clamp01(timeFading / View().fadeOutTime));
  } else {
    UpdateFill(DefaultFadeOutTime);
  }
  const size_t start = KeepWindowStart();
  if (start + 2 > frames.size()) return;
  const std::vector<size_t> frameRays = BuildCurveRays(Frames().subspan(start), View().sectorNum, vertsBound);
  if (const auto& seen = lastRenderedBezierFrameIndex; seen && *seen >= start && *seen + 1 < frames.size()) {
    // Each rebuild numbers the rays anew, so the last drawn frame is looked up in the fresh rays.
    // With frame 5 seen and a window from 2, entry 3 is read; if it names ray 12, its tip is point
    // 2 * 12 + 1 = 25, and new sparks start at point 26.
    lastRenderedBezierVertIndex = static_cast<int>(2 * frameRays[*seen - start] + 1);
  }
  if (View().particle) UploadStrip(start, /*flipWinding=*/false);
  // When no line is left, the hit and the note of the last drawn frame are skipped as well.
  if (View().lineRenderer && !DrawLine()) return;
  HitWithRays(kCurveHitScale);
  lastRenderedBezierFrameIndex = frames.size() - 1;
}

// A thrust has no mesh: its template is placed on the point and turned along it.
void SwordTrailAutoEntity::GenStab() {
  if (!isRenderring || frames.empty() || frames.back().points.size() < 3) return;
  const SwordTrailFrame& frame = frames.back();
  // CheckWave sets the position again when there is a wave, so this has to come first. A waiting
  // thrust is no longer put on the blade's point and only the wave moves it.
  if (!isWaitingEnd) mountedTransform->SetLocalPosition(frame.First());
  CheckWave();
  // Tested after CheckWave because a wave that has arrived may just have started the wait.
  if (isWaitingEnd) return;
  const Vec3 direction = ThrustDirection(frame);
  // The direction is in the root's space. Once the trail has left the root, the root's stored
  // rotation has to be applied by hand.
  mountedTransform->SetLocalAngle(
      BearingOf(Vec2(haveRemovedFromParent ? endRootRotation * direction : direction)));
  GenParticle();
  GenSparksParticle();
  if (!isCheckCollide) return;
  // Without a pivot the new shape cannot be placed, so the polygon set before is tested again.
  if (!pivotTrans) return CheckCollide(Clock::DeltaTime());

  std::array<Vec2, 5> polygon = BuildThrustPolygon(frame);
  for (Vec2& point : polygon) {
    // From the pivot's space through the world into the trail's own, in which the collider's
    // points are given.
    point = Vec2(mountedTransform->InverseTransformPoint(pivotTrans->TransformPoint(ToVec3(point)))) +
            Vec2(0, waveMove);
  }
  HitWithPolygon(polygon);
}

void SwordTrailAutoEntity::UploadStrip(size_t startFrame, bool flipWinding) {
  SwordTrailAuto& view = View();
  view.subSectorNum += view.subSectorNum % 2;  // So that one row of vertices lies on the tips.
  BuildStrip(vertsBound, {view.subSectorNum, 1 / fill, localCenter, flipWinding}, *mesh);
  const size_t half = mesh->vertices.size() / 2;
  // An empty strip has no middle vertices to read, so the trail's own position stands in and the
  // direction keeps its last value.
  if (half == 0) {
    TrailCenter = Position();
  } else {
    TrailCenter = mountedTransform->TransformPoint((mesh->vertices[half] + mesh->vertices[half + 1]) / 2.0f);
    TrailDirection = RotationZ(BearingOf(Vec2(frames.back().First() - frames[startFrame].First())));
  }
  // Half a fill gives an opacity of 0.35.
  if (view.meshRenderer) view.meshRenderer->properties.SetFloat("_Opacity", fill * kMeshOpacity);
  GenParticle();
  GenSparksParticle();
}

// Answers false when nothing of the line is left.
bool SwordTrailAutoEntity::DrawLine() {
  LineRenderer& line = *View().lineRenderer;
  const int count = TruncateToInt(fill * static_cast<float>(vertsBound.size()));
  line.Object().SetActive(count > 0);
  if (count <= 0) return false;
  line.positions.clear();
  for (const TrailRay& ray : std::span(vertsBound).last(count)) line.positions.push_back(ray.tip);
  GenSparksParticleForBezier();
  return true;
}

void SwordTrailAutoEntity::HitWithRays(float tipScale) {
  // Noted even when the trail does not hit, otherwise PassRebuildGate would let the same frames be
  // built again at each late update.
  lastGenSlashFramesCount = frames.size();
  if (!isCheckCollide || !isRenderring || vertsBound.size() < 2) return;
  const int pointCount = DataManager::Instance().gameConst->DefaultSwordTrailPolygonPointCount;
  HitWithPolygon(BuildRayPolygon(vertsBound, pointCount, tipScale, Vec2(localCenter)));
}

void SwordTrailAutoEntity::HitWithPolygon(std::span<const Vec2> polygon) {
  View().polygonCol->SetPoints(polygon);
  View().polygonCol->SetEnabled(!isCollisionHeld);
  // The trail may have been moved in this same update, and the overlap below has to see the new
  // pose.
  Physics::SyncTransforms();
  CheckCollide(Clock::DeltaTime());
}

void SwordTrailAutoEntity::CheckCollide(float /*deltaTime*/) {
  if (!isRenderring || !isCheckCollide || !View().polygonCol) return;
  if (triggerResults.empty()) triggerResults.reserve(kFirstTriggerResults);
  // Taken out while the hits run, since a hit may lead back here.
  std::vector<Collider*> found = std::move(triggerResults);
  Physics::OverlapCollider(*View().polygonCol, collideFilter, found);
  if (GetAttackArea()) {
    collidingColsCurrent.clear();
    for (Collider* collider : found) {
      // A hit may destroy the victim's other colliders, or this trail.
      AttackArea* area = GetAttackArea();
      if (!area || collider->IsExpired()) continue;
      // The flag is true only for a collider that the last test did not find, which tells a first
      // contact from a lasting one.
      area->Touch(*collider, !CommonFunctions::ArrayContains(collidingCols, collider));
      collidingColsCurrent.emplace_back(collider);
    }
    // This test's overlaps become the ones that the next test compares with.
    std::swap(collidingCols, collidingColsCurrent);
    collidingColsCurrent.clear();
  }
  triggerResults = std::move(found);
}

void SwordTrailAutoEntity::HideParticles() {
  const SwordTrailAuto& view = View();
  if (!view.particle) return;
  view.particle->Object().SetActive(false);
  SetAllActive(view.particleToShowC, false);
  SetAllActive(view.particleToShowCC, false);
}

// Safe to repeat: the mesh is handed over at each call, while the parts to show are chosen only
// when the particles are switched on. A trail restarted while still rendering therefore keeps its
// parts, as StartTrail hides them only when it was not.
void SwordTrailAutoEntity::GenParticle() {
  const SwordTrailAuto& view = View();
  if (!view.particle) return;
  const bool isSweep = !view.IsStabOrPunch();
  if (isSweep) {
    if (view.meshRenderer) view.meshRenderer->SetEnabled(false);
    for (ParticleSystem* system :
         view.particle->GetComponentsInChildren<ParticleSystem>(/*includeInactive=*/true)) {
      if (system->look == ParticleLook::Mesh) system->mesh = mesh;
    }
  }
  if (view.particle->Object().ActiveSelf()) return;
  view.particle->Object().SetActive(true);
  if (!isSweep) return;
  SetAllActive(view.particleToShowC, IsClockwise() || Shape == SwordTrailShape::Bezier);
  SetAllActive(view.particleToShowCC, IsCounterClockwise());
}

// Throws sparks over the part that was swept since the last time.
void SwordTrailAutoEntity::GenSparksParticle() {
  const SwordTrailAuto& view = View();
  if (view.particleToEmitC.empty() || vertsBound.empty()) return;
  const bool isClockwise = Shape == SwordTrailShape::Clockwise;
  if (!subParticleGent) particleLastV = Vec2(vertsBound.front().tip);
  const Vec2 from = particleLastV;
  const auto turnTo = [&](const TrailRay& ray) {
    return std::abs(
        GetAngleBetween(isClockwise ? Shape : SwordTrailShape::Counterclockwise, from, Vec2(ray.tip)));
  };
  const float sweep = turnTo(vertsBound.back());
  // The last tip is not moved on here, so turns too small for sparks add up until they reach a
  // degree.
  if (sweep < kLeastSparkSweep) return;
  subParticleGent = true;
  // Rays that turn further from the last tip than the newest one does are skipped at the front;
  // the index is then turned into that ray's tip point.
  const auto firstNew =
      std::ranges::find_if(vertsBound, [&](const TrailRay& ray) { return turnTo(ray) <= sweep; });
  EmitSparks(isClockwise ? view.particleToEmitC : view.particleToEmitCC, sweep / 360,
             2 * static_cast<size_t>(firstNew - vertsBound.begin()) + 1, 1);
  particleLastV = Vec2(vertsBound.back().tip);
}

void SwordTrailAutoEntity::GenSparksParticleForBezier() {
  if (View().particleToEmitC.empty() || vertsBound.empty()) return;
  if (!subParticleGent) particleLastV = Vec2(vertsBound.front().tip);
  // Measured straight from tip to tip, not along the curve: a distance of 2.5 asks for a quarter
  // of a full circle's sparks.
  const float path = Distance(particleLastV, Vec2(vertsBound.back().tip));
  if (path < kLeastSparkPath) return;
  subParticleGent = true;
  EmitSparks(View().particleToEmitC, path / kFullSparkPath,
             static_cast<size_t>(lastRenderedBezierVertIndex + 1), kCurveSparkReach);
  particleLastV = Vec2(vertsBound.back().tip);
}

// An emitter's first burst says how many sparks a whole circle gets: from as many to twice as many. The
// sparks land between the rays that follow `firstPoint` (the rays' points counted hilt then tip).
void SwordTrailAutoEntity::EmitSparks(std::span<const Ref<ParticleSystem>> emitters, float share,
                                      size_t firstPoint, float reach) {
  // At least one more ray has to follow, because a spark lies between two neighbours. With 10
  // rays, point 17 still leaves rays 8 and 9 to use, while 18 leaves nothing.
  if (firstPoint + 2 >= 2 * vertsBound.size()) return;
  RandomGenerator& random = Random::Looks();
  const auto pointOn = [&](const TrailRay& ray) {
    return Lerp(ray.base, ray.tip, random.Range(0.0f, reach));
  };
  for (ParticleSystem* emitter : emitters) {
    if (!emitter || emitter->bursts.empty()) continue;
    const auto burst = static_cast<float>(emitter->bursts.front().count);
    // A sweep of 45 degrees is a share of 1/8, so a burst of 16 throws 2 to 4 sparks. Rounding up
    // gives even a tiny share one spark, if the burst is not 0.
    for (int left = CeilToInt(share * random.Range(burst, 2 * burst)); left > 0; --left) {
      const size_t ray = PickSparkRay(random, firstPoint, vertsBound.size());
      const Vec3 older = pointOn(vertsBound[ray]);
      const Vec3 newer = pointOn(vertsBound[ray + 1]);
      // One random place on each of two neighbouring rays and a random point between them spread
      // the sparks over the area, up to `reach` of the blade's length.
      emitter->EmitAt(Lerp(older, newer, random.Value()));
    }
  }
}

}  // namespace game
