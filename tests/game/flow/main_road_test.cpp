// A run as a new player starts it: from the title through the hero pick into the first level, with the keys.
#include <gmock/gmock.h>

#include "engine/animation/skeleton_animation.h"
#include "engine/render/camera.h"
#include "engine/render/sorting.h"
#include "engine/render/tile_map.h"
#include "engine/ui/ui_events.h"
#include "game/data/rows/level_rows.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/map/map_data.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/level/objects/items/item_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/menu_test.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

// Keeps the text of the warnings logged during a test, the base set-up included, so that a test
// can check at the end of its steps what the game complained of.
class MainRoad : public MenuTest {
 protected:
  void SetUp() override {
    // Subscribed before the base set-up, or the warnings that set-up logs would be missed.
    warnings = OnLog().Subscribe([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Warning) warned.emplace_back(message);
    });
    MenuTest::SetUp();
  }
  void TearDown() override {
    // The listener holds a pointer to this fixture, which gtest destroys after TearDown, so it
    // must be gone by then.
    OnLog().Unsubscribe(warnings);
    MenuTest::TearDown();
  }

  // A snapshot of the renderers that are both enabled and visible now. The pointers are for use at
  // once, not to be kept over further steps.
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
  // Each also passes on an empty list, so a start without warnings is fine; only these two kinds
  // of text fail the test.
  EXPECT_THAT(warned, testing::Each(testing::Not(testing::HasSubstr("sorting layer"))));
  EXPECT_THAT(warned, testing::Each(testing::Not(testing::HasSubstr("missing RenderObject"))));

  const auto rank = [](const Renderer& renderer) { return SortingLayers::Rank(renderer.sortingLayer); };
  // Takes the highest rank among the floors and the lowest among the walls. If that floor is below
  // that wall, so is any other pair: floors at 2 and 3 against walls at 5 and 6 need only 3 < 5.
  // The optionals stay empty when no such map is drawn.
  std::optional<int> floor, walls;
  for (Renderer* renderer : Drawn()) {
    if (!dynamic_cast<TileMapRenderer*>(renderer)) continue;
    const std::string& name = renderer->Object().name;
    if (name.starts_with("Floor_")) floor = std::max(floor.value_or(rank(*renderer)), rank(*renderer));
    if (name.starts_with("OutWall")) walls = std::min(walls.value_or(rank(*renderer)), rank(*renderer));
  }
  // Must be an ASSERT, since the lines below read both optionals.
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

