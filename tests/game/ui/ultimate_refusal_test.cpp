// An uncharged ultimate, pressed, says so once, at its slot, whatever the hero is doing; a charged one is not
// turned down. A hero alone on a run says that no partner answers the switch or the call.
#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/text/world_label.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/session_player_info.h"
#include "game/foundation/types/ml_string.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/input_controller.h"
#include "game/level/level_play.h"
#include "game/player/player_entity.h"
#include "game/ui/run/hud/float_text_entity.h"
#include "game/ui/run/hud/skill_slot_button.h"
#include "game/ui/ui_index.h"
#include "game/world/manager/objects_manager.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using UltimateRefusal = LevelPlay;

TEST_F(UltimateRefusal, AnUnchargedPressShakesTheSlotAndSaysWhy) {
  ASSERT_TRUE(Generate(101, 3));
  ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  hero.AddDynamicFlag(ObjectDynamicFlag::Invincible);
  ASSERT_TRUE(hero.GetUltraSkill()) << "the hero has an ultimate";
  SessionPlayerInfo& pair = Deref(GameController::MyPlayerInfo());
  SkillSlotButton& slot = Deref(Deref(UIIndex::Instance()).skillButtonDict.at(InputCmd::SkillUltra).Get());
  GameTestInputDevice& input = Game::Input().GetGameTestInputDevice();
  // Looked up by key, as the expected wording depends on the text table and not on this test.
  const std::string why = MLString(MLKey::game_battle_noEp).Value();

  struct Case {
    const char* doing;
    bool attacking;
    float energy;
    bool refused;
  };
  // Half-full energy is refused just like none; only 1 counts as charged. The combo row uses the
  // half-full value, so it covers a partial charge and a busy hero at once.
  for (const Case& each :
       {Case{"standing", false, 0, true}, Case{"in the middle of a combo", true, 0.5f, true},
        Case{"charged", false, 1, false}}) {
    SCOPED_TRACE(each.doing);
    StepSeconds(2);
    // The slot is shared by the rows, and a refusal leaves its state and text behind. Without this
    // reset the charged row could find the combo row's "Refused" and its message and fail for a
    // press that was accepted.
    slot.animator->Restart("Idle");
    slot.refusedText->SetText("");
    // Set after the wait, so that nothing that happens in those two seconds can alter the energy
    // the row begins with.
    pair.UltraEnergy = each.energy;
    if (each.attacking) {
      // Attack stays held while the ultimate is clicked, so the press lands during the swing. The
      // release below runs for every row, including those that never held it.
      input.HoldCmd(InputCmd::Attack);
      ASSERT_TRUE(StepUntil([&] { return hero.IsAttacking(); }, 2));
    }
    input.ClickCmd(InputCmd::SkillUltra, 0.05f, 0.05f);
    StepSeconds(0.1f);
    input.ReleaseCmd(InputCmd::Attack);
    EXPECT_EQ(slot.animator->IsInState("Refused"), each.refused);
    EXPECT_EQ(slot.refusedText->Text(), each.refused ? why : "");
    EXPECT_THAT(FloatingTexts(), testing::Not(testing::Contains(why))) << "said over the hero as well";
  }
}

TEST_F(UltimateRefusal, AloneTheSwitchAndTheCallSayNoPartnerAnswers) {
  ASSERT_TRUE(Generate(101, 3, {1}));
  ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
  PlayerEntity& hero = Deref(AloneOnTheLevel());
  // With a second skill, the call's key could have something else to answer it, and the missing
  // message would prove nothing about partners.
  ASSERT_FALSE(hero.GetSecondSkill()) << "nothing of the hero's own on the call's key";
  GameTestInputDevice& input = Game::Input().GetGameTestInputDevice();
  const std::string why = MLString(MLKey::game_battle_noPartner).Value();
  for (const InputCmd cmd : {InputCmd::Shift, InputCmd::Support}) {
    SCOPED_TRACE(static_cast<int>(cmd));
    StepSeconds(2);
    // Both commands expect the same words, so the first one's text must be gone before the second
    // is pressed. Otherwise a leftover would satisfy the check after the click even if the second
    // command said nothing.
    ASSERT_THAT(FloatingTexts(), testing::Not(testing::Contains(why)));
    input.ClickCmd(cmd, 0.05f, 0.05f);
    StepSeconds(0.2f);
    EXPECT_THAT(FloatingTexts(), testing::Contains(why));
    // Compares addresses: the player must still control this very hero, so a refused switch has
    // not put another in its place.
    EXPECT_EQ(GameController::MyPlayer(), &hero);
  }
}

}  // namespace
}  // namespace game
