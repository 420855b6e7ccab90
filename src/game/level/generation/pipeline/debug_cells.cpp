// What a developer can see of the build over the floor of a level in play: how open each cell is, and the
// cells that each group of monsters was given.

#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/level/generation/pipeline/level_generator_new.h"

namespace game {
namespace {

constexpr float kAlpha = 0.45f;
constexpr float kGoldenAngle = 0.618034f;  // spreads the groups' hues round the wheel
constexpr float kCentreShrink = 0.3f;      // of a cell, on each side

// Only what the camera sees, so that a large level costs a debug frame no more than a small one.
struct ShownCells {
  const MapData& map;
  const engine::Camera& camera;

  void Paint(IntVector2 cell, Color color, float shrink = 0) const {
    const Vec2 from = map.PointToRealPosition(cell) + map.tileSize * shrink;
    const Vec2 to = map.PointToRealPosition(cell + IntVector2{1, 1}) - map.tileSize * shrink;
    if (!camera.Sees(Bounds::FromMinMax(from, to))) return;
    engine::DebugLines::Box(Vec3(from, 0), Vec3(to, 0), color);
  }
};

}  // namespace

void LevelGeneratorNew::DrawDebugCells() const {
  const DebugSettings& settings = DebugSettings::Instance();
  if (!settings.drawMapLinkValue && !settings.drawMapEnemyGroup) return;
  const engine::Camera* camera = engine::Camera::Main();
  if (!map || !camera) return;
  const ShownCells shown{*map, *camera};

  // From blue for a cell at a wall to red for the most open one.
  if (settings.drawMapLinkValue && !linkValue.empty()) {
    const int64_t most = std::max<int64_t>(*std::ranges::max_element(linkValue), 1);
    for (int x = 0; x < linkValue.Width(); ++x) {
      for (int y = 0; y < linkValue.Height(); ++y) {
        const int64_t value = linkValue(x, y);
        if (value <= 0) continue;
        const float share = static_cast<float>(value) / static_cast<float>(most);
        shown.Paint({x, y}, Color::FromHsv({(1 - share) * 2 / 3, 0.9f, 1}, kAlpha));
      }
    }
  }
  // A hue for each group; its centre is marked brighter.
  if (settings.drawMapEnemyGroup) {
    for (size_t index = 0; index < enemyGroups.size(); ++index) {
      const EnemyGroup& group = *enemyGroups[index];
      const float hue = std::fmod(static_cast<float>(index) * kGoldenAngle, 1.0f);
      for (IntVector2 cell : group.points) shown.Paint(cell, Color::FromHsv({hue, 0.8f, 0.9f}, kAlpha));
      shown.Paint(group.center, Color::FromHsv({hue, 0.3f, 1}, 1), kCentreShrink);
    }
  }
}

}  // namespace game
