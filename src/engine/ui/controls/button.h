#pragma once

#include "engine/core/event.h"
#include "engine/ui/controls/selectable.h"

namespace engine {

class Button : public Selectable, public ClickListener {
  ENGINE_CLASS(Button)

  // Raises onClick, when the button is usable; onRefused when only its own switch keeps it from being used,
  // so that its screen can say what is still missing rather than let the press pass unanswered.
  void Click();
  void OnPointerClick(const PointerEvent&) override { Click(); }

  Event<> onClick;
  Event<> onRefused;
};

// Lets at most one of the toggles that name it be on.
class ToggleGroup final : public Component {
  ENGINE_CLASS(ToggleGroup)

  bool allowSwitchOff = false;  // a click may turn the last one off

 private:
  friend class Toggle;
  Ref<class Toggle> current;
};

// A control that is on or off.
class Toggle : public Selectable, public ClickListener {
  ENGINE_CLASS(Toggle)

  bool IsOn() const { return isOn; }
  void SetOn(bool on) { Set(on, /*notify=*/true); }
  void SetOnWithoutNotify(bool on) { Set(on, /*notify=*/false); }
  // Flips it as a click does.
  void Click();

  void OnPointerClick(const PointerEvent&) override { Click(); }

  Ref<SceneObject> onMark;  // shown while on
  Ref<SceneObject> offMark;
  Ref<ToggleGroup> group;
  Event<bool> onValueChanged;

 protected:
  void OnEnable() override;

 private:
  void Set(bool on, bool notify);

  bool isOn = false;
};

}  // namespace engine
