// A boss fight begins with the hero and the boss apart and both in view, the hero above the skill bar.
#include "game/ai/boss/boss_entity.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/objects/areas/trigger_collider.h"
#include "game/player/player_entity.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

using BossStage = MenuTest;

TEST_F(BossStage, TheFightBeginsApartAndInView) {
  StartARun();
  for (const int levelId : {104, 204, 304, 407}) {
    SCOPED_TRACE(fmt::format("level {}", levelId));
    GameController::Instance()->GoLevelById(levelId);
    // The old level may still be in its game phase right after the call, so the phase has to be
    // seen to end first; otherwise the second wait would pass at once on the level being left.
    ASSERT_TRUE(StepUntil([] { return !GameController::IsInGamePhase(); }, 5));
    ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
    GameController& level = *GameController::Instance();
    ASSERT_TRUE(StepUntil([&] { return level.IsGameReadyForSave; }));
    BossMap& arena = Deref(level.bossMap.Get());
    PlayerEntity& hero = Deref(GameController::MyPlayer());
    hero.AddDynamicFlag(ObjectDynamicFlag::Invincible);
    // The hero is put on the two triggers in turn, with half a second between, so that the first
    // is met before he is moved on to the second.
    hero.SetPosition(Deref(arena.triggerBeforeEnter.Get()).GetTransform().Position2D());
    StepSeconds(0.5f);
    hero.SetPosition(Deref(arena.triggerAfterEnter.Get()).GetTransform().Position2D());
    ASSERT_TRUE(StepUntil([&] { return arena.enterred; }, 30));
    ASSERT_FALSE(level.bosses.empty());
    BossEntity& boss = Deref(level.bosses.front().Get());
    // As the card shows, and once it has gone.
    for (const float wait : {1.f, 2.f}) {
      // The waits add up: the view is checked 1 second after the entering and again at 3.
      StepSeconds(wait);
      const float height = level.cameraRangeSize.y;
      // Size counts as a radius from the centre: at y 5 with size 1 his lowest point is 4.
      const float heroBottom = hero.Position2D().y - hero.Size();
      EXPECT_LT(boss.Position2D().y, level.cameraRangeTo.y) << "the boss in view, after " << wait;
      EXPECT_GE(heroBottom, level.cameraRangeFrom.y + 0.14f * height) << "the hero above the skill bar";
    }
    // The gap is measured between edges: centres 9 apart with sizes 1 and 2 leave 6.
    EXPECT_GT(Distance(hero.Position2D(), boss.Position2D()) - hero.Size() - boss.Size(), 4) << "apart";
  }
}

}  // namespace
}  // namespace game
