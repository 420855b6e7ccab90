/*
 * Shows the commands of one device with their two binding slots, as a list or on a picture, and
 * lets the player choose a preset or rebind a slot. InitControl rebuilds the layer's elements, the
 * rows and the picture when the layer is entered or the device class changes. Rows follow the
 * order of cmds, so one index serves both cmds and elements. A click in either view leads to
 * BeginRebind, which opens the waiting panel; OnRebindEnd closes it and reports the result.
 */
#include "game/ui/menus/controls/panel_options_control_settings.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/input/devices/gamepad_device.h"
#include "game/ui/localisation/text_updaters.h"
#include "game/ui/menus/controls/gamepad_binding_map.h"
#include "game/ui/menus/controls/input_binding_map.h"
#include "game/ui/menus/controls/option_element.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/tab_and_page.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using MLKeyExtension::GetValue;

// Divided by the number of commands before use, so that long and short lists scroll at a like pace
// in rows.
constexpr float kScrollRowsPerSecond = 27;
constexpr float kScrollBorder = -15;
constexpr float kLargestGlyph = 64;

InputController& Input() { return *InputController::Instance(); }

void Tell(const std::string& message) { UIController::Instance()->ShowSimpleMessage(message); }

// The dialog names the command that the conflict is with, and receives the answer callback
// directly.
void OnRebindConflict(InputBindingTarget other, std::function<void(bool)> answer) {
  const std::string question =
      FormatText(GetValue(MLKey::ui_customKey_ask_swapBind), InputController::GetCmdName(other.target));
  UIController::Instance()->ShowConfirmDialog(question, std::move(answer));
}

void OnRebindEnd(InputBindingTarget target, RebindResult result) {
  // The player may have closed the waiting panel already, so it is looked up and tested instead of
  // being kept.
  if (UIPanel* waiting = UIController::Instance()->GetOpeningPanel(PanelType::WaitRebind)) waiting->Pop();
  // A plain success and one that replaced another binding give the same message. Of the rest, a
  // key held by the built-in controls is reported as failed, and any other result as cancelled.
  if (result == RebindResult::Succeed || result == RebindResult::SucceedReplace) {
    return Tell(FormatText(GetValue(MLKey::ui_customKey_message_bindSuccess),
                           InputController::GetCmdName(target.target)));
  }
  Tell(GetValue(result == RebindResult::OccupiedByBuiltinKeys ? MLKey::ui_customKey_message_bindFailed
                                                              : MLKey::ui_customKey_message_bindCancel));
}

// A reused row can still have its old place among its siblings. Moving it to the end makes the
// order on screen the order of renting, for titles and rows of different pools alike.
SceneObject& RentLast(SceneObjectCachePoolSingle& pool) {
  SceneObject& row = pool.GetOne();
  row.GetTransform().SetAsLastSibling();
  return row;
}

}  // namespace

ENGINE_DESCRIBE(ControlSettingElement::BindingElement) {
  ENGINE_FIELDS(button, iconImage, inputCmdIcon, descText);
}

ENGINE_DESCRIBE(ControlSettingElement) {
  type.Base<Component>();
  ENGINE_FIELDS(nameText, binding1, binding2);
}

void ControlSettingElement::BindingElement::Init(InputBindingTarget slot) const {
  slot.isKeyboard() ? SetAsKeyboard(slot) : SetAsGamepad(slot);
}

void ControlSettingElement::BindingElement::ShowIcon(const Sprite& icon) const {
  Show(iconImage, true);
  Show(descText, false);
  iconImage->sprite = &icon;
  iconImage->preserveAspect = true;
  // Only the height is tested. A sprite of 128 by 96 gets a box of 64 by 64 and, keeping its
  // aspect, is drawn 64 by 48; one of 100 by 40 keeps its own size.
  iconImage->GetRect().SetSizeDelta(icon.pixelSize.y > kLargestGlyph ? Vec2(kLargestGlyph) : icon.pixelSize);
}

void ControlSettingElement::BindingElement::SetAsKeyboard(InputBindingTarget slot) const {
  const KeyCode key = Input().GetKeyboardCmdBinding(slot);
  // Text is the starting state, and ShowIcon turns it round when the key has a glyph. Without one
  // the key's simple name is shown.
  Show(iconImage, false);
  Show(descText, true);
  if (key == KeyCode::None) return descText->SetText(GetValue(MLKey::input_binding_none));
  if (const Sprite* glyph = KeyCodeExtension::GetSprite(key)) return ShowIcon(*glyph);
  descText->SetText(KeyCodeExtension::GetSimpleName(key));
}

