/*
 * Checks which follow-up combo step is lent for an assist, and where a fade-in starts after an
 * interrupted fade-out.
 */
#include "game/player/assist_rules.h"

#include <gtest/gtest.h>

namespace game {
namespace {

WeaponComboSetting Step(int level, bool loops = false) {
  WeaponComboSetting step;
  step.level = level;
  step.haveLoopAnimation = loops;
  return step;
}

TEST(BackupCombo, TheHighestFollowerWinsAndALoopGivesWayToWhatFollowsIt) {
  WeaponComboSetting first = Step(1), two = Step(2), three = Step(3, /*loops=*/true), four = Step(4);
  three.nextCombos = {&four};
  // Level 3 beats level 2, but three loops, so the choice moves on to its follower four.
  first.nextCombos = {&two, &three};
  EXPECT_EQ(ChooseBackupCombo(&first), &four);

  WeaponComboSetting otherTwo = Step(2);
  first.nextCombos = {&two, &otherTwo};
  EXPECT_EQ(ChooseBackupCombo(&first), &two) << "the first of equals";
}

TEST(BackupCombo, AWeaponWhoseFirstStepLeadsNowhereLendsNone) {
  WeaponComboSetting first = Step(1), loops = Step(2, /*loops=*/true);
  EXPECT_EQ(ChooseBackupCombo(&first), nullptr);
  first.nextCombos = {&loops};
  EXPECT_EQ(ChooseBackupCombo(&first), nullptr);
  EXPECT_EQ(ChooseBackupCombo(nullptr), nullptr);
}

TEST(ShiftFade, TheFadeInPicksUpWhereTheFadeOutStopped) {
  // At 0.7 of the way to hidden, the fade-in skips (1 - 0.7) * 0.2 = 0.06 seconds.
  EXPECT_NEAR(ShiftFadeInStartTime(0.7f, 0.2f), 0.06f, 1e-6);
  EXPECT_EQ(ShiftFadeInStartTime(1, 0.2f), 0) << "a hidden hero fades in from the start";
  EXPECT_EQ(ShiftFadeInStartTime(1.5f, 0.2f), 0);
  // The same sum would give 0.2 here, the whole fade, yet the expected start is 0.
  EXPECT_EQ(ShiftFadeInStartTime(0, 0.2f), 0);
}

}  // namespace
}  // namespace game
