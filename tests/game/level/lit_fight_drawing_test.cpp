// A fight drawn by the real driver at the first window size, lights and wall shadows on, by either path: the
// one a graphics card takes, where each draw call costs the driver, and the software renderer's, which pays
// for pixels instead and draws its tiles from pictures of their cells, one call for each picture in view.
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/tile_map.h"
#include "engine/scene/scenes.h"
#include "game/level/level_play.h"

namespace game {
namespace {

constexpr int kMostDrawCallsOnACard = 64;  // bloom's passes beside the scene's
constexpr int kMostDrawCallsInSoftware = 160;

class LitFight : public engine::Drawn<LevelPlay> {};

TEST_F(LitFight, AFrameOfAnOrdinaryFightTakesFewDrawCalls) {
  ASSERT_TRUE(engine::Graphics::IsStarted());
  ASSERT_EQ(engine::Window::Size(), engine::Vec2i(1280, 720));
  ASSERT_EQ(SpawnCrowd(Deref(Generate(NormalLevels().front(), 2)), 20).size(), 20u);
  StepSeconds(2);  // they have seen the heroes, close in and shoot

  const bool cheap = engine::Graphics::TakesCheapPasses();
  const auto most = [&](bool cheapPasses) {
    engine::Graphics::SetCheapPasses(cheapPasses);
    int most = 0;
    for (int frame = 0; frame < 30; ++frame) {
      Step();
      most = std::max(most, engine::Graphics::LastFrame().drawCalls);
    }
    return most;
  };
  const int onACard = most(false);
  const int inSoftware = most(true);
  engine::Graphics::SetCheapPasses(cheap);
  RecordProperty("drawCalls", onACard);
  RecordProperty("drawCallsInSoftware", inSoftware);
  EXPECT_LE(onACard, kMostDrawCallsOnACard);
  EXPECT_LE(inSoftware, kMostDrawCallsInSoftware);
}

// Outside the rooms a view shows mostly the walls' black tops, nearer the eye, over the floor. The floor's
// solid cells under them are left out, as the lower walls' are, and the picture stays the same: to the byte
// on a graphics card's path, within a shade on the processor's.
TEST_F(LitFight, TheFloorUnderTheWallsTopsIsLeftOutOfAnUnchangedPicture) {
  ASSERT_TRUE(engine::Graphics::IsStarted());
  ASSERT_TRUE(Generate(NormalLevels().front(), 2));
  StepSeconds(1);
  std::vector<std::pair<engine::TileMapRenderer*, Ref<engine::TileMap>>> covered;
  for (engine::TileMapRenderer* renderer : engine::Scenes::FindComponents<engine::TileMapRenderer>()) {
    if (renderer->cover && renderer->Name().starts_with("Floor"))
      covered.emplace_back(renderer, renderer->cover);
  }
  ASSERT_FALSE(covered.empty());
  const bool cheap = engine::Graphics::TakesCheapPasses();
  for (const bool cheapPasses : {false, true}) {
    SCOPED_TRACE(cheapPasses ? "on the processor's path" : "on a graphics card's path");
    engine::Graphics::SetCheapPasses(cheapPasses);
    const engine::Bitmap spared = engine::Graphics::Screenshot();
    const int sparedTriangles = engine::Graphics::LastFrame().triangles;
    for (auto& [renderer, cover] : covered) renderer->cover = nullptr;
    const engine::Bitmap whole = engine::Graphics::Screenshot();
    for (auto& [renderer, cover] : covered) renderer->cover = cover;
    if (!cheapPasses) EXPECT_LT(sparedTriangles, engine::Graphics::LastFrame().triangles);
    ASSERT_EQ(spared.rgba.size(), whole.rgba.size());
    if (!cheapPasses) {
      EXPECT_TRUE(spared.rgba == whole.rgba) << "the picture changed";
      continue;
    }
    // The pictures' cells that show are joined into other rectangles, whose corners round the sampling
    // a little otherwise.
    int most = 0;
    for (size_t i = 0; i < spared.rgba.size(); ++i)
      most = std::max(most, std::abs(spared.rgba[i] - whole.rgba[i]));
    EXPECT_LE(most, 1) << "the picture changed";
  }
  engine::Graphics::SetCheapPasses(cheap);
}

}  // namespace
}  // namespace game
