// The developers' test levels: the monster hall and the hall of every level's drops.
#include "engine/core/log.h"
#include "game/data/data_manager.h"
#include "game/devtools/debug_action.h"
#include "game/devtools/monster_test_controller.h"
#include "game/devtools/test_drops_level_gap.h"
#include "game/effects/passive_controller.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/items/select_from_two_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/enemy.h"
#include "game/ui/menu_test.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Enters the developers' test levels with chosen settings and checks what stands in them over
// stepped game time. The tests write the shared DebugSettings first, then Enter jumps to the level
// and waits until it plays; LiveEnemies and the level's controller then show what was made. Later
// fixtures reuse the same helpers for the older monster scene and for a long run of each level.
// Enter can fail with an ASSERT, which leaves only Enter, so each call is wrapped in
// ASSERT_NO_FATAL_FAILURE.
class TestScenes : public MenuTest {
 protected:
  // Starts the test level of that kind as the developer settings' jump does.
  static void Enter(SpecialLevelType kind) {
    DebugSettings::Instance().playSpecialLevel = kind;
    DebugSettings::TempJumpLevel = true;
    Game::GoToMainGameScene();
    // Taken after the jump is asked for, so the wait ends only when a newer scene is up. Without
    // it, a test that enters from a level already in play could pass the other two conditions on
    // the old scene.
    const int generation = Scenes::Generation();
    ASSERT_TRUE(StepUntil(
        [&] {
          return Scenes::Generation() > generation && !Scenes::IsLoading() && GameController::IsInGamePhase();
        },
        40));
    StepSeconds(0.5f);
  }
  // Gathered afresh on each call from the views in the scene; a view without an entity, or with a
  // dead one, is left out. The pointers are for use at once, not to be kept across steps in which
  // monsters may die.
  static std::vector<EnemyEntity*> LiveEnemies() {
    std::vector<EnemyEntity*> enemies;
    for (Enemy* view : Scenes::FindComponents<Enemy>()) {
      EnemyEntity* enemy = view->Entity();
      if (enemy && !enemy->IsDead()) {
        enemies.push_back(enemy);
      }
    }
    return enemies;
  }
  static int FirstMonster() { return Game::Data().monsters.begin()->first; }
};

TEST_F(TestScenes, TheMonsterHallPlacesTheHeroAndTheChosenMonstersAndKeepsMakingThem) {
  DebugSettings& settings = DebugSettings::Instance();
  settings.testEnemyIds = {{FirstMonster(), 3}, {FirstMonster(), 0}};
  // The waits below are measured against this one second: two steps fall short of it, 1.5 seconds
  // pass it once, and 2 seconds give a wrongly revived monster time to show.
  settings.testEnemeyGenerateInterval = 1;
  settings.enableGod = true;
  ASSERT_NO_FATAL_FAILURE(Enter(SpecialLevelType::MonsterTest));
  EXPECT_EQ(Game::Session().GetSpecialLevelType(), SpecialLevelType::MonsterTest);
  MonsterTestControllerNew& test = Deref(MonsterTestControllerNew::Instance);
  EXPECT_LT(Distance(GameController::MyPlayer()->Position2D(), test.playerSpawnPoint->Position2D()), 0.5f);
  ASSERT_EQ(LiveEnemies().size(), 3u) << "a count of 0 makes none";
  for (EnemyEntity* enemy : LiveEnemies())
    EXPECT_LT(Distance(enemy->Position2D(), test.enemySpawnPoint->Position2D()), 8);

  LiveEnemies().front()->ForceDie();
  Step(2);
  EXPECT_EQ(LiveEnemies().size(), 2u);
  StepSeconds(1.5f);
  EXPECT_EQ(LiveEnemies().size(), 3u) << "a dead monster comes back after the interval";

  // Makes the settings' list once more beside those alive: 3 + 3 = 6.
  DebugAction::DoFunction("Action_CreateTestEnemies");
  EXPECT_EQ(LiveEnemies().size(), 6u);
  DebugAction::DoFunction("Action_KillTestEnemies");
  StepSeconds(2);
  EXPECT_TRUE(LiveEnemies().empty()) << "those killed by the button stay dead";

  // Cleared away, the monsters' entries go at the next look, and none comes back.
  DebugAction::DoFunction("Action_CreateTestEnemies");
  Step();
  // The six killed above have left the list too, or it would hold 9 entries here.
  ASSERT_EQ(test.Enemies().size(), 3u);
  DebugAction::DoFunction("Action_ClearTestEnemies");
  StepSeconds(2);
  EXPECT_TRUE(test.Enemies().empty());
  EXPECT_TRUE(LiveEnemies().empty());
}

