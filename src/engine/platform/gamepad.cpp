/*
 * Turns what the plugged pads report into controls with a value and a last value, and keeps track
 * of which pad was used last. Plug ends in Rebuild, which makes the Gamepad, picks its layout from
 * a custom profile, the system's or none, and announces it. Gamepads::Sample then lets every pad
 * read its hardware by that layout, derive sticks, d-pad and command controls, and blank those
 * used up. Pads, profiles and events are shared in `registry`, and a change of profile replaces
 * Gamepad objects instead of altering them.
 */
#include "engine/platform/gamepad.h"

#include "engine/platform/gamepad_hardware.h"

namespace engine {
namespace {

using enum GamepadControl;
using Range = GamepadControlMapping::Range;

constexpr float kLowerDeadZone = 0.2f;
constexpr float kUpperDeadZone = 0.9f;

// The four directions follow `up` in the order up, down, left, right.
struct Compound {
  GamepadControl up, x, y;
};
// The sticks must come first, as SampleBuiltin takes the first two.
constexpr Compound kCompounds[] = {
    {LeftStickUp, LeftStickX, LeftStickY}, {RightStickUp, RightStickX, RightStickY}, {DPadUp, DPadX, DPadY}};

struct Registry {
  std::vector<std::shared_ptr<Gamepad>> pads;
  // Weak, so that being used last does not keep a pulled pad alive.
  std::weak_ptr<Gamepad> lastUsed;
  std::vector<GamepadProfile> profiles;
  Event<const std::shared_ptr<Gamepad>&> onAttached;
  Event<const std::shared_ptr<Gamepad>&> onDetached;
} registry;

std::pair<float, float> EndsOf(Range range) {
  switch (range) {
    case Range::MinusOneToOne: return {-1, 1};
    case Range::OneToMinusOne: return {1, -1};
    case Range::ZeroToOne: return {0, 1};
    case Range::ZeroToMinusOne: return {0, -1};
    case Range::OneToZero: return {1, 0};
    case Range::MinusOneToZero: return {-1, 0};
    default: return {0, 0};
  }
}

float WithoutDeadZones(float value, float lower, float upper) {
  // Only the magnitude is scaled: with dead zones at 0.2 and 0.9, -0.55 becomes -0.5.
  return std::copysign(InverseLerp(lower, upper, std::abs(value)), value);
}

// A round dead zone keeps the stick's direction true.
Vec2 WithoutDeadZones(Vec2 stick) {
  // The length 0.55 of (0.33, 0.44) becomes 0.5, which gives (0.3, 0.4).
  return Normalized(stick) * InverseLerp(kLowerDeadZone, kUpperDeadZone, Length(stick));
}

float ReadSource(const GamepadHardware& hardware, GamepadControlMapping::Source source) {
  if (source.index < 0) return 0;
  switch (source.type) {
    case GamepadControlMapping::SourceType::Button:
      return source.index < hardware.ButtonCount() && hardware.Button(source.index);
    case GamepadControlMapping::SourceType::Analog:
      return source.index < hardware.AnalogCount() ? hardware.Analog(source.index) : 0;
    default: return 0;
  }
}

const GamepadProfile* ProfileFor(const GamepadHardware& hardware) {
  const auto found = std::ranges::find(registry.profiles, hardware.Name(), &GamepadProfile::name);
  return found == registry.profiles.end() ? nullptr : &*found;
}

}  // namespace

float GamepadControlMapping::Apply(float rawValue) const {
  float value = rawValue;
  if (!raw && source.type == SourceType::Analog) {
    const auto [from, to] = EndsOf(sourceRange);
    const auto [targetFrom, targetTo] = EndsOf(targetRange);
    // A half of an analog rests at 0, whatever the target's range says.
    const bool isHalf = from == 0 && targetRange == Range::MinusOneToOne;
    // For a source from 0 to 1 and a target from -1 to 1, a raw 0.5 gives 0.5; without the rule
    // for halves it would give 0.
    value = Lerp(isHalf ? 0 : targetFrom, targetTo, InverseLerp(from, to, rawValue));
    value = WithoutDeadZones(value, lowerDeadZone, upperDeadZone);
  }
  return Clamp(value * (invert ? -scale : scale), -1, 1);
}

Gamepad::Gamepad(std::shared_ptr<GamepadHardware> source, const GamepadProfile* customProfile, bool asUnknown)
    : hardware(std::move(source)), name(hardware->Name()) {
  if (asUnknown) return;
  if (customProfile) {
    layout = Layout::Custom;
    style = customProfile->style;
    mappings = customProfile->buttonMappings;
    mappings.insert(mappings.end(), customProfile->analogMappings.begin(),
                    customProfile->analogMappings.end());
    // Value does not check its index, so targets outside the standard controls must go before any
    // sampling.
    std::erase_if(mappings,
                  [](const auto& mapping) { return mapping.target <= None || mapping.target >= Analog0; });
    for (const GamepadControlMapping& mapping : mappings) standardControls.push_back(mapping.target);
  } else if (const auto builtin = hardware->BuiltinStyle()) {
    layout = Layout::Builtin;
    style = *builtin;
    for (GamepadControl control = LeftStickUp; control <= Action4; control = control + 1)
      standardControls.push_back(control);
    standardControls.insert(standardControls.end(), {LeftCommandOf(style), RightCommandOf(style)});
  }
  std::ranges::sort(standardControls);
}

bool Gamepad::IsActive() const { return Gamepads::Active().get() == this; }

const Gamepad::Control& Gamepad::Get(GamepadControl control) const {
  const auto index = static_cast<size_t>(control);
  // Slot 0 belongs to None, which no sampling writes, so a number out of range reads as untouched.
  return controls[index < controls.size() ? index : 0];
}

int Gamepad::RawButtonCount() const {
  return hardware && !IsKnown() ? std::min(hardware->ButtonCount(), kMaxRawButtons) : 0;
}
int Gamepad::RawAnalogCount() const {
  return hardware && !IsKnown() ? std::min(hardware->AnalogCount(), kMaxRawAnalogs) : 0;
}

bool Gamepad::AnyButtonPressed() const {
  for (int i = 0; i < RawButtonCount(); ++i) {
    if (Get(Button0 + i).IsPressed()) return true;
  }
  return std::ranges::any_of(standardControls,
                             [&](GamepadControl c) { return !IsDirectionControl(c) && Get(c).IsPressed(); });
}

void Gamepad::Vibrate(float leftMotor, float rightMotor) {
  if (hardware) hardware->Rumble(Clamp01(leftMotor), Clamp01(rightMotor));
}

bool Gamepad::Sample() {
  // Every value starts again at 0, which SampleCustom needs for its comparison.
  for (Control& control : controls) control = {.lastValue = control.value};
  switch (layout) {
    case Layout::Raw: SampleRaw(); break;
    case Layout::Builtin: SampleBuiltin(); break;
    case Layout::Custom: SampleCustom(); break;
  }
  DeriveCompoundControls();
  // After the derivation, so that the derived controls are blanked as well.
  HideUsedControls();
  const auto isPassive = [&](GamepadControl target) {
    return std::ranges::any_of(
        mappings, [&](const auto& mapping) { return mapping.passive && mapping.target == target; });
  };
  for (GamepadControl control = LeftStickUp; control < Count; control = control + 1) {
    if (Get(control).WentDown() && !isPassive(control)) return true;
  }
  return false;
}

void Gamepad::SampleRaw() {
  for (int i = 0; i < RawButtonCount(); ++i) Value(Button0 + i) = hardware->Button(i);
  for (int i = 0; i < RawAnalogCount(); ++i) {
    Value(Analog0 + i) = WithoutDeadZones(hardware->Analog(i), kLowerDeadZone, kUpperDeadZone);
  }
}

void Gamepad::SampleBuiltin() {
  for (const GamepadControl control : standardControls) Value(control) = hardware->Read(control);
  for (const Compound& stick : std::span(kCompounds).first(2)) {
    // The whole signed axis goes into up and right; with down and left at 0,
    // DeriveCompoundControls splits it again. With X at 0, a Y of -0.55 ends as 0.5 in down.
    Value(stick.up) = hardware->Read(stick.y);
    Value(stick.up + 3) = hardware->Read(stick.x);
  }
  // Read takes the general names, so the style's own buttons get their values here.
  Value(LeftCommandOf(style)) = hardware->Read(LeftCommand);
  Value(RightCommandOf(style)) = hardware->Read(RightCommand);
}

void Gamepad::SampleCustom() {
  for (const GamepadControlMapping& mapping : mappings) {
    const float value = mapping.Apply(ReadSource(*hardware, mapping.source));
    // When several mappings share a target, the one pushed furthest wins: -0.8 beats 0.3.
    if (std::abs(value) > std::abs(Value(mapping.target))) Value(mapping.target) = value;
  }
}

void Gamepad::DeriveCompoundControls() {
  for (const auto [up, x, y] : kCompounds) {
    // Counted from `up`, 1 is down, 2 left and 3 right, so opposite directions cancel out.
    Vec2 push(Value(up + 3) - Value(up + 2), Value(up) - Value(up + 1));
    if (up != DPadUp) push = WithoutDeadZones(push);
    Value(x) = push.x;
    Value(y) = push.y;
    const float parts[] = {push.y, -push.y, -push.x, push.x};
    for (int i = 0; i < 4; ++i) Value(up + i) = std::max(parts[i], 0.f);
  }
  Value(LeftCommand) = Value(LeftCommandOf(style));
  Value(RightCommand) = Value(RightCommandOf(style));
  Value(Command) = std::max(Value(LeftCommand), Value(RightCommand));
}

void Gamepad::HideUsedControls() {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (!used[i]) continue;
    if (controls[i].IsPressed()) {
      // Clears the last value too, so the release leaves no trace of a press.
      controls[i] = {};
    } else {
      used.reset(i);
    }
  }
}

