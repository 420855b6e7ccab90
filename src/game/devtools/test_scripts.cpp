/*
 * Implements independent scene components, each driven by its own lifecycle calls, for trying out
 * loading, subtitles, particles, input and debug drawing. The drawing components ask MarkersShown
 * on every frame before they draw. Two components depend on an earlier call: TestSubtitle fades
 * only after Go, and TileColliderEdgeCheck draws from the mesh and the edge table that Test leaves
 * behind.
 */
#include "game/devtools/test_scripts.h"

#include "engine/animation/frame_animator.h"
#include "engine/assets/assets.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/tile_map_collider.h"
#include "engine/platform/devices.h"
#include "engine/platform/window.h"
#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scenes.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/ui/subtitles/subtitle_player.h"

namespace game {
namespace {

// The markers and the edge check show where the developer asks for the debug lines.
bool MarkersShown() { return DebugSettings::Instance().displayDebugLines; }

constexpr int kCircleSides = 32;
// Counts positions in the index list, not triangles: starts 0, 3 and so on up to 498 make at most
// 167 triangles.
constexpr size_t kDrawnTriangleStarts = 500;
constexpr Color kEdgeColor{0, 0, 1, 1};

}  // namespace

ENGINE_DESCRIBE(Test3SceneController) { type.Base<Component>(); }
ENGINE_DESCRIBE(AssetKeysLogger) { type.Base<Component>(); }
ENGINE_DESCRIBE(TestSubtitle) {
  type.Base<Component>();
  ENGINE_FIELDS(subtitleText);
}
ENGINE_DESCRIBE(Test) {
  type.Base<Component>();
  ENGINE_FIELDS(sr, scd, spriteIndex);
}
ENGINE_DESCRIBE(EmitterTest) {
  type.Base<Component>();
  ENGINE_FIELDS(interval, emitRange, emitSpace);
}
ENGINE_DESCRIBE(interface_touch) {
  type.Base<Component>();
  ENGINE_FIELDS(cLight, cubeL, lightCount);
}
ENGINE_DESCRIBE(interface_touch2) {
  type.Base<interface_touch>();
  ENGINE_FIELDS(cam);
}
ENGINE_DESCRIBE(LifecycleEventLogger) { type.Base<Component>(); }
ENGINE_DESCRIBE(TileColliderEdgeCheck) {
  type.Base<Component>();
  ENGINE_FIELDS(setToMesh);
}
ENGINE_DESCRIBE(TileColliderEdgeCheck::IntPair) { ENGINE_FIELDS(a, b); }
namespace Quarn::Editor {
ENGINE_DESCRIBE(EditorCircleDrawer) {
  type.Base<Component>();
  ENGINE_FIELDS(color);
}
ENGINE_DESCRIBE(EditorLineDrawer) {
  type.Base<Component>();
  ENGINE_FIELDS(color, isVertical, length);
}
}  // namespace Quarn::Editor
namespace Quarn::Dev {
ENGINE_DESCRIBE(DevNote) {
  type.Base<Component>();
  ENGINE_FIELDS(note, note2);
}
}  // namespace Quarn::Dev
ENGINE_DESCRIBE(EnableCheck) { type.Base<Component>(); }
ENGINE_DESCRIBE(ShowDPI) { type.Base<Component>(); }
ENGINE_DESCRIBE(DebugTestMonsterSprite) {
  type.Base<Component>();
  ENGINE_FIELDS(spriteController, sprite);
}

void Test3SceneController::LoadDung(int levelId) { StartRoutine(Preload(false, levelId)); }
void Test3SceneController::LoadMenu() { StartRoutine(Preload(true, 0)); }

// The parameters are taken by value and `report` is a local of the coroutine, so all of them
// outlast the waits. `levelId` plays no part when `menu` is set.
Routine Test3SceneController::Preload(bool menu, int levelId) {
  const auto report = [](float progress) { LogInfo("{} Load Progress {}", Clock::UnscaledTime(), progress); };
  if (menu) {
    co_await ResourceManager::PreLoadResourcesForMenu(report);
  } else {
    co_await ResourceManager::PreLoadResourcesForDung(levelId, report, /*isGuidance=*/false);
  }
}

// The catalogue is open before any scene, so the asset system is ready as the logger is made.
void AssetKeysLogger::OnCreate() {
  // Views rather than copies, so the catalogue's text has to stay in place until both lines are
  // logged.
  std::vector<std::string_view> keys;
  for (const AssetEntry& entry : Assets::All()) keys.push_back(entry.address);
  LogInfo("{} [{}]", Clock::Time(), fmt::join(keys, ", "));
  // The whole catalogue on one line, each key after a blank.
  std::string line = "Key:";
  for (const std::string_view key : keys) line.append(" ").append(key);
  LogInfo("{}", line);
}

// The effects come from the preset, so they are made before they are started.
void TestSubtitle::OnStart() {
  if (!subtitleText) return;
  subtitleText->ApplyPreset(nullptr, subtitleText->preset);
  subtitleText->OnStart();
}

// Calling it again during a fade starts the two seconds afresh.
void TestSubtitle::Go() {
  remaining = 2;
  going = true;
}

void TestSubtitle::OnFrame() {
  // The countdown stands still while the subtitle or its text is missing, and goes on from there
  // later.
  if (!going || !subtitleText || !subtitleText->text) return;
  // Stopping at 0 keeps the alpha from going negative. With 1.5 seconds left the alpha is 0.75.
  remaining = std::max(0.f, remaining - Clock::DeltaTime());
  subtitleText->text->SetAlpha(remaining / 2);
  if (remaining > 0) return;
  // Cleared as the fade ends, so OnEnd is called once for each completed fade.
  going = false;
  subtitleText->OnEnd();
}

void Test::OnCreate() {
  // Replaces whatever the described field held with the object's own renderer, and adds one where
  // there is none.
  sr = GetComponent<SpriteRenderer>();
  if (!sr) sr = &Object().AddComponent<SpriteRenderer>();
}

void Test::Validate() const {
  // std::ssize is signed, so the comparison with the int index stays a signed one.
  if (scd && spriteIndex >= 0 && spriteIndex < std::ssize(scd->sprites)) LogInfo("valid");
}

void EmitterTest::OnStart() {
  // A spacing of 0 makes no grid.
  emitNumX = emitSpace.x > 0 ? static_cast<int>(emitRange.x / emitSpace.x) : 0;
  // The division is cut down to whole cells: a range of 10 with a spacing of 3 gives 3 rows.
  emitNumY = emitSpace.y > 0 ? static_cast<int>(emitRange.y / emitSpace.y) : 0;
  time = 0;
}

void EmitterTest::OnFrame() {
  time += Clock::DeltaTime();
  if (time < interval) return;
  // Restarts from 0 and drops the excess, so a long frame still emits no more than one particle.
  time = 0;
  ParticleSystem* particles = GetComponent<ParticleSystem>();
  // A column count of 0 must not get past here, since the position below divides by it.
  if (!particles || emitNumX < 1 || emitNumY < 1) return;
  // Walks the grid row by row. With 4 columns, a `current` of 6 gives column 2 of row 1.
  const Vec3 at{emitSpace.x * static_cast<float>(current % emitNumX),
                emitSpace.y * static_cast<float>(current / emitNumX), 0};
  if (Particle* particle = particles->EmitAt(at)) {
    // The angle turns counter-clockwise from straight up: 0 degrees flies up and 90 flies left, at
    // a speed of 14 either way.
    const float angle = glm::radians(Random::Range(0.f, 360.f));
    particle->velocity = Vec3(-std::sin(angle), std::cos(angle), 0) * 14.f;
  }
  // Moves on even when no particle was given, and returns to the first point after the last.
  if (++current >= emitNumX * emitNumY) current = 0;
}

void interface_touch::OnFrame() {
  // Looked up on every frame, so the light may appear or vanish while the scene runs.
  SceneObject* light = Scenes::Find("2DLight");
  if (!light) return;
  // The usual horizontal and vertical axes: the arrows, or A, D, S and W.
  const auto axis = [](std::initializer_list<KeyCode> less, std::initializer_list<KeyCode> more) {
    const auto held = [](std::initializer_list<KeyCode> keys) {
      return std::ranges::any_of(keys, [](KeyCode key) { return Keyboard::IsHeld(key); });
    };
    // Gives -1, 0 or 1; holding both directions cancels out.
    return static_cast<float>(held(more)) - static_cast<float>(held(less));
  };
  const Vec2 input{axis({KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}),
                   axis({KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W})};
  Transform& transform = light->GetTransform();
  // The axes are not normalised together, so a diagonal covers 30 units a second on each, about 42
  // in all.
  transform.SetPosition(transform.Position() + Vec3(input * (30 * Clock::DeltaTime()), 0));
}

void interface_touch2::OnStart() {
  if (SceneObject* camera = Scenes::Find("Camera")) cam = camera->GetComponent<Camera>();
}

void LifecycleEventLogger::Tell(std::string_view event) const { LogWarning("{} {}", Object().name, event); }
void LifecycleEventLogger::OnCreate() { Tell("Awake"); }
void LifecycleEventLogger::OnStart() { Tell("Start"); }
void LifecycleEventLogger::OnEnable() { Tell("OnEnable"); }
void LifecycleEventLogger::OnDisable() { Tell("OnDisable"); }
void LifecycleEventLogger::OnDestroy() { Tell("OnDestroy"); }

int TileColliderEdgeCheck::Test() {
  const TileMapCollider* collider = GetComponent<TileMapCollider>();
  // A new mesh on each run, so one handed out earlier is not rebuilt under its holder.
  mesh = std::make_shared<Mesh>();
  if (!collider || !collider->BuildMesh(*mesh)) return -1;
  LogInfo("mesh {}", mesh->VertexCount());
  // Shared, not copied: the filter and DrawMarker use the same mesh.
  if (setToMesh) setToMesh->mesh = mesh;
  return CountBoundaryEdges(mesh->triangles);
}

// Edges are matched by vertex index, not by position, so two triangles share an edge only if they
// share its vertices. For the triangles 0, 1, 2 and 0, 2, 3 the table gets five edges; 0-2 comes
// up twice and is ruled out, which leaves 4.
int TileColliderEdgeCheck::CountBoundaryEdges(std::span<const int> indices) {
  lineValid.clear();
  const auto enter = [this](int first, int second) {
    // try_emplace leaves an existing entry alone, so a second sighting turns it false, and further
    // ones keep it so.
    const auto [entry, isNew] = lineValid.try_emplace(IntPair(first, second), true);
    if (!isNew) entry->second = false;
  };
  // Adding to `i` instead of subtracting from the unsigned size keeps an empty list from wrapping
  // round. One or two leftover indices are ignored.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    enter(indices[i], indices[i + 1]);
    enter(indices[i + 1], indices[i + 2]);
    enter(indices[i], indices[i + 2]);
  }
  const auto edges = std::ranges::count_if(lineValid, [](const auto& entry) { return entry.second; });
  LogInfo("edge {}", edges);
  return static_cast<int>(edges);
}

