#pragma once

#include "game/input/input_controller.h"
#include "game/ui/panels/ui_panel.h"
#include "game/ui/widgets/scene_object_cache_pool.h"

namespace engine {
class Label;
}

namespace game {

class GamepadBindingMap;
class InputBindingMap;
class InputCmdIcon;
class OptionElement;
class TabAndPage;

// One command of the controls list, with its two binding slots.
class ControlSettingElement final : public Component {
  ENGINE_CLASS(ControlSettingElement)

  struct BindingElement {
    ENGINE_RECORD(BindingElement)

    void Init(InputBindingTarget slot) const;
    void SetAsKeyboard(InputBindingTarget slot) const;
    void SetAsGamepad(InputBindingTarget slot) const;

    Ref<Button> button;
    Ref<Image> iconImage;
    Ref<InputCmdIcon> inputCmdIcon;  // may be absent; it follows the device by itself
    Ref<Label> descText;             // shown when there is no glyph

   private:
    void ShowIcon(const Sprite& icon) const;
  };

  void Set(InputCmdTarget target, bool isKeyboard);

  Ref<Label> nameText;
  BindingElement binding1, binding2;
};

// The controls page of the keyboard or of the gamepad, as a list or as a picture. Any slot can be rebound.
class PanelOptionsControlSettings final : public UITabPage {
  ENGINE_CLASS(PanelOptionsControlSettings)

  void OnOpen() override;
  void OnClose() override;

  void SetView(bool chartView);
  void SwitchChartMap() { SetView(!showingChart); }
  void ReBindSwitchCmd();
  void InitMouseRotateOption();
  void InitGamepadSwitchABOption();
  // A slot's button was confirmed: suite 0 is the primary slot, 1 the secondary.
  void OnClickButton(std::pair<int, int> rowAndSuite);
  void BeginRebind(InputBindingTarget target);

  Ref<ScrollView> scrollView;
  Ref<SceneObject> elementPrefab, elementNonConfigPrefab, inputSetTextPrefab;
  Ref<OptionElement> presetDropdown, mouseRotationOption, gamepadSwitchABOption;
  Ref<Transform> mapRoot;
  Ref<InputBindingMap> keyboardBindingMap;
  Ref<GamepadBindingMap> gamepadBindingMap;
  bool isKeyboard = true;
  bool isFirstSettings = false;  // it is part of the first start
  bool isStandalone = false;     // it is no tab, so it closes by itself
  std::function<void()> onSwitchFirstSetting, onFinishedFirstSetting;

 protected:
  void OnInit() override;

 private:
  void BindCommands(UINavigationLayer& layer);
  void InitControl();
  void InitSettingPresetDropdown();
  void OnSelectSettingPreset(int index);
  void InitSwitchRow(OptionElement* row, const MLString& title, bool isOn,
                     std::function<void(bool)> onChange);
  void BuildRows();
  void PresentMap();
  void ShowViewOfSetInUse();

  bool showingChart = true;  // the list, as against the picture
  std::optional<SceneObjectCachePoolSingle> elementPool, elementNonConfigPool, inputSetObjPool;
  std::vector<InputCmdTarget> cmds;
  std::vector<Ref<ControlSettingElement>> elements;  // one for each of `cmds`
  std::vector<MLString> settingNames;
  std::vector<int> settingIds;
};

// Asks for the key that a command shall have.
class PanelWaitingRebind final : public UIPanel {
  ENGINE_CLASS(PanelWaitingRebind)

  void InitBindingMessage(InputCmdTarget target);

  Ref<Label> waitText, quitText;

 protected:
  void OnInit() override;
};

// The options screen: a tab for each page.
class PanelOptionsPages final : public UIPanel {
  ENGINE_CLASS(PanelOptionsPages)

  Ref<TabAndPage> tabAndPage;

 protected:
  void OnInit() override;
};

}  // namespace game
