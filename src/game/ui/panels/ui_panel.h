#pragma once

#include "game/foundation/types/panel_type.h"
#include "game/prelude.h"
#include "game/ui/navigation/ui_navigation_layer.h"
#include "game/ui/panels/ui_navigation_layer_setting.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace game {

class MenuTab;
class UIActionHints;

// The base of every screen. A panel opens by entering its base navigation layer and closes by leaving it; the
// navigator and the UIController do the rest.
//
//   void PanelShrine::OnInit() {
//     UINavigationLayer& layer = CreateBaseLayer("shrine");
//     layer.BindElement(prayButton, [this] { Pray(); });
//     layer.BindExitLayerCmd(InputCmd::Cancel);
//   }
class UIPanel : public Component {
  ENGINE_CLASS(UIPanel)

  using TransitionMode = PanelTransitionMode;
  using TransitionSpeed = PanelTransitionSpeed;

  // The set-up of an instance; only the first call does anything.
  void Init();

  void Push();
  // Keeps the run paused until the panel closes.
  void PushAndPause(bool dontResumeDirectly = true, bool showPlayingUI = false);
  void PushImmediately();
  // Closes every panel above it too. Does nothing when it is not open.
  void Pop();
  void PopImmediately();

  UINavigationLayer& BaseLayer() { return GetLayer(0); }
  UINavigationLayer& GetLayer(int index);
  UINavigationLayer* GetLayer(std::string_view name);

  bool IsVisible() const;
  // Whether it is the top of the open stack.
  bool IsShowing() const;
  bool IsChildOf(const UIPanel* parent) const;

  virtual void SetTransparency(float alpha);
  virtual void SetInteractable(bool interactable);
  // The flag tells its own opening or closing from being covered or uncovered by another panel.
  virtual void OnVisible(bool isOpen);
  virtual void OnInvisible(bool isClose);
  virtual void OnOpen() {}
  // Overrides call this: it releases the pause and runs OnCloseCallback.
  virtual void OnClose();

  std::vector<UINavigationLayerSetting> layerSettings;  // unused by panels that build their layers in code
  PanelType panelType = PanelType::None;
  UILayer layerType = UILayer::Normal;
  bool isFullCoverPanel = true;         // the panels below are hidden
  bool isDisableLowerInteract = false;  // they stay in view but cannot be used
  Ref<Button> exitButton;
  bool useGlobalUIActionHints = false;
  Ref<UIActionHints> uiActionHints;
  TransitionMode transitionMode = TransitionMode::Fade;
  TransitionSpeed transitionSpeed = TransitionSpeed::Default;
  bool fadeIn = true;
  bool fadeOut = true;
  Ref<CanvasGroup> canvasGroup;
  std::function<void(UIPanel*)> OnCloseCallback;
  Ref<UIPanel> ParentPanel;  // of a page

 protected:
  virtual void OnInit() {}

  // Makes a new, empty layer the base layer.
  UINavigationLayer& CreateBaseLayer(std::string name);
  // A further layer that lives as long as the panel.
  UINavigationLayer& CreateLayer(std::string name);

 private:
  CanvasGroup& Group();
  void ConvertLayerSettings();

  std::vector<std::shared_ptr<UINavigationLayer>> layers;
  bool isInited = false;
  bool requirePauseGame = false;
};

// A panel that is one page of another.
class UITabPage : public UIPanel {
  ENGINE_CLASS(UITabPage)

  virtual void InitPage(MenuTab* tab, UIPanel* parent);
  virtual void ReturnToMainPage();
  virtual void CloseParentPanel();

  std::function<void(MenuTab*, UITabPage*)> InitingFromTab;
  std::function<void(UITabPage*)> OnReturnToMainPageCallback;
};

// Lets a template overrule the full-cover flag of a panel.
class UIPanelSetFullCover final : public Component {
  ENGINE_CLASS(UIPanelSetFullCover)

  Ref<UIPanel> panel;
  bool isFullCover = false;

 protected:
  void OnCreate() override;
};

}  // namespace game
