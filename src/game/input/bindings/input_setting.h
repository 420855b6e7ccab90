// Binding sets: which physical controls drive each command. T is KeyCode or GamepadControl.
#pragma once

#include "engine/platform/gamepad_control.h"
#include "engine/platform/key_code.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/types/input_cmd.h"
#include "game/foundation/types/ml_string.h"

namespace game {

template <class T>
struct SignedControl {
  bool IsBound() const { return control != T::None; }
  bool operator==(const SignedControl&) const = default;

  T control = T::None;
  int sign = 0;  // Of an analog: 0 takes all of it, otherwise only that half.
};

// The primary and the secondary control of a button or of one direction.
template <class T>
struct Binding {
  ENGINE_RECORD(Binding)

  // Suites other than 0 and 1 read as unbound and ignore writes.
  SignedControl<T> GetSuiteValue(int suiteIndex) const;
  T GetSuiteValueNoSign(int suiteIndex) const { return GetSuiteValue(suiteIndex).control; }
  void SetSuiteValue(int suiteIndex, SignedControl<T> value);
  bool Uses(T control) const { return primaryKey == control || secondaryKey == control; }

  T primaryKey = T::None;
  T secondaryKey = T::None;
  int primarySign = 0;
  int secondarySign = 0;
};

template <class T>
struct AxisCmdBinding {
  ENGINE_RECORD(AxisCmdBinding)

  AxisCmdBinding Clone() const { return {.cmd = cmd, .dir4 = CollectionExtension::CloneArray(dir4)}; }

  InputCmd cmd = InputCmd::None;
  std::array<Binding<T>, InputDefines::kDirectionCount> dir4{};
};

template <class T>
struct ButtonCmdBinding {
  ENGINE_RECORD(ButtonCmdBinding)

  InputCmd cmd = InputCmd::None;
  Binding<T> binding{};
};

// The bindings of one input set. The first entry of a command wins.
template <class T>
struct InputSetBinding {
  ENGINE_RECORD(InputSetBinding)

  // A direction looks among the axes, None among the buttons. Null without an entry.
  const Binding<T>* Find(InputCmd cmd, CmdAxisDirection direction) const;
  Binding<T>& FindOrAdd(InputCmd cmd, CmdAxisDirection direction);
  // Takes over the commands that it lacks, but no button whose control it already uses.
  void MigrateTo(const InputSetBinding& reference);
  // Shares nothing with this table.
  InputSetBinding Clone() const;

  std::vector<AxisCmdBinding<T>> axes;
  std::vector<ButtonCmdBinding<T>> buttons;
};

// All bindings of one kind of device. Presets have ids from 0; the player's own set has a negative one.
template <class T>
struct BindingSetting {
  ENGINE_RECORD(BindingSetting)

  const InputSetBinding<T>& GetInputSetBinding(InputSet set) const {
    return set == InputSet::Game ? game : ui;
  }
  SignedControl<T> GetCmdBinding(int suiteIndex, InputCmdTarget target) const;
  T GetCmdBindingNoSign(int suiteIndex, InputCmdTarget target) const {
    const Binding<T>* binding = GetInputSetBinding(target.set).Find(target.cmd, target.direction);
    return binding ? binding->GetSuiteValueNoSign(suiteIndex) : T::None;
  }
  void SetCmdBinding(int suiteIndex, InputCmdTarget target, SignedControl<T> value);
  void MigrateTo(const BindingSetting& newer);
  // The id is made negative; 0 draws a fresh one.
  void CloneTo(BindingSetting& target, MLString newName, int newId) const;
  // The other slot that already holds the control, in the slot's own set or in its conjugate's.
  std::optional<InputBindingTarget> FindConflict(InputBindingTarget slot, SignedControl<T> value,
                                                 bool includeConjugate) const;

  MLString name;
  int id = 0;
  InputSetBinding<T> game;
  InputSetBinding<T> ui;
};

struct KeyboardSetting : BindingSetting<KeyCode> {
  ENGINE_RECORD(KeyboardSetting)

  std::shared_ptr<KeyboardSetting> Clone(MLString newName, int newId) const;

  bool mouseControlDirection = false;  // The hero aims at the pointer.
};

struct GamepadSetting : BindingSetting<GamepadControl> {
  ENGINE_RECORD(GamepadSetting)

  std::shared_ptr<GamepadSetting> Clone(MLString newName, int newId) const;
};

// The presets that the game ships with. The first of each kind is the default.
class InputSetting final : public Asset {
  ENGINE_CLASS(InputSetting)

  std::vector<std::shared_ptr<const KeyboardSetting>> keyboardPresets;
  std::vector<std::shared_ptr<const GamepadSetting>> gamepadPresets;
};

// The player's choice of sets, as the options file holds it.
struct InputSettingSave {
  ENGINE_RECORD(InputSettingSave)

  // The first layouts, and no custom ones.
  static InputSettingSave GetDefaultSetting() { return {}; }

  int usingKeyboardSettingId = 0;
  int usingGamepadSettingId = 0;
  std::shared_ptr<KeyboardSetting> customKeyboardSetting;
  std::shared_ptr<GamepadSetting> customGamepadSetting;
};

}  // namespace game
