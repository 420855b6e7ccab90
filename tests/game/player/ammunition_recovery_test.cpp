/*
 * Steps a simulated magazine through StepAmmunitionRecovery to check when shots come back, then
 * checks which hits of a spread show an effect. Magazine keeps clock, state and countdown between
 * steps, and its callback adds the shots and notes the time of each refill. Tests either run it
 * from empty or set state and toRecover by hand to start in the middle of a recovery.
 */
#include "game/player/ammunition_recovery.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A magazine of six that takes three seconds to refill, emptied at time 0.
struct Magazine {
  AmmunitionClock clock{.capacity = 6, .rate = 1, .recoverDelay = 1, .recoverTime = 3, .deltaTime = 0.1f};
  BulletAmountState state = BulletAmountState::None;
  float toRecover = 0;
  std::vector<float> reloadedAt;
  float time = 0;

  void Step() {
    clock.sinceLastUse = time;
    state = StepAmmunitionRecovery(clock, state, toRecover, [this](int shots) {
      // Clamped to the free room: with 5 of 6 loaded, a request for 3 adds 1, while a full or
      // zero-capacity magazine returns false and records no refill.
      const int added = std::min(shots, clock.capacity - clock.amount);
      if (added < 1) return false;
      clock.amount += added;
      reloadedAt.push_back(time);
      return true;
    });
    time += clock.deltaTime;
  }
};

TEST(AmmunitionRecovery, WaitsForTheDelayThenBringsOneShotBackEachSixthOfTheTime) {
  Magazine magazine;
  magazine.Step();
  EXPECT_EQ(magazine.state, BulletAmountState::WaitingForRecover);
  while (magazine.state != BulletAmountState::Recovering) magazine.Step();
  // Step moves time on after the call, so the step that changed the state ran one deltaTime
  // earlier.
  const float recoveryStart = magazine.time - magazine.clock.deltaTime;
  EXPECT_NEAR(recoveryStart, 1, 1e-4);

  while (magazine.state == BulletAmountState::Recovering) magazine.Step();
  ASSERT_EQ(magazine.reloadedAt.size(), 6u);
  EXPECT_EQ(magazine.clock.amount, 6);
  // The first comes back at the first step of the countdown, the others half a second apart.
  EXPECT_NEAR(magazine.reloadedAt[0], recoveryStart + 0.1f, 1e-4);
  // Three seconds over six shots gives 0.5 between refills; steps of 0.1 can shift a gap by one
  // step, hence the tolerance just above 0.1.
  for (size_t shot = 1; shot < 6; ++shot) {
    EXPECT_NEAR(magazine.reloadedAt[shot] - magazine.reloadedAt[shot - 1], 0.5f, 0.1001f) << shot;
  }
  EXPECT_EQ(magazine.state, BulletAmountState::None);
}

TEST(AmmunitionRecovery, AttackingStopsItAndAFullWeaponEndsIt) {
  Magazine magazine;
  magazine.state = BulletAmountState::Recovering;
  magazine.toRecover = 3;
  magazine.clock.isAttacking = true;
  magazine.Step();
  EXPECT_EQ(magazine.state, BulletAmountState::None);
  EXPECT_TRUE(magazine.reloadedAt.empty());

  magazine.clock.isAttacking = false;
  magazine.clock.amount = 6;
  magazine.state = BulletAmountState::Recovering;
  // One step of 0.1 takes 3.05 to 2.95, across a half-second mark where a shot falls due.
  magazine.toRecover = 3.05f;
  magazine.Step();  // passes 3 with nothing to add
  EXPECT_EQ(magazine.state, BulletAmountState::None);
  magazine.Step();
  EXPECT_EQ(magazine.state, BulletAmountState::None) << "a full weapon does not wait";
}

TEST(AmmunitionRecovery, AWeaponWithoutMagazineNeverRecovers) {
  Magazine magazine;
  magazine.clock.capacity = 0;
  // Fifty steps of 0.1 cover 5 seconds, longer than the delay of 1 plus the refill of 3.
  for (int i = 0; i < 50; ++i) magazine.Step();
  EXPECT_EQ(magazine.state, BulletAmountState::None);
  EXPECT_TRUE(magazine.reloadedAt.empty());
}

TEST(AmmunitionRecovery, ARecoveryTimeOfZeroFillsTheWeaponAtOnce) {
  Magazine magazine;
  magazine.clock.recoverTime = 0;
  magazine.clock.amount = 2;
  magazine.state = BulletAmountState::Recovering;
  magazine.toRecover = 6;
  magazine.Step();
  EXPECT_EQ(magazine.clock.amount, 6);
  EXPECT_EQ(magazine.state, BulletAmountState::None);
  EXPECT_EQ(magazine.toRecover, 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(SpreadHitEffects, AtMostThreeShowSpacedThroughTheList) {
  const auto shownAt = [](int count) {
    std::vector<int> indexes;
    const std::vector<bool> shown = SpreadHitEffectsShown(count);
    for (size_t i = 0; i < shown.size(); ++i) {
      // Positions count from 1, so nine hits show every third one.
      if (shown[i]) indexes.push_back(static_cast<int>(i) + 1);
    }
    return indexes;
  };
  EXPECT_EQ(shownAt(9), (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(shownAt(2), (std::vector<int>{1, 2}));
  EXPECT_EQ(shownAt(4), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(shownAt(0).empty());
}

}  // namespace
}  // namespace game
