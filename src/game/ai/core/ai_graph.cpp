/*
 * Holds the graph of AI states that the machines share, and two lookups keyed by AI state.
 * BuildGraph maps states to nodes with their ways out, and WithGraph installs that map when a
 * machine is constructed and no graph is there yet. The graph leans on the table of free states:
 * steps such as RealAttack, TransportStep2 and Idle can serve as successors for a role without
 * settings for them, because IsAlwaysAvailable grants them. RoleStateOf turns an AI state into the
 * state that the role shows.
 */
#include "game/ai/core/ai_graph.h"

#include <bitset>

#include "engine/reflect/type.h"

namespace game {
namespace {

using enum AIState;
using If = AICondition;
using Node = AiStateMachine::Node;
using Transition = Node::Transition;

// To one of the states, all equally likely.
template <class... States>
Transition On(If condition, States... states) {
  return {condition, std::vector<AIState>{states...}};
}

Transition Always(AIState state) { return {state, {}}; }
Transition SurfaceOn(If condition) { return {WalkHideEnd, {condition, If::WalkHide}}; }

// An AI decides here what to do next. A state without a setting is never available, so each role has only the
// branches that its settings open.
Node IdleNode() {
  // With all four choices open the weights add up to 1900, so Attack is drawn about 53% of the
  // time (1000 / 1900) and each of the others about 16%.
  constexpr int kAttackWeight = 1000;
  constexpr int kFeintWeight = 300;
  const Transition::Pool inReach{{Attack, kAttackWeight},
                                 {WalkAround, kFeintWeight},
                                 {WalkHide, kFeintWeight},
                                 {DefendParry, kFeintWeight}};
  return {On(If::WeaponFlyBack, WeaponBack),
          On(If::None, WaitForCommand),
          On(If::TooFarFromMaster, TransportToMaster),
          On(If::FarFromMaster, FollowMaster),
          On(If::None, BossSplit),
          On(If::None, BossAngry),
          On(If::None, BossRandomAngry),
          On(If::LostTarget, LostTargetWait),
          On(If::NoTarget, LostTargetWait, Patrol),
          On(If::NearTarget, UseBuffSkill),
          On(If::CanAttackTarget, TurnToTarget),
          Transition(If::CanAttackTarget, inReach),
          On(If::None, Transport),
          On(If::InAttackRange, WalkAround, MoveCurve, WalkHide, TurnToTarget, DefendParry),
          On(If::NearTarget, JumpToPlayer, WalkToTarget, WalkHide, TurnToTarget, DefendParry),
          On(If::NoTarget, Idle),
          On(If::None, WalkToTarget, WalkHide, TurnToTarget, DefendParry)};
}

std::unordered_map<AIState, Node> BuildGraph() {
  std::unordered_map<AIState, Node> graph;
  graph[Idle] = IdleNode();
  graph[None] = {Always(SleepHide), Always(Sleep), Always(Idle)};
  graph[SleepHide] = {On(If::EndOfTime, Awake), On(If::NearTarget, Awake)};
  graph[Sleep] = {On(If::NearTarget, Awake), On(If::NearTarget, Idle), On(If::EndOfTime, Idle)};

  // The SurfaceOn entries stand ahead of the plain ones for the same conditions, so that a hidden
  // walker comes up through WalkHideEnd before it goes on to Idle or Attack.
  graph[WalkToTarget] = {
      SurfaceOn(If::NoTarget),         SurfaceOn(If::CanAttackTarget),     SurfaceOn(If::ReachWalkTarget),
      SurfaceOn(If::EndOfTime),        On(If::LostTarget, LostTargetWait), On(If::NoTarget, Idle),
      On(If::CanAttackTarget, Attack), On(If::ReachWalkTarget, Idle),      On(If::EndOfTime, Idle, Wait)};
  for (AIState state : {FollowMaster, Patrol, WalkHide}) graph[state] = Node(WalkToTarget);
  graph[WalkAround] = {On(If::EndOfTime, Idle, Wait)};
  graph[MoveCurve] = {On(If::EndOfTime, WaitMoveCurve)};
  graph[WaitMoveCurve] = {On(If::EndOfTime, Idle, Wait)};
  graph[MoveBack] = {On(If::EndOfTime, Idle), On(If::StopMoving, Idle)};

  graph[TransportToMaster] = Node(Idle);
  // The transport runs as a chain, each step ending on its time, until TransportStep4 leads back
  // to Idle. Steps 2 to 4 are free states, so a setting for Transport alone is enough to finish
  // it.
  for (AIState state : {Transport, TransportAway}) graph[state] = {On(If::EndOfTime, TransportStep2)};
  graph[TransportStep2] = {On(If::EndOfTime, TransportStep3)};
  graph[TransportStep3] = {On(If::EndOfTime, TransportStep4)};

  graph[TurnToTarget] = {On(If::LostTarget, LostTargetWait), On(If::NoTarget, Idle),
                         On(If::CanAttackTarget, Attack), On(If::EndOfTime, Idle, Wait)};
  // ReadyAttack needs a setting and RealAttack does not, so a role without a wind-up goes straight
  // to the second entry.
  graph[Attack] = {Always(ReadyAttack), Always(RealAttack)};
  graph[ReadyAttack] = {On(If::EndOfTime, RealAttack)};
  // Wait needs a setting as well. The two Idle entries repeat the conditions so that a role
  // without one can still leave the attack.
  graph[RealAttack] = {On(If::EndOfAttack, Wait), On(If::EndOfTime, Wait), On(If::EndOfAttack, Idle),
                       On(If::EndOfTime, Idle)};

  for (AIState state :
       {Awake, WaitForCommand, TransportStep4, Wait, LostTargetWait, WeaponBack, UseBuffSkill, ShiftIn,
        WalkHideEnd, BossSplit, BossSplitCreate, BossAngry, BossRandomAngry, Roll, DefendParry}) {
    graph[state] = {On(If::EndOfTime, Idle)};
  }
  // Only force leaves these.
  for (AIState state : {ShiftOut, Dead}) graph[state] = Node();
  return graph;
}

}  // namespace

ENGINE_DESCRIBE(AiStateMachine) {
  ENGINE_FIELD(State).Key(0);
  ENGINE_FIELD(IsStartingState).Key(1);
  ENGINE_FIELD(Log).Key(2);
}

// The base is already built here, so WithGraph is called only to install the graph and its result
// is dropped.
AiStateMachine::AiStateMachine() { WithGraph(Idle); }

AiStateMachine::AiStateMachine(AIState initState, Filter filter, Hook hook)
    : StateMachine(WithGraph(initState), std::move(filter), std::move(hook)) {}

// Runs while the base's arguments are evaluated, before there is an object, and therefore has to
// be static. It hands the state back unchanged so that it fits inside the initializer. Idle serves
// as the mark of an installed graph, because BuildGraph always adds it.
AIState AiStateMachine::WithGraph(AIState state) {
  if (!HasNode(Idle)) InitNodes(BuildGraph());
  return state;
}

namespace {

// The role state that entering an AI state sets, in the order that the entries were added.
constexpr std::pair<AIState, RoleState> aiSetRoleState[] = {
    {Idle, RoleState::Idle},
    {Attack, RoleState::Attack},
    {Defend, RoleState::Defend},
    {JumpToPlayer, RoleState::Jump},
    {WalkToTarget, RoleState::Walk},
    {MoveBack, RoleState::Walk},
    {WalkAround, RoleState::Walk},
    {Patrol, RoleState::Walk},
    {MoveCurve, RoleState::Walk},
    {Sleep, RoleState::Sleep},
    {SleepHide, RoleState::Sleep},
    {Wait, RoleState::Idle},
    {ShiftIn, RoleState::ShiftIn},
    {ShiftOut, RoleState::ShiftOut},
    {Transport, RoleState::Skill},
    {TransportAway, RoleState::Skill},
    {TransportToMaster, RoleState::Skill},
    {Roll, RoleState::Roll},
    {DefendParry, RoleState::Defend},
    {WaitForCommand, RoleState::Idle},
    {Dead, RoleState::Dead},
};

// The states that a side may enter without a setting and whatever their cooldowns, by the state's value;
// made on the first question.
constexpr size_t kStateValues = 1001;
using FreeStates = std::bitset<kStateValues>;

const FreeStates& AiAlwaysAvailable() {
  static const FreeStates _aiAlwaysAvailable = [] {
    FreeStates free;
    for (const AIState state :
         {Idle, WaitMoveCurve, Patrol, TransportStep2, TransportStep3, TransportStep4, UseBuffSkillStep2,
          RealAttack, Awake, WalkHideEnd, FollowMaster, TransportToMaster, LostTargetWait}) {
      // bitset::set throws for a position outside the set, so a state listed here must have a
      // value below kStateValues.
      free.set(static_cast<size_t>(state));
    }
    return free;
  }();
  return _aiAlwaysAvailable;
}

// The monsters' table without the patrol.
const FreeStates& AiPlayerAlwaysAvailable() {
  static const FreeStates _aiPlayerAlwaysAvailable = [] {
    // This is a copy, so taking Patrol out leaves the enemies' table as it was.
    FreeStates free = AiAlwaysAvailable();
    free.reset(static_cast<size_t>(Patrol));
    return free;
  }();
  return _aiPlayerAlwaysAvailable;
}

}  // namespace

// An AI state that the table lacks gives nullopt. On the way Attack, ReadyAttack, RealAttack only
// the first has an entry, so the role state set by Attack lasts through the other two.
std::optional<RoleState> RoleStateOf(AIState state) {
  for (const auto& [aiState, roleState] : aiSetRoleState) {
    if (aiState == state) return roleState;
  }
  return std::nullopt;
}

bool IsAlwaysAvailable(AIState state, Team team) {
  const auto value = static_cast<size_t>(state);
  // Keeps test from throwing on a value outside the bitset; 1000 is the last that is looked up. A
  // negative value turns into a huge size_t and is refused here too.
  if (value >= kStateValues) return false;
  if (team == Team::Enemy) return AiAlwaysAvailable().test(value);
  if (team == Team::Player) return AiPlayerAlwaysAvailable().test(value);
  return false;
}

}  // namespace game
