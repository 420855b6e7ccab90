// The cracked wall before a hidden room takes three blows of any kind, and flashes at each that leaves it
// standing.
#include "engine/scene/transform.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/flow/game_controller.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/input_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/player/player_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr int kLevel = 103;
constexpr int kSeed = 2;           // a level with a hidden room
constexpr float kStandOff = 2.2f;  // from the wall's middle: within reach of the shortest blade
constexpr int kBlowsToBreak = 3;
constexpr int kFarFromBreaking = -100;

class CrackedWall : public LevelPlay, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    LevelPlay::SetUp();
    const int lead = GetParam();
    const LevelGeneratorNew* gen = Generate(kLevel, kSeed, {lead, lead == 1 ? 2 : 1});
    ASSERT_TRUE(gen);
    hero = AloneOnTheLevel();
    ASSERT_TRUE(hero);
    ASSERT_FALSE(gen->hiddenRooms.empty());
    const ExtraRoomData& room = *gen->hiddenRooms.front();
    wall = ObjectsManager::Instance()->GetActiveObject<DestroyableEntity>(room.breakableWallId);
    ASSERT_TRUE(wall);
    ahead = -room.pathDirection.ToVector2();
  }

  // The hero stands before the wall and faces it; the blow comes from the command's key.
  void Strike(InputCmd cmd) {
    hero->SetPosition(ToVec3(wall->Position2D() - ahead * kStandOff));
    GameTestInputDevice& input = InputController::Instance()->GetGameTestInputDevice();
    input.SetAxis(InputCmd::AxisRight, ahead);
    StepSeconds(0.5f);
    if (const PlayerEntity::SkillPtr skill = hero->GetNormalSkill()) skill->ClearCD();
    hero->data->SetMp(hero->data->MpMax());
    input.ClickCmd(cmd, 0.05f, 0.1f);
    const Transform& picture = wall->GetSpriteController()->GetTransform();
    const Vec3 rest = picture.LocalPosition();
    for (int frame = 0; frame < 150 && !wall->IsDead(); ++frame) {
      Step(1);
      GameController::Instance()->EndTimeSlowAll();
      flashed |= wall->HaveEffectId(static_cast<int>(EffectId::ObjectHurtFlash));
      moved |= Distance(picture.LocalPosition(), rest) > 0.01f;
    }
  }

  PlayerEntity* hero = nullptr;
  DestroyableEntity* wall = nullptr;
  Vec2 ahead;
  bool flashed = false;
  bool moved = false;
};

// Each blow that the hero's weapon and skills strike with lands on the wall, which flashes and stays put.
TEST_P(CrackedWall, EveryBlowOfTheHeroLandsAndTheWallFlashes) {
  DataManager& data = DataManager::Instance();
  EquipData& weapon = Deref(Deref(hero->data->Equipping()->CurrentWeapon()).equipData);
  std::vector<std::pair<std::string, const PowerUpData*>> blows{{"attack", nullptr}};
  for (const PowerUpData* skill : data.powerUpSkillForCharacter.at({GetParam(), weapon.weaponType})) {
    // A summoned ally fights foes, not walls.
    if (!Deref(skill->Skill()).HasAction(SkillActionFlag::Summon)) blows.emplace_back("skill", skill);
  }
  for (const auto& [name, skill] : blows) {
    SCOPED_TRACE(skill ? fmt::format("skill {}", skill->dataId) : name);
    if (skill) data.SetWeaponSkill(weapon, skill, 1);
    // Far from breaking, so that a skill of many strikes leaves it for the next blow.
    wall->hitCount = kFarFromBreaking;
    flashed = moved = false;
    Strike(skill ? InputCmd::Skill : InputCmd::Attack);
    EXPECT_GT(wall->hitCount, kFarFromBreaking) << "the blow did not reach the wall";
    EXPECT_TRUE(flashed) << "the wall showed nothing of the blow";
    EXPECT_FALSE(moved) << "the wall's picture moved";
    ASSERT_FALSE(wall->IsDead());
  }
}

// Two blows leave it standing, the third breaks it.
TEST_P(CrackedWall, BreaksAtTheThirdBlow) {
  for (int blow = 1; blow <= kBlowsToBreak; ++blow) {
    Strike(InputCmd::Attack);
    EXPECT_EQ(wall->hitCount, blow);
    EXPECT_EQ(wall->IsDead(), blow == kBlowsToBreak) << "after blow " << blow;
  }
}

INSTANTIATE_TEST_SUITE_P(Heroes, CrackedWall, testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace game