// Into the battle room, as if the hero had walked there, and then as a player fights: aim at the nearest
// enemy and strike until the last wave is dead.
TEST_F(MainRoad, ABattleRoomHoldsTheHeroUntilItsWavesAreBeatenAndRewardsAPowerUp) {
  // Goes through the whole life of a battle room in order: entering, walls, waves, treasure box,
  // scroll and choice. Each stage needs the one before it, so the steps that later ones rest on
  // are ASSERTs.
  StartARun();
  GameController& game = *GameController::Instance();
  ASSERT_FALSE(game.levelGen->triggerRooms.empty());
  const std::shared_ptr<TriggerRoom> room = game.levelGen->triggerRooms.front();
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  // Takes the middle entry of the room's points, so with 100 points the one at index 50.
  hero.SetPosition(game.map->PointToCenterPosition(room->listPoints[room->listPoints.size() / 2]));
  ASSERT_TRUE(StepUntil([&] { return game.currentTriggeredRoom == room; }, 5))
      << "stepping in starts the fight";
  StepSeconds(2);
  EXPECT_THAT(Drawn(), testing::Contains(testing::Truly([](const Renderer* renderer) {
                return renderer->Object().name.starts_with("TriggerWall");
              })))
      << "the risen walls are drawn";

  // Picks afresh from the current wave at each call, passing over enemies that are gone, dead or
  // about to be removed. Gives null when none is left, as may happen between two waves.
  const auto nearestEnemy = [&]() -> EnemyEntity* {
    EnemyEntity* nearest = nullptr;
    for (const Ref<EnemyEntity>& enemy : room->currentEnemies) {
      if (!enemy || enemy->IsDead() || enemy->IsTrash()) continue;
      if (!nearest || Distance(enemy->Position2D(), hero.Position2D()) <
                          Distance(nearest->Position2D(), hero.Position2D()))
        nearest = enemy.Get();
    }
    return nearest;
  };
  // The condition does the playing as well: each time it is asked, it sets the keys and the mouse
  // for the next step and answers false until the fight is over.
  const bool beaten = StepUntil(
      [&] {
        // A negative wave marks a beaten room. The hero's death ends the loop too, so that a lost
        // fight fails at once on the check below instead of using up the time limit.
        if (room->wave < 0 || hero.IsDead()) return true;
        if (EnemyEntity* enemy = nearestEnemy()) {
          const Vec2 way = enemy->Position2D() - hero.Position2D();
          // Each axis has a dead band of one unit, so the hero does not jitter beside his target.
          // An enemy 3 to the right and 0.5 below holds down D alone.
          InjectInput::Key(KeyCode::A, way.x < -1), InjectInput::Key(KeyCode::D, way.x > 1);
          InjectInput::Key(KeyCode::S, way.y < -1), InjectInput::Key(KeyCode::W, way.y > 1);
          InjectInput::MouseMove(Vec2(Deref(Camera::Main()).WorldToScreenPoint(enemy->Position())));
        }
        // Down for six frames and up for six, which makes a new press every twelve frames rather
        // than one long hold.
        InjectInput::Key(KeyCode::Mouse0, Clock::FrameCount() % 12 < 6);
        return false;
      },
      240);
  // Let go before the ASSERT, which would leave the test on failure, and before the hero is put
  // beside the box, where held keys would walk him away.
  for (const KeyCode key : {KeyCode::A, KeyCode::D, KeyCode::S, KeyCode::W, KeyCode::Mouse0})
    InjectInput::Key(key, false);
  ASSERT_TRUE(beaten);
  EXPECT_FALSE(hero.IsDead());
  EXPECT_LT(room->wave, 0) << "the last wave is dead and the walls sink";
  EXPECT_EQ(game.currentTriggeredRoom, nullptr);

  auto& box = Deref(ObjectsManager::Instance()->GetObject<TreasureBoxEntity>(room->treasureBoxId));
  std::vector<Ref<ItemEntity>> loot;
  // Has to be set before the hero comes near the box, or the drops would go unseen. The loot is
  // held by Ref since an item may be gone by the time it is looked at.
  box.OnDropPerItem = [&](ItemEntity& item) { loot.emplace_back(&item); };
  StepSeconds(2);
  hero.SetPosition(box.Position2D());
  StepSeconds(3);
  // Tests the reference and its data first, as an item may have been removed in the meantime.
  const auto scroll = std::ranges::find_if(loot, [](const Ref<ItemEntity>& item) {
    return item && item->data && item->data->usage == Usage::PowerUpScroll;
  });
  ASSERT_NE(scroll, loot.end()) << "the opened box drops a power-up among its reward";
  hero.SetPosition((*scroll)->Position2D());
  StepSeconds(0.5f);
  Tap(KeyCode::E);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::PickPowerUp; }, 5))
      << "the reward is a power-up to pick";
  EXPECT_EQ(game.pickingSkillBookItem, *scroll) << "the run knows which scroll's choice is open";
  Settle();
  // Up to three presses, in case the first does not close the panel. The loop stops as soon as it
  // has closed, so no further Enter reaches whatever lies beneath.
  for (int presses = 0; presses < 3 && Top() == PanelType::PickPowerUp; ++presses) Tap(KeyCode::Return);
  EXPECT_NE(Top(), PanelType::PickPowerUp) << "a pick closes the choice";
  // A used scroll is either gone already, which empties the Ref, or marked as trash and waiting
  // for removal.
  EXPECT_TRUE(!*scroll || (*scroll)->IsTrash()) << "the scroll is used up";
}

TEST_F(MainRoad, TheExitDoorLeadsToTheNextLevel) {
  StartARun();
  EXPECT_EQ(Deref(GameSession::Instance().LevelMeta).id, 101);
  std::vector<ExitPoint*> exits = Scenes::FindComponents<ExitPoint>();
  ASSERT_FALSE(exits.empty());
  // The cast is to a reference, so an exit backed by another kind of entity throws here instead of
  // giving null.
  auto& exit = dynamic_cast<ExitPointEntity&>(*exits.front()->entity);
  EXPECT_FALSE(exit.IsLock);
  Deref(GameController::MyPlayer()).SetPosition(exit.Position2D());
  StepSeconds(0.5f);
  Tap(KeyCode::E);
  // The level's data changes before the level can be played, so the test waits for the new id
  // first and for the game phase second. Both the data and the player are asked for anew, not kept
  // from the first level.
  ASSERT_TRUE(StepUntil([] { return Deref(GameSession::Instance().LevelMeta).id == 102; }, 10));
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30)) << "1-2 starts";
  EXPECT_TRUE(GameController::MyPlayer());
}

