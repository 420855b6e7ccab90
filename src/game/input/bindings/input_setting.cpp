/*
 * Answers which key or pad control drives a command, and changes, merges, copies and serializes
 * those tables. A lookup goes from a BindingSetting to its game or ui set, then to the axis or
 * button entry of the command, then to suite 0, the primary control, or suite 1, the secondary. A
 * missing entry reads as unbound, while a write adds it. The same templates serve keys and pad
 * controls.
 */
#include "game/input/bindings/input_setting.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/json.h"
#include "engine/reflect/type.h"

namespace game {
namespace {

template <class Entries>
auto* FindEntry(Entries& entries, InputCmd cmd) {
  const auto found = std::ranges::find_if(entries, [&](const auto& entry) { return entry.cmd == cmd; });
  return found == entries.end() ? nullptr : &*found;
}

// The remainder is 0 to kIntMax - 1, so the id lies in 1 to kIntMax. It must not be 0, which
// CloneTo takes as a request to draw.
int DrawCustomId() { return static_cast<int>(std::hash<std::string>()(Random::NewGuid()) % kIntMax) + 1; }

// Copies the whole derived setting first, so that fields such as mouseControlDirection come along.
// CloneTo then replaces only the BindingSetting part.
template <class Setting>
std::shared_ptr<Setting> CloneSetting(const Setting& setting, MLString name, int id) {
  const auto copy = std::make_shared<Setting>(setting);
  setting.CloneTo(*copy, std::move(name), id);
  return copy;
}

}  // namespace

// Each of these records exists for two kinds of control, so none is registered under its name.
#define DESCRIBE_FOR_ANY_CONTROL(Record)                              \
  template <class T>                                                  \
  const TypeInfo& Record<T>::StaticType() {                           \
    static const TypeInfo* const info = Type<Record>::Build(#Record); \
    return *info;                                                     \
  }                                                                   \
  template <class T>                                                  \
  void Record<T>::Describe(Type<Record>& type)

DESCRIBE_FOR_ANY_CONTROL(Binding) {
  // A lone control is the primary one; a list gives the fields in order, so that a pair of keys is read as
  // two keys and not as the flags of one.
  type.ValueRecord().FromJson([](Binding& binding, const Json& json) {
    if (json.is_array() || json.is_object() || json.is_null()) return false;
    ReadJson(json, binding.primaryKey);
    return true;
  });
  ENGINE_FIELD(primaryKey).Key(0);
  ENGINE_FIELD(secondaryKey).Key(1);
  ENGINE_FIELD(primarySign).Key(2);
  ENGINE_FIELD(secondarySign).Key(3);
}

DESCRIBE_FOR_ANY_CONTROL(AxisCmdBinding) {
  type.ValueRecord();
  ENGINE_FIELD(cmd).Key(0);
  ENGINE_FIELD(dir4).Key(1);
}

DESCRIBE_FOR_ANY_CONTROL(ButtonCmdBinding) {
  type.ValueRecord();
  ENGINE_FIELD(cmd).Key(0);
  ENGINE_FIELD(binding).Key(1);
}

DESCRIBE_FOR_ANY_CONTROL(InputSetBinding) {
  ENGINE_FIELD(axes).Key(0);
  ENGINE_FIELD(buttons).Key(1);
}

DESCRIBE_FOR_ANY_CONTROL(BindingSetting) {
  ENGINE_FIELD(name).Key(0);
  ENGINE_FIELD(id).Key(1);
  ENGINE_FIELD(game).Key(2);
  ENGINE_FIELD(ui).Key(3);
}

template <class T>
SignedControl<T> Binding<T>::GetSuiteValue(int suiteIndex) const {
  if (suiteIndex == 0) return {primaryKey, primarySign};
  if (suiteIndex == 1) return {secondaryKey, secondarySign};
  return {};
}

template <class T>
void Binding<T>::SetSuiteValue(int suiteIndex, SignedControl<T> value) {
  // Control and sign are replaced together, so a new control never inherits the half chosen for
  // the old one.
  if (suiteIndex == 0) std::tie(primaryKey, primarySign) = std::pair(value.control, value.sign);
  if (suiteIndex == 1) std::tie(secondaryKey, secondarySign) = std::pair(value.control, value.sign);
}

template <class T>
const Binding<T>* InputSetBinding<T>::Find(InputCmd cmd, CmdAxisDirection direction) const {
  if (direction == CmdAxisDirection::None) {
    const auto* button = FindEntry(buttons, cmd);
    return button ? &button->binding : nullptr;
  }
  const auto* axis = FindEntry(axes, cmd);
  return axis ? &axis->dir4[InputDefines::ToIndex(direction)] : nullptr;
}

// The reference points into a vector, so it holds only until the next entry is added to that list.
// A new entry starts with both suites unbound.
template <class T>
Binding<T>& InputSetBinding<T>::FindOrAdd(InputCmd cmd, CmdAxisDirection direction) {
  if (!Find(cmd, direction))
    direction == CmdAxisDirection::None ? buttons.push_back({cmd}) : axes.push_back({cmd});
  // Looked up anew, because push_back may have moved the entries.
  return const_cast<Binding<T>&>(*Find(cmd, direction));
}

template <class T>
void InputSetBinding<T>::MigrateTo(const InputSetBinding& reference) {
  for (const auto& axis : reference.axes) {
    if (!FindEntry(axes, axis.cmd)) axes.push_back(axis);
  }
  for (const auto& button : reference.buttons) {
    // A button stays out when its command is here already, or when its primary control serves one
    // of these buttons in either suite. If a command here has key K as its secondary, a new
    // command with K as its primary is not added. Buttons added earlier in this loop count too.
    const auto clashes = [&](const auto& own) {
      return own.cmd == button.cmd || own.binding.Uses(button.binding.primaryKey);
    };
    if (std::ranges::none_of(buttons, clashes)) buttons.push_back(button);
  }
}

template <class T>
InputSetBinding<T> InputSetBinding<T>::Clone() const {
  InputSetBinding copy;
  for (const auto& axis : axes) copy.axes.push_back(axis.Clone());
  copy.buttons = buttons;
  return copy;
}

template <class T>
SignedControl<T> BindingSetting<T>::GetCmdBinding(int suiteIndex, InputCmdTarget target) const {
  const Binding<T>* binding = GetInputSetBinding(target.set).Find(target.cmd, target.direction);
  return binding ? binding->GetSuiteValue(suiteIndex) : SignedControl<T>();
}

// Picks the set by the same rule as GetInputSetBinding, where anything but Game means ui, so that
// a value is read back from where it was written.
template <class T>
void BindingSetting<T>::SetCmdBinding(int suiteIndex, InputCmdTarget target, SignedControl<T> value) {
  (target.set == InputSet::Game ? game : ui)
      .FindOrAdd(target.cmd, target.direction)
      .SetSuiteValue(suiteIndex, value);
}

template <class T>
void BindingSetting<T>::MigrateTo(const BindingSetting& newer) {
  game.MigrateTo(newer.game);
  ui.MigrateTo(newer.ui);
}

template <class T>
void BindingSetting<T>::CloneTo(BindingSetting& target, MLString newName, int newId) const {
  // An id of 7 or -7 gives -7, and 0 gives a drawn negative one, so a clone is not mistaken for a
  // preset.
  target = {std::move(newName), -std::abs(newId != 0 ? newId : DrawCustomId()), game.Clone(), ui.Clone()};
}

// Searches suite 0 before suite 1, and axes before buttons, and returns the first hit. Pass a
// bound value, since an unbound one equals an empty slot. Control and sign must both match, so
// sign 1 and sign -1 of one analog do not clash.
template <class T>
std::optional<InputBindingTarget> BindingSetting<T>::FindConflict(InputBindingTarget slot,
                                                                  SignedControl<T> value,
                                                                  bool includeConjugate) const {
  const InputSet set = slot.target.set;
  for (int suite = 0; suite < InputDefines::kSuiteCount; ++suite) {
    const auto isInTheWay = [&](const Binding<T>& binding, InputBindingTarget other) {
      return binding.GetSuiteValue(suite) == value && other != slot;
    };
    for (const auto& axis : GetInputSetBinding(set).axes) {
      for (int i = 0; i < InputDefines::kDirectionCount; ++i) {
        // Carries the slot's own isKeyboard, so that the slot itself compares equal and is passed
        // over.
        const InputBindingTarget other{
            {set, axis.cmd, InputDefines::IndexToDir(i)}, suite, slot.isKeyboard()};
        if (isInTheWay(axis.dir4[i], other)) return other;
      }
    }
    for (const auto& button : GetInputSetBinding(set).buttons) {
      const InputBindingTarget other{{set, button.cmd}, suite, slot.isKeyboard()};
      if (isInTheWay(button.binding, other)) return other;
    }
  }
  const auto conjugate = InputDefines::ConjugateOf(slot.target);
  if (!includeConjugate || !conjugate) return std::nullopt;
  // The conjugate takes the slot's place here, so its own binding is no conflict if it holds the
  // value already. Passing false ends the search after this one step.
  return FindConflict({*conjugate, slot.suiteIndex(), slot.isKeyboard()}, value, false);
}

// The member templates are defined only in this file, so both control types are instantiated here
// for other files to link against.
template struct Binding<KeyCode>;
template struct Binding<GamepadControl>;
template struct AxisCmdBinding<KeyCode>;
template struct AxisCmdBinding<GamepadControl>;
template struct ButtonCmdBinding<KeyCode>;
template struct ButtonCmdBinding<GamepadControl>;
template struct InputSetBinding<KeyCode>;
template struct InputSetBinding<GamepadControl>;
template struct BindingSetting<KeyCode>;
template struct BindingSetting<GamepadControl>;

ENGINE_DESCRIBE(KeyboardSetting) {
  type.Base<BindingSetting>();
  ENGINE_FIELD(mouseControlDirection).Key(4);
}

ENGINE_DESCRIBE(GamepadSetting) { type.Base<BindingSetting>(); }

std::shared_ptr<KeyboardSetting> KeyboardSetting::Clone(MLString newName, int newId) const {
  return CloneSetting(*this, std::move(newName), newId);
}
std::shared_ptr<GamepadSetting> GamepadSetting::Clone(MLString newName, int newId) const {
  return CloneSetting(*this, std::move(newName), newId);
}

ENGINE_DESCRIBE(InputSetting) {
  type.Base<Asset>().AfterLoad([](const InputSetting& setting) {
    // SettingById and LoadBindings take front() of these lists without a check, so an empty one
    // must fail here.
    if (setting.keyboardPresets.empty() || setting.gamepadPresets.empty())
      throw std::runtime_error("expected a preset of each kind");
  });
  ENGINE_FIELDS(keyboardPresets, gamepadPresets);
}

ENGINE_DESCRIBE(InputSettingSave) {
  ENGINE_FIELD(usingKeyboardSettingId).Key(4);
  ENGINE_FIELD(usingGamepadSettingId).Key(5);
  ENGINE_FIELD(customKeyboardSetting).Key(6);
  ENGINE_FIELD(customGamepadSetting).Key(7);
}

}  // namespace game
