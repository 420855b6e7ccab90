// One quick press of the call key brings the partner in, whatever the lead is doing between actions: a key
// down and up again within one frame, a press of one frame, or one made while the lead walks.
#include "engine/platform/devices.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/flow/game_controller.h"
#include "game/level/level_play.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"

namespace game {
namespace {

struct Press {
  const char* name;
  bool walking;
  int framesHeld;  // 0: down and up again before the next frame
};

class CallPress : public LevelPlay, public testing::WithParamInterface<Press> {};

TEST_P(CallPress, OneQuickPressBringsThePartnerIn) {
  const Press& press = GetParam();
  ASSERT_TRUE(Generate(NormalLevels().front(), 1, {2, 4}));
  ASSERT_TRUE(AloneOnTheLevel());
  PlayerShiftController& pair = Deref(GameController::Instance()->playerShifters.at(0).Get());
  PlayerEntity& lead = Deref(pair.GetMainPlayer());
  PlayerEntity& partner = Deref(pair.GetBackPlayer());
  const std::shared_ptr<SkillState> assist = pair.GetBackSkillState();
  ASSERT_TRUE(assist);
  ASSERT_TRUE(StepUntil([&] { return !assist->IsInCD() && partner.SubStatus == PlayerSubState::None; }, 30));
  lead.data->SetMp(assist->MP());
  Step();  // what is held in the level's first frame does not count

  if (press.walking) {
    InjectInput::Key(KeyCode::D, true);
    ASSERT_TRUE(StepUntil([&] { return lead.GetStatus() == RoleState::Walk; }, 1));
    Step(3);
  }
  InjectInput::Key(KeyCode::Q, true);
  Step(press.framesHeld);
  InjectInput::Key(KeyCode::Q, false);
  EXPECT_TRUE(StepUntil([&] { return partner.SubStatus != PlayerSubState::None; }, 0.5f))
      << "the call went unheard; the lead was " << EnumText(lead.GetStatus());
  InjectInput::Key(KeyCode::D, false);
}

INSTANTIATE_TEST_SUITE_P(PairInLevel, CallPress,
                         testing::Values(Press{"TapWithinAFrame", false, 0}, Press{"OneFrame", false, 1},
                                         Press{"TapWithinAFrameWalking", true, 0},
                                         Press{"OneFrameWalking", true, 1}),
                         [](const testing::TestParamInfo<Press>& info) { return info.param.name; });

}  // namespace
}  // namespace game