void ControlSettingElement::BindingElement::SetAsGamepad(InputBindingTarget slot) const {
  const auto [set, cmd, direction] = slot.target;
  const auto controls =
      Input().ShouldShowJoystickHint()
          ? Input().GetCmdBindingOriginInfos(cmd, direction, set)
          : Input().GetGamepadCmdBindingOriginInfos(cmd, direction, GamepadDeviceStyle::Xbox360);
  // A command with one control has nothing at suite index 1, so its second slot falls through to
  // the text for no binding.
  const InputOriginInfo* control =
      slot.suiteIndex() < std::ssize(controls) ? &controls[slot.suiteIndex()] : nullptr;
  if (control && control->icon) {
    // An element that has an inputCmdIcon leaves the drawing to it; otherwise the control's icon
    // goes into the plain image.
    if (!inputCmdIcon) return ShowIcon(*control->icon);
    Show(inputCmdIcon, true);
    Show(iconImage, false);
    Show(descText, false);
    return inputCmdIcon->SetCmd(cmd, direction, slot.suiteIndex());
  }
  Show(iconImage, false);
  Show(descText, true);
  // A control without an icon is named by its description.
  descText->SetText(control ? control->description : GetValue(MLKey::input_binding_none));
}

// One command fills both slots of the row, suite 0 and suite 1.
void ControlSettingElement::Set(InputCmdTarget target, bool isKeyboard) {
  binding1.Init({target, 0, isKeyboard});
  binding2.Init({target, 1, isKeyboard});
  nameText->SetText(InputController::GetCmdName(target));
}

ENGINE_DESCRIBE(PanelOptionsControlSettings) {
  type.Base<UITabPage>();
  ENGINE_FIELDS(scrollView, elementPrefab, elementNonConfigPrefab, inputSetTextPrefab, presetDropdown,
                mouseRotationOption, keyboardBindingMap, gamepadSwitchABOption, gamepadBindingMap, mapRoot,
                isKeyboard, isFirstSettings, isStandalone);
}

void PanelOptionsControlSettings::OnInit() {
  // Filled before anything else, as the scroll speed below divides by its size and the rows are
  // built from it.
  cmds = InputDefines::GetShowCmds(isKeyboard);
  isFullCoverPanel = false;
  elementPool.emplace(*elementPrefab);
  elementNonConfigPool.emplace(*elementNonConfigPrefab);
  inputSetObjPool.emplace(*inputSetTextPrefab);

  UINavigationLayer& layer = CreateBaseLayer("control settings");
  // Lets commands of the layer below work here, such as the tab switching that PanelOptionsPages
  // binds as inheritable.
  layer.InheritLowerLayerCmd = true;
  layer.ManualShowHint = true;
  layer.ShowAutoSelectInMouseMode = false;
  // With 54 commands the speed is 27 / 54 = 0.5. The set titles are not counted.
  layer.BindScrollBar(scrollView->verticalBar, kScrollRowsPerSecond / static_cast<float>(cmds.size()),
                      &scrollView->Viewport(), kScrollBorder);
  layer.onMoveCursor = [this](MoveDirection direction) {
    BaseLayer().DefaultScrollViewMoveCursorAction(direction, *scrollView);
  };
  layer.onEnter = [this] { InitControl(); };
  BindCommands(layer);
  // A map that the page's template holds is ready from the start; one made later is readied as it is made.
  const auto rebind = [this](InputBindingTarget target) { BeginRebind(target); };
  if (isKeyboard && keyboardBindingMap) {
    keyboardBindingMap->Init();
    keyboardBindingMap->OnSelectItem.Subscribe(this, rebind);
  } else if (!isKeyboard && gamepadBindingMap) {
    gamepadBindingMap->Init();
    gamepadBindingMap->OnSelectItem.Subscribe(this, rebind);
  }
  // Comes after BindCommands, because outside the first settings it changes the description of
  // Action1, which must be bound by then. The page starts with the picture.
  SetView(/*chartView=*/false);
}

