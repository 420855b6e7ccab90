#pragma once

#include "game/input/options/options.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
}  // namespace engine

namespace game {

class OptionElement;
class TouchInputController;

// A page of options, one row for each item that its template lists and that the platform has.
class PanelOptionsPage final : public UITabPage {
  ENGINE_CLASS(PanelOptionsPage)

  void OnOpen() override { Refresh(); }

  std::vector<Options::Item> items;
  std::vector<Options::Item> desktopOnly, phoneOnly;  // among `items`
  Ref<Transform> rowRoot;
  OrderedMap<Options::RowType, AssetRef<Template>> rowTemplates;
  Ref<Label> commentText;

 protected:
  void OnInit() override;

 private:
  struct Row {
    const Options::ItemDefine* define;
    Ref<OptionElement> element;
  };

  void AddRow(const Options::ItemDefine& define);
  void Refresh();
  void Fill(const Row& row);
  void ShowComment(const Options::ItemDefine& define);

  std::vector<Row> rows;
};

// Where the touch controls are dragged into place, sized and faded.
class PanelConfigTouch final : public UIPanel {
  ENGINE_CLASS(PanelConfigTouch)

  void OnOpen() override;

  Ref<TouchInputController> controls;
  Ref<OptionElement> scaleRow, alphaRow;
  Ref<Button> saveButton, revertButton, resetButton;

 protected:
  void OnInit() override;
  void OnFrame() override;

 private:
  void ShowValues();
  void Save();
  void Revert();
};

}  // namespace game
