/*
 * Draws the band that a blade sweeps between its start and end markers, rebuilding it in each late
 * frame while it is showing. Gen picks the way: a centre marker with its own place leads to
 * GenNew, which joins elliptical curves, and otherwise GenFan spreads a fan from the point where
 * the two blade lines cross. Both finish in Present, which hands the mesh to the filter and then
 * to the particle systems, if there are any. Gen sets fill to 1, so a partial fill takes effect
 * when GenNew is called directly.
 */
#include "game/combat/trails/sword_trail.h"

#include "engine/particles/particle_system.h"
#include "engine/reflect/type.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/trails/trail_geometry.h"
#include "game/foundation/helpers/geometry.h"

namespace game {
namespace {

constexpr int kFanSectors = 30;
constexpr int kMostRings = 64;
constexpr int kCurveSectors = 100;
constexpr int kFoldSteps = 20;  // From the hilt to the tip and back.
constexpr float kLeastStretch = 0.1f;
constexpr float kMostStretch = 10;
constexpr float kStretchTolerance = 0.01f;
constexpr int kMostHalvings = 1000;
constexpr float kCenterOnBlade = 0.7f;

// Scales only the part of v along the unit axis: (1, 2) stretched by 3 along (0, 1) is (1, 6). A
// zero axis leaves v as it is, and 1 / stretch undoes it.
Vec2 Stretched(Vec2 v, Vec2 axis, float stretch) { return v + (stretch - 1) * Dot(v, axis) * axis; }

// By how much the plane must be stretched towards `middle` for a round fan between the tips to pass through
// it.
float FindStretch(Vec2 startTip, Vec2 endTip, Vec2 middle) {
  const Vec2 axis = Normalized(middle);
  float low = kLeastStretch;
  float high = kMostStretch;
  for (int halvings = 0;; ++halvings) {
    // Halves the range until the fan's radius at the middle's angle meets the stretched middle.
    // For tips (-1, 0) and (1, 0) and middle (0, 2) the radius stays 1, so it closes in on 0.5. A
    // middle beyond the fan lowers the stretch.
    const float stretch = (low + high) / 2;
    const Vec2 start = Stretched(startTip, axis, stretch);
    const Vec2 end = Stretched(endTip, axis, stretch);
    const float radius = LerpUnclamped(Length(start), Length(end), Angle(middle, start) / Angle(start, end));
    const float error = radius - stretch * Length(middle);
    // The range itself ends the search: 9.9 wide at first, it is below 0.01 after ten halvings.
    if (std::abs(error) < kStretchTolerance || halvings >= kMostHalvings || high - low < kStretchTolerance)
      return stretch;
    (error < 0 ? high : low) = stretch;
  }
}

// From a's direction to b, on the ellipse whose radius is b's length along b and a's length across it.
// In the centre's own space, as are `a` and `b`.
std::vector<Vec2> GenCurve(const Transform& /*centre*/, Vec2 a, Vec2 b, int sectorNum) {
  const Vec2 along = Normalized(b);
  std::vector<Vec2> curve;
  for (int i = sectorNum; i >= 0; --i) {
    // Counts down, so the first of the sectorNum + 1 points lies in a's direction and the last is
    // b.
    const Vec2 turn = DirectionOf(SignedAngle(b, a) * static_cast<float>(i) / static_cast<float>(sectorNum));
    // With lengths 1 for a and 2 for b, the radius is 2 along b, 1 across it and about 1.26 at 45
    // degrees. The curve crosses b at a right angle, so two curves that end on the same b meet
    // without a kink.
    const float scale = std::hypot(Length(a) * turn.x, Length(b) * turn.y);
    const float radius = scale > 0 ? Length(a) * Length(b) / scale : 0;
    curve.push_back(radius * (along * turn.x + Perpendicular(along) * turn.y));
  }
  return curve;
}

Vec3 MiddleOf(const Mesh& mesh) {
  // Takes the two vertices on either side of the list's half, so the mesh must hold at least two.
  const size_t half = mesh.vertices.size() / 2;
  return (mesh.vertices[half - 1] + mesh.vertices[half]) / 2.0f;
}

}  // namespace

ENGINE_DESCRIBE(SwordTrail) {
  type.Base<Component>();
  ENGINE_FIELDS(material, points, particle, fill, IsShowing);
  type.Function("Gen", &SwordTrail::Gen);
  type.Function("GenNew", &SwordTrail::GenNew);
}

void SwordTrail::OnCreate() {
  meshFilter = GetComponent<MeshFilter>();
  meshRenderer = GetComponent<MeshRenderer>();
  if (particle) particle->Object().SetActive(false);
}

void SwordTrail::OnLateFrame() {
  if (IsShowing) Gen();
}

void SwordTrail::Show() {
  // The particle object stays off until GenParticle has given it the new mesh; otherwise it would
  // show the previous slash. Hide leaves it on, so it is here that it goes off.
  if (particle && !IsShowing) particle->Object().SetActive(false);
  if (meshRenderer && !particle) meshRenderer->SetEnabled(true);
  IsShowing = true;
}

void SwordTrail::Hide() {
  IsShowing = false;
  if (meshRenderer && !particle) meshRenderer->SetEnabled(false);
}

Vec2 SwordTrail::At(Marker marker) const { return points[marker]->Position2D(); }

// An optional marker that is left on the first one is not in use.
bool SwordTrail::HasOwnPlace(Marker marker) const {
  // The count is tested before the element, since the list may end before the optional markers.
  return std::ssize(points) > marker && points[marker] && !Approximately(At(marker), At(kStartInner));
}

bool SwordTrail::HasMiddle() const { return HasOwnPlace(kMiddle) && points[kMiddle]->Object().IsActive(); }

void SwordTrail::Gen() {
  if (std::ssize(points) <= kEndOuter) return;
  fill = 1;
  HasOwnPlace(kCenter) ? GenNew() : GenFan();
}

void SwordTrail::GenFan() {
  const Vec2 center =
      CommonFunctions::CrossPos(points[kStartInner]->Position(), points[kStartOuter]->Position(),
                                points[kEndInner]->Position(), points[kEndOuter]->Position());
  this->center = ToVec3(center);
  // A start blade without length gives no band, so the mesh from before is left in place.
  if (!HasOwnPlace(kStartOuter)) return;
  const Vec2 axis = HasMiddle() ? Normalized(At(kMiddle) - center) : Vec2(0);
  const float stretch =
      HasMiddle() ? FindStretch(At(kStartOuter) - center, At(kEndOuter) - center, At(kMiddle) - center) : 1;
  // From here on the work is done in the stretched plane, where the slash is a round fan; each
  // vertex is stretched back below.
  const auto fromCenter = [&](Marker marker) { return Stretched(At(marker) - center, axis, stretch); };
  const Blade start{fromCenter(kStartInner), fromCenter(kStartOuter)};
  const Blade end{fromCenter(kEndInner), fromCenter(kEndOuter)};

  float sweep = SignedAngle(start.inner, end.inner);
  // When the middle lies on the other side of the start, the blade went the long way round. A
  // sweep of 90 with the middle at -135 becomes -270.
  if (HasMiddle() && SignedAngle(start.inner, axis) * sweep < 0) sweep -= Sign(sweep) * 360;
  const int sectors = std::max(RoundToInt(kFanSectors * fill), 1);
  const float arc = Length(start.outer) * std::abs(sweep) * kDegToRad;
  // Keeps the cells about square: a blade 1 long on an arc of 3 with 30 sectors gets 10 rings.
  const int rings = Clamp(RoundToInt(Distance(start.inner, start.outer) / arc * sectors), 1, kMostRings);

  Mesh mesh;
  for (int sector = 0; sector <= sectors; ++sector) {
    const float u = static_cast<float>(sector) / static_cast<float>(sectors);
    const Vec2 direction = Normalized(Rotated(start.inner, sweep * fill * u));
    const float inner = Lerp(Length(start.inner), Length(end.inner), u);
    const float outer = Lerp(Length(start.outer), Length(end.outer), u);
    for (int ring = 0; ring <= rings; ++ring) {
      const float v = static_cast<float>(ring) / static_cast<float>(rings);
      const Vec2 point = center + Stretched(direction * Lerp(inner, outer, v), axis, 1 / stretch);
      mesh.vertices.push_back(ToVec3(GetTransform().InverseTransformPoint(point)));
      mesh.uv.emplace_back(u, v);
    }
  }
  // The winding follows the direction of the sweep, so that the faces look the same way for either
  // slash.
  AddStripCells(mesh, 0, sectors, rings, sweep > 0);
  // Must be read before the mesh is moved into Present.
  TrailCenter = GetTransform().TransformPoint(MiddleOf(mesh));
  Present(std::move(mesh));
}

void SwordTrail::GenNew() {
  if (std::ssize(points) <= kCenter) return;
  const Transform& center = *points[kCenter];
  this->center = TrailCenter = center.Position();
  if (!HasOwnPlace(kStartOuter)) return;
  const auto local = [&](Marker marker) { return center.InverseTransformPoint(At(marker)); };
  const auto bladeOf = [&](Marker inner, Marker outer) {
    // Lays the hilt on the line from the centre to the tip, at its own distance, so inner and
    // outer curves start at the same angle.
    return Blade{Normalized(local(outer)) * Length(local(inner)), local(outer)};
  };
  const Blade start = bladeOf(kStartInner, kStartOuter);
  const Blade end = bladeOf(kEndInner, kEndOuter);

  Mesh mesh;
  if (HasMiddle()) {
    const Vec2 tip = local(kMiddle);
    // The middle's share of the whole angle: 30 degrees from the start and 90 from the end give
    // 0.25, and so 25 and 75 of the 100 sectors.
    const float joint =
        InverseLerp(0, Angle(start.outer, tip) + Angle(end.outer, tip), Angle(start.outer, tip));
    // The middle marker gives only a tip, so its hilt is placed by ratio. Shares of 0.2 and 0.6 at
    // joint 0.25 give 0.3.
    const float hiltShare =
        Lerp(Length(start.inner) / Length(start.outer), Length(end.inner) / Length(end.outer), joint);
    const Blade middle{tip * hiltShare, tip};
    TrailCenter = center.TransformPoint(ToVec3(Lerp(middle.inner, middle.outer, kCenterOnBlade)));
    // For fill 0.5 and joint 0.25 the first part is full and the second a third full. GenPart only
    // asks whether a part is zero; the amount shows in u, which reaches 1 where the sweep's share
    // equals fill.
    const float firstFill = fill > joint ? 1 : fill > 0 ? fill / joint : 0;
    const float secondFill = fill > joint ? (fill - joint) / (1 - joint) : 0;
    GenPart(center, CeilToInt(joint * kCurveSectors), mesh, start.inner, start.outer, middle.inner,
            middle.outer, 0, joint / fill, firstFill);
    // Runs back from the end to the middle, so that both parts finish on the same blade and join
    // there.
    GenPart(center, CeilToInt((1 - joint) * kCurveSectors), mesh, end.inner, end.outer, middle.inner,
            middle.outer, 1 / fill, joint / fill, secondFill);
  } else {
    GenPart(center, kCurveSectors, mesh, end.inner, end.outer, start.inner, start.outer, 1 / fill, 0, fill);
    // With a fill of 0 no part is added, and there is no middle to take.
    if (!mesh.vertices.empty()) TrailCenter = GetTransform().TransformPoint(MiddleOf(mesh));
  }
  Present(std::move(mesh));
}

void SwordTrail::GenPart(const Transform& centre, int sectorNum, Mesh& mesh, Vec2 a1, Vec2 a2, Vec2 b1,
                         Vec2 b2, float u1, float u2, float partFill) const {
  // Also skips the parts whose u values were divided by a fill of zero.
  if (partFill == 0 || sectorNum < 1) return;
  const auto toOwnSpace = [&](Vec2 point) {
    return GetTransform().InverseTransformPoint(centre.TransformPoint(ToVec3(point)));
  };
  const std::vector<Vec2> inner = GenCurve(centre, a1, b1, sectorNum);
  const std::vector<Vec2> outer = GenCurve(centre, a2, b2, sectorNum);
  // Must come before the vertices are added, because the present count is the index of this part's
  // first one.
  AddStripCells(mesh, mesh.VertexCount(), sectorNum, kFoldSteps, /*flipWinding=*/false);
  for (int sector = 0; sector <= sectorNum; ++sector) {
    for (int step = 0; step <= kFoldSteps; ++step) {
      const float v = static_cast<float>(step) / kFoldSteps;
      // Goes from hilt to tip and back: v of 0 and 1 lie on the hilt, 0.5 on the tip and 0.25
      // halfway.
      mesh.vertices.push_back(toOwnSpace(Lerp(inner[sector], outer[sector], 1 - std::abs(2 * v - 1))));
      mesh.uv.emplace_back(Lerp(u1, u2, static_cast<float>(sector) / static_cast<float>(sectorNum)), v);
    }
  }
}

void SwordTrail::Present(Mesh mesh) {
  mesh.RecalculateBounds();
  if (!meshFilter) meshFilter = &Object().GetOrAddComponent<MeshFilter>();
  // Each slash gets a new mesh, so a holder of the earlier one keeps it unchanged.
  meshFilter->mesh = std::make_shared<Mesh>(std::move(mesh));
  TrailDirection = RotationZ(BearingOf(At(kStartInner) - At(kEndInner)));
  // Comes last, since the particle systems take their mesh from the filter.
  GenParticle();
}

void SwordTrail::GenParticle() {
  if (!particle) return;
  // The particles draw the band in the renderer's place, so leaving it on would draw it twice.
  if (meshRenderer) meshRenderer->SetEnabled(false);
  // Inactive ones are included because the object is still off at this point after Show; it is
  // switched on once its systems have their mesh.
  for (ParticleSystem* system : particle->GetComponentsInChildren<ParticleSystem>(/*includeInactive=*/true)) {
    if (system->look == ParticleLook::Mesh && meshFilter) system->mesh = meshFilter->mesh;
  }
  particle->Object().SetActive(true);
}

}  // namespace game
