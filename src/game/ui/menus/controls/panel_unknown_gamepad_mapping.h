#pragma once

#include "game/input/input_controller.h"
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
  void OnSelectStyleButton(GamepadStyle style);
  void OnConfirmGamepadStyle();
  void ShowMapping(bool manual);
  void StartStepByStep();
  void SwitchToManual();
  void SwitchMode();
  void OnClickManualMap(const GamepadBindingMap::ControlInfo& picked);
  void StartSequence(std::vector<GamepadControl> controls);
  void StopSequence();
  void Step();
  void OnMappingComplete(GamepadControl control, RebindResult result);
  void SkipCurrentButton();
  void FinishSequence();
  void DeleteMapping();

  Ref<GamepadBindingMap> gamepadBindingMap;
  GamepadStyle gamepadStyle = GamepadStyle::Unknown;  // of the map shown
  GamepadStyle selectedStyle = GamepadStyle::Xbox;    // chosen, or that of the saved profile
  // The controls that a whole stick or pad is mapped as, one after another.
  static inline const std::map<MetaControlType, std::vector<GamepadControl>> metaTypeToMappingTypes{
      {MetaControlType::LeftStick,
       {GamepadControl::LeftStickUp, GamepadControl::LeftStickDown, GamepadControl::LeftStickLeft,
        GamepadControl::LeftStickRight, GamepadControl::LeftStickButton}},
      {MetaControlType::RightStick,
       {GamepadControl::RightStickUp, GamepadControl::RightStickDown, GamepadControl::RightStickLeft,
        GamepadControl::RightStickRight, GamepadControl::RightStickButton}},
      {MetaControlType::DPad,
       {GamepadControl::DPadUp, GamepadControl::DPadDown, GamepadControl::DPadLeft,
        GamepadControl::DPadRight}}};

  // What was picked on the picture: a whole stick or pad, or a single control.
  MetaControlType manualMappingMeta = MetaControlType::None;
  GamepadControl manualMappingType = GamepadControl::None;
  std::vector<GamepadControl> controlTypes;  // of the running sequence
  size_t stepIndex = 0;
  std::optional<int> toStep;  // the frame after which the next step runs
  bool isManual = false;
  bool hasDirty = false;  // something was mapped since the panel opened
  bool isDirty = false;   // and since the profile was saved
};

}  // namespace game