void Gamepad::UseControls() {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].IsPressed()) used.set(i);
    controls[i] = {};
  }
}

void Gamepad::Detach() {
  // Must come before the reset, since Vibrate does nothing without hardware.
  StopVibration();
  hardware.reset();
  controls = {};
  used.reset();
}

std::span<const std::shared_ptr<Gamepad>> Gamepads::All() { return registry.pads; }

std::shared_ptr<Gamepad> Gamepads::Active() {
  // Others may still hold a pad that was pulled out, so being alive is not enough.
  if (auto pad = registry.lastUsed.lock(); pad && pad->IsAttached()) return pad;
  return registry.pads.empty() ? nullptr : registry.pads.front();
}

Event<const std::shared_ptr<Gamepad>&>& Gamepads::OnAttached() { return registry.onAttached; }
Event<const std::shared_ptr<Gamepad>&>& Gamepads::OnDetached() { return registry.onDetached; }

void Gamepads::SetCustomProfiles(std::vector<GamepadProfile> profiles) {
  registry.profiles = std::move(profiles);
  // A copy, because Rebuild removes from and adds to `registry.pads`.
  for (const auto& pad : std::vector(registry.pads)) {
    if (!pad->hardware) continue;
    const auto plain = pad->hardware->BuiltinStyle() ? Gamepad::Layout::Builtin : Gamepad::Layout::Raw;
    // Rebuilds a pad that a new profile fits, and one that lost its custom profile or was treated
    // as unknown, whose layout then differs from the plain one.
    if (ProfileFor(*pad->hardware) || pad->layout != plain) Rebuild(pad->hardware, false);
  }
}

