#include <gtest/gtest.h>

#include "game/player/player_defence.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

TEST(PlayerLocking, TheFrontOvalReachesAheadButNotBehindOrFarToTheSide) {
  struct Case {
    Vec2 target;
    bool inside;
  };
  const Vec2 up{0, 1};
  for (const Case& c : {Case{{0, 1}, true}, Case{{0, -1}, false}, Case{{2.2f, 1.5f}, false},
                        Case{{2.0f, 3.0f}, true}, Case{{0, 6.0f}, true}, Case{{0, 6.1f}, false}}) {
    EXPECT_EQ(PlayerEntity::IsInFrontOval({0, 0}, c.target, up, 3), c.inside)
        << c.target.x << "," << c.target.y;
  }
  // The oval turns with the facing, and sits ahead of the pivot wherever that is.
  EXPECT_TRUE(PlayerEntity::IsInFrontOval({5, 5}, {6, 5}, {1, 0}, 3));
  EXPECT_FALSE(PlayerEntity::IsInFrontOval({5, 5}, {4, 5}, {1, 0}, 3));
  EXPECT_TRUE(PlayerEntity::IsInFrontOval({0, 0}, {-1, -1}, {-1, -1}, 3));
}

TEST(PlayerDamage, PassivesScaleABlowButNeverTruncateAHitToNothing) {
  struct Case {
    int damage;
    float ratio;
    int dealt;
  };
  for (const Case& c :
       {Case{2, 0.3f, 1}, Case{7, 1.5f, 10}, Case{5, 0, 0}, Case{0, 2, 0}, Case{9, 0.5f, 4}}) {
    EXPECT_EQ(PlayerEntity::ScaleDealtDamage(c.damage, c.ratio), c.dealt) << c.damage << " x " << c.ratio;
  }
}

TEST(PlayerSkills, ABlinkWithoutLengthHasArrivedAtOnce) {
  EXPECT_EQ(PlayerEntity::BlinkProgress(0, 0), 1);
  EXPECT_EQ(PlayerEntity::BlinkProgress(-1, 0.5f), 1);
  EXPECT_FLOAT_EQ(PlayerEntity::BlinkProgress(1, 0.25f), 0.75f);
  EXPECT_EQ(PlayerEntity::BlinkProgress(1, -0.5f), 1);
  EXPECT_EQ(PlayerEntity::BlinkProgress(1, 2), 0);
}

// Holds a charge for `seconds` in steps of `step`, and adds up the MP gained.
float ChargeFor(float seconds, float step, float value, float interval, std::optional<float> enhance) {
  float chargeTime = 0;
  float realChargeTime = 0;
  float gained = 0;
  for (float held = 0; held + step / 2 < seconds; held += step) {
    gained += PlayerEntity::ChargeMpGain(chargeTime, realChargeTime, step, value, interval, enhance);
  }
  return gained;
}

TEST(PlayerSkills, ChargingGainsMpForEachCompletedInterval) {
  EXPECT_FLOAT_EQ(ChargeFor(3.5f, 0.25f, 2, 1, std::nullopt), 6);
  // The enhancement adds its value times the index of each interval: 0 + 1 + 2.
  EXPECT_FLOAT_EQ(ChargeFor(3.5f, 0.25f, 2, 1, 1.5f), 6 + 1.5f * 3);
  // A long frame that completes two intervals at once counts both, with their own indexes.
  EXPECT_FLOAT_EQ(ChargeFor(2.0f, 2.0f, 1, 1, 1), 2 + 1);
  // Without an interval nothing is gained, and nothing turns into infinity.
  EXPECT_EQ(ChargeFor(3, 0.5f, 2, 0, 1.0f), 0);
  EXPECT_EQ(ChargeFor(3, 0.5f, 2, -1, std::nullopt), 0);
}

TEST(PlayerSkills, DrainingSkillsPayEachWholeMpOnce) {
  const float used = 10;
  float lastCheck = used;
  int paid = 0;
  std::vector<float> paidAt;
  for (float now = used; now <= used + 2.01f; now += 0.125f) {
    const int cost = PlayerEntity::TimedMpCost(2, now, lastCheck, used);
    if (cost <= 0) continue;
    paid += cost;
    lastCheck = now;
    paidAt.push_back(now - used);
  }
  EXPECT_EQ(paid, 4);
  ASSERT_EQ(paidAt.size(), 4u);
  EXPECT_FLOAT_EQ(paidAt[0], 0.5f);
  EXPECT_FLOAT_EQ(paidAt[3], 2.0f);
}

