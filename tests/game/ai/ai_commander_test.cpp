#include "game/ai/commander/ai_commander.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/ai/core/ai_graph.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/level/generation/path/path_finder.h"
#include "game/roles/enemy/enemy_entity.h"
#include "support/allocations.h"

namespace game {
namespace {

using enum AIState;

// An AI without a role or a level: its choice and its bookkeeping are all there is.
class BareAi : public AiCommander {
 public:
  using AiCommander::stateMachine;

  bool Tick() { return stateMachine->Tick(); }
  void Set(AICondition condition) { stateMachine->SetValue(condition, 1); }
};

AiSettingPtr Setting(AIState state, float interval = 0, int count = 0, float minDuration = 0,
                     float maxDuration = 0) {
  auto setting = std::make_shared<AiSetting>();
  setting->state = state;
  setting->interval = interval;
  setting->count = count;
  setting->minDuration = minDuration;
  setting->maxDuration = maxDuration;
  return setting;
}

class AiChoice : public testing::Test {
 protected:
  // Builds the tables and the run-time state as a role's late initialisation does.
  void Start(std::vector<AiSettingPtr> settings, Team side = Team::Enemy) {
    ai.aiSettingList = std::move(settings);
    ai.team = side;
    ai.SetCallbacks({.SetRoleStatus = [this](RoleState state) { shownStates.push_back(state); }});
    ai.InitStatuses();
  }

  AiStatusData& Status() { return *ai.aiStatusData; }

