#pragma once

#include "engine/core/ordered_map.h"
#include "game/ui/navigation/ui_action.h"

namespace engine {
class ScrollBar;
class ScrollView;
}  // namespace engine

namespace game {

class UINavigationLayer;
class UINavigator;
class UIPanel;

// A control registered in a layer, with the command that it answers while it is selected.
class UINavigationElement final : public Referable, public std::enable_shared_from_this<UINavigationElement> {
 public:
  UINavigationElement(UINavigationLayer& layer, Selectable* control);

  void BindAction(InputCmd command, std::optional<UIAction> action, bool uiBindSendCmd);
  void ResetBinding();
  // Makes a click on the control, when it is a button, reach the navigator.
  void TryBindUISendEvent();
  // Goes to the element's layer, selects it and sends its command.
  void SendOnClickCmd();

  Ref<Selectable> selectable;
  Ref<UINavigationLayer> layer;
  InputCmd cmd = InputCmd::None;
  std::optional<UIAction> uiBindingAction;
  std::optional<UIAction> onSelectedAction;  // its sound is that of a selection by the player
  bool forbidSelect = false;                 // the cursor passes through it

  bool ForbitSelect() const { return forbidSelect; }
  void SetForbitSelect(bool value) { forbidSelect = value; }
};

// A widget that reports its own clicks to the element that a layer gave it.
class IClickable {
 public:
  virtual ~IClickable() = default;
  virtual Selectable* GetSelectable() = 0;

  Ref<UINavigationElement> Element;
};

// A widget or control that makes a sound when the player selects it.
class ISelectable {
 public:
  virtual ~ISelectable() = default;
  virtual AudioUseType SelectedSound() const = 0;
};

// One keyboard and gamepad context of a panel: what can be selected, and which commands do what. The
// navigator stacks layers and gives the input to the top one. A panel makes its layers, and they live as long
// as it does.
class UINavigationLayer final : public Referable, public std::enable_shared_from_this<UINavigationLayer> {
 public:
  using CmdTable = OrderedMap<InputCmd, std::shared_ptr<InputCmdAction>>;
  using ProgressCallback = InputCmdAction::ProgressCallback;

  UINavigationLayer(std::string name, UIPanel* panel);

  void Enter();
  // Only for the top layer.
  void Exit();
  bool IsTopLayer() const;
  bool ShowHint() const;

  // Elements. The first one that may be selected becomes the default selection.

  UINavigationElement* AddElement(Selectable* control);
  UINavigationElement* BindElement(Selectable* control, std::optional<UIAction> action,
                                   InputCmd cmd = InputCmd::Confirm, bool bindSendCmd = true);
  UINavigationElement* BindElement(IClickable& widget, std::optional<UIAction> action,
                                   InputCmd cmd = InputCmd::Confirm);
  // Confirming the element sends another command.
  UINavigationElement* AddCmdElement(Selectable* control, InputCmd cmd, bool bindSendCmd = true);
  // An element that the pointer clicks but the cursor never rests on. A null control is ignored.
  UINavigationElement* BindVirtualElement(Selectable* control, std::function<void()> callback);
  UINavigationElement* RebindElementAction(Selectable* control, std::optional<UIAction> action);
  bool RemoveElement(Selectable* control);
  bool RemoveElement(IClickable& widget) { return RemoveElement(widget.GetSelectable()); }
  void ClearElements();
  UINavigationElement* GetElement(const Selectable* control) const;
  // The first element of that control.
  bool TryFindElement(const Selectable* control, UINavigationElement*& element) const;
  UINavigationElement* GetElement(IClickable& widget) const { return GetElement(widget.GetSelectable()); }
  const std::vector<std::shared_ptr<UINavigationElement>>& Elements() const { return elements; }

  // Selection

  UINavigationElement* Selecting() const { return selecting.get(); }
  UINavigationElement* DefaultSelection() const { return defaultSelection.get(); }
  void SelectElement(UINavigationElement* element, bool isUserSelect);
  void SelectElement(Selectable* control) { SelectElementSelectable(control, true); }
  void SelectElementSelectable(Selectable* control, bool isUserSelect);
  void ReselectCurrentElement();
  void SetDefaultSelection(Selectable* control) { SetDefaultSelection(GetElement(control)); }
  void SetDefaultSelection(UINavigationElement* element);
  void ResetDefaultSelection() { defaultSelection.reset(); }
  // Whether the element's control is there and shown, so that the focus can rest on it.
  static bool CanHoldFocus(const UINavigationElement* element);
  // Where the focus goes when it has nowhere else: the default selection, or else the first element that
  // can hold it. Null when there is none.
  UINavigationElement* FallbackSelection() const;

  // The cursor

