/*
 * Turns the text keys of each state into writers bound to objects and components, and runs the
 * state machine that plays them. Enter compiles, leaves the old state, resets the play and poses
 * its start; Advance moves the time, delivers events, poses, and goes on to the next state.
 * Receivers may start another play from inside an event, so playCount numbers the plays, and code
 * that goes on after a callback compares it before it touches the state again.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/animation/animation_system.h"
#include "engine/assets/asset.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Writes one property of one object for a time within a clip.
using Writer = std::function<void(const Keyframes& keys, float time)>;

// Only the end of the key is tested, so "sprite" and "Door:sprite" both hold words.
bool TakesWords(std::string_view key) { return key.ends_with("sprite"); }

Keyframes ParseKeys(std::string_view key, std::string_view text, float fps) {
  return Keyframes::Parse(text, fps, TakesWords(key) ? Keyframes::Kind::Words : Keyframes::Kind::Numbers);
}

// Runs after loading and throws on the first mistake. Keys and events are parsed here only to find
// errors, and the results are dropped; Compile parses them again.
void CheckSyntax(const Animator& animator) {
  if (animator.fps <= 0) throw std::invalid_argument("fps must be above 0");
  const auto declaredTwice = [&](const std::string& name, const auto& other) {
    if (other.contains(name))
      throw std::invalid_argument(fmt::format("the parameter {} has two kinds", name));
  };
  // Integers against floats and flags, then floats against flags, covers each pair of kinds once.
  for (const auto& [name, value] : animator.integers) {
    declaredTwice(name, animator.floats);
    declaredTwice(name, animator.flags);
  }
  for (const auto& [name, value] : animator.floats) declaredTwice(name, animator.flags);
  for (const AnimatorState& state : animator.states) {
    for (const auto& [key, text] : state.keys) ParseKeys(key, text, animator.fps);
    ParseTimedEvents(state.events, animator.fps);
    if (!state.next.empty() && !animator.HasState(state.next)) {
      throw std::invalid_argument(fmt::format("no state \"{}\"", state.next));
    }
  }
}

void Store(const ValueInfo& info, void* place, const Keyframes& keys, float time) {
  const Vec4 value = keys.Sample(time);
  if (info.kind == ValueKind::AssetRef) {
    auto& reference = *static_cast<AnyAssetRef*>(place);
    // The reference is replaced only when the address differs, so a held word does not build a new
    // one each frame.
    if (reference.Address() != keys.WordAt(time)) reference = AnyAssetRef(keys.WordAt(time));
  } else if (info.kind == ValueKind::Bool) {
    *static_cast<bool*>(place) = value.x >= 1;
  } else if (info.kind == ValueKind::Integer) {
    *static_cast<int*>(place) = RoundToInt(value.x);
  } else {
    // Copies only the field's own size from the front of the vector: a field of two floats takes x
    // and y. CanStore keeps float fields from being larger than the vector.
    std::memcpy(place, &value, info.size);
  }
}

bool CanStore(const ValueInfo& info) {
  switch (info.kind) {
    // Store writes a whole int or the bytes of one float, so numbers of another width are refused.
    case ValueKind::Integer:
    case ValueKind::Float: return info.size == sizeof(float);
    case ValueKind::Floats: return info.size <= sizeof(Vec4);
    default:
      return info.kind == ValueKind::Bool || info.kind == ValueKind::Color ||
             info.kind == ValueKind::AssetRef;
  }
}

// The component is checked at each call, so a writer that outlives it does nothing. The field is
// held by reference and has to outlive the writer.
Writer FieldWriter(Ref<Component> component, const FieldInfo& field) {
  return [component, &field](const Keyframes& keys, float time) {
    if (!component) return;
    field.Set(component->GetType().WholeObject(*component),
              [&](void* place) { Store(*field.value, place, keys, time); });
  };
}

Writer ColorAlphaWriter(Ref<Component> component, const FieldInfo& field) {
  return [component, &field](const Keyframes& keys, float time) {
    if (!component) return;
    void* object = component->GetType().WholeObject(*component);
    Color color;
    // The colour is read afresh at each write, so that only its alpha changes and a red, green or
    // blue set elsewhere survives.
    field.Get(object, [&](const void* value) { color = *static_cast<const Color*>(value); });
    field.Set(object,
              [&](void* place) { *static_cast<Color*>(place) = color.WithAlpha(keys.Sample(time).x); });
  };
}

// `property` is "member" or "Component.member".
Writer MemberWriter(const SceneObject& object, std::string_view property) {
  const size_t dot = property.find('.');
  // Without a dot, npos + 1 wraps to 0 and the member is the whole property.
  const std::string_view member = property.substr(dot + 1);
  const TypeInfo* wanted =
      dot == property.npos ? &Component::StaticType() : TypeInfo::Find(property.substr(0, dot));
  for (const auto& component : object.Components()) {
    const TypeInfo& type = component->GetType();
    // An unknown type name leaves `wanted` null, which rejects each component and so ends in a
    // null writer.
    if (!wanted || !type.IsA(*wanted)) continue;
    const FieldInfo* field = type.FindField(member);
    if (field && CanStore(*field->value)) return FieldWriter(component.get(), *field);
    // "alpha" falls back to the component's colour only when no storable field has that name.
    const FieldInfo* color = member == "alpha" ? type.FindField("color") : nullptr;
    if (color && color->value->kind == ValueKind::Color) return ColorAlphaWriter(component.get(), *color);
  }
  return nullptr;
}

// Move, turn and scale are relative to the pose found when the writer is made: with a rest angle
// of 30, a key of 15 gives 45. Making a writer after a clip has moved the object would take the
// moved pose as its rest.
Writer PoseWriter(Transform& transform, std::string_view property) {
  const Ref<Transform> target = &transform;
  if (property == "move") {
    return [target, rest = transform.LocalPosition2D()](const Keyframes& keys, float time) {
      if (target) target->SetLocalPosition(rest + Vec2(keys.Sample(time)));
    };
  }
  if (property == "turn") {
    return [target, rest = transform.LocalAngle()](const Keyframes& keys, float time) {
      if (target) target->SetLocalAngle(rest + keys.Sample(time).x);
    };
  }
  if (property == "scale") {
    return [target, rest = transform.LocalScale()](const Keyframes& keys, float time) {
      if (target) target->SetLocalScale(rest * Vec3(Vec2(keys.Sample(time)), 1));
    };
  }
  if (property == "active") {
    return [target](const Keyframes& keys, float time) {
      if (target) target->Object().SetActive(keys.HeldAt(time).x != 0);
    };
  }
  return nullptr;
}

// "Door/Lock:turn" finds the child "Door/Lock" and its property "turn"; without a colon the root
// is the target. Pose properties win over component members of the same name.
Writer WriterFor(Transform& root, std::string_view key) {
  const size_t colon = key.find(':');
  Transform* target = colon == key.npos ? &root : root.Find(key.substr(0, colon));
  if (!target) return nullptr;
  const std::string_view property = key.substr(colon + 1);
  const Writer pose = PoseWriter(*target, property);
  return pose ? pose : MemberWriter(target->Object(), property);
}

}  // namespace

struct Animator::Clip {
  std::vector<std::pair<Writer, Keyframes>> timelines;
  std::vector<TimedEvent> events;
  float duration = 0;
};

ENGINE_DESCRIBE(AnimatorState) { ENGINE_FIELDS(name, frames, loop, next, keys, events); }

ENGINE_DESCRIBE(Animator) {
  type.Base<Component>().AfterLoad(CheckSyntax);
  ENGINE_FIELDS(states, triggers, integers, floats, flags, fps, speed, unscaledTime, keepStateOnDisable);
}

Animator::Animator() = default;
Animator::~Animator() = default;

// All states at once and before any has played, so that each sees the objects as the template placed them.
void Animator::Compile() {
  // Starts after the clips already made, so repeated calls cost nothing and keep the first rest
  // poses.
  for (size_t i = clips.size(); i < states.size(); ++i) {
    Clip& clip = clips.emplace_back();
    clip.events = ParseTimedEvents(states[i].events, fps);
    // Takes the last event as the latest, so events have to be in order of time, as DeliverEvents
    // also needs.
    clip.duration = clip.events.empty() ? 0 : clip.events.back().time;
    for (const auto& [key, text] : states[i].keys) {
      Writer writer = WriterFor(GetTransform(), key);
      if (!writer) {
        LogError("{}: the state {} cannot animate \"{}\"", Name(), states[i].name, key);
        continue;
      }
      clip.timelines.emplace_back(std::move(writer), ParseKeys(key, text, fps));
      clip.duration = std::max(clip.duration, clip.timelines.back().second.EndTime());
    }
    // A frame count overrides the length found from keys and events, even when it is shorter: 15
    // frames at 30 fps give 0.5 seconds.
    if (states[i].frames > 0) clip.duration = states[i].frames / fps;
  }
}

int Animator::IndexOf(std::string_view state) const {
  const auto found = std::ranges::find(states, state, &AnimatorState::name);
  return found == states.end() ? -1 : int(found - states.begin());
}

void Animator::Play(std::string_view state) {
  // A state that has ended is still the current one, so `exited` is what lets it play again.
  if (!IsInState(state) || exited) Enter(IndexOf(state));
}

void Animator::Restart(std::string_view state) {
  Enter(state.empty() ? std::max(current, 0) : IndexOf(state));
}

void Animator::SetTrigger(std::string_view trigger) {
  const std::string* state = triggers.Find(std::string(trigger));
  Enter(IndexOf(state ? *state : trigger));
}

bool Animator::IsFreeFor(std::string_view name, std::string_view kind) const {
  const std::string key(name);
  // A name found in no map counts as being of the asked kind, and so passes.
  const std::string_view held = integers.contains(key) ? "int"
                                : floats.contains(key) ? "float"
                                : flags.contains(key)  ? "bool"
                                                       : kind;
  if (held == kind) return true;
  LogError("{}: the parameter {} is of the kind {}, not {}", Name(), name, held, kind);
  return false;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (IsFreeFor(name, "int")) integers.insert_or_assign(std::string(name), value);
}

void Animator::SetFloat(std::string_view name, float value) {
  if (IsFreeFor(name, "float")) floats.insert_or_assign(std::string(name), value);
}

void Animator::SetBool(std::string_view name, bool value) {
  if (IsFreeFor(name, "bool")) flags.insert_or_assign(std::string(name), value);
}

float Animator::NormalizedTime() const {
  if (current < 0) return 0;
  const float duration = clips[size_t(current)].duration;
  // Two full passes and 0.25 seconds into a clip of 0.5 give 2.5. A clip without length counts as
  // finished.
  return duration > 0 ? float(passes) + time / duration : 1;
}

void Animator::OnEnable() {
  if (current < 0) Enter(0);
  AnimateWhileEnabled(*this, [](Component& component) {
    auto& self = static_cast<Animator&>(component);
    self.Advance(self.unscaledTime ? Clock::UnscaledDeltaTime() : Clock::DeltaTime());
  });
}

// Forgets the state without reporting an exit. The new play number stops an Advance that is under
// way when a receiver disables this.
void Animator::OnDisable() {
  if (keepStateOnDisable) return;
  current = -1;
  ++playCount;
}

void Animator::Enter(int state) {
  // Unknown names arrive as -1 and leave the current play untouched.
  if (state < 0 || size_t(state) >= states.size()) return;
  Compile();
  // Has to come before `current` changes, since it reports the state being left.
  Exit();
  current = state;
  ++playCount;
  time = 0;
  passes = 0;
  nextEvent = 0;
  exited = false;
  Pose();
  onStateEnter(states[size_t(state)]);
}

void Animator::Exit() {
  // The flag is set before the event goes out, so a receiver that enters another state does not
  // cause a second report.
  if (current >= 0 && !std::exchange(exited, true)) onStateExit(*CurrentState());
}

void Animator::Pose() {
  const Clip& clip = clips[size_t(current)];
  // Time runs on after a state has ended; the clamp holds its last pose.
  for (const auto& [write, keys] : clip.timelines) write(keys, std::min(time, clip.duration));
}

bool Animator::DeliverEvents(float upTo) {
  const int play = playCount;
  const std::vector<TimedEvent>& events = clips[size_t(current)].events;
  // The play is compared first, because after a change `nextEvent` belongs to another clip. It is
  // also advanced before the call, so a restart's reset to 0 stands.
  while (play == playCount && nextEvent < events.size() && events[nextEvent].time <= upTo) {
    onEvent(events[nextEvent++]);
  }
  return play == playCount;
}

void Animator::Advance(float deltaTime) {
  if (current < 0) return;
  // A negative speed holds the time still and does not play backwards.
  time += std::max(deltaTime * speed, 0.f);
  if (exited) return;
  const AnimatorState& state = *CurrentState();
  const float duration = clips[size_t(current)].duration;
  // A long frame may hold several passes: 1.1 seconds in a clip of 0.5 delivers the rest of two
  // passes and leaves 0.1. A length of 0 would never end the loop.
  for (; state.loop && duration > 0 && time >= duration; time -= duration) {
    if (!DeliverEvents(duration)) return;
    nextEvent = 0;
    ++passes;
  }
  const int play = playCount;
  Pose();
  // Posing can switch objects on and off, and what that sets off may start another play.
  if (play != playCount || !DeliverEvents(time)) return;
  onStateUpdate(state);
  if (play != playCount || state.loop || time < duration) return;
  Exit();
  // A receiver of the exit that chose a state itself keeps its choice. If no state bears the name
  // in `next`, nothing is entered.
  if (play == playCount) Enter(IndexOf(state.next));
}

}  // namespace engine