  BareAi ai;
  std::vector<RoleState> shownStates;
};

TEST_F(AiChoice, EveryRoleCanAttackAndSimpleStatesGetAShortSetting) {
  auto disabled = Setting(WalkAround);
  disabled->enable = false;
  ai.aiSimpleSettingList = {Wait};
  Start({disabled});
  ASSERT_EQ(ai.aiSetting.size(), 2u);
  const AiSetting& wait = *ai.aiSetting.at(Wait);
  EXPECT_EQ(wait.interval, 0);
  EXPECT_EQ(wait.minDuration, 1);
  EXPECT_EQ(wait.maxDuration, 2);
  const AiSetting& attack = *ai.aiSetting.at(Attack);
  EXPECT_EQ(attack.interval, 1.5f);
  EXPECT_EQ(attack.count, 1);
  EXPECT_FALSE(ai.HaveAiSetting(WalkAround));
  EXPECT_TRUE(Status().aiLastUse.contains(Attack));  // it has a cooldown, so it keeps a history

  AiSettingList list;
  list.list = {Setting(Idle), disabled};
  BareAi fresh;
  fresh.InitAi(list);
  EXPECT_EQ(fresh.aiSettingList.size(), 1u);
}

TEST_F(AiChoice, TheFirstUpdateIsToEnterTheInitialState) {
  Start({});
  EXPECT_EQ(ai.GetStatus(), Idle);
  EXPECT_TRUE(Status().todoInitAI);
  EXPECT_EQ(ai.initAi, Awake);

  BareAi sleeper;
  sleeper.initAi = Sleep;
  sleeper.InitStatuses();
  EXPECT_EQ(sleeper.initAi, Sleep);
  sleeper.GotoAiState(sleeper.initAi);
  EXPECT_EQ(sleeper.GetStatus(), Sleep);
  EXPECT_FALSE(sleeper.aiStatusData->todoInitAI);
}

// Without a setting only the free states can be entered, and which are free depends on the side.
TEST_F(AiChoice, FreeStatesDependOnTheSide) {
  Start({});
  EXPECT_TRUE(ai.IsAiAvailable(Patrol));
  EXPECT_TRUE(ai.IsAiAvailable(LostTargetWait));
  EXPECT_FALSE(ai.IsAiAvailable(WalkToTarget));
  EXPECT_FALSE(ai.IsAiAvailable(None));
  ai.team = Team::Player;
  EXPECT_FALSE(ai.IsAiAvailable(Patrol));
  EXPECT_TRUE(ai.IsAiAvailable(LostTargetWait));

  // In Idle with no target, an enemy goes to the free LostTargetWait or Patrol; a companion only waits.
  for (Team side : {Team::Enemy, Team::Player}) {
    ai.team = side;
    ai.GotoAiState(Idle);
    ai.Set(AICondition::NoTarget);
    ASSERT_TRUE(ai.Tick());
    if (side == Team::Player) EXPECT_EQ(ai.GetStatus(), LostTargetWait);
    EXPECT_TRUE(ai.GetStatus() == LostTargetWait || ai.GetStatus() == Patrol);
  }
}

TEST_F(AiChoice, UsesWithinTheIntervalPutAStateInCooldown) {
  Start({Setting(TurnToTarget, 2, 2), Setting(WalkAround, 1, 0), Setting(MoveCurve, 0, 0)});
  EXPECT_TRUE(ai.IsAiAvailable(TurnToTarget));
  ai.GotoAiState(TurnToTarget);
  EXPECT_TRUE(ai.IsAiAvailable(TurnToTarget));  // count 2: twice within the interval
  ai.GotoAiState(TurnToTarget);
  EXPECT_FALSE(ai.IsAiAvailable(TurnToTarget));
  EXPECT_EQ(Status().aiLastUse.at(TurnToTarget).size(), 2u);

  EXPECT_TRUE(ai.IsAiInCd(WalkAround));  // a count of 0 with an interval: never
  EXPECT_FALSE(ai.IsAiAvailable(WalkAround));
  EXPECT_FALSE(ai.IsAiInCd(MoveCurve));  // no interval: no history, no cooldown
  EXPECT_FALSE(Status().aiLastUse.contains(MoveCurve));

  Status().walkCd = 1;
  ai.aiSetting[WalkToTarget] = Setting(WalkToTarget);
  EXPECT_TRUE(ai.IsAiInCd(WalkToTarget));
}

TEST_F(AiChoice, EachTransitionSetsTheRoleStateTheTimersAndClearsTheConditions) {
  Start({Setting(Wait, 0, 0, 0.3f, 0.3f)});
  ai.GotoAiState(Idle);
  EXPECT_EQ(Status().aiStateTotalTime, 0.5f);  // Idle without a setting
  ai.GotoAiState(Awake);
  EXPECT_EQ(Status().aiStateTotalTime, 0);  // never runs out by time
  ai.GotoAiState(Wait);
  EXPECT_EQ(Status().aiStateTime, 0.3f);
  EXPECT_EQ(Status().currentAiSetting, ai.aiSetting.at(Wait));
  ASSERT_EQ(shownStates.size(), 1u);  // Idle was Idle already, and Awake shows nothing of its own
  EXPECT_EQ(shownStates.back(), RoleState::Idle);

  ai.Set(AICondition::EndOfTime);
  ai.Set(AICondition::NearTarget);
  Status().aiStatePassTime = 4;
  ai.GotoAiState(Wait);  // the same state again: timers restart, no new role state
  EXPECT_EQ(shownStates.size(), 1u);
  EXPECT_EQ(Status().aiStatePassTime, 0);
  EXPECT_EQ(ai.stateMachine->GetValue(AICondition::EndOfTime), 0);
  EXPECT_EQ(ai.stateMachine->GetValue(AICondition::NearTarget), 0);
  EXPECT_EQ(ai.stateMachine->GetValue(AICondition::None), 1);

  ai.GotoAiState(Wait, 2);
  EXPECT_EQ(Status().aiStateTime, 2);
  ai.ResetAITime(0.18f);
  EXPECT_EQ(Status().aiStateTime, 0.18f);
  EXPECT_EQ(Status().aiStateTotalTime, 0.18f);
}

// The attack is the likeliest choice within reach, and with no ready-attack setting it passes straight on.
TEST_F(AiChoice, AnAttackWithinReachPassesOnToRealAttack) {
  Start({});
  ai.GotoAiState(Idle);
  ai.Set(AICondition::CanAttackTarget);
  ASSERT_TRUE(ai.Tick());
  EXPECT_EQ(ai.GetStatus(), Attack);
  ASSERT_TRUE(ai.Tick());
  EXPECT_EQ(ai.GetStatus(), RealAttack);
  EXPECT_FALSE(ai.IsAiAvailable(Attack));  // its cooldown: once in 1.5 s
}

TEST_F(AiChoice, AnAttackWaitsForOneOfItsAttacksToBeReady) {
  auto slow = std::make_shared<AttackSetting>();
  slow->cd = 4;
  slow->count = 1;
  ai.attackSettings = {slow};
  Start({Setting(Attack)});
  EXPECT_TRUE(ai.IsAiAvailable(Attack));
  Status().attackStatuses[0] = {.time = 3, .count = 1};
  EXPECT_FALSE(ai.IsAiAvailable(Attack));
  slow->cd = 0;
  EXPECT_TRUE(ai.IsAiAvailable(Attack));
}

TEST_F(AiChoice, NodelessStatesAreLeftForIdle) {
  Start({Setting(KeepDistance), Setting(Defend)});
  ai.GotoAiState(KeepDistance);
  EXPECT_EQ(ai.GetStatus(), Idle);
  ai.GotoAiState(Defend);
  EXPECT_EQ(ai.GetStatus(), Idle);
}

TEST_F(AiChoice, ADecisionAllocatesNothing) {
  Start({Setting(TurnToTarget, 0.5f, 3), Setting(Wait, 0, 0, 0.2f, 0.4f), Setting(WalkAround, 0, 0, 1, 2)});
  auto decide = [this] {
    ai.GotoAiState(Idle);
    ai.Set(AICondition::CanAttackTarget);
    ai.Set(AICondition::InAttackRange);
    for (int step = 0; step < 4; ++step) {
      ai.Tick();
      ai.Set(AICondition::EndOfTime);
    }
    Status().aiLastUse.at(TurnToTarget).clear();
  };
  int shown = 0;
  ai.SetCallbacks({.SetRoleStatus = [&shown](RoleState) { ++shown; }});
  decide();  // the histories reach their size
  EXPECT_EQ(engine::CountAllocations([&] {
              for (int round = 0; round < 50; ++round) decide();
            }),
            0);
  EXPECT_GT(shown, 100);  // it did move from state to state
}

TEST_F(AiChoice, ClonesShareSettingsButNoRunTimeState) {
  AiCommander templateAi;
  templateAi.aiSettingList = {Setting(Wait, 1, 1)};
  templateAi.awareRange = 20;
  const std::shared_ptr<AiCommander> first = templateAi.Clone();
  const std::shared_ptr<AiCommander> second = templateAi.Clone();
  first->InitStatuses();
  second->InitStatuses();
  EXPECT_EQ(first->awareRange, 20);
  EXPECT_EQ(first->aiSetting.at(Wait), second->aiSetting.at(Wait));  // the designer's, shared
  EXPECT_NE(first->aiStatusData, second->aiStatusData);
  EXPECT_NE(first->GetStatusData()->stateMachine, second->GetStatusData()->stateMachine);

  first->GotoAiState(Wait);
  EXPECT_EQ(second->GetStatus(), Idle);
  EXPECT_TRUE(second->IsAiAvailable(Wait));

  first->bulletFromAttack[Ref<BulletEntity>()] = nullptr;
  first->summonRoles.emplace_back(nullptr);
  EXPECT_TRUE(second->bulletFromAttack.empty());
  EXPECT_TRUE(second->summonRoles.empty());
  const std::shared_ptr<AiCommander> third = first->Clone();
  EXPECT_TRUE(third->bulletFromAttack.empty());
  EXPECT_FALSE(third->aiStatusData);

  const AiSettingPtr sharedAttack = first->aiSetting.at(Attack);
  second->aiSetting[Attack] = sharedAttack;
  first->SetAsElite();
  EXPECT_EQ(first->aiSetting.at(Attack)->interval, 0);
  EXPECT_EQ(sharedAttack->interval, 1.5f);  // the other enemy keeps its cooldown
  EXPECT_EQ(second->aiSetting.at(Attack)->interval, 1.5f);
}

// A restored AI keeps its state and timers, starts with only None set, and its cooled-down settings get
// histories again.
TEST_F(AiChoice, ARestoredAiContinuesWhereItWas) {
  Start({Setting(Wait, 3, 1, 2, 2)});
  ai.GotoAiState(Wait);
  ai.Set(AICondition::NearTarget);
  auto saved = std::make_shared<AiStatusData>(Status());
  saved->aiLastUse.clear();
  saved->stateMachine = std::make_shared<AiStateMachine>(*Status().stateMachine);

  BareAi restored;
  restored.aiSettingList = {Setting(Wait, 3, 1, 2, 2)};
  restored.InitStatuses(saved);
  EXPECT_EQ(restored.GetStatus(), Wait);
  EXPECT_EQ(restored.aiStatusData->aiStateTime, 2);
  EXPECT_FALSE(restored.aiStatusData->todoInitAI);
  EXPECT_EQ(restored.stateMachine->GetValue(AICondition::None), 1);
  EXPECT_TRUE(restored.aiStatusData->aiLastUse.contains(Wait));
  restored.GotoAiState(Wait);
  EXPECT_TRUE(restored.IsAiInCd(Wait));
}

// A save made before a monster's settings changed can hold the history of a state it no longer has.
TEST_F(AiChoice, AHistoryWhoseStateLostItsSettingIsDroppedAsItAges) {
  Start({Setting(Wait, 3, 1)});
  auto saved = std::make_shared<AiStatusData>(Status());
  saved->stateMachine = std::make_shared<AiStateMachine>(*Status().stateMachine);
  saved->aiLastUse[MoveCurve] = {0};

  BareAi restored;
  restored.aiSettingList = {Setting(Wait, 3, 1)};
  restored.InitStatuses(saved);
  ASSERT_TRUE(restored.aiStatusData->aiLastUse.contains(MoveCurve));
  EXPECT_NO_THROW(restored.UpdateAiCd());
  EXPECT_FALSE(restored.aiStatusData->aiLastUse.contains(MoveCurve));
  EXPECT_TRUE(restored.aiStatusData->aiLastUse.contains(Wait));
}

TEST_F(AiChoice, PickingFromAListOfStates) {
  Start({Setting(Wait), Setting(MoveCurve)});
  const std::array<AIState, 3> states{WalkToTarget, MoveCurve, Wait};
  EXPECT_EQ(ai.SelectFirstFromAi(states), MoveCurve);
  const std::array<AIState, 1> none{WalkToTarget};
  EXPECT_EQ(ai.SelectFirstFromAi(none), None);
  EXPECT_EQ(ai.RandomSelectFromAi(none), Idle);
  for (int draw = 0; draw < 10; ++draw) EXPECT_NE(ai.RandomSelectFromAi(states), WalkToTarget);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// An AI of the hero's side: its attacks need no crowd, no screen and no run.
class AiAttacks : public testing::Test {
 protected:
  class Fighter : public AiCommander {
   public:
    using AiCommander::Attack;
    using AiCommander::ProcessAiWaitAttack;
  };

  AttackSettingPtr AddAttack(float range, float cd = 0, int count = 0) {
    auto attack = std::make_shared<AttackSetting>();
    attack->type = AttackType::Shoot;
    attack->range = range;
    attack->cd = cd;
    attack->count = count;
    ai.attackSettings.push_back(attack);
    return attack;
  }

  void Start() {
    ai.team = Team::Player;
    ai.InitStatuses();
    ai.GotoAiState(AIState::RealAttack);
  }

  AttackStatus& Counter(int index) { return ai.aiStatusData->attackStatuses.at(index); }

  Fighter ai;
};

TEST_F(AiAttacks, AnAttackCountsItsUsesIntoItsCooldownOnce) {
  const AttackSettingPtr volley = AddAttack(5, 2, 3);
  const AttackSettingPtr single = AddAttack(5, 2, 0);
  Start();
  for (int use = 0; use < 3; ++use) {
    EXPECT_TRUE(ai.CheckAttackAvailable(0, nullptr, true));
    ai.currentAttackIndex = 0;
    ai.currentAttackSetting = volley;
    ai.OnAttackAnimationEnd();
    ai.OnAttackAnimationEnd();  // an attack is counted once
  }
  EXPECT_EQ(Counter(0).time, 2);
  EXPECT_EQ(Counter(0).count, 3);
  EXPECT_FALSE(ai.CheckAttackAvailable(0, nullptr, true));
  EXPECT_TRUE(ai.CheckAttackAvailable(0, nullptr, true, false, /*isManual=*/true));

  ai.currentAttackIndex = 1;
  ai.currentAttackSetting = single;
  ai.OnAttackAnimationEnd();
  EXPECT_FALSE(ai.CheckAttackAvailable(1, nullptr, true));  // a count of 0 allows one
  EXPECT_EQ(ai.currentAttackSetting, nullptr);
}

// A walking attack goes after its target; one whose target has gone has nowhere to walk.
TEST_F(AiAttacks, AWalkingAttackWithoutATargetStandsStill) {
  const AttackSettingPtr walking = AddAttack(2);
  walking->moveAttacking = true;
  walking->speed = 4;
  Start();
  RoleEntity body;  // with no movement of its own: a walk would fail loudly
  ai.role = &body;
  ai.currentAttackSetting = walking;
  EXPECT_NO_THROW(ai.ProcessAiWaitAttack());
}

TEST_F(AiAttacks, ConditionsAndReach) {
  AddAttack(2);
  AddAttack(7, 3, 1);
  AddAttack(0)->condition = AttackCondition::NoWeapon;
  AddAttack(0)->condition = AttackCondition::Manual;
  Start();
  EXPECT_EQ(ai.GetAvailableAttacks(nullptr, true), (std::vector<int>{0, 1}));
  EXPECT_TRUE(ai.CheckAttackAvailable(3, nullptr, true, /*canbeManual=*/true));
  EXPECT_TRUE(ai.CheckAttackAvailable(99, nullptr, true, true));  // clamped to the last
  EXPECT_EQ(ai.GetAttackRange(), 7);
  Counter(1) = {.time = 1, .count = 1};
  EXPECT_EQ(ai.GetAttackRange(), 2);  // the ready ones' reach
  EXPECT_EQ(ai.GetAvailableAttackRange(), 2);
  ai.SetCallbacks({.GetAttackRange = [] { return 11.0f; }});
  EXPECT_EQ(ai.GetAttackRange(), 11);
}

TEST_F(AiAttacks, ARequestIsTriedFirstAndThenTheAttacksAreEquallyLikely) {
  AddAttack(1);
  AddAttack(1);
  AddAttack(1)->condition = AttackCondition::NoWeapon;
  Start();
  ai.SetNextAttackInfo({.index = 2});
  ASSERT_TRUE(ai.Attack(nullptr));  // the request fails its condition and is dropped
  EXPECT_EQ(ai.nextAttackIndex, -1);
  EXPECT_NE(ai.currentAttackIndex, 2);

  std::array<int, 3> chosen{};
  Random::Seed(3);
  for (int draw = 0; draw < 3000; ++draw) {
    ASSERT_TRUE(ai.Attack(nullptr));
    ++chosen[ai.currentAttackIndex];
  }
  EXPECT_EQ(chosen[2], 0);
  EXPECT_NEAR(chosen[0] / 3000.0, 0.5, 0.04);

  ai.attackSettings.front()->condition = AttackCondition::Manual;
  ai.SetNextAttackInfo({.index = 0});  // a request may be a manual attack, and skips the cooldown
  Counter(0) = {.time = 5, .count = 9};
  ASSERT_TRUE(ai.Attack(nullptr));
  EXPECT_EQ(ai.currentAttackIndex, 0);
  EXPECT_EQ(ai.lastAttackSetting, ai.attackSettings.front());
}

// A role with no attacks at all says so, and starts none.
TEST_F(AiAttacks, ARoleWithoutAttacksSaysSo) {
  Start();
  std::vector<std::string> errors;
  const engine::ListenerId listener =
      engine::OnLog().Subscribe([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) errors.emplace_back(message);
      });
  const bool started = ai.Attack(nullptr);
  engine::OnLog().Unsubscribe(listener);
  EXPECT_FALSE(started);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors.front().starts_with("AttackSettings null ")) << errors.front();
}

TEST_F(AiAttacks, TheDamageOfAHit) {
  const AttackSettingPtr attack = AddAttack(1);
  Start();
  struct Case {
    float powerMult;
    int powerAddValue;
    int incoming;
    int dealt;
  };
  for (const Case& hit : {Case{0.5f, 10, 15, 15}, Case{0.5f, 0, 15, 7}, Case{0.01f, 0, 15, 1},
                          Case{-1, 0, 15, 0}, Case{-1, 3, 15, 3}, Case{0, -20, 15, 1}, Case{0, 4, 0, 0}}) {
    attack->powerMult = hit.powerMult;
    attack->powerAddValue = hit.powerAddValue;
    ai.currentAttackSetting = attack;
    int damage = hit.incoming;
    ai.GetCurentDamage(damage, nullptr, nullptr, nullptr);
    EXPECT_EQ(damage, hit.dealt) << hit.powerMult << " " << hit.powerAddValue << " " << hit.incoming;
  }
}

}  // namespace
}  // namespace game
