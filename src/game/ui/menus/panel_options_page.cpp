/*
 * Builds a page of option rows and runs the screen on which the touch controls are laid out. On
 * the page, OnInit makes a row for each item that suits the platform and has a definition, and the
 * row's callbacks write into that definition. Refresh goes the other way and reads the values back
 * into the widgets. The layout screen applies its sliders to a set of controls at once, while Save
 * stores the layout and then has the HUD's own controls load it.
 */
#include "game/ui/menus/panel_options_page.h"

#include "engine/reflect/type.h"
#include "game/foundation/common_functions.h"
#include "game/foundation/ui_index.h"
#include "game/input/touch/touch_input_controller.h"
#include "game/ui/menus/controls/option_element.h"
#include "game/ui/menus/menu_parts.h"
#include "game/ui/panels/ui_controller.h"

namespace game {
namespace {

using Options::ItemDefine;
using Options::RowType;

constexpr float kLargestTouchScale = 1.6f;

// Null while there is no UIIndex, so callers must check the result.
TouchInputController* HudControls() {
  return UIIndex::Instance() ? UIIndex::Instance()->touchInput.Get() : nullptr;
}

// The rows that are actions open the screens that they name, over the options.
void OpenScreenOf(Options::Item item) {
  // An item that matches neither test opens nothing, so each button row can pass through here.
  if (item == Options::Item::OpenVirtualControlSettings)
    UIController::Instance()->OpenPanel(PanelType::ConfigTouch);
  if (item == Options::Item::OpenUnknownJoystickMapping)
    UIController::Instance()->OpenPanel(PanelType::GamepadMapping);
}

}  // namespace

ENGINE_DESCRIBE(PanelOptionsPage) {
  type.Base<UITabPage>();
  ENGINE_FIELDS(items, desktopOnly, phoneOnly, rowRoot, rowTemplates, commentText);
}

void PanelOptionsPage::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("options page");
  layer.InheritLowerLayerCmd = true;
  layer.ManualShowHint = true;
  // The list that belongs to the other kind of platform: on a phone, the desktop items are the
  // ones to leave out.
  const auto& elsewhere = CommonFunctions::IsIOSorAndroid() ? desktopOnly : phoneOnly;
  for (const Options::Item item : items) {
    // An excluded item gives null just as an undefined one does, so the test below covers both.
    const ItemDefine* define = std::ranges::count(elsewhere, item) == 0 ? Options::GetDefine(item) : nullptr;
    if (define && define->uiType != RowType::None) AddRow(*define);
  }
}

void PanelOptionsPage::AddRow(const ItemDefine& define) {
  auto& element =
      Deref(Instantiate(*rowTemplates.at(define.uiType), {.parent = rowRoot}).GetComponent<OptionElement>());
  // The row keeps the address of the definition and the callbacks capture it by reference, so the
  // definition must outlive the page.
  rows.push_back({&define, &element});
  element.InitTitle(define.name);
  element.OnSelectCallback = [this, &define](OptionElement*) { ShowComment(define); };
  element.OnSliderChanged = [&define](OptionElement* row, float value) {
    // The callback's float is used just for float options; for the others the row's own IntValue
    // is stored.
    define.SetValue(define.valueType() == Options::ValueType::Float ? Options::ValueStruct(value)
                                                                    : row->IntValue);
  };
  // One option may change what another offers, or the language of them all.
  element.OnOptionIndexChanged = [this, &define](OptionElement*, int index) {
    // The value is set before the refresh, which fills every row again from the definitions, and
    // the comment comes last so that it describes the new choice.
    define.SetValueBySelectionIndex(index);
    Refresh();
    ShowComment(define);
  };
  element.OnButtonClicked = [&define](OptionElement*) {
    // A button has no value to pass, so its setter is called with an empty one before any screen
    // opens.
    define.SetValue({});
    OpenScreenOf(define.item);
  };
  if (define.uiType == RowType::Button) element.InitButton();
  element.AddTo(BaseLayer());
}

