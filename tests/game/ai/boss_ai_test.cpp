/*
 * Checks how a boss's current phase limits its attacks and states, what moves it to another phase,
 * and how its health caps damage and opens states. A test fills the phases and state settings
 * first and then calls Start or StartWithHealth, since initialising the boss picks its first phase
 * from them. From there it enters states, attacks or deals damage, and reads back the phase and
 * its settings. Tests of chance seed the shared random generator, so their counts repeat from run
 * to run.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/ai/boss/ai_commander_boss.h"
#include "game/combat/attack_setting.h"
#include "game/data/definitions/effect_data.h"
#include "game/roles/role/role_entity.h"

namespace game {
namespace {

using enum AIState;

class BossAi : public testing::Test {
 protected:
  class Brain : public AiCommanderBoss {
   public:
    using AiCommanderBoss::Attack;
    using AiCommanderBoss::ProcessCurrentAI;
    using AiCommanderBoss::stateMachine;
  };

  // The change carries no condition yet: the caller adds the state, attack or health that sets it
  // off.
  static BossPhaseChange Change(BossPhase to, int weight = 1) {
    BossPhaseChange change;
    change.toPhase = to;
    change.weight = weight;
    return change;
  }

  // The reference points into ai.phases, and adding another phase may move the elements. Finish
  // filling one phase before adding the next, as the tests here do.
  BossPhaseSetting& AddPhase(BossPhase phase) {
    BossPhaseSetting& setting = ai.phases.emplace_back();
    setting.phase = phase;
    return setting;
  }

  // Call this after the phases are added, with one of them for the given first phase. It makes
  // three attacks, at indexes 0 to 2, which attack lists and phase changes name by the ids 1 to 3.
  void Start(BossPhase first) {
    for (int index = 0; index < 3; ++index) ai.attackSettings.push_back(std::make_shared<AttackSetting>());
    ai.team = Team::Player;  // no crowd and no screen to ask
    ai.initPhase = first;
    ai.Init(nullptr, Team::Player);
    ai.InitStatuses();
  }

  void Enter(AIState state) {
    ai.GotoAiState(state);
    AiCommander::Steering steering;
    ai.ProcessCurrentAI(steering);
  }

  Brain ai;
};

TEST_F(BossAi, APhaseAllowsItsAttacksAndStates) {
  // Ids after the dash are taken out of those before it: 1, 2 and 3 without 2 leaves ids 1 and 3,
  // which are indexes 0 and 2.
  AddPhase(BossPhase::BossDefault).attackIds = "1,2,3-2";
  BossPhaseSetting& second = AddPhase(BossPhase::BossAngry);
  second.ais = {Wait, TurnToTarget};
  // A state in both lists is refused: the invalid list wins over the allowed one.
  second.invalidAis = {TurnToTarget};
  ai.aiSettingList = {std::make_shared<AiSetting>(AiSetting{.state = Wait}),
                      std::make_shared<AiSetting>(AiSetting{.state = TurnToTarget}),
                      std::make_shared<AiSetting>(AiSetting{.state = MoveCurve})};
  Start(BossPhase::BossDefault);
  EXPECT_TRUE(ai.CheckAttackAvailable(0, nullptr, true));
  EXPECT_FALSE(ai.CheckAttackAvailable(1, nullptr, true));
  EXPECT_TRUE(ai.CheckAttackAvailable(2, nullptr, true));
  EXPECT_TRUE(ai.IsAiAvailable(MoveCurve));

  ai.SetPhase(BossPhase::BossAngry);
  EXPECT_TRUE(ai.CheckAttackAvailable(1, nullptr, true));  // no list: all
  EXPECT_TRUE(ai.IsAiAvailable(Wait));
  EXPECT_FALSE(ai.IsAiAvailable(TurnToTarget));
  EXPECT_FALSE(ai.IsAiAvailable(MoveCurve));
  // Idle is in neither list and has no setting, yet it stays available, so a phase's list can't
  // leave the boss without its resting state.
  EXPECT_TRUE(ai.IsAiAvailable(Idle));

  // An attack can name its own phases too, and both sides must agree. The angry phase has no
  // attack list, but this attack now belongs to the default phase alone.
  ai.attackSettings[0]->phases = {BossPhase::BossDefault};
  EXPECT_FALSE(ai.CheckAttackAvailable(0, nullptr, true));
  ai.SetPhase(BossPhase::BossPhase2);  // no settings: those of the last phase stay
  EXPECT_EQ(ai.phase, BossPhase::BossPhase2);
  EXPECT_EQ(ai.currentPhaseSetting->phase, BossPhase::BossAngry);
}

TEST_F(BossAi, EnteringAStateChangesThePhase) {
  BossPhaseSetting& first = AddPhase(BossPhase::BossDefault);
  BossPhaseChange byState = Change(BossPhase::BossAngry);
  byState.ai = BossAngry;
  BossPhaseChange byEvent = Change(BossPhase::BossPhase2);
  byEvent.ai = BossAngry;
  // This change names the same state but waits for an animation event. It stands first in the
  // list, so taking the first match by state alone would end in the wrong phase.
  byEvent.isByAnimationEvent = true;
  first.changes = {byEvent, byState};
  AddPhase(BossPhase::BossAngry);
  Start(BossPhase::BossDefault);
  EXPECT_EQ(ai.phase, BossPhase::BossDefault);

  Enter(BossAngry);
  EXPECT_EQ(ai.phase, BossPhase::BossAngry);
  EXPECT_EQ(ai.currentPhaseSetting->phase, BossPhase::BossAngry);
  Enter(Idle);
  EXPECT_EQ(ai.phase, BossPhase::BossAngry);  // the new phase has no way out
}

TEST_F(BossAi, StartingAnAttackChangesThePhase) {
  BossPhaseSetting& first = AddPhase(BossPhase::Boss1PhaseRange);
  first.attackIds = "2";
  BossPhaseChange bySecondAttack = Change(BossPhase::Boss1PhaseMelee);
  // This is an id counted from one, so it matches the attack at index 1.
  bySecondAttack.attackId = 2;
  first.changes = {bySecondAttack};
  AddPhase(BossPhase::Boss1PhaseMelee);
  Start(BossPhase::Boss1PhaseRange);
  ai.GotoAiState(RealAttack);
  ASSERT_TRUE(ai.Attack(nullptr));
  EXPECT_EQ(ai.currentAttackIndex, 1);  // the only one that the phase allows
  EXPECT_EQ(ai.phase, BossPhase::Boss1PhaseMelee);
}

TEST_F(BossAi, OfSeveralMatchingChangesOneIsDrawnByWeight) {
  BossPhaseSetting& first = AddPhase(BossPhase::BossDefault);
  BossPhaseChange light = Change(BossPhase::BossAngry, 1);
  BossPhaseChange heavy = Change(BossPhase::BossPhase2, 3);
  light.ai = heavy.ai = Wait;
  first.changes = {light, heavy};
  AddPhase(BossPhase::BossAngry);
  AddPhase(BossPhase::BossPhase2);
  Start(BossPhase::BossDefault);
  Random::Seed(5);
  int heavyCount = 0;
  for (int draw = 0; draw < 2000; ++draw) {
    // The phases drawn have no changes of their own, so each draw has to start again from the
    // first phase.
    ai.SetPhase(BossPhase::BossDefault);
    Enter(Wait);
    heavyCount += ai.phase == BossPhase::BossPhase2 ? 1 : 0;
  }
  // The heavy change has 3 of the total weight of 4, hence 0.75. Over 2000 draws the standard
  // deviation is about 0.01, so the tolerance spans about four of them.
  EXPECT_NEAR(heavyCount / 2000.0, 0.75, 0.04);
}

// A template that gives one phase two settings has the later one.
TEST_F(BossAi, OfTwoSettingsForOnePhaseTheLaterCounts) {
  AddPhase(BossPhase::BossDefault);
  AddPhase(BossPhase::BossAngry).animationPrefix = "first_";
  AddPhase(BossPhase::BossAngry).animationPrefix = "second_";
  Start(BossPhase::BossDefault);
  ai.SetPhase(BossPhase::BossAngry);
  // Both settings carry the same phase, so only the address tells which one was taken.
  EXPECT_EQ(ai.currentPhaseSetting, &ai.phases[2]);
}

TEST_F(BossAi, BossesOfOneTemplateKeepTheirOwnPhases) {
  AddPhase(BossPhase::BossDefault);
  AddPhase(BossPhase::BossAngry);
  ai.initPhase = BossPhase::BossDefault;
  const std::shared_ptr<AiCommanderBoss> first = ai.Clone();
  const std::shared_ptr<AiCommanderBoss> second = ai.Clone();
  first->Init(nullptr, Team::Player);
  second->Init(nullptr, Team::Player);
  first->InitStatuses();
  second->InitStatuses();
  first->SetPhase(BossPhase::BossAngry);
  EXPECT_EQ(second->phase, BossPhase::BossDefault);
  EXPECT_EQ(second->currentPhaseSetting->phase, BossPhase::BossDefault);
  EXPECT_NE(first->currentPhaseSetting, &ai.phases[1]);  // each reads its own copy
  first->splitted = true;
  EXPECT_FALSE(second->splitted);
}

TEST_F(BossAi, RandomRageIsAvailableByItsChance) {
  // The context value is a chance in percent: 25 gives 0.25. The test keeps the pointer because it
  // changes the chance below, and the boss must see that without a new start.
  auto rage = std::make_shared<AiSetting>(AiSetting{.state = BossRandomAngry, .context1 = 25});
  ai.aiSettingList = {rage};
  AddPhase(BossPhase::BossDefault);
  Start(BossPhase::BossDefault);
  Random::Seed(9);
  int available = 0;
  for (int check = 0; check < 4000; ++check) available += ai.IsAiAvailable(BossRandomAngry) ? 1 : 0;
  EXPECT_NEAR(available / 4000.0, 0.25, 0.03);
  rage->context1 = 0;
  // Each check draws anew, so a chance of zero is tried many times to show that even the lowest
  // draw fails.
  for (int check = 0; check < 100; ++check) EXPECT_FALSE(ai.IsAiAvailable(BossRandomAngry));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A body that has nothing but its health.
class Body final : public RoleEntity {
 public:
  int Hp() const override { return hp; }
  int HpMax() const override { return hpMax; }
  void SetHp(int value) override { hp = value; }

  int hp = 0;
  int hpMax = 0;
};

// A boss's health, without a level or a view.
class BossHealth : public BossAi {
 protected:
  // The health and the role are set before the late initialisation, so that anything it derives
  // from the health finds real numbers.
  void StartWithHealth(int hp, int hpMax) {
    Start(BossPhase::BossDefault);
    boss.hp = hp;
    boss.hpMax = hpMax;
    ai.role = &boss;
    ai.LateInitByMonster();
  }

  Body boss;
};

// The phase itself changes when the hurt that this starts wears off.
TEST_F(BossHealth, AtTheThresholdEveryHitDoesOneAndStartsThePhaseChangingHurt) {
  BossPhaseChange byHealth = Change(BossPhase::BossAngry);
  // A percentage of the full health, not of what is left: 50 of 1000 gives a threshold of 500,
  // though the boss starts at 600.
  byHealth.hp = 50;
  AddPhase(BossPhase::BossDefault).changes = {byHealth};
  AddPhase(BossPhase::BossAngry);
  StartWithHealth(600, 1000);
  EXPECT_EQ(ai.hpToChangePhase, 500);

  int damage = 300;
  EXPECT_EQ(ai.OnCalcTakingDamage(nullptr, damage), DamageResult::Receive);
  // From 600 only 100 is left above the threshold of 500, so 300 is cut to 100. The call rewrites
  // the damage but leaves the health alone, which is why the test sets it to 500 itself.
  EXPECT_EQ(damage, 100);  // it stops at the threshold
  boss.SetHp(500);
  EXPECT_EQ(ai.CheckHurtFreeze(), AiCommanderBoss::HurtLevelPhaseChange);
  damage = 80;
  ai.OnCalcTakingDamage(nullptr, damage);
  // At the threshold a hit is cut to 1 rather than 0, so it still counts as received.
  EXPECT_EQ(damage, 1);
  EXPECT_EQ(ai.phase, BossPhase::BossDefault);

  // An effect that is null isn't the phase-changing hurt, so its removal must leave the phase as
  // it was.
  ai.OnEffectRemoving(nullptr);
  EXPECT_EQ(ai.phase, BossPhase::BossDefault);
}

TEST_F(BossHealth, AnInvinciblePhaseParriesAndRefusesPassingHarm) {
  AddPhase(BossPhase::BossDefault).isInvincible = true;
  StartWithHealth(100, 100);
  int damage = 40;
  EXPECT_EQ(ai.OnCalcTakingDamage(nullptr, damage), DamageResult::Parry);
  EXPECT_EQ(damage, 0);
  // Only the effect tagged as a temporary harm is refused; one with the default tag still gets
  // through to an invincible boss.
  EffectDataNew passing;
  passing.metaTag = EffectMetaTag::TempNegative;
  EXPECT_FALSE(ai.OnCheckAddingEffect(&passing));
  EffectDataNew lasting;
  EXPECT_TRUE(ai.OnCheckAddingEffect(&lasting));
}

TEST_F(BossHealth, ASplitIsAvailableOnceAtItsHealth) {
  ai.aiSettingList = {std::make_shared<AiSetting>(AiSetting{.state = BossSplit, .context1 = 40})};
  AddPhase(BossPhase::BossDefault);
  StartWithHealth(500, 1000);
  EXPECT_FALSE(ai.IsAiAvailable(BossSplit));
  // The limit is 40 percent of 1000, and exactly 400 already counts as reached.
  boss.SetHp(400);
  EXPECT_TRUE(ai.IsAiAvailable(BossSplit));
  ai.splitted = true;
  EXPECT_FALSE(ai.IsAiAvailable(BossSplit));
}

}  // namespace
}  // namespace game
