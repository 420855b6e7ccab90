/*
 * Turns the table of rune draw rates into two text columns, names on the left and chances on the
 * right, inside one scroll view. Show pushes the panel, and its opening runs Present, which builds
 * both strings if either is empty and otherwise reuses them. The scroll speed comes from the
 * height of the left text, so that text has to be set before it is measured.
 */
#include "game/services/screens/panel_gacha_rate.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/registry/tables.h"
#include "game/data/rows/account_rows.h"
#include "game/ui/panels/ui_controller.h"

namespace game {
namespace {

constexpr int kVertical = 1;
constexpr float kTop = 1;

// Tries the rune that matches id, level and type first, then makes one from the power-up alone;
// null when the power-up is unknown too.
const MetaRuneData* FindRune(const GachaRateData& row) {
  DataManager& data = DataManager::Instance();
  if (const MetaRuneData* rune = data.TryGetMetaRuneDataByPowerUpId(row.id, row.level, row.type)) return rune;
  const PowerUpData* powerUp = data.GetPowerUp(row.id);
  return powerUp ? data.GenMetaRuneFromPowerUp(*powerUp, row.type) : nullptr;
}

}  // namespace

ENGINE_DESCRIBE(PanelGachaRate) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(scrollRect, textLeft, textRight, minScrollSpeed, maxScrollSpeed, scrollSpeedRatio);
}

void PanelGachaRate::Show() {
  if (UIController* ui = UIController::Instance()) {
    if (UIPanel* panel = ui->GetPanel(PanelType::GachaRate)) panel->Push();
  }
}

void PanelGachaRate::OnInit() {
  isFullCoverPanel = false;
  UINavigationLayer& layer = CreateBaseLayer("gacha rate");
  layer.ManualShowHint = true;
  layer.BindExitLayerCmd(InputCmd::Cancel, MLString::Return);
  layer.BindVirtualElement(exitButton.Get(), [this] { Pop(); });
}

void PanelGachaRate::OnOpen() {
  UIPanel::OnOpen();
  Present();
}

void PanelGachaRate::BuildColumns() {
  str.clear();
  strRight.clear();
  for (const GachaRateData* row : DataManager::Instance().tables->runeGachaRateList) {
    const MetaRuneData* rune = FindRune(*row);
    if (!rune) {
      LogError("PanelGachaRate找不到相应符文{}", row->id);
      // Leaving the row out before either string grows keeps both columns on the same line.
      continue;
    }
    str += FormatText("<line-height=100%><sprite name=\"Icon_Rune_{0}_{1}\">\t{2}\n",
                      static_cast<int>(row->type), row->rare, rune->GetRuneNameML());
    strRight += "<line-height=100%>" + FormatText("{0:P3}", row->rate) + "\n";
  }
}

void PanelGachaRate::Present() {
  if (str.empty() || strRight.empty()) BuildColumns();
  if (textLeft) textLeft->SetText(str);
  if (textRight) textRight->SetText(strRight);
  if (!scrollRect) return;
  const float height = textLeft ? textLeft->PreferredHeight() : 0;
  // The taller the text, the slower the bar, within limits. With the header's defaults a height of
  // 4000 gives 0.25, 500 gives 2 cut to 1, and 20000 gives 0.05 raised to 0.1.
  const float speed =
      height > 0 ? Clamp(scrollSpeedRatio / height, minScrollSpeed, maxScrollSpeed) : maxScrollSpeed;
  BaseLayer().BindScrollBar(scrollRect->verticalBar.Get(), speed);
  scrollRect->SetNormalizedPosition(kVertical, kTop);
}

}  // namespace game
