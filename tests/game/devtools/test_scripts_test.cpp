// The pieces that developers place in their test scenes.
#include "game/devtools/test_scripts.h"

#include "engine/assets/assets.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/tile_map_collider.h"
#include "engine/platform/devices.h"
#include "engine/platform/window.h"
#include "engine/render/debug_lines.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/tile_map.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/ui/subtitles/subtitle_player.h"
#include "support/engine_test.h"

namespace game {
namespace {

using TestScripts = EngineTest;

// The lifetime of 99 outlasts the test, so the particle list can only grow and a larger count
// after a step means an emission. A range of 4 by 2 at spacing 1 has eight places, so the ninth
// must be the first again.
TEST_F(TestScripts, TheEmitterWalksItsGridRowByRowAndStartsAgain) {
  SceneObject& object = Spawn(R"({"components": [
      {"type": "ParticleSystem", "lifetime": [99, 99]},
      {"type": "EmitterTest", "interval": 0.1, "emitRange": [4, 2], "emitSpace": [1, 1]}]})");
  ParticleSystem& particles = Deref(object.GetComponent<ParticleSystem>());
  std::vector<Vec2> places;
  while (places.size() < 9) {
    const size_t before = particles.Particles().size();
    Step();
    // Just the newest particle is noted, so the interval has to stay long enough that one step
    // does not emit twice; otherwise a place would be skipped.
    if (particles.Particles().size() > before) places.emplace_back(particles.Particles().back().position);
  }
  // Each flies off at once, less than a frame's flight from where it began.
  const std::vector<Vec2> grid{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 0}};
  // The tolerance is under half the spacing of 1, so a particle within it cannot belong to a
  // neighbouring place.
  for (size_t i = 0; i < grid.size(); ++i) EXPECT_LT(Distance(places[i], grid[i]), 0.4f) << i;
}

TEST_F(TestScripts, AnEmitterWithoutAGridEmitsNothing) {
  SceneObject& object = Spawn(R"({"components": [
      {"type": "ParticleSystem"},
      {"type": "EmitterTest", "interval": 0.1, "emitRange": [0.5, 2], "emitSpace": [1, 1]}]})");
  // One second spans about ten intervals of 0.1, so an empty list comes from the range of 0.5
  // being narrower than the spacing, not from too short a wait.
  StepSeconds(1);
  EXPECT_TRUE(object.GetComponent<ParticleSystem>()->Particles().empty());
}

TEST_F(TestScripts, TheLightMoverDoesNothingWithoutItsLightAndMovesItWithTheArrows) {
  Spawn(R"({"components": [{"type": "interface_touch2"}]})");
  InjectInput::Key(KeyCode::RightArrow, true);
  StepSeconds(0.5f);  // No "2DLight" and no "Camera": nothing to move or take.
  // The light appears after the mover has already been running with the key held, so the mover has
  // to pick it up late.
  SceneObject& light = Spawn(R"({"name": "2DLight"})");
  StepSeconds(0.5f);
  InjectInput::Key(KeyCode::RightArrow, false);
  EXPECT_GT(light.GetTransform().Position().x, 10);
}