// Each monster as the settings make it: an elite, scaled to the health asked for, with the effects given.
TEST_F(TestScenes, TheMonsterHallMakesItsMonstersAsTheSettingsAsk) {
  DebugSettings& settings = DebugSettings::Instance();
  settings.testEnemyIds = {{FirstMonster(), 1}};
  settings.testEnemyElite = true;
  settings.setTestEnemyHp = true;
  settings.testEnemyHp = 50;
  settings.testEnemyAddingEffectOnStart = true;
  settings.testEnemyAddingEffectIDs = {10102};
  settings.enableGod = true;
  ASSERT_NO_FATAL_FAILURE(Enter(SpecialLevelType::MonsterTest));
  ASSERT_EQ(LiveEnemies().size(), 1u);
  EnemyEntity& made = *LiveEnemies().front();
  EXPECT_TRUE(made.IsElite());
  EXPECT_NEAR(made.HpMax(), 50, 1) << "scaled, and truncated";
  EXPECT_NEAR(made.Hp(), 50, 1);
  EXPECT_TRUE(made.GetPassiveController()->HaveEffectId(10102));

  // A health of 0 asks for nothing, though the switch is on.
  settings.testEnemyHp = 0;
  DebugAction::DoFunction("Action_CreateTestEnemies");
  Step();
  const auto& enemies = Deref(MonsterTestControllerNew::Instance).Enemies();
  ASSERT_EQ(enemies.size(), 2u);
  // The new monster is the last entry. The check tells something only because the first monster's
  // own health as an elite is above 50; other monster data could make it fail without a fault in
  // the switch.
  EXPECT_GT(enemies.back()->HpMax(), 50);
}

TEST_F(TestScenes, TheMonsterHallIsForgottenWhenLeftAndItsButtonsThenDoNothing) {
  DebugSettings::Instance().testEnemyIds = {{FirstMonster(), 1}};
  ASSERT_NO_FATAL_FAILURE(Enter(SpecialLevelType::MonsterTest));
  ASSERT_TRUE(MonsterTestControllerNew::Instance);
  ASSERT_NO_FATAL_FAILURE(Enter(SpecialLevelType::NewGame));
  // Entering another level must reset the pointer, or the button's function called next would
  // reach into a hall that is gone. That call has no result to compare; returning at all is the
  // check.
  EXPECT_FALSE(MonsterTestControllerNew::Instance);
  (*DebugSettings::StaticType().FindFunction("Action_KillTestEnemies"))(&DebugSettings::Instance());
}

TEST_F(TestScenes, TheDropHallFillsEachLevelsRoomAsTheHeroWalksIn) {
  DebugSettings::Instance().jumpLevelId = 103;
  // The hall is built in the stages of any level, and says its size before and after the grid takes it.
  std::vector<std::string> sizes;
  // Subscribed before entering, because the messages come while the level is being built; the
  // listener writes into the local vector, so it must go before the vector does.
  const engine::ListenerId listener =
      engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view message) {
        if (message.starts_with("size ")) sizes.emplace_back(message);
      });
  ASSERT_NO_FATAL_FAILURE(Enter(SpecialLevelType::TestDrops));
  engine::OnLog().Unsubscribe(listener);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_TRUE(sizes[0].starts_with("size 1 ")) << sizes[0];
  // Cuts "size 1 " (7 characters) from the first message and "size " (5) from the second. For
  // example, "size 1 40 20" and "size 40 20" both leave "40 20", so the grid kept the size the
  // hall was built with.
  EXPECT_EQ(sizes[0].substr(7), sizes[1].substr(5));
  EXPECT_EQ(Game::Session().GetSpecialLevelType(), SpecialLevelType::TestDrops);
  const std::vector<TestDropsLevelGap*> gaps = Scenes::FindComponents<TestDropsLevelGap>();
  ASSERT_EQ(gaps.size(), 2u) << "a room for each level before 1-3";
  // Boxes, stands, shop goods and items: whatever stands in the hall but its walls and decorations.
  const auto loot = [] {
    return std::ranges::count_if(
        ObjectsManager::Instance()->GetAllActiveEntities(), [](RenderEntity* entity) {
          return dynamic_cast<ItemEntity*>(entity) || dynamic_cast<TreasureBoxEntity*>(entity) ||
                 dynamic_cast<SelectFromTwoEntity*>(entity);
        });
  };
  // The rooms stay empty until the hero comes; loot made on loading would show here.
  EXPECT_EQ(loot(), 0);
  // Walked through the first doorway, as a player does.
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  const float doorway = gaps.front()->GetTransform().Position().x;
  InjectInput::Key(KeyCode::D, true);
  // Two units past the doorway, so that the hero has surely crossed it before the key is let go.
  ASSERT_TRUE(StepUntil([&] { return hero.Position().x > doorway + 2; }, 10));
  InjectInput::Key(KeyCode::D, false);
  StepSeconds(0.5f);
  const auto filled = loot();
  EXPECT_GT(filled, 0);
  // Through it again, back and forth: the room is filled once.
  hero.SetPosition(gaps.front()->GetTransform().Position() - Vec3(3, 0, 0));
  // Half a second on each side lets the game see the hero outside and then in the doorway again;
  // two moves in one step would show it only the last position.
  StepSeconds(0.5f);
  hero.SetPosition(gaps.front()->GetTransform().Position());
  StepSeconds(0.5f);
  EXPECT_EQ(loot(), filled);
}

