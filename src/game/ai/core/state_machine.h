#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/weight_object.h"

namespace game {

template <class Condition>
struct StateCondition {
  Condition key{};
  int value = 1;
};

// Leads to one of its states when all of its conditions hold. The first pool that has an available state is
// drawn from by weight.
template <class T, class Condition>
struct StateTransition {
  using Pool = std::vector<WeightT<T>>;
  static constexpr int kDefaultWeight = 100;

  StateTransition(Condition condition, const std::vector<T>& candidates)
      : conditions{{condition}}, states{EvenPool(candidates)} {}
  StateTransition(T state, const std::vector<Condition>& all) : states{EvenPool({state})} {
    for (Condition condition : all) conditions.push_back({condition});
  }
  StateTransition(Condition condition, Pool weighted)
      : conditions{{condition}}, states{std::move(weighted)} {}
  StateTransition(Condition condition, const std::vector<std::vector<T>>& pools) : conditions{{condition}} {
    for (const auto& pool : pools) states.push_back(EvenPool(pool));
  }
  StateTransition(Condition condition, int value, T state)
      : conditions{{condition, value}}, states{EvenPool({state})} {}

  static Pool EvenPool(const std::vector<T>& candidates) {
    Pool pool;
    for (T state : candidates) pool.emplace_back(state, kDefaultWeight);
    return pool;
  }

  std::vector<StateCondition<Condition>> conditions;
  std::vector<Pool> states;
};

// The ways out of one state, by priority.
template <class T, class Condition>
struct StateNode {
  using Transition = StateTransition<T, Condition>;

  StateNode() = default;
  StateNode(std::initializer_list<Transition> transitions) : transitions(transitions) {}
  // Passes straight on.
  explicit StateNode(T next) : transitions{Transition(Condition{}, 1, next)} {}

  std::vector<Transition> transitions;
};

// Walks a graph that all machines of its kind share. Its owner sets condition values and ticks it, filters
// the states that may be entered, and may refuse a transition. A tick allocates nothing.
template <class T, class Condition>
class StateMachine {
 public:
  using Node = StateNode<T, Condition>;
  using Filter = std::function<bool(T)>;
  using Hook = std::function<bool(T from, T to)>;

  // A machine read from a save: it needs ResetCallBacks before it is ticked.
  StateMachine() = default;
  StateMachine(T initState, Filter filter, Hook hook) : State(initState), id(_IdGenning++) {
    ResetCallBacks(std::move(filter), std::move(hook));
  }

  // The graph must have a node for the default state, which stands in for any state that has none.
  static void InitNodes(std::unordered_map<T, Node> graph) { nodes = std::move(graph); }
  static bool HasNode(T state) { return nodes.contains(state); }

  // Call it before the first tick, also on a machine that was read from a save.
  void ResetCallBacks(Filter filter, Hook hook) {
    OnCheckStateAvailable = std::move(filter);
    OnTransitioning = std::move(hook);
    MoveTo(State);
  }

  bool HaveValue(Condition key) const { return GetValue(key) > 0; }
  int GetValue(Condition key) const { return values[static_cast<size_t>(key)]; }
  void SetValue(Condition key, int value = 1) { values[static_cast<size_t>(key)] = value; }
  void ClearValue(Condition key) { SetValue(key, 0); }
  void ClearValues(std::initializer_list<Condition> excepts = {}) {
    const auto before = std::exchange(values, {});
    for (Condition key : excepts) SetValue(key, before[static_cast<size_t>(key)]);
  }

  // Takes the first usable transition; answers whether there was one and the hook allowed it.
  bool Tick() {
    if (!CheckCanTransition() || !transitionPool) {
      IsStartingState = false;
      return false;
    }
    const T next = CommonFunctions::RandomWeightElement(*transitionPool)->value;
    if (OnTransitioning && !OnTransitioning(State, next)) return false;
    if (!HasNode(next)) LogWarning("state node not found {}", EnumName(next));
    MoveTo(next);
    IsStartingState = true;
    return true;
  }

  // Gathers the available states of the first transition that has any; without one, there is no pool.
  bool CheckCanTransition() {
    transitionPool = nullptr;
    for (const auto& transition : node->transitions) {
      if (!Holds(transition) || !GatherPool(transition)) continue;
      transitionPool = &_tempTransitionPool;
      if (Log) LogPool(transition);
      return true;
    }
    return false;
  }

  // Ignores the graph, and the hook's answer.
  void ForceTransition(T toState, bool dontCallBack = false) {
    if (!dontCallBack && OnTransitioning) OnTransitioning(State, toState);
    if (!HasNode(toState)) LogInfo("No such state {}", EnumName(toState));
    MoveTo(toState);
    IsStartingState = true;
  }

  // Writes nothing: the pools' trace line names the conditions that held.
  void LogValues() const {}

  // The pool of the last check that found one, null after one that did not. It is the machine's scratch
  // pool, so it holds only until the next check.
  const std::vector<WeightT<T>>* transitionPool = nullptr;

  T lastState{};  // no step of the machine reads or writes these two
  T lastDifferentState{};
  T State{};                    // During the hook, still the state being left.
  bool IsStartingState = true;  // No tick has stayed in this state yet.
  bool Log = false;
  int id = 0;  // the serial number of a machine made with its callbacks; not saved

 private:
  using Transition = typename Node::Transition;
  static constexpr size_t kMaxConditions = 32;

  void MoveTo(T state) {
    State = HasNode(state) ? state : T{};
    node = &nodes.at(State);
  }

  bool Holds(const Transition& transition) const {
    return std::ranges::all_of(transition.conditions,
                               [this](const auto& wanted) { return GetValue(wanted.key) == wanted.value; });
  }

  bool GatherPool(const Transition& transition) {
    _tempTransitionPool.clear();
    for (const auto& pool : transition.states) {
      for (const WeightT<T>& entry : pool) {
        if (!OnCheckStateAvailable || OnCheckStateAvailable(entry.value))
          _tempTransitionPool.push_back(entry);
      }
      if (!_tempTransitionPool.empty() || !OnCheckStateAvailable) break;
    }
    return !_tempTransitionPool.empty();
  }

  void LogPool(const Transition& transition) const {
    std::string line = "TransPool: ";
    for (const auto& condition : transition.conditions) line += fmt::format("{} ", EnumName(condition.key));
    line += " --> ";
    for (const WeightT<T>& entry : _tempTransitionPool) line += fmt::format("{} ", EnumName(entry.value));
    LogInfo("{}", line);
  }

  static inline std::unordered_map<T, Node> nodes;
  static inline int _IdGenning = 0;

  const Node* node = nullptr;
  std::array<int, kMaxConditions> values{};
  Filter OnCheckStateAvailable;
  Hook OnTransitioning;
  std::vector<WeightT<T>> _tempTransitionPool;  // the one scratch pool of this machine
};

}  // namespace game
