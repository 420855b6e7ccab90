#include "game/ai/core/state_machine.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/random.h"
#include "game/ai/core/ai_graph.h"

namespace game {

ENGINE_ENUM(TrialState, Rest, Walk, Trot, Jump, Swim, Unused);
ENGINE_ENUM(TrialCondition, None, Tired, Near, Wet);

namespace {

using Machine = StateMachine<TrialState, TrialCondition>;
using Transition = Machine::Node::Transition;
using enum TrialState;

// Rest has, in order: a transition wanting Tired = 2; one on Near with two pools; one on Near with a single
// pool; and a last one that always holds. Walk picks by weight, Jump has no node.
void BuildTrialGraph() {
  std::unordered_map<TrialState, Machine::Node> graph;
  graph[Rest] = {Transition(TrialCondition::Tired, 2, Swim),
                 Transition(TrialCondition::Near, std::vector<std::vector<TrialState>>{{Trot}, {Walk}}),
                 Transition(TrialCondition::Near, std::vector<TrialState>{Swim}),
                 Transition(Walk, std::vector<TrialCondition>{})};
  graph[Walk] = {Transition(TrialCondition::None,
                            Transition::Pool{{Rest, 1000}, {Trot, 300}, {Swim, 300}, {Jump, 300}})};
  graph[Trot] = Machine::Node(Rest);
  // Jump has no node: the machine falls back to Rest.
  graph[Swim] = {Transition(TrialCondition::Wet, Transition::Pool{{Trot, 0}, {Walk, 0}}),
                 Machine::Node(Jump).transitions[0]};
  Machine::InitNodes(std::move(graph));
}

class TrialMachine : public testing::Test {
 protected:
  void SetUp() override {
    BuildTrialGraph();
    machine.SetValue(TrialCondition::None, 1);
    machine.ResetCallBacks([this](TrialState state) { return !blocked.contains(state); },
                           [this](TrialState, TrialState to) {
                             ++hookCalls;
                             return to != vetoed;
                           });
  }

