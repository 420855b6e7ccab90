/*
 * Tests the geometry behind weapon trails by feeding hand-made sword frames to the ray builders
 * and checking the rays, strips and polygons that come out. Most cases go from frames to rays and
 * then to a mesh or an outline, with numbers small enough to work out by hand. The sweep bounds,
 * the choice of a spark's ray and the thrust polygon are tested directly. No scene is set up, so
 * each test stands alone.
 */
#include "game/combat/trails/trail_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game {
namespace {

// A blade from half a unit to `reach`, at each bearing in turn.
std::vector<SwordTrailFrame> Sweep(SwordTrailShape shape, std::initializer_list<float> bearings,
                                   float reach = 2) {
  std::vector<SwordTrailFrame> frames;
  for (const float bearing : bearings) {
    SwordTrailFrame frame({ToVec3(FromBearing(bearing) / 2.0f), ToVec3(FromBearing(bearing) * reach)}, 0,
                          /*isCurve=*/true);
    // The angle is measured from the frame before, so it must be set before this one is pushed.
    // The first frame has none before it and keeps its default.
    if (!frames.empty()) frame.deltaAngle = GetAngleBetweenPoints(shape, frames.back(), frame).angle2;
    frames.push_back(frame);
  }
  return frames;
}

TEST(TrailGeometry, AFanFromAFewFramesIsRoundAndTurnsItsOwnWay) {
  for (const float way : {-1.0f, 1.0f}) {
    const auto shape = way < 0 ? SwordTrailShape::Clockwise : SwordTrailShape::Counterclockwise;
    const auto frames = Sweep(shape, {-110 * way, -40 * way, 35 * way, 110 * way});
    SweepBounds bounds;
    std::vector<TrailRay> rays;
    BuildFanRays(frames, {.shape = shape}, bounds, rays);

    ASSERT_GE(rays.size(), 31);
    EXPECT_NEAR(BearingOf(Vec2(rays.back().tip)), 110 * way, 0.1f);
    for (size_t i = 1; i < rays.size(); ++i) {
      // Straight lines between the frames would fail here: across the 70 degrees from -110 to -40,
      // the chord's middle lies only 2 * cos(35), about 1.64, from the pivot.
      EXPECT_NEAR(Length(rays[i].tip), 2, 0.05f);
      EXPECT_GT(SignedAngle(Vec2(rays[i - 1].tip), Vec2(rays[i].tip)) * way, 0);
    }
  }
}

TEST(TrailGeometry, DegenerateSweepsGiveFewAndFiniteRays) {
  constexpr auto kShape = SwordTrailShape::Counterclockwise;
  // The last bearing is a full turn past the first, plus 0.001, so the two blades all but
  // coincide.
  const auto frames = Sweep(kShape, {10, 130, 250, 370.001f});
  // Index 3 is the last of the four frames, so no later frame follows that start.
  for (const size_t start : {0, 3}) {
    SweepBounds bounds;
    std::vector<TrailRay> rays;
    BuildFanRays(frames, {.shape = kShape, .start = start, .searchWholeSweep = true}, bounds, rays);
    Mesh mesh;
    BuildStrip(rays, {}, mesh);
    EXPECT_LT(rays.size(), 500);
    for (const Vec3& vertex : mesh.vertices) ASSERT_TRUE(IsFinite(Vec2(vertex)));
    for (const Vec2& uv : mesh.uv) ASSERT_TRUE(IsFinite(uv));
  }
}

// Only a slash one way or the other sweeps round the pivot. Any other shape that reaches the fit says so and
// grows the reach ahead alone, where a slash grows each bound that the tip passed.
TEST(TrailGeometry, TheBoundsOfAShapeThatSweepsNoWayGrowOnlyAhead) {
  const struct {
    SwordTrailShape shape;
    bool complains;
    std::array<bool, 4> grows;
  } cases[] = {{SwordTrailShape::Counterclockwise, false, {true, true, false, false}},
               {SwordTrailShape::Stab, true, {true, false, false, false}}};
  for (const auto& [shape, complains, grows] : cases) {
    SCOPED_TRACE(EnumText(shape));
    std::vector<std::string> errors;
    const ListenerId listener = OnLog().Subscribe([&](LogLevel level, std::string_view message) {
      if (level == LogLevel::Error) errors.emplace_back(message);
    });
    SweepBounds bounds;
    bounds.Begin(shape, 1, 3);
    EXPECT_TRUE(bounds.CheckBounds({0.5f, 2}, {2, 0.5f}));
    // The listener writes into this pass's local list, so it has to go before the list does.
    OnLog().Unsubscribe(listener);
    EXPECT_EQ(errors, complains ? std::vector<std::string>{"error Shape Stab"} : std::vector<std::string>{});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bounds.bounds[i] > 0, grows[i]) << i;
  }
}