void TileColliderEdgeCheck::OnFrame() {
  if (MarkersShown()) DrawMarker();
}

// Relies on `lineValid` belonging to `mesh`: calling CountBoundaryEdges with another list changes
// which edges are drawn.
void TileColliderEdgeCheck::DrawMarker() const {
  if (!mesh) return;
  const std::vector<int>& indices = mesh->triangles;
  const auto line = [&](int first, int second) {
    const auto valid = lineValid.find(IntPair(first, second));
    if (valid == lineValid.end() || !valid->second) return;
    // Transformed at each draw, so the lines follow the object. An index outside the vertices
    // throws.
    const auto at = [&](int index) { return GetTransform().TransformPoint(mesh->vertices.at(index)); };
    DebugLines::Line(at(first), at(second), kEdgeColor);
  };
  for (size_t i = 0; i < kDrawnTriangleStarts && i + 2 < indices.size(); i += 3) {
    line(indices[i], indices[i + 1]);
    line(indices[i + 1], indices[i + 2]);
    line(indices[i], indices[i + 2]);
  }
}

void Quarn::Editor::EditorCircleDrawer::OnFrame() {
  if (MarkersShown()) DrawMarker();
}

void Quarn::Editor::EditorCircleDrawer::DrawMarker() const {
  const Vec3 centre = GetTransform().Position();
  // The local x scale is the radius, and a parent's scale has no part in it.
  const float radius = GetTransform().LocalScale().x;
  for (int side = 0; side < kCircleSides; ++side) {
    const auto point = [&](int at) {
      return centre + Vec3(DirectionOf(360.f * static_cast<float>(at) / kCircleSides) * radius, 0);
    };
    // The last side ends at point 32, which is 360 degrees, and so closes the circle.
    DebugLines::Line(point(side), point(side + 1), color);
  }
}

// Leaves the object's rotation and scale out. A length of 10 across at (3, 4) runs from (-2, 4) to
// (8, 4).
std::pair<Vec2, Vec2> Quarn::Editor::EditorLineDrawer::Line() const {
  const Vec2 centre = GetTransform().Position();
  const Vec2 half = isVertical ? Vec2(0, length / 2) : Vec2(length / 2, 0);
  return {centre - half, centre + half};
}

void Quarn::Editor::EditorLineDrawer::OnFrame() {
  if (MarkersShown()) DrawMarker();
}

void Quarn::Editor::EditorLineDrawer::DrawMarker() const {
  const auto [from, to] = Line();
  const float z = GetTransform().Position().z;
  DebugLines::Line(Vec3(from, z), Vec3(to, z), color);
}

// Being hidden here puts OnStart off, so the value is read when the object is first shown.
void ShowDPI::OnCreate() { Object().SetActive(false); }

void ShowDPI::OnStart() {
  if (Label* label = GetComponent<Label>()) label->SetText(fmt::format("{}", Window::Dpi()));
}

}  // namespace game