// The older test is a scene of its own, entered from a run, whose heroes it makes again itself.
class OlderMonsterScene : public TestScenes {
 protected:
  static void EnterTheScene() {
    StartARun();
    Scenes::Load("monster_test");
    // The run just started is already in the game phase, so the phase alone would end the wait too
    // early; the controller's instance shows that the scene asked for has come.
    ASSERT_TRUE(StepUntil(
        [] {
          return MonsterTestController::Instance && !Scenes::IsLoading() && GameController::IsInGamePhase();
        },
        40));
    StepSeconds(0.5f);
  }
};

TEST_F(OlderMonsterScene, BuildsItsHallAsItStandsAndKeepsMakingTheMonsters) {
  DebugSettings& settings = DebugSettings::Instance();
  settings.testEnemyIds = {{FirstMonster(), 2}};
  // The older scene's tests turn this on, which those of the newer hall do not, and it stays on
  // through the kill below: the monsters must stay dead in spite of it.
  settings.testEnemyKeepGenerating = true;
  settings.testEnemeyGenerateInterval = 1;
  settings.enableGod = true;
  ASSERT_NO_FATAL_FAILURE(EnterTheScene());
  MonsterTestController& test = *MonsterTestController::Instance;
  EXPECT_LT(Distance(GameController::MyPlayer()->Position2D(), test.playerSpawnPoint->Position2D()), 0.5f);
  EXPECT_EQ(LiveEnemies().size(), 2u);
  LiveEnemies().front()->ForceDie();
  StepSeconds(1.5f);
  EXPECT_EQ(LiveEnemies().size(), 2u) << "the dead one came back";
  test.KillEnemies();
  StepSeconds(2);
  EXPECT_TRUE(LiveEnemies().empty());
}

TEST_F(OlderMonsterScene, PlaysAMinuteWithoutAnError) {
  DebugSettings& settings = DebugSettings::Instance();
  settings.testEnemyIds = {{FirstMonster(), 4}};
  settings.testEnemyKeepGenerating = true;
  settings.enableGod = true;
  ASSERT_NO_FATAL_FAILURE(EnterTheScene());
  // Stepped a second at a time, so a failure names the second in which the game left its phase.
  for (int second = 0; second < 60; ++second) {
    StepSeconds(1);
    ASSERT_TRUE(GameController::IsInGamePhase()) << second;
  }
}

// A minute of each, with the hero standing among the monsters, must pass without an error.
class AMinuteIn : public TestScenes, public testing::WithParamInterface<SpecialLevelType> {};

TEST_P(AMinuteIn, TheTestLevelPlaysWithoutAnError) {
  DebugSettings& settings = DebugSettings::Instance();
  settings.testEnemyIds = {{FirstMonster(), 4}};
  // Matters to the drop hall alone, which has a room for each level before this one: here a single
  // room, for 101. The monster ids above serve the other level.
  settings.jumpLevelId = 102;
  settings.enableGod = true;
  ASSERT_NO_FATAL_FAILURE(Enter(GetParam()));
  for (int second = 0; second < 60; ++second) {
    StepSeconds(1);
    ASSERT_TRUE(GameController::IsInGamePhase()) << second;
  }
  // The level's own clock must have run with the steps; a level standing still could stay in its
  // phase for the whole minute. One second of the 60 is left as slack.
  EXPECT_GE(GameController::Instance()->LevelTime, 59.f);
}

// The enumerator's name ends each test's name, so a failure tells which of the two levels it was.
INSTANTIATE_TEST_SUITE_P(EachTestLevel, AMinuteIn,
                         testing::Values(SpecialLevelType::MonsterTest, SpecialLevelType::TestDrops),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
}  // namespace game
