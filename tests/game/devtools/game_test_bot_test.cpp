// The test bot plays through scripted input alone, so it must do what a person would where the way is barred.
#include "game/devtools/tests/game_test_character_controller.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_host_component.h"
#include "game/level/generation/map/map_data.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/player/player_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

constexpr int kLevel = 103;
constexpr int kSeed = 2;        // a level with a hidden room
constexpr float kStandOff = 3;  // from the wall, on the main floor

class GameTestBot : public LevelPlay {
 protected:
  void TearDown() override {
    Game::Host().OnBeforeUpdateCallback.Unsubscribe(&owner);
    LevelPlay::TearDown();
  }

  // With no monster about, the bot fights only what bars its way.
  static void ClearMonsters() {
    for (RenderEntity* enemy : ObjectsManager::Instance()->GetObjects(RenderObjectType::Enemy, true))
      enemy->DestroyThis(/*immediately=*/true);
    Step(2);
  }

  // From now on the bot decides before every frame, as in a test run.
  void StartBot() {
    bot.OnGameStart();
    bot.OnLevelStart(Deref(GameController::Instance()));
    Game::Host().OnBeforeUpdateCallback.Subscribe(&owner, [this](float) { bot.Update(); });
  }

  GameTestCharacterController bot;
  Referable owner;
};

// The only way on leads through the cracked wall of a hidden room: the bot breaks it rather than push at it.
TEST_F(GameTestBot, BreaksTheWallThatBarsItsWay) {
  const LevelGeneratorNew* gen = Generate(kLevel, kSeed);
  ASSERT_TRUE(gen);
  ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
  ASSERT_FALSE(gen->hiddenRooms.empty());
  const ExtraRoomData& room = *gen->hiddenRooms.front();
  auto* wall = ObjectsManager::Instance()->GetActiveObject<DestroyableEntity>(room.breakableWallId);
  ASSERT_TRUE(wall);

  // The hero stands on the main floor before the wall, and the exit waits in the hidden room.
  const Vec2 outward = room.pathDirection.ToVector2();
  PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
  hero.SetPosition(ToVec3(wall->Position2D() + outward * kStandOff));
  ExitPointEntity& door = Deref(gen->exitDoor.Get());
  door.MoveTo(gen->map->PointToCenterPosition(room.center));
  ClearMonsters();
  StartBot();
  EXPECT_TRUE(StepUntil([&] { return wall->IsDead(); }, 30)) << "the bot never broke the wall";
}

}  // namespace
}  // namespace game
