// The test bot plays through scripted input alone, so it must do what a person would where the way is barred.
#include "game/data/data_manager.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/devtools/tests/game_test_character_controller.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_host_component.h"
#include "game/foundation/map/map_data.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/input_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/roles/enemy/enemy_entity.h"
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
  void StartBot(const GameTestArguments& arguments = {}) {
    bot.OnGameStart(arguments);
    bot.OnLevelStart(Deref(GameController::Instance()));
    Game::Host().OnBeforeUpdateCallback.Subscribe(&owner, [this](float) { bot.Update(); });
  }

  GameTestCharacterController bot;
  Referable owner;
};

// The only way on leads through the cracked wall of a hidden room: making its own way, the bot breaks it
// rather than push at it.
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
  StartBot({.clear_the_way = true});
  EXPECT_TRUE(StepUntil([&] { return wall->IsDead(); }, 30)) << "the bot never broke the wall";
}

// A hero alone draws its next skill among roll, skill, the call's key and the hero's special, in that order.
// Plainly the call's key is the backup attack; playing the pair, alone, it is the second weapon's skill.
TEST_F(GameTestBot, AHeroAloneDrawsItsNextSkillInTheOrderOfTheKeys) {
  const LevelGeneratorNew* gen = Generate(kLevel, kSeed, {1});
  ASSERT_TRUE(gen);
  const std::vector<Ref<EnemyEntity>> crowd = SpawnCrowd(*gen, 1);
  ASSERT_FALSE(crowd.empty());
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  ASSERT_TRUE(hero.shifter && hero.shifter->IsSingle);
  const WeaponType type = Deref(hero.data->Equipping()->CurrentWeapon()->equipData).weaponType;
  const std::shared_ptr<ItemData> second = DataManager::Instance().GetSpecificWeapon(type, 0, 0, true);
  ASSERT_TRUE(second);
  hero.data->Equipping()->EquipItem(second, 1);
  crowd.front()->SetPosition(hero.Position() + Vec3(1.5f, 0, 0));
  Step(3);
  ASSERT_TRUE(hero.GetRollSkill() && hero.GetNormalSkill() && hero.GetSecondSkill() &&
              hero.GetCharacterSpecialSkill());
  ASSERT_FALSE(hero.GetNearEnemies().empty());
  hero.data->SetMp(hero.MpMax());

  GameTestInputDevice& input = Game::Input().GetGameTestInputDevice();
  const bool backup = hero.GetBackupAttackSkillState() != nullptr;
  for (const bool pair : {false, true}) {
    SCOPED_TRACE(pair ? "playing the pair" : "plainly");
    const bool third = pair || backup;
    bot.OnGameStart({.play_the_pair = pair});
    bot.OnLevelStart(Deref(GameController::Instance()));
    Random::Game().Script({2});
    bot.Update();
    EXPECT_EQ(input.HasExecutingCmd(InputCmd::Support, false, true), third) << "the call's key";
    EXPECT_EQ(input.HasExecutingCmd(InputCmd::CharacterSpecial, false, true), !third);
    input.Clear();  // before the press is played
  }
}

}  // namespace
}  // namespace game