TEST_F(TestScripts, TheKeyLoggerWritesTheCatalogueAndThenOneLineOfItsKeys) {
  std::vector<std::string> logged;
  // The listener captures the local vector by reference. It is unsubscribed before the first
  // ASSERT, which could otherwise return early and leave the listener pointing at a dead vector.
  const ListenerId listener =
      OnLog().Subscribe([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
  Spawn(R"({"components": [{"type": "AssetKeysLogger"}]})");
  OnLog().Unsubscribe(listener);
  ASSERT_EQ(logged.size(), 2u);
  const std::string first(Assets::All().front().address);
  EXPECT_NE(logged[0].find(" [" + first + ", "), std::string::npos) << logged[0];
  // Searching backwards from position 0 can match just at the very start, so this is a prefix
  // test.
  EXPECT_EQ(logged[1].rfind("Key: " + first + " ", 0), 0u) << logged[1].substr(0, 80);
  EXPECT_TRUE(logged[1].ends_with(" " + std::string(Assets::All().back().address)));
  EXPECT_EQ(logged[1].find('\n'), std::string::npos);
}

TEST_F(TestScripts, AQuadHasFourBoundaryEdgesAndItsSharedEdgeIsInside) {
  TileColliderEdgeCheck& check = Deref(
      Spawn(R"({"components": [{"type": "TileColliderEdgeCheck"}]})").GetComponent<TileColliderEdgeCheck>());
  // Two triangles have six sides. The side between corners 1 and 2 occurs in both, once in each
  // direction, and drops out twice: 6 - 2 = 4.
  EXPECT_EQ(check.CountBoundaryEdges(std::vector{0, 1, 2, 2, 1, 3}), 4);
  // The lookup throws when the key is missing, so the shared edge must stay recorded as false
  // rather than be erased.
  EXPECT_FALSE(check.lineValid.at({2, 1}));
}

TEST_F(TestScripts, TheLineMarkerIsCentredOnItsObject) {
  SceneObject& object = Spawn(R"({"position": [1, 2], "components": [{"type": "EditorLineDrawer"}]})");
  // The line is ten long: from x = 1, five to each side gives -4 and 6, while y stays 2.
  const auto [from, to] = object.GetComponent<Quarn::Editor::EditorLineDrawer>()->Line();
  EXPECT_EQ(from, Vec2(-4, 2));
  EXPECT_EQ(to, Vec2(6, 2));
}

// The markers show in the debug lines, and only while the developer shows those.
TEST_F(TestScripts, TheMarkersDrawInTheDebugLinesWhileTheyAreShown) {
  // The settings are one shared instance, so the flag is switched off again at the end.
  DebugSettings& settings = DebugSettings::Instance();
  Spawn(R"({"position": [1, 2], "components": [{"type": "EditorLineDrawer"}]})");
  Spawn(R"({"scale": 3, "components": [{"type": "EditorCircleDrawer"}]})");
  settings.displayDebugLines = false;
  Step();
  EXPECT_EQ(DebugLines::Count(), 0);
  settings.displayDebugLines = true;
  Step();
  EXPECT_EQ(DebugLines::Count(), 1 + 32) << "the line, and the circle's 32 sides";
  settings.displayDebugLines = false;
}

// Of the two triangles of a quad, only the four outer edges are drawn.
TEST_F(TestScripts, TheEdgeCheckDrawsOnlyTheBoundaryEdges) {
  TileColliderEdgeCheck& check = Deref(
      Spawn(R"({"components": [{"type": "TileColliderEdgeCheck"}]})").GetComponent<TileColliderEdgeCheck>());
  check.mesh = std::make_shared<Mesh>();
  check.mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  check.mesh->triangles = {0, 1, 2, 2, 1, 3};
  // Counting comes before drawing because it fills the record that tells inner edges from outer
  // ones.
  check.CountBoundaryEdges(check.mesh->triangles);
  // No step clears the lines in between, so the difference is measured rather than the total.
  const int before = DebugLines::Count();
  check.DrawMarker();
  EXPECT_EQ(DebugLines::Count() - before, 4);
}

TEST_F(TestScripts, TheDpiLabelHidesAtOnceAndTellsTheDpiOnceShown) {
  SceneObject& object = Spawn(R"({"components": [{"type": "Label"}, {"type": "ShowDPI"}]})");
  EXPECT_FALSE(object.IsActive());
  Label& label = Deref(object.GetComponent<Label>());
  Step();
  EXPECT_EQ(label.Text(), "");
  object.SetActive(true);
  Step();
  EXPECT_EQ(label.Text(), fmt::format("{}", Window::Dpi())) << "no window here, so it shows 0";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Two tiles side by side make one rectangle, whose outline is its four sides however it is triangulated.
TEST_F(TestScripts, TheEdgeCheckBuildsTheTileColliderMeshAndShowsIt) {
  SceneObject& object = SceneObject::Create("Walls");
  TileMap& map = object.AddComponent<TileMap>();
  object.AddComponent<TileMapCollider>();
  MeshFilter& shown = object.AddComponent<MeshFilter>();
  TileColliderEdgeCheck& check = object.AddComponent<TileColliderEdgeCheck>();
  EXPECT_EQ(check.Test(), -1) << "nothing collides yet";
  Tile wall;
  wall.collider = TileCollider::Grid;
  map.SetTile({0, 0}, &wall);
  map.SetTile({1, 0}, &wall);
  check.setToMesh = &shown;
  const int edges = check.Test();
  EXPECT_EQ(shown.mesh, check.mesh);
  // The joint between the tiles may add corners on the long sides. Six corners would give six
  // edges, hence the comparison with the corner count and a lower bound of 4 instead of an exact
  // number.
  EXPECT_EQ(edges, check.mesh->VertexCount()) << "a simple outline has as many sides as corners";
  EXPECT_GE(edges, 4);
}

TEST_F(TestScripts, ASubtitleFadesOutOverTwoSecondsAndEnds) {
  SceneObject& object = Spawn(R"({"components": [{"type": "Label"}, {"type": "SubtitleText"},
      {"type": "TestSubtitle"}]})");
  SubtitleText& line = Deref(object.GetComponent<SubtitleText>());
  // Both references are wired by hand before the first step, since the spawned JSON leaves them
  // out.
  line.text = object.GetComponent<Label>();
  TestSubtitle& fade = Deref(object.GetComponent<TestSubtitle>());
  fade.subtitleText = &line;
  Step();
  fade.Go();
  StepSeconds(1);
  EXPECT_NEAR(line.text->color.a, 0.5f, 0.1f);
  StepSeconds(1.2f);
  // By now 2.2 seconds have passed, beyond the two of the fade, so the alpha must be exactly 0 and
  // not merely close to it.
  EXPECT_EQ(line.text->color.a, 0);
}

}  // namespace
}  // namespace game
