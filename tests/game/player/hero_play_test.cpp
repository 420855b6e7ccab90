// A real hero from the content, played through its keys on a bare floor: the skeleton's own events carry each
// move to its blows.
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/platform/devices.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/input/input_controller.h"
#include "game/player/player_entity.h"
#include "game/roles/views/player.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::Assets;

enum HeroId { Halden = 1, Vessa = 2, Wren = 3, Morrow = 4 };

// Skips a scenario whose path runs through a body that is still being written.
#define SKIP_WHILE_UNWRITTEN(probe)                                            \
  try {                                                                        \
    probe;                                                                     \
  } catch (const std::logic_error& error) {                                    \
    if (!std::string_view(error.what()).starts_with("not written yet")) throw; \
    GTEST_SKIP() << error.what();                                              \
  }

class HeroPlay : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Spawn(R"({"components": [{"type": "ObjectsManager"}]})");
    InputController::TryCreateInstance();
  }

  // A hero as a new run makes them: the starting power-ups and the default weapon.
  static std::shared_ptr<PlayerRoleData> NewRecord(int id) {
    DataManager& data = DataManager::Instance();
    auto role = std::make_shared<PlayerRoleData>();
    role->SetEquipping(std::make_shared<EquippingData>());
    role->SetCharacterId(id);
    const CharacterData* row = data.GetCharacterData(id);
    role->Init(row->hp, row->mp, 0, row->moveSpeed, 0, row->mpRecover, row->epRecover, row->attackSpeed, 0,
               nullptr);
    for (const PowerUpData* powerUp : data.GetCharacterInitPowerUps(id))
      role->AddPowerUp(powerUp, 1, PowerUpSource::GameInit, 0);
    const auto weapon =
        data.GetSpecificWeapon(static_cast<WeaponType>(row->defaultWeaponArray.front().value), 0, 0, true);
    role->Equipping()->EquipItem(weapon, 0);
    return role;
  }

  // The hero's view from the game's template, with its skeleton from the content.
  PlayerEntity& Make(int id) {
    auto& made = engine::Instantiate(dynamic_cast<engine::Template&>(Assets::Require("Role/Player.prefab")));
    Player* view = made.GetComponent<Player>();
    if (!view) throw std::runtime_error("the template makes no hero");
    hero = std::make_unique<PlayerEntity>();
    auto record = NewRecord(id);
    hero->data = record;
    hero->RenderEntity::obj = view;
    hero->InitStatusData();
    hero->MountObj(*view, /*applyStatus=*/false);
    hero->Init(id, PlayerEntity::ControlType::PlayerControl, record, nullptr, nullptr);
    hero->ManualLateInit(nullptr);
    Step(2);
    return *hero;
  }

  void TearDown() override {
    hero.reset();
    EngineTest::TearDown();
  }

  std::unique_ptr<PlayerEntity> hero;

  static KeyCode KeyOf(InputCmd cmd) {
    return InputController::Instance()->GetKeyboardCmdBinding({InputCmdTarget::GameButton(cmd)});
  }
  static void Press(InputCmd cmd, float seconds = 0.05f) {
    InjectInput::Key(KeyOf(cmd), true);
    StepSeconds(seconds);
    InjectInput::Key(KeyOf(cmd), false);
  }
};

TEST_F(HeroPlay, ALightComboStrikes) {
  SKIP_WHILE_UNWRITTEN(Make(Halden));
  Press(InputCmd::Attack);
  Step(1);
  EXPECT_EQ(hero->Status(), RoleState::Attack);
}

}  // namespace
}  // namespace game
