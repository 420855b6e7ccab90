#pragma once

#include "game/ui/navigation/ui_navigation_layer.h"

namespace game {

class UIActionHints;

// The stack of navigation layers. The top layer gets directions and commands; a lower one gets commands as
// far as all above it let them through. Entering a panel's first layer opens it, and leaving its last closes
// it.
class UINavigator {
 public:
  static constexpr float kClickWindow = 0.2f;  // seconds in which a release still counts as a click
  static constexpr float kHoldTime = 0.7f;

  // The stack

  bool HasLayer() const { return !layerStack.empty(); }
  UINavigationLayer* CurrentLayer() const { return HasLayer() ? layerStack.back().get() : nullptr; }
  UINavigationLayer& AssertTopLayer() const { return *layerStack.at(layerStack.size() - 1); }
  bool Contains(const UINavigationLayer& layer) const { return IndexOf(layer) >= 0; }
  // 0 is the layer just below the top.
  UINavigationLayer& GetPreviousLayer(int step) const;
  // 1 is the panel of the first lower layer that belongs to another panel.
  UIPanel* GetPreviousPanel(int step) const;

  void EnterLayer(UINavigationLayer& layer);
  void ExitLayer();
  void ExitLayer(UINavigationLayer& layer);
  // The layer and all above it.
  void ExitLayers(UINavigationLayer& layer);
  void ExitPanel();
  void SwitchLayer(UINavigationLayer& layer);
  void ClearLayers();
  // Forgets the stack without telling anyone, for a scene that has gone.
  void Reset();
  // Exits down to the layer, or enters it through linked layers.
  bool GoToLayer(UINavigationLayer& target);

  // Input. Those that answer say whether the input was used up.

  bool OnInputCmds(const std::vector<InputCmd>& cmds);
  // A click, unless it ends a hold, reports `holdTime` of one, or (below 0) cancels one.
  bool SimulateInputCmd(InputCmd cmd, bool isHoldEnd = false, float holdTime = 0);
  void OnDirectionCmd(MoveDirection direction);
  void OnScrollCmd(Vec2 value, Vec2i step);
  void OnClickElement(UINavigationElement& element);
  void OnSelectionChanged(UINavigationLayer& layer, UINavigationElement* selection, bool isUserSelect);
  // Takes over a selection that the pointer made.
  void UpdateSyncEventSystem();

  // Hints

  static UIActionHints* GetLayerPanelUIActionHints(const UINavigationLayer* layer);
  void UpdateUIActionHints();
  void TryUpdateDirectionHints(UINavigationLayer* layer = nullptr, bool dontSort = false);

  // Told the newly selected element, or null.
  using SelectionChangeEvent = Event<UINavigationElement*>;
  SelectionChangeEvent onSelectionChanged;
  // Tutorials set these to let only the expected input through.
  std::function<bool(UINavigationElement*, InputCmd)> OnTryInvokeElementAction;
  std::function<bool(InputCmd)> OnTryInvokeCmdAction;

 private:
  struct Press {
    InputCmd cmd;
    bool isDown;
    float downTime;
    bool isSimulated;
  };
  enum class Outcome { Ignored, Handled, Consumed };

  int IndexOf(const UINavigationLayer& layer) const;
  void ExitDownTo(size_t count);
  bool Dispatch(const std::vector<Press>& presses);
  bool TryInvokeElement(InputCmd cmd);
  Outcome ProcessOneInputCmd(UINavigationLayer& layer, bool isTopLayer, const Press& press);
  Outcome ProcessHolding(UINavigationLayer& layer, InputCmdAction& hold, bool hasClick, const Press& press);
  void CancelHold();
  void PrintStack() const;

  void UpdateLayerHints(UINavigationLayer* layer, const UINavigationLayer* lastLayer);
  void DisplayLayerUIActionHints(UINavigationLayer& layer, UIActionHints& bar);
  void UpdateSelectionHints(UINavigationLayer& layer, const UINavigationElement* selection);

  std::vector<std::shared_ptr<UINavigationLayer>> layerStack;
  std::shared_ptr<InputCmdAction> holding;
};

// Turns the UI input set into navigation, once a frame. There is one for the whole process.
class UINavigationSystem : public Referable {
 public:
  static constexpr float axisRepeatPrepareTime = 0.4f;
  static constexpr float axisRepeatTime = 0.16f;

  static UINavigationSystem& Instance();

  void OnLoadScene();
  void OnUnloadScene() { Navigator.Reset(); }
  void Update();
  void SimulateCmd(InputCmd cmd, bool isHoldEnd = false);
  void SimulateCmd(InputCmd cmd, float holdTime);

  UINavigator Navigator;
  bool Enable = true;

 private:
  void UpdateDirections();
  void UpdateScroll();
  void UpdatePageHints();

  bool pageHints = false;  // the bar names what closes the platform's page

  std::array<float, 4> axisCmdNextInvokeTime{};
  std::array<float, 4> scrollCmdNextInvokeTime{};
};

}  // namespace game