// Action1 has two meanings: in the first settings it goes to the other device's page, elsewhere it
// switches between list and picture.
void PanelOptionsControlSettings::BindCommands(UINavigationLayer& layer) {
  if (isFirstSettings) {
    // The callback is read when the command fires, not when it is bound, so its owner may set it
    // after this.
    layer.BindCmd(InputCmd::Action1, [this] { onSwitchFirstSetting(); });
    layer.BindCmd(InputCmd::Action2, [this] { onFinishedFirstSetting(); });
  } else {
    layer.BindCmd(InputCmd::Action1, [this] { SwitchChartMap(); });
  }
  // A page that stands alone binds a Cancel of its own instead of relying on one from a layer
  // below.
  if (isStandalone) layer.BindCmd(InputCmd::Cancel, [this] { Pop(); }, MLString::Return);
}

void PanelOptionsControlSettings::OnOpen() {
  // Subscribed only while the page is open, so that a change of device does not rebuild a closed
  // page.
  Input().OnInputDeviceClassChanged.Subscribe(this, [this] { InitControl(); });
}

void PanelOptionsControlSettings::OnClose() {
  Input().OnInputDeviceClassChanged.Unsubscribe(this);
  UITabPage::OnClose();
}

// Rebuilds the elements and keeps the selection by its position, since the old elements do not
// survive ClearElements. The position must therefore be read before the clearing.
void PanelOptionsControlSettings::InitControl() {
  UINavigationLayer& layer = BaseLayer();
  const auto& before = layer.Elements();
  const auto found = std::ranges::find(before, layer.Selecting(), &std::shared_ptr<UINavigationElement>::get);
  const ptrdiff_t position = layer.Selecting() && found != before.end() ? found - before.begin() : -1;
  layer.ClearElements();

  // These calls add elements to the layer in a fixed order, options first and then rows, which is
  // what lets an old position mean the same element after the rebuild.
  InitSettingPresetDropdown();
  InitMouseRotateOption();
  InitGamepadSwitchABOption();
  BuildRows();
  // The new list can be shorter, in which case the old position is dropped.
  if (position != -1 && position < std::ssize(layer.Elements()))
    layer.SelectElement(layer.Elements()[position].get(), /*isUserSelect=*/false);
  PresentMap();
}

// Hands the rows back to their pools and rents them again in the order of cmds.
void PanelOptionsControlSettings::BuildRows() {
  for (auto* pool : {&elementPool, &elementNonConfigPool, &inputSetObjPool}) (*pool)->LazyReset();
  elements.clear();
  InputSet previousSet = InputSet::None;
  for (const InputCmdTarget& target : cmds) {
    // A title is added wherever the set differs from that of the command before, so the commands
    // of a set must stand together in cmds or its title would appear twice.
    if (std::exchange(previousSet, target.set) != target.set) {
      Label* title = RentLast(*inputSetObjPool).GetComponentInChildren<Label>(/*includeInactive=*/true);
      Deref(title).SetText(InputController::GetSetName(target.set));
    }
    // Fixed commands get another prefab, but their buttons are bound too: a click on one ends in
    // the message that BeginRebind gives.
    auto& pool = InputDefines::IsConfigurable(target.cmd, isKeyboard) ? elementPool : elementNonConfigPool;
    auto& row = Deref(RentLast(*pool).GetComponent<ControlSettingElement>());
    row.Set(target, isKeyboard);
    // Each command adds exactly one element, so this is also the command's place in cmds, where
    // OnClickButton looks it up.
    const int index = static_cast<int>(elements.size());
    BaseLayer().BindElement(row.binding1.button,
                            UIAction([this, index] { OnClickButton({index, 0}); }).LConfirm());
    BaseLayer().BindElement(row.binding2.button,
                            UIAction([this, index] { OnClickButton({index, 1}); }).LConfirm());
    elements.emplace_back(&row);
  }
}

void PanelOptionsControlSettings::PresentMap() {
  const auto rebind = [this](InputBindingTarget target) { BeginRebind(target); };
  if (!isKeyboard) {
    const GamepadDevice* pad = Input().GetGamepadDevice();
    // When Provide answers true, the map is subscribed to and made to match the current view.
    // Doing so on each call would stack up subscriptions.
    if (GamepadBindingMap::Provide(gamepadBindingMap, pad ? pad->GetGamepadStyle() : GamepadStyle::Unknown,
                                   *mapRoot)) {
      gamepadBindingMap->OnSelectItem.Subscribe(this, rebind);
      Show(gamepadBindingMap, !showingChart);
    }
    return gamepadBindingMap->Present();
  }
  // The keyboard's picture is loaded when it is first needed and kept, so Init and the
  // subscription happen once.
  if (!keyboardBindingMap) {
    const Template& model =
        Deref(ResourceManager::GetResourceGO(ResType::PrefabUI, "Subs/InputBindingMap_Keyboard"));
    keyboardBindingMap = Instantiate(model, {.parent = mapRoot}).GetComponent<InputBindingMap>();
    keyboardBindingMap->Init();
    keyboardBindingMap->OnSelectItem.Subscribe(this, rebind);
  }
  keyboardBindingMap->Present();
}