void Gamepads::TreatAsUnknown(const Gamepad& pad) {
  if (pad.IsAttached() && pad.IsKnown()) Rebuild(pad.hardware, true);
}

void Gamepads::UseControls() {
  for (const auto& pad : registry.pads) pad->UseControls();
}

void Gamepads::Plug(std::shared_ptr<GamepadHardware> hardware) { Rebuild(std::move(hardware), false); }

void Gamepads::Unplug(const GamepadHardware& hardware) {
  const auto found =
      std::ranges::find(registry.pads, &hardware, [](const auto& pad) { return pad->hardware.get(); });
  if (found == registry.pads.end()) return;
  // Keeps the pad alive past the erase, for Detach and the handlers.
  const std::shared_ptr<Gamepad> pad = *found;
  registry.pads.erase(found);
  pad->Detach();
  registry.onDetached(pad);
}

void Gamepads::Rebuild(std::shared_ptr<GamepadHardware> hardware, bool asUnknown) {
  // Must be asked before Unplug, after which the old pad no longer counts as active.
  const bool wasActive = Active() && Active()->hardware == hardware;
  Unplug(*hardware);
  const auto pad = std::make_shared<Gamepad>(hardware, ProfileFor(*hardware), asUnknown);
  // Twice, so that what is held already does not count as a press.
  pad->Sample();
  pad->Sample();
  registry.pads.push_back(pad);
  if (wasActive) registry.lastUsed = pad;
  // Last, so that handlers find the pad in All and Active up to date.
  registry.onAttached(pad);
}

void Gamepads::Sample() {
  for (const auto& pad : registry.pads) {
    // If several pads are used in one frame, the last in the list wins.
    if (pad->Sample()) registry.lastUsed = pad;
  }
}

void Gamepads::Reset() {
  // Gamepads held elsewhere outlive the registry, so each must let go of its hardware first.
  for (const auto& pad : registry.pads) pad->Detach();
  registry = {};
}

}  // namespace engine