TEST(TrailGeometry, ThePolygonSamplesTipsAndClosesThroughThePivot) {
  std::vector<TrailRay> rays;
  BuildStraightRays({{{0, 1, 0}, {0, 2, 0}}, 0, false}, {{{9, 1, 0}, {9, 2, 0}}, 0, false}, 9, rays);
  // Four tips three units apart, then the last hilt, the pivot and the first hilt. The first point
  // is not repeated at the end.
  const std::vector<Vec2> expected = {{0, 2}, {3, 2}, {6, 2}, {9, 2}, {9, 1}, {0, 0}, {0, 1}};
  EXPECT_TRUE(std::ranges::equal(BuildRayPolygon(rays, 8, 1, Vec2(0)), expected,
                                 [](Vec2 a, Vec2 b) { return Approximately(a, b); }));
}

TEST(TrailGeometry, ACurvePassesThroughItsFramesWithRaysSharedByDistance) {
  const std::vector<SwordTrailFrame> frames = {
      {{{0, 0, 0}}, 0, false}, {{{3, 0, 0}}, 0, false}, {{{3, 1, 0}}, 0, false}};
  std::vector<TrailRay> rays;
  // The legs are 3 and 1 long, so 30 rays split into 22.5 and 7.5. These become 23 and 8, which
  // puts the last frame at 31.
  EXPECT_EQ(BuildCurveRays(frames, 30, rays), (std::vector<size_t>{0, 23, 31}));
  EXPECT_EQ(rays[23].tip, Vec3(3, 0, 0));
  // The frames turn by 90 degrees at this point, so a plain polyline would fail.
  EXPECT_LT(Angle(Vec2(rays[23].tip - rays[22].tip), Vec2(rays[24].tip - rays[23].tip)), 30);
}

// Five rays: their points run hilt 0, tip 1, hilt 2 ... tip 9, and a spark needs a ray after its own.
TEST(TrailGeometry, ASparkDrawnFromATipFavoursTheRaysAfterIt) {
  struct Case {
    size_t firstPoint;
    int draw;
    size_t ray;
  };
  // The ray is half the drawn point, rounded down, so 5 gives 2. Point 9 would give ray 4, the
  // last one, and is held at 3.
  for (const Case& c : {Case{3, 3, 1}, Case{3, 4, 2}, Case{3, 5, 2}, Case{3, 7, 3}, Case{3, 9, 3},
                        Case{0, 0, 0}, Case{0, 1, 0}, Case{4, 4, 2}}) {
    RandomGenerator random;
    random.Script({static_cast<double>(c.draw)});
    EXPECT_EQ(PickSparkRay(random, c.firstPoint, 5), c.ray) << c.firstPoint << " " << c.draw;
  }
}

TEST(TrailGeometry, AThrustReachesBackToThePivotEvenWhenItGoesSideways) {
  // The thrust's axis runs from the tip (3, 3) through the middle of the base, (1.5, 1.5). A
  // parallel through (1, 2) comes down to the pivot's height at (-1, 0).
  EXPECT_TRUE(
      Approximately(BuildThrustPolygon({{{3, 3, 0}, {1, 2, 0}, {2, 1, 0}}, 0, false})[2], Vec2(-1, 0)));
  // Here the axis is level at height 1, so such a parallel never reaches height 0, and the corner
  // must still stay near.
  EXPECT_LT(Length(BuildThrustPolygon({{{3, 1, 0}, {2, 1.2f, 0}, {2, 0.8f, 0}}, 0, false})[2]), 10);
}

}  // namespace
}  // namespace game