// Despite the parameter's name, true shows the scrolling list and false the picture.
void PanelOptionsControlSettings::SetView(bool chartView) {
  showingChart = chartView;
  Show(scrollView, showingChart);
  Show(keyboardBindingMap, !showingChart);
  Show(gamepadBindingMap, !showingChart);
  // In the first settings Action1 switches devices, so its description must not speak of views.
  if (!isFirstSettings) ReBindSwitchCmd();
}

void PanelOptionsControlSettings::ReBindSwitchCmd() {
  const MLKey toPicture =
      isKeyboard ? MLKey::ui_customKey_keyboardSwitchToGraph : MLKey::ui_customKey_gamepadSwitchToGraph;
  const MLKey toList =
      isKeyboard ? MLKey::ui_customKey_keyboardSwitchToList : MLKey::ui_customKey_gamepadSwitchToList;
  // The description names the view that the command leads to: while the list is shown, it offers
  // the picture.
  BaseLayer().RebindCmdDesc(InputCmd::Action1, showingChart ? toPicture : toList);
}

// The player's own set is shown as a list, a preset as a picture.
void PanelOptionsControlSettings::ShowViewOfSetInUse() {
  SetView((isKeyboard ? Input().UsingKeyboardPresetIndex() : Input().UsingJoystickPresetIndex()) == 0);
}

// Fills settingNames and settingIds side by side, so that the index chosen in the control finds
// the preset's id. If no id matches the one in use, the first entry is selected.
void PanelOptionsControlSettings::InitSettingPresetDropdown() {
  int selected = 0;
  settingNames.clear();
  settingIds.clear();
  settingNames.reserve(3);
  settingIds.reserve(3);
  // Generic because it serves both the keyboard's and the gamepad's settings.
  const auto offer = [&](const auto& settings, int idInUse) {
    for (const auto& setting : settings) {
      if (setting->id == idInUse) selected = static_cast<int>(settingNames.size());
      settingNames.push_back(setting->name);
      settingIds.push_back(setting->id);
    }
  };
  isKeyboard ? offer(Input().GetKeyboardSettings(), Input().CurrentKeyboardSetting().id)
             : offer(Input().GetGamepadSettings(), Input().CurrentGamepadSetting().id);

  // The note is added to the first gamepad preset, so the list must not be empty here.
  if (isFirstSettings && !isKeyboard) {
    settingNames.at(0) =
        settingNames[0].Value() + GetValue(MLKey::ui_firstControlSettings_recommendPresetNote);
  }
  // The same row is a set of toggles in the first settings and a drop-down elsewhere.
  isFirstSettings ? presetDropdown->InitMultiToggles(settingNames)
                  : presetDropdown->InitDropDowns(settingNames);
  // With the callback off, showing the preset in use cannot apply it again, nor switch the view
  // through OnSelectSettingPreset.
  presetDropdown->OnOptionIndexChanged = nullptr;
  presetDropdown->SetOptionIndex(selected);
  presetDropdown->OnOptionIndexChanged = [this](OptionElement*, int index) { OnSelectSettingPreset(index); };
  presetDropdown->AddTo(BaseLayer());
}

// Applies the preset and then picks the view that suits it, so choosing a preset can switch
// between list and picture.
void PanelOptionsControlSettings::OnSelectSettingPreset(int index) {
  const int id = settingIds.at(index);
  isKeyboard ? Input().SetKeyboardSettingById(id) : Input().SetGamepadSettingById(id);
  ShowViewOfSetInUse();
}

// Makes a two-way switch from toggles: index 0 is off and index 1 is on.
void PanelOptionsControlSettings::InitSwitchRow(OptionElement* row, const MLString& title, bool isOn,
                                                std::function<void(bool)> onChange) {
  row->InitTitle(title);
  row->InitMultiToggles({MLKey::ui_options_off, MLKey::ui_options_on});
  // The row may still hold the callback of an earlier build, which must not hear the value being
  // set.
  row->OnOptionIndexChanged = nullptr;
  row->SetOptionIndex(isOn ? 1 : 0);
  row->OnOptionIndexChanged = [onChange = std::move(onChange)](OptionElement*, int index) {
    onChange(index != 0);
  };
  BaseLayer().AddElement(row->GetSelectable());
}