TEST(PlayerAiming, TheAimTurnsATenthOfTheWayByAtLeastADegree) {
  struct Case {
    float stickDegrees;
    float turned;
  };
  for (const Case& c :
       {Case{0.5f, 0.5f}, Case{40, 4}, Case{5, 1}, Case{-40, -4}, Case{0.05f, 0}, Case{-3, -1}}) {
    const Vec2 stick = Rotated({0, 1}, c.stickDegrees);
    const Vec2 aim = PlayerEntity::TurnAimTowards({0, 1}, stick);
    EXPECT_NEAR(SignedAngle({0, 1}, aim), c.turned, 0.01f) << c.stickDegrees;
  }
}

TEST(PlayerHurt, QuickHitsOrALargeShareOfHpEarnProtection) {
  using Protection = PlayerDefence::HurtProtection;
  const auto hitsEarnProtection = [](float gap) {
    Protection protection;
    bool earned = false;
    for (int hit = 0; hit < 3; ++hit) {
      if (hit > 0) protection.Drain(gap);
      earned = protection.Add(1, 100);
    }
    return earned;
  };
  EXPECT_TRUE(hitsEarnProtection(0.2f));
  // Spread over exactly half a second the count stands at 2.5, which rounds to the even 2.
  EXPECT_FALSE(hitsEarnProtection(0.25f));

  Protection heavy;
  EXPECT_FALSE(heavy.Add(19, 100));
  EXPECT_TRUE(heavy.Add(1, 100));
  EXPECT_EQ(heavy.protectHitCount, 0);
  EXPECT_EQ(heavy.protectHurtRatio, 0);
  // The ratio drains at a twentieth a second, so the same damage spread out earns nothing.
  Protection slow;
  EXPECT_FALSE(slow.Add(10, 100));
  slow.Drain(3);
  EXPECT_FALSE(slow.Add(10, 100));

  // A count drains only while positive, and the frame that takes it there may take it below nought: a hit
  // long ago leaves the next three quick ones one short.
  Protection rested;
  EXPECT_FALSE(rested.Add(1, 1000));
  rested.Drain(2);
  EXPECT_FALSE(rested.Add(1, 1000));
  EXPECT_FALSE(rested.Add(1, 1000));
  EXPECT_FALSE(rested.Add(1, 1000));
  EXPECT_TRUE(rested.Add(1, 1000));
}

TEST(PlayerHurt, ASharedBlowIsSplitEvenlyAndTheRestIsNotDealt) {
  const PlayerEntity::DamageShare toPets = PlayerEntity::SplitShare(10, 0.5f, 3);
  EXPECT_EQ(toPets.share, 5);
  EXPECT_EQ(toPets.part, 1);
  EXPECT_EQ(PlayerEntity::SplitShare(3, 0.5f, 2).share, 1);
  EXPECT_EQ(PlayerEntity::SplitShare(3, 0.5f, 2).part, 0);
  EXPECT_EQ(PlayerEntity::SplitShare(10, 0.5f, 0).part, 0);
}

TEST(PlayerHurt, PassivesAndGuardsRoundAsTheirRulesSay) {
  EXPECT_EQ(PlayerEntity::PassiveTakenDamage(5, {.ratio = 0.5f, .value = 0}), 3);
  EXPECT_EQ(PlayerEntity::PassiveTakenDamage(5, {.ratio = 1, .value = 5}), 0);
  EXPECT_EQ(PlayerEntity::PassiveTakenDamage(5, {.ratio = 1, .value = 9}), -4);
  EXPECT_EQ(PlayerEntity::GuardedDamage(5, 0.5f), 2);
  EXPECT_EQ(PlayerEntity::GuardedDamage(7, 0.5f), 4);
  EXPECT_EQ(PlayerEntity::GuardedDamage(9, 0.25f), 2);
}

TEST(PlayerHurt, OnlyAPushTheOtherWayWearsAFreezeDown) {
  EXPECT_TRUE(PlayerEntity::IsWaggle({1, 0}, {0, 0}));
  EXPECT_TRUE(PlayerEntity::IsWaggle({-1, 0}, {1, 0}));
  EXPECT_TRUE(PlayerEntity::IsWaggle({0.5f, -1}, {0.5f, 1}));
  EXPECT_FALSE(PlayerEntity::IsWaggle({1, 0}, {0.3f, 0}));
  EXPECT_FALSE(PlayerEntity::IsWaggle({0, 0}, {1, 1}));
}

}  // namespace
}  // namespace game