  Machine machine;
  std::set<TrialState> blocked;
  TrialState vetoed = Unused;
  int hookCalls = 0;
};

TEST_F(TrialMachine, ConditionsMustEqualTheirValueAndPoolsFallThroughInOrder) {
  machine.SetValue(TrialCondition::Tired, 1);  // the first transition wants 2
  machine.SetValue(TrialCondition::Near, 1);
  ASSERT_TRUE(machine.Tick());
  EXPECT_EQ(machine.State, Trot);  // first pool of the second transition

  machine.ForceTransition(Rest, /*dontCallBack=*/true);
  blocked = {Trot};
  ASSERT_TRUE(machine.Tick());
  EXPECT_EQ(machine.State, Walk);  // its second pool

  machine.ForceTransition(Rest, true);
  blocked = {Trot, Walk};
  ASSERT_TRUE(machine.Tick());
  EXPECT_EQ(machine.State, Swim);  // the next transition

  machine.ForceTransition(Rest, true);
  blocked = {Trot, Walk, Swim};
  EXPECT_TRUE(machine.IsStartingState);
  EXPECT_FALSE(machine.Tick());
  EXPECT_EQ(machine.State, Rest);
  EXPECT_FALSE(machine.IsStartingState);

  machine.SetValue(TrialCondition::Tired, 2);
  blocked = {};
  ASSERT_TRUE(machine.Tick());
  EXPECT_EQ(machine.State, Swim);
}

TEST_F(TrialMachine, AnEmptyConditionListAlwaysHoldsAndAVetoChangesNothing) {
  ASSERT_TRUE(machine.Tick());
  EXPECT_EQ(machine.State, Walk);
  EXPECT_TRUE(machine.IsStartingState);

  blocked = {Trot, Swim, Jump};
  vetoed = Rest;
  EXPECT_FALSE(machine.Tick());
  EXPECT_EQ(machine.State, Walk);
  EXPECT_TRUE(machine.IsStartingState);  // as the last tick left it
  EXPECT_EQ(hookCalls, 2);
}

TEST_F(TrialMachine, PicksByWeightAndAnAllZeroPoolGivesItsLastEntry) {
  std::map<TrialState, int> picks;
  Random::Seed(7);
  constexpr int kDraws = 6000;
  for (int draw = 0; draw < kDraws; ++draw) {
    machine.ForceTransition(Walk, true);
    ASSERT_TRUE(machine.Tick());
    ++picks[machine.State];
  }
  // Jump has no node, so its picks land on Rest too: 1000 + 300 of 1900.
  EXPECT_NEAR(picks[Rest] / double(kDraws), 1300 / 1900.0, 0.03);
  EXPECT_NEAR(picks[Trot] / double(kDraws), 300 / 1900.0, 0.03);
  EXPECT_NEAR(picks[Swim] / double(kDraws), 300 / 1900.0, 0.03);

  machine.SetValue(TrialCondition::Wet, 1);
  for (int draw = 0; draw < 20; ++draw) {
    machine.ForceTransition(Swim, true);
    ASSERT_TRUE(machine.Tick());
    EXPECT_EQ(machine.State, Walk);
  }
}

TEST_F(TrialMachine, StatesWithoutANodeFallBackToTheDefaultState) {
  machine.ForceTransition(Swim, true);
  ASSERT_TRUE(machine.Tick());  // picks Jump, whose node is missing
  EXPECT_EQ(machine.State, Rest);

  machine.ForceTransition(Unused);
  EXPECT_EQ(machine.State, Rest);
  EXPECT_TRUE(machine.IsStartingState);
  EXPECT_TRUE(machine.Tick());  // and it can be ticked on
}

TEST_F(TrialMachine, TheFoundPoolIsKeptOnlyUntilACheckFindsNone) {
  machine.SetValue(TrialCondition::Near, 1);
  ASSERT_TRUE(machine.CheckCanTransition());
  ASSERT_NE(machine.transitionPool, nullptr);
  EXPECT_EQ(machine.transitionPool->front().value, Trot);

  blocked = {Trot, Walk, Swim};  // every transition of Rest is left without a state
  EXPECT_FALSE(machine.CheckCanTransition());
  EXPECT_EQ(machine.transitionPool, nullptr);
}

// Machines made with their callbacks are numbered in turn; one read from a save keeps none of its own.
TEST(StateMachineIds, EachNewMachineTakesTheNextNumber) {
  BuildTrialGraph();
  const auto none = [](TrialState) { return true; };
  const auto any = [](TrialState, TrialState) { return true; };
  const Machine first(Walk, none, any);
  const Machine second(Rest, none, any);
  const Machine read;
  EXPECT_EQ(second.id, first.id + 1);
  EXPECT_EQ(read.id, 0);
  EXPECT_EQ(first.State, Walk);
  EXPECT_TRUE(first.IsStartingState);
  const Machine third(Rest, none, any);
  EXPECT_EQ(third.id, second.id + 1);
}

TEST_F(TrialMachine, ValueTable) {
  EXPECT_EQ(machine.GetValue(TrialCondition::Near), 0);
  machine.SetValue(TrialCondition::Near, 0);
  EXPECT_FALSE(machine.HaveValue(TrialCondition::Near));
  machine.SetValue(TrialCondition::Tired, 1);
  machine.SetValue(TrialCondition::Near, 1);
  machine.ClearValues({TrialCondition::Tired});
  EXPECT_EQ(machine.GetValue(TrialCondition::Tired), 1);
  EXPECT_EQ(machine.GetValue(TrialCondition::Near), 0);
  machine.ClearValues();
  EXPECT_EQ(machine.GetValue(TrialCondition::Tired), 0);
}

TEST(AiGraph, RoleStatesAndFreeStates) {
  EXPECT_EQ(RoleStateOf(AIState::Patrol), RoleState::Walk);
  EXPECT_EQ(RoleStateOf(AIState::WaitForCommand), RoleState::Idle);
  EXPECT_EQ(RoleStateOf(AIState::DefendParry), RoleState::Defend);
  EXPECT_EQ(RoleStateOf(AIState::RealAttack), std::nullopt);
  EXPECT_TRUE(IsAlwaysAvailable(AIState::Patrol, Team::Enemy));
  EXPECT_FALSE(IsAlwaysAvailable(AIState::Patrol, Team::Player));
  EXPECT_TRUE(IsAlwaysAvailable(AIState::LostTargetWait, Team::Player));
  EXPECT_FALSE(IsAlwaysAvailable(AIState::Idle, Team::Undefined));
  EXPECT_FALSE(IsAlwaysAvailable(AIState::Attack, Team::Enemy));
}

}  // namespace
}  // namespace game