void PanelOptionsPage::Refresh() {
  for (const Row& row : rows) Fill(row);
}

void PanelOptionsPage::Fill(const Row& row) {
  const ItemDefine& define = *row.define;
  // Button rows were set up once in AddRow and have no value to read back.
  if (define.uiType == RowType::Button) return;
  if (define.uiType == RowType::Slider) {
    const bool isFloat = define.valueType() == Options::ValueType::Float;
    return isFloat ? row.element->SetSliderFloatValue(define.GetValue().FloatValue(),
                                                      define.maxValue.FloatValue())
                   : row.element->SetSliderValue(define.GetValue().IntValue(), define.maxValue.IntValue());
  }
  // Names are fetched anew on each fill, because a changed language or option can alter them. The
  // index is set after the list it points into.
  std::vector<MLString> names;
  const int index = define.GetSelectingIndexAndNames(names);
  define.uiType == RowType::Toggles ? row.element->InitMultiToggles(names)
                                    : row.element->InitDropDowns(names);
  row.element->SetOptionIndex(index);
}

void PanelOptionsPage::ShowComment(const ItemDefine& define) {
  // The comment belongs to the current value, not to the option. A value that matches no selection
  // clears the text, so the comment of the row selected before does not linger.
  const Options::Selections selections = define.GetSelections();
  const auto chosen = std::ranges::find(selections, define.GetValue(), &Options::OneSelection::value);
  SetMLText(commentText, chosen == selections.end() ? MLString() : chosen->comment);
}

ENGINE_DESCRIBE(PanelConfigTouch) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(controls, scaleRow, alphaRow, saveButton, revertButton, resetButton);
}

void PanelConfigTouch::OnInit() {
  controls->SetAsConfig();
  controls->Init();
  scaleRow->OnSliderChanged = [this](OptionElement*, float scale) { controls->SetScale(scale); };
  alphaRow->OnSliderChanged = [this](OptionElement*, float alpha) { controls->SetAlpha(alpha); };

  UINavigationLayer& layer = CreateBaseLayer("touch layout");
  layer.AddElement(scaleRow->GetSelectable());
  layer.AddElement(alphaRow->GetSelectable());
  layer.BindElement(saveButton, UIAction([this] { Save(); }).LConfirm());
  layer.BindElement(revertButton, UIAction([this] { Revert(); }).LConfirm());
  // Resetting is Revert without its second step: the stored layout is not loaded over the backup.
  layer.BindElement(resetButton, UIAction([this] {
                                   controls->LoadBackupOptions();
                                   ShowValues();
                                 }).LConfirm());
  layer.BindElement(exitButton, UIAction([this] { Pop(); }).LConfirm());
  layer.BindExitLayerCmd(InputCmd::Cancel);
}

// Opening the screen starts from the stored layout, so changes left unsaved on an earlier visit
// are dropped.
void PanelConfigTouch::OnOpen() { Revert(); }

// Without a stored layout, loading leaves the controls as they are.
void PanelConfigTouch::Revert() {
  // The backup goes first and the stored layout over it. In the other order the backup would
  // replace what the player had saved.
  controls->LoadBackupOptions();
  controls->LoadOptions();
  ShowValues();
}

// Must follow each load, so that the sliders agree with the controls.
void PanelConfigTouch::ShowValues() {
  scaleRow->SetSliderFloatValue(controls->CurrentScale, kLargestTouchScale);
  alphaRow->SetSliderFloatValue(controls->CurrentAlpha, 1);
}

void PanelConfigTouch::OnFrame() {
  // Checked each frame, so both buttons follow the flag however the layout was changed.
  saveButton->interactable = revertButton->interactable = controls->IsConfigDirty;
}

void PanelConfigTouch::Save() {
  // Saving comes first, since the HUD loads its layout through LoadOptions and would otherwise
  // miss the new one.
  controls->SaveOptions();
  if (TouchInputController* hud = HudControls()) {
    hud->Init();
    hud->LoadOptions();
  }
}

}  // namespace game