  void MoveCursor(MoveDirection direction);
  bool CheckCursor(MoveDirection direction) const;
  UINavigationElement* FindAdjoinElement(const UINavigationElement* element, MoveDirection direction,
                                         bool includeForbitSelect = false) const;
  // The control's own neighbour that way, in or out of any layer; none for a direction that is no side.
  static Selectable* FindAdjoinSelectable(const Selectable& control, MoveDirection direction);
  UINavigationElement* FindCurrentAdjoinElement(MoveDirection direction,
                                                bool includeForbitSelect = false) const;
  void DefaultMoveCursorAction(MoveDirection direction);
  bool DefaultCheckCursorFunction(MoveDirection direction) const;
  // Like the default move, but nudges the view on when the list has ended.
  void DefaultScrollViewMoveCursorAction(MoveDirection direction, ScrollView& scrollView);
  // Makes the scroll axis move the bar, keeping the selection inside `viewport` when there is one.
  void BindScrollBar(ScrollBar* scrollBar, float speed, UIRect* viewport = nullptr, float border = 0);

  // Commands. A description puts the binding on the hint bar.

  InputCmdAction& BindCmd(InputCmd cmd, std::optional<UIAction> action, bool inheritable = false);
  InputCmdAction& BindCmd(InputCmd cmd, UIAction action, const MLString& description,
                          bool inheritable = false);
  InputCmdAction& BindCmd(InputCmd cmd, UIAction action, InputCmdButton* button, bool inheritable = false);
  InputCmdAction& BindHoldCmd(InputCmd cmd, UIAction action, ProgressCallback onProgress = {},
                              const MLString& description = {}, bool inheritable = false);
  void BindEnterLayerCmd(UINavigationLayer& nextLayer, InputCmd cmd, const MLString& description = {},
                         bool inheritable = false);
  void BindExitLayerCmd(InputCmd cmd, const MLString& description = {});

  // Unlike the above, these bring the hint bar up to date.
  void RebindCmd(InputCmd cmd, std::optional<UIAction> action, bool inheritable = false,
                 bool onlyRebind = false);
  InputCmdAction* RebindHoldCmd(InputCmd cmd, UIAction action, ProgressCallback onProgress = {},
                                bool inheritable = false, bool onlyRebind = false);
  void RebindCmdDesc(InputCmd cmd, MLString description);
  void RebindHoldCmdDesc(InputCmd cmd, MLString description);
  void RebindHoldCmdAction(InputCmd cmd, std::function<void()> callback);
  void RemoveCmd(InputCmd cmd);
  void RemoveHoldCmd(InputCmd cmd);
  void ClearCmds();
  void ClearHoldCmds();

  std::shared_ptr<InputCmdAction> TryGetCmdAction(InputCmd cmd) const;
  std::shared_ptr<InputCmdAction> TryGetHoldCmdAction(InputCmd cmd) const;
  const CmdTable& CmdActions() const { return cmdActions; }
  const CmdTable& HoldCmdActions() const { return holdCmdActions; }

  // What the handlers below do until they are replaced; a replacement may call them.
  void DefaultEnteredAction();
  void DefaultBackAction();
  void DefaultExitAction() { selecting.reset(); }
  void DefaultEnterAction() {}

  std::function<void()> onEnter;    // before the hints are shown
  std::function<void()> onEntered;  // after them; selects
  std::function<void()> onLeave;    // another layer was entered above
  std::function<void()> onReturn;   // that layer was exited
  std::function<void()> onExit;
  std::function<void(MoveDirection)> onMoveCursor;  // none: the default move
  std::function<bool(MoveDirection)> onCheckCursor;
  std::function<void(Vec2 value, Vec2i step)> onScroll;
  std::function<bool(UINavigationElement*)> onCheckRealSelecting;  // move at once after the pointer took over

  UINavigator& navigator;
  std::string name;
  Ref<UIPanel> panel;
  std::vector<Ref<UINavigationLayer>> linkLayers;  // those that a command of this layer enters
  bool InheritLowerLayerCmd = false;
  bool ShowAutoSelectInMouseMode = true;
  bool ManualShowHint = false;
  bool ManualShowDirectionHint = false;
  // Hints for what the panel reads from the input itself, as a map that the stick pans: shown after the
  // commands while this layer is on top.
  struct ShownHint {
    InputCmdActionBinding binding;
    MLString description;
    int order = 0;
    std::function<void()> onTap;  // what a tap or click on the hint does, where it does anything
  };
  std::vector<ShownHint> shownHints;

 private:
  UINavigationElement* Add(Selectable* control, bool forbidSelect);
  void EditAction(const std::shared_ptr<InputCmdAction>& binding, FunctionRef<void(UIAction&)> edit);
  void HideAutoSelectionFromMouse();
  void KeepSelectionInView(UIRect& viewport, int axis, float border, bool towardsStart);

  std::vector<std::shared_ptr<UINavigationElement>> elements;
  std::shared_ptr<UINavigationElement> selecting;
  std::shared_ptr<UINavigationElement> defaultSelection;
  CmdTable cmdActions;
  CmdTable holdCmdActions;
};

}  // namespace game