// Guards against input lag: two frames are stepped after each press, and the effect must show by
// then. Settling after each release keeps one action from running into the next.
TEST_F(MainRoad, AMoveARollAndABlowShowWithinTwoFramesOfTheirPress) {
  StartARun();
  StepSeconds(1);
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  const Vec2 from = hero.Position2D();
  InjectInput::Key(KeyCode::D, true);
  Step(2);
  EXPECT_GT(hero.Position2D().x, from.x) << "the hero moves on the frame after the press";
  InjectInput::Key(KeyCode::D, false);
  Settle();

  InjectInput::Key(KeyCode::Space, true);
  Step(2);
  EXPECT_EQ(hero.Status(), RoleState::Roll);
  InjectInput::Key(KeyCode::Space, false);
  Settle();

  InjectInput::Key(KeyCode::Mouse0, true);
  Step(2);
  // A blow may be in its wind-up, its charge or its strike by the second frame; any of them shows
  // that the press was taken.
  EXPECT_THAT(hero.Status(),
              testing::AnyOf(RoleState::AttackPre, RoleState::AttackCharge, RoleState::Attack));
  InjectInput::Key(KeyCode::Mouse0, false);
  Settle();
}

TEST_F(MainRoad, AFallenRunIsLeftThroughItsDefeatPanelWithTheKeys) {
  StartARun();
  InjectInput::MouseMove({900, 300});  // the last blows were struck with the mouse
  Tap(KeyCode::Mouse0);
  // Kills the hero directly, with no attacker named, so the test does not depend on losing a
  // fight.
  Deref(GameController::MyPlayer()).Die(nullptr);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Lose; }, 10));
  StepSeconds(5);  // the experience bar fills
  EXPECT_NE(UIEvents::Selected(), nullptr) << "Continue shows the focus, though the mouse was used last";
  Tap(KeyCode::Mouse0);  // on no button: the focus stays where it was
  StepSeconds(0.1f);
  EXPECT_NE(UIEvents::Selected(), nullptr);
  Tap(KeyCode::Return);
  EXPECT_TRUE(StepUntil([] { return Top() != PanelType::Lose; }, 5)) << "Enter continues, as the button says";
}

// The easiest difficulty still punishes a hero who neither fights nor dodges: put in the first level's battle
// room, he falls to its first wave within minutes of play, whichever hero he is.
class StandingStill : public MainRoad, public testing::WithParamInterface<int> {};

// Sends no input after the start, so whatever happens to the hero is the enemies' doing. The run
// is started directly, since the hero comes from the test's parameter.
TEST_P(StandingStill, AHeroWhoNeverMovesFallsInTheFirstBattleRoomOfTheEasiestDifficulty) {
  constexpr int kEasiest = 100;
  constexpr float kFewMinutes = 4 * 60;
  Game::PlayNewGame({GetParam()}, kEasiest);
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  GameController& game = *GameController::Instance();
  ASSERT_FALSE(game.levelGen->triggerRooms.empty());
  const std::shared_ptr<TriggerRoom> room = game.levelGen->triggerRooms.front();
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  hero.SetPosition(game.map->PointToCenterPosition(room->listPoints[room->listPoints.size() / 2]));
  ASSERT_TRUE(StepUntil([&] { return game.currentTriggeredRoom == room; }, 5))
      << "stepping in starts the fight";
  // Kept only for the failure message, which tells how long the hero has lasted since he entered.
  const float entered = game.LevelTime;
  EXPECT_TRUE(StepUntil([] { return Top() == PanelType::Lose; }, kFewMinutes))
      << "still standing after " << game.LevelTime - entered << " s of play, with " << hero.Hp() << " health";
  // The wave number turns negative once the room is beaten, so zero or more means the fight was
  // still on when he fell.
  EXPECT_GE(room->wave, 0) << "the waves were never beaten";
}

// The values are hero ids, and each becomes a test of its own, so a failure names the hero who
// survived.
INSTANTIATE_TEST_SUITE_P(EachHero, StandingStill, testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace game
