#pragma once

#include "engine/ui/controls/button.h"
#include "engine/ui/layout/layout.h"
#include "game/foundation/types/input_cmd.h"
#include "game/foundation/types/ml_string.h"
#include "game/prelude.h"

namespace engine {
class Label;
class Slider;
}  // namespace engine

namespace game {

class UIDropdown;
class UINavigationLayer;
class UIPanel;
class UIStatuses;
enum class UIStatusType : int;

// Shows the key or button that gives a command on the device in hand.
class InputCmdIcon final : public Component {
  ENGINE_CLASS(InputCmdIcon)

  InputCmd Cmd() const;
  InputSet Set() const;
  // Suite 0 is the primary binding, 1 the secondary.
  void SetCmd(InputCmd command, CmdAxisDirection axisDirection = CmdAxisDirection::None,
              int bindingSuite = 0);
  void UpdateContent();
  // A negative height is the sprite's own.
  void SetIconAndSize(const Sprite* sprite, float height);
  void SetDisable();
  void OnInputDeviceClassChanged();

  InputCmd uiCmd = InputCmd::None;
  InputCmd gameCmd = InputCmd::None;  // used when there is no uiCmd
  Ref<Image> iconImage;
  Ref<Label> fallbackKeyNameText;  // written on a key cap when there is no glyph
  Ref<Label> extraNameText;
  float joyconIconHeight = -1;
  float joyconIconMaxHeight = 48;
  bool useIconL = false;
  bool useCmdFromInspector = true;  // rather than from SetCmd
  bool IsRoundButton = false;
  std::function<void()> OnUpdateContent;

 protected:
  void OnStart() override;
  void OnEnable() override { UpdateContent(); }
  void OnDestroy() override;

 private:
  void ShowKeyName(const std::string& name);
  void ShowGlyph(const Sprite& glyph, const std::string& extra);

  InputSet set = InputSet::None;
  InputCmd cmd = InputCmd::None;
  CmdAxisDirection direction = CmdAxisDirection::None;
  int suite = 0;
};

// What a command button changes about its layout in one mode.
struct LayoutSettings {
  ENGINE_RECORD(LayoutSettings)

  bool usePadding = false;
  Padding padding;
  bool useSize = false;
  Vec2 size{0};
};

// An on-screen button for a command. Pressing it presses the command on the touch device, so it reaches the
// game like any other input. It never takes the selection.
class InputCmdButton : public Selectable {
  ENGINE_CLASS(InputCmdButton)

  struct ShowObjectInfo {
    ENGINE_RECORD(ShowObjectInfo)

    Ref<SceneObject> obj;
    bool showInGamepadMode = true;
    bool showInMouseMode = true;
    bool showInClick = true;
    bool showInHold = true;
    bool selfOnly = false;  // only the object's image is switched
  };

  InputCmdButton() { navigation = NeighbourSearch::None; }

  InputCmd Cmd() const;
  void SetCmd(InputCmd cmd, CmdAxisDirection direction = CmdAxisDirection::None);
  void SetCmd(InputCmd cmd, const MLString& description, CmdAxisDirection direction = CmdAxisDirection::None);
  // A press calls this instead of pressing the command, until the button is disabled.
  void SetCallbackDirectly(std::function<void(InputCmdButton*)> callback);
  void SetMouseMode(bool on);
  // For the designer's actions.
  void SetMouseOn() { SetMouseMode(true); }
  void SetMouseOff() { SetMouseMode(false); }
  void UpdateUI();
  void OnInputDeviceClassChanged() { UpdateUI(); }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;

  Ref<InputCmdIcon> inputCmdIcon;
  Ref<Label> descText;
  std::vector<ShowObjectInfo> showInfos;
  Ref<LayoutGroup> layoutGroup;
  Ref<LayoutElement> layoutElement;
  LayoutSettings mouseModeLayout, mouseOffLayout;
  bool enableUIClick = true;
  Ref<UIStatuses> uiStatuses;  // the button's looks, taken from its object when it starts

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;
  virtual bool EnableSimulateCmd() const { return enableUIClick; }
  virtual bool IsToShow(const ShowObjectInfo& info) const;

 private:
  void Release();
  void SetLook(UIStatusType look);

  bool isMouseMode = false;
  bool wasUsingMouse = false;

 protected:
  bool isDown = false;

 private:
  InputCmd pressedCmd = InputCmd::None;
  Ref<UIPanel> downPanel;
  std::function<void(InputCmdButton*)> onClickCallbackDirectly;
};

// A command button that can stand for a hold, and shows the hold's progress as a bar or a ring.
class InputHintButton final : public InputCmdButton, public ClickListener {
  ENGINE_CLASS(InputHintButton)

  using InputCmdButton::SetCmd;
  void SetCmd(InputCmd cmd, bool hold, const MLString& description,
              CmdAxisDirection direction = CmdAxisDirection::None);
  void OnHolding(float t);
  void OnHoldUp(bool isDone);
  // Flashes as for a completed hold.
  void Invoke();

  void OnPointerClick(const PointerEvent& event) override;

  bool isHold = false;
  bool enableUIHold = true;
  bool clickAsHold = true;
  Ref<Image> holdingBar, holdingBarBg, holdingRing, holdingRingBg;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  bool EnableSimulateCmd() const override;
  bool IsToShow(const ShowObjectInfo& info) const override;

 private:
  Image* GetProgressImage() const;
  void SetHoldProgressBar(bool show, float progress = 0, float alpha = 1);
  void OnIconUpdated();
  void Play(Routine effect);
  Routine InvokedEffect();
  Routine CancelEffect();

  RoutineHandle playingEffect;
};

// A row of command buttons that a screen fills as it needs them.
class UIButtonsGroup final : public Component {
  ENGINE_CLASS(UIButtonsGroup)

  void InitFromRootPanel(UINavigationLayer& layer);
  // A pointer press runs `clickCallback`, or `callback` without one.
  InputHintButton* AppendButton(InputCmd cmd, const MLString& desc, std::function<void()> callback,
                                bool isHold = false, std::function<void()> clickCallback = {});
  void Reset() { SetButtons(0); }
  void SetButtons(size_t count);
  InputHintButton* GetButton(size_t index);

  Ref<Transform> rootToCreate;
  AssetRef<Template> buttonTemplate;

 private:
  std::vector<Ref<InputHintButton>> buttons;
  size_t usingButtonsCount = 0;
  Ref<UINavigationLayer> baseLayer;
};

// Marks a control that must not take the navigation's selection.
class Nonselectable final : public Component {
  ENGINE_CLASS(Nonselectable)
};

// Lets left, right and Confirm work the control of a settings row while the row is selected.
class KeyControlButton final : public Component, public SelectionListener {
  ENGINE_CLASS(KeyControlButton)

  void OnSelect() override;

  Ref<Slider> slider;
  Ref<Toggle> singleToggle;
  std::vector<Ref<Toggle>> multiToggles;
  Ref<UIDropdown> dropdown;
  Ref<Button> button;
  std::function<void()> OnSelectCallback;

 protected:
  void OnFrame() override;

 private:
  void StepSlider(int step);
  void StepToggles(int step);
};

}  // namespace game
