#pragma once

#include "game/input/bindings/input_origin_settings.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class Gamepad;
class Label;
}  // namespace engine

namespace game {

class InputBindingMap;
class UIStatuses;

// A picture of a gamepad with a label on each control. It shows the bindings in use, or guides the mapping of
// a pad that the game does not know.
class GamepadBindingMap final : public Component {
  ENGINE_CLASS(GamepadBindingMap)

  // One pictured control, or a whole stick.
  struct ControlInfo {
    Ref<GamepadBindingMap> map;
    InputBindingTarget target;                         // empty when unbound
    GamepadControl key = GamepadControl::None;         // None for a whole stick
    MetaControlType metaType = MetaControlType::None;  // None for a single control
    Ref<Image> icon;
    Ref<Label> text;
    Ref<UIStatuses> uiStatus;
    bool haveBinding = false;
    Ref<SceneObject> obj;
    Ref<Image> statusIcon;
  };

  // Keeps `map` when it pictures that style; else replaces it with a new one under `parent`, and answers
  // true.
  static bool Provide(Ref<GamepadBindingMap>& map, GamepadStyle style, Transform& parent);
  // The controls that make up a whole stick or the d-pad, in the order in which they are mapped.
  static std::span<const GamepadControl> ControlsOf(MetaControlType type);

  void Init();
  void Present();
  void PresentMapping();
  // Marks each control by whether the pad reports it.
  void PresentAsManualMapping(std::shared_ptr<Gamepad> device);
  void ShowMappingHint(GamepadControl control);
  void EndShowingHint();
  // With its compound parent, when it has one.
  void SetHightlightActive(GamepadControl control, bool active, bool flash);
  // Those that can be highlighted, in the order in which they are mapped.
  const std::vector<GamepadControl>& GetControlTypes() const { return controlTypes; }
  // The whole sticks first, then the single controls.
  std::vector<const ControlInfo*> GetAllControlInfos() const;

  GamepadStyle style = GamepadStyle::Unknown;
  std::vector<Ref<SceneObject>> controlObjects;    // named after their controls
  std::vector<Ref<SceneObject>> highLightObjects;  // likewise
  std::vector<Ref<SceneObject>> lines;
  Ref<Label> topText;
  Ref<Image> topIcon;
  Ref<SceneObject> topLine;
  Ref<SceneObject> topTextRoot;
  AssetRef<Sprite> statusSpriteMappingOk, statusSpriteNotMapping;
  Event<InputBindingTarget> OnSelectItem;
  Event<const ControlInfo&> OnSelectControlInfo;

 private:
  void AddControl(SceneObject& object);
  void AddHighlight(SceneObject& object);
  void OnPointer(const ControlInfo& control, PointerEventType type);
  void Clear();
  void Bind(ControlInfo* control, InputBindingTarget target);
  void MarkMapping(ControlInfo& control, bool isMapped);

  // The order in which a pad's controls are mapped: bumper before trigger on each side.
  static inline const std::vector<GamepadControl> ControlTypesOrder{
      GamepadControl::LeftStickUp,      GamepadControl::LeftStickDown,   GamepadControl::LeftStickLeft,
      GamepadControl::LeftStickRight,   GamepadControl::LeftStickButton, GamepadControl::RightStickUp,
      GamepadControl::RightStickDown,   GamepadControl::RightStickLeft,  GamepadControl::RightStickRight,
      GamepadControl::RightStickButton, GamepadControl::DPadUp,          GamepadControl::DPadDown,
      GamepadControl::DPadLeft,         GamepadControl::DPadRight,       GamepadControl::LeftBumper,
      GamepadControl::LeftTrigger,      GamepadControl::RightBumper,     GamepadControl::RightTrigger,
      GamepadControl::Action1,          GamepadControl::Action2,         GamepadControl::Action3,
      GamepadControl::Action4,          GamepadControl::LeftCommand,     GamepadControl::RightCommand};
  std::map<GamepadControl, int> ControlTypesOrderDict;
  bool isMapping = false;  // a mapping look is shown
  OrderedMap<GamepadControl, ControlInfo> controls;
  OrderedMap<MetaControlType, ControlInfo> metaControls;
  OrderedMap<GamepadControl, Ref<SceneObject>> highlights;
  OrderedMap<MetaControlType, Ref<SceneObject>> metaHighlights;
  std::vector<GamepadControl> controlTypes;
  std::shared_ptr<Gamepad> currentMappingDevice;
  GamepadControl showingMapping = GamepadControl::None;
};

// Shows the bindings of the device in hand, only to be looked at.
class PanelInputBindingMap final : public UIPanel {
  ENGINE_CLASS(PanelInputBindingMap)

  void OnOpen() override;

  Ref<InputBindingMap> keyboardBindingMap;
  Ref<GamepadBindingMap> gamepadBindingMap;

 protected:
  void OnInit() override;
};

}  // namespace game
