#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/keyframes.h"
#include "engine/core/event.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/component.h"

namespace engine {

// One state of an Animator with the clip that it plays (docs/formats/skeletons.md).
struct AnimatorState {
  ENGINE_RECORD(AnimatorState)

  bool IsName(std::string_view other) const { return name == other; }

  std::string name;
  float frames = 0;  // Default: up to its last key or event.
  bool loop = false;
  std::string next;  // Entered when it ends; without one its last frame is held.
  // By "Child/Path:property". A property is move, turn, scale, active, alpha, color, or Component.field.
  OrderedMap<std::string, std::string> keys;
  std::vector<std::string> events;
};

// A small state machine that animates the objects at and below its own: doors, traps, hints and widgets.
// The first state is entered when it is enabled. Beside its states it keeps named parameters, whole numbers,
// numbers and flags, that its template declares and code reads and writes.
class Animator final : public Component {
  ENGINE_CLASS(Animator)

 public:
  Animator();
  ~Animator() override;

  // Goes on if the state is already playing. An unknown name changes nothing.
  void Play(std::string_view state);
  // From its start; an empty name means the current state.
  void Restart(std::string_view state = {});
  // Restarts the state that `triggers` names for it, or else the state of the trigger's own name.
  void SetTrigger(std::string_view trigger);

  // A parameter has one kind: setting a name that the template or an earlier call gave another kind logs an
  // error and changes nothing. A name that nothing declared is made by setting it.
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  // 0 or false for a name without a parameter of that kind.
  int GetInteger(std::string_view name) const { return integers.GetOr(std::string(name)); }
  float GetFloat(std::string_view name) const { return floats.GetOr(std::string(name)); }
  bool GetBool(std::string_view name) const { return flags.GetOr(std::string(name)); }

  bool HasState(std::string_view state) const { return IndexOf(state) >= 0; }
  // Null before any state was entered.
  const AnimatorState* CurrentState() const { return current < 0 ? nullptr : &states[size_t(current)]; }
  bool IsInState(std::string_view state) const { return current >= 0 && CurrentState()->IsName(state); }
  // The time played as a fraction of the state's length; it passes 1.
  float NormalizedTime() const;

  void Advance(float deltaTime);
  void OnEnable() override;
  void OnDisable() override;

  std::vector<AnimatorState> states;
  OrderedMap<std::string, std::string> triggers;
  OrderedMap<std::string, int> integers;
  OrderedMap<std::string, float> floats;
  OrderedMap<std::string, bool> flags;
  float fps = 30;
  float speed = 1;
  bool unscaledTime = false;
  bool keepStateOnDisable = false;

  Event<const AnimatorState&> onStateEnter;
  Event<const AnimatorState&> onStateUpdate;
  // When it is left, or when one that does not loop reaches its end; once for each play.
  Event<const AnimatorState&> onStateExit;
  // An event's name is the method that it asks for.
  Event<const TimedEvent&> onEvent;

 private:
  struct Clip;

  int IndexOf(std::string_view state) const;
  // Answers false, with the error logged, when the name is a parameter of another kind.
  bool IsFreeFor(std::string_view name, std::string_view kind) const;
  void Compile();
  // Answers false when a receiver has started another play.
  bool DeliverEvents(float upTo);
  void Enter(int state);
  void Exit();
  void Pose();

  std::vector<Clip> clips;  // one for each state, compiled on first use
  int current = -1;
  int playCount = 0;
  float time = 0;  // within the pass
  int passes = 0;
  size_t nextEvent = 0;
  bool exited = false;
};

}  // namespace engine
