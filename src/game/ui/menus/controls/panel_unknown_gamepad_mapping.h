#pragma once

#include "game/ui/menus/controls/gamepad_binding_map.h"

namespace game {

class GamepadDevice;

// Teaches the game a gamepad: the player picks its style, then presses its controls, all in turn or only
// those picked on the picture.
class PanelUnknownGamepadMapping final : public UIPanel {
  ENGINE_CLASS(PanelUnknownGamepadMapping)

  void OnClose() override;

  Ref<Label> textDeviceName;
  Ref<SceneObject> panelSelectInputType, panelRealMapping;
  std::vector<Ref<Button>> inputTypeButtons;  // the styles in their order, without Unknown

 protected:
  void OnInit() override;
  void OnFrame() override;

 private:
  // Null, after telling the player and arranging to close, when it has been unplugged.
  GamepadDevice* RequirePad();
  // Takes its profile away first, so that its raw controls can be read.
  GamepadDevice* RequireRawPad();
  void OnEnter();
  void RealEnter();
  void SwitchToSelectStyle();
  void ShowMapping(GamepadStyle style, bool manual);
  void StartStepByStep();
  void SwitchToManual();
  void StartSequence(std::vector<GamepadControl> controls);
  void StopSequence();
  void Step();
  void FinishSequence();
  void DeleteMapping();

  Ref<GamepadBindingMap> gamepadBindingMap;
  GamepadStyle gamepadStyle = GamepadStyle::Unknown;
  std::vector<GamepadControl> controlTypes;  // of the running sequence
  size_t stepIndex = 0;
  std::optional<int> toStep;  // the frame after which the next step runs
  bool isManual = false;
  bool hasDirty = false;  // something was mapped since the panel opened
  bool isDirty = false;   // and since the profile was saved
};

}  // namespace game
