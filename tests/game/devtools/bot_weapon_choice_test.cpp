// The test bot on the weapon swap screen, which starts on keeping what is held: it answers through its own
// scripted input, as it does every panel that waits, and chooses as a player who wants the stronger weapon.
#include "game/data/data_manager.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/devtools/tests/game_test_launcher.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/ui/menu_test.h"
#include "game/ui/run/panels/panel_pick_weapon_new.h"

namespace game {
namespace {

class BotOnTheSwapScreen : public MenuTest {};

struct SwapCase {
  const char* what;
  int findLevel;
  bool secondSlotHeld;  // by a weapon of the first slot's level; else empty
  bool single;          // no partner left to lose
  int slot;             // the slot it takes, -1 for leaving the find
};

// The first slot holds a weapon of level 3.
constexpr SwapCase kSwapCases[] = {
    {"a stronger find replaces the first weapon", 5, false, false, 0},
    {"a weaker one is left where it lies", 1, false, false, -1},
    {"a second weapon would cost the partner", 3, false, false, -1},
    {"alone, the empty slot costs nothing", 1, false, true, 1},
    {"alone, a stronger find still betters the first slot most", 5, false, true, 0},
    {"a find as strong as both is left", 3, true, true, -1},
};

TEST_F(BotOnTheSwapScreen, TakesTheStrongerWeaponAndKeepsThePartner) {
  StartARun();
  PlayerShiftController& shifter = Deref(GameController::MyPlayerShifter());
  ASSERT_FALSE(shifter.IsSingle);
  const PlayerEntity& player = Deref(GameController::MyPlayer());
  const WeaponType type = Deref(player.data->Equipping()->CurrentWeapon()->equipData).weaponType;
  DataManager& data = DataManager::Instance();
  engine::SceneObject::Create("Bot").AddComponent<GameTestLauncher>();
  auto& panel = Deref(UI().GetPanel<PanelPickWeaponNew>(PanelType::PickWeaponNew));
  for (const SwapCase& test : kSwapCases) {
    SCOPED_TRACE(test.what);
    shifter.IsSingle = test.single;
    const std::shared_ptr<ItemData> first = data.GetSpecificWeapon(type, 3);
    const std::shared_ptr<ItemData> find = data.GetSpecificWeapon(type, test.findLevel);
    ASSERT_TRUE(first && find);
    // A weapon of a level rolls no passives, so the level alone tells them apart.
    ASSERT_EQ(first->level, 3);
    ASSERT_EQ(find->level, test.findLevel);
    int answered = -2;
    panel.Init(find, first, test.secondSlotHeld ? data.GetSpecificWeapon(type, 3) : nullptr,
               [&](int slot, bool, bool) { answered = slot; }, {});
    panel.PushAndPause();
    EXPECT_TRUE(StepUntil([&] { return answered != -2; }, 10)) << "the bot never answered";
    EXPECT_EQ(answered, test.slot);
    Settle();
  }
  shifter.IsSingle = false;
}

}  // namespace
}  // namespace game
