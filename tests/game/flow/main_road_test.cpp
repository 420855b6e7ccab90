// A run as a new player starts it: from the title through the hero pick into the first level, with the keys.
#include <gmock/gmock.h>

#include "engine/animation/skeleton_animation.h"
#include "engine/render/sorting.h"
#include "engine/render/tile_map.h"
#include "game/flow/game_controller.h"
#include "game/player/player_entity.h"
#include "game/ui/menu_test.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

class MainRoad : public MenuTest {
 protected:
  void SetUp() override {
    warnings = OnLog().Subscribe([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Warning) warned.emplace_back(message);
    });
    MenuTest::SetUp();
  }
  void TearDown() override {
    OnLog().Unsubscribe(warnings);
    MenuTest::TearDown();
  }

  static void Tap(KeyCode key) {
    InjectInput::Key(key, true);
    StepSeconds(0.05f);
    InjectInput::Key(key, false);
    Settle();
  }

  // New run, skip the tutorial, the first two heroes, the offered difficulty.
  static void StartARun() {
    for (const KeyCode key : {KeyCode::Return, KeyCode::R, KeyCode::Return, KeyCode::RightArrow,
                              KeyCode::Return, KeyCode::Return, KeyCode::Return}) {
      Tap(key);
    }
    ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  }

  static std::vector<Renderer*> Drawn() {
    std::vector<Renderer*> drawn;
    for (Renderer* renderer : Scenes::FindComponents<Renderer>()) {
      if (renderer->IsEnabled() && renderer->IsVisible()) drawn.push_back(renderer);
    }
    return drawn;
  }

  std::vector<std::string> warned;
  ListenerId warnings{};
};

TEST_F(MainRoad, TheFirstLevelDrawsItsFloorBelowItsWallsAndTheHero) {
  StartARun();
  StepSeconds(1);
  EXPECT_THAT(warned, testing::Each(testing::Not(testing::HasSubstr("sorting layer"))));
  EXPECT_THAT(warned, testing::Each(testing::Not(testing::HasSubstr("missing RenderObject"))));

  const auto rank = [](const Renderer& renderer) { return SortingLayers::Rank(renderer.sortingLayer); };
  std::optional<int> floor, walls;
  for (Renderer* renderer : Drawn()) {
    if (!dynamic_cast<TileMapRenderer*>(renderer)) continue;
    const std::string& name = renderer->Object().name;
    if (name.starts_with("Floor_")) floor = std::max(floor.value_or(rank(*renderer)), rank(*renderer));
    if (name.starts_with("OutWall")) walls = std::min(walls.value_or(rank(*renderer)), rank(*renderer));
  }
  ASSERT_TRUE(floor && walls) << "the floor and walls around the hero are in view";
  EXPECT_LT(*floor, *walls);

  PlayerEntity& hero = Deref(GameController::MyPlayer());
  const SkeletonAnimation& body = Deref(Deref(hero.skeletonSprite.Get()).skeleton.Get());
  EXPECT_TRUE(body.IsVisible());
  EXPECT_LT(*floor, rank(body)) << "the hero stands on the floor, not under it";

  const Vec2 start = hero.Position();
  InjectInput::Key(KeyCode::D, true);
  StepSeconds(1);
  InjectInput::Key(KeyCode::D, false);
  EXPECT_GT(hero.Position().x, start.x + 1) << "holding D walks to the right";
}

}  // namespace
}  // namespace game