void PanelOptionsControlSettings::InitMouseRotateOption() {
  if (!mouseRotationOption) return;
  InitSwitchRow(mouseRotationOption, MLKey::ui_options_mouseControlRotation,
                Input().CurrentKeyboardSetting().mouseControlDirection,
                [](bool on) { Input().SetMouseControlDirection(on); });
}

void PanelOptionsControlSettings::InitGamepadSwitchABOption() {
  if (!gamepadSwitchABOption) return;
  InitSwitchRow(gamepadSwitchABOption, MLKey::ui_options_swapConfirmCancel,
                Input().IsCurrentGamepadSwappedConfirmCancel(), [this](bool swap) {
                  Input().SetCurrentGamepadSwapConfirmCancel(swap);
                  SetView(Input().UsingJoystickPresetIndex() == 0);
                  // Selects the row of the UI Cancel command after the swap. If that command is
                  // not among those shown, the selection stays where it is.
                  const auto cancel = std::ranges::find(cmds, InputCmdTarget{InputSet::UI, InputCmd::Cancel});
                  if (cancel != cmds.end())
                    BaseLayer().SelectElement(elements[cancel - cmds.begin()]->binding1.button.Get());
                });
}

void PanelOptionsControlSettings::OnClickButton(std::pair<int, int> rowAndSuite) {
  const auto [row, suite] = rowAndSuite;
  BeginRebind({cmds.at(row), suite, isKeyboard});
}

// Clicks in the list and on the picture both arrive here, so the tests for a connected pad and a
// configurable command cover both.
void PanelOptionsControlSettings::BeginRebind(InputBindingTarget target) {
  if (!isKeyboard && !Input().IsGamepadConnected())
    return Tell(GetValue(MLKey::ui_customKey_message_noGamePad));
  if (!InputDefines::IsConfigurable(target.target.cmd, isKeyboard))
    return Tell(GetValue(MLKey::ui_customKey_message_notConfigurable));
  // The waiting panel is opened before the rebind starts, so that a rebind that ends at once finds
  // a panel to close. The lambda borrows target, which lives only as long as this call.
  UIController::Instance()->OpenPanel<PanelWaitingRebind>(
      PanelType::WaitRebind, UILayer::Normal,
      [&](PanelWaitingRebind* panel) { panel->InitBindingMessage(target.target); });
  Input().BeginRebind(target, OnRebindEnd, OnRebindConflict);
}

ENGINE_DESCRIBE(PanelWaitingRebind) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(waitText, quitText);
}

void PanelWaitingRebind::OnInit() {
  isFullCoverPanel = false;
  CreateBaseLayer("waiting panel").BindVirtualElement(exitButton, [this] { Pop(); });
}

// Runs from BeginRebind as the panel opens, so that the text names the command being bound.
void PanelWaitingRebind::InitBindingMessage(InputCmdTarget target) {
  waitText->SetText(FormatText(GetValue(MLKey::ui_customKey_rebindMsg), InputController::GetCmdName(target)));
  SetRichText(quitText, GetValue(MLKey::ui_customKey_rebindQuitMsg));
}

ENGINE_DESCRIBE(PanelOptionsPages) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(tabAndPage);
}

void PanelOptionsPages::OnInit() {
  tabAndPage->Init(this);
  UINavigationLayer& layer = CreateBaseLayer("options pages");
  // These commands are inheritable so that they go on working while a page's own layer lies above
  // this one.
  layer.BindCmd(InputCmd::Last, [this] { tabAndPage->SwitchTab(-1); }, /*inheritable=*/true);
  layer.BindCmd(InputCmd::Next, [this] { tabAndPage->SwitchTab(+1); }, /*inheritable=*/true);
  layer.BindCmd(
      InputCmd::Cancel, [this] { Pop(); }, tabAndPage->topTabs->exitButton ? MLString() : MLString::Return,
      /*inheritable=*/true);
  // The first page is shown on entering and not in OnInit, after the tabs have been initialised
  // and the commands bound.
  layer.onEntered = [this] { tabAndPage->ShowDefaultTabPage(); };
}

}  // namespace game
