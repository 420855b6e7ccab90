// The camera of a boss level frames the hero's target together with the bosses.
#include "game/ai/boss/boss_entity.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

using BossCamera = MenuTest;

TEST_F(BossCamera, TheViewTakesInTheBossesToFrameOrCentresOnOne) {
  StartARun();
  GameController& first = *GameController::Instance();
  first.GoCurrentBossLevel();
  ASSERT_TRUE(StepUntil([] { return !GameController::IsInGamePhase(); }, 5));
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  GameController& level = *GameController::Instance();
  Deref(level.bossMap.Get()).OnPlayerEnter();
  ASSERT_TRUE(StepUntil([&] { return !level.bosses.empty() && level.bosses.front(); }, 20));
  BossEntity& boss = *level.bosses.front();
  const Vec2 bossAt = boss.Position2D();
  const Vec2 target = bossAt + Vec2(-6, 2);

  bool isAllDead = true;
  boss.ShouldBeFocus = true;
  boss.ShouldBeFocusCenter = false;
  EXPECT_EQ(level.GetCameraCenterWithBoss(target, isAllDead), (target + bossAt) / 2.f) << "the midpoint";
  EXPECT_FALSE(isAllDead);

  boss.ShouldBeFocus = false;
  EXPECT_EQ(level.GetCameraCenterWithBoss(target, isAllDead), target) << "a boss left out of the frame";

  boss.ShouldBeFocusCenter = true;
  EXPECT_EQ(level.GetCameraCenterWithBoss(target, isAllDead), bossAt) << "the boss alone";

  // Without limits the view goes where it is asked.
  EXPECT_EQ(level.ClampCameraPosWithBounds(target), target);
  level.SetCameraBound({1, 0}, bossAt);
  EXPECT_LT(level.ClampCameraPosWithBounds(bossAt + Vec2(100, 0)).x, bossAt.x)
      << "the view's edge stays at the limit";
  EXPECT_EQ(level.ClampCameraPosWithBounds(bossAt + Vec2(100, 7)).y, bossAt.y + 7) << "y is free";
}

// The framed boss may draw the view only so far from the hero: the way to it is shortened to 5 high, then to
// 8 wide, along its own direction.
TEST_F(BossCamera, TheWayToTheBossIsShortenedAlongItsDirection) {
  StartARun();
  GameController::Instance()->GoCurrentBossLevel();
  ASSERT_TRUE(StepUntil([] { return !GameController::IsInGamePhase(); }, 5));
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  GameController& level = *GameController::Instance();
  Deref(level.bossMap.Get()).OnPlayerEnter();
  ASSERT_TRUE(StepUntil([&] { return !level.bosses.empty() && level.bosses.front(); }, 20));
  BossEntity& boss = *level.bosses.front();
  boss.ShouldBeFocusCenter = true;  // the centre of the frame is the boss alone
  level.IsCameraLookBoss = true;
  for (const Vec2i& side : {Vec2i(1, 0), Vec2i(-1, 0), Vec2i(0, 1), Vec2i(0, -1)})
    level.ClearCameraBound(side);
  struct Case {
    Vec2 toBoss;
    Vec2 framed;
  };
  for (const Case& each :
       {Case{{-12, 10}, {-6, 5}}, Case{{20, -5}, {8, -2}}, Case{{24, 12}, {8, 4}}, Case{{3, -2}, {3, -2}}}) {
    SCOPED_TRACE(fmt::format("the boss at {},{}", each.toBoss.x, each.toBoss.y));
    const Vec2 hero = boss.Position2D() - each.toBoss;
    level.SetPlayerCameraPos(hero, hero, /*updateImmediately=*/true, /*dontSmooth=*/true);
    const Vec2 framed = Deref(level.cameraTarget.Get()).Position2D();
    EXPECT_NEAR(framed.x - hero.x, each.framed.x, 1e-3f);
    EXPECT_NEAR(framed.y - hero.y, each.framed.y, 1e-3f);
  }
}

}  // namespace
}  // namespace game
