#include "game/ui/run/panels/panel_level_up_confirm.h"

#include "engine/reflect/type.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"

namespace game {

ENGINE_DESCRIBE(PanelLevelUpConfirm) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(awardCard, confirmButton);
}

Task<> PanelLevelUpConfirm::ShowAwards(std::vector<GamePropertyItem> items, PanelType panelType,
                                       bool showClientItemsOnly) {
  for (const GamePropertyItem& item : items) {
    if (showClientItemsOnly && !GamePropertyTypeExtensions::IsClientItem(item.type)) continue;
    UIController* ui = UIController::Instance();
    if (!ui) co_return;  // the scene is going
    PanelLevelUpConfirm* panel = ui->GetPanel<PanelLevelUpConfirm>(panelType);
    if (!panel) {
      LogError("No award panel of the type {}", panelType);
      co_return;
    }
    panel->ShowPassAward(item);
    Task<bool> closed = panel->WaitClosedAsync();
    panel->Push();
    co_await std::move(closed);
  }
}

void PanelLevelUpConfirm::OnInit() {
  isFullCoverPanel = false;
  UINavigationLayer& layer = CreateBaseLayer("award confirm");
  layer.BindCmd(InputCmd::Confirm, UIAction([this] { Pop(); }).LConfirm(), confirmButton.Get());
  layer.BindExitLayerCmd(InputCmd::Cancel);
}

void PanelLevelUpConfirm::ShowPassAward(const GamePropertyItem& shown) {
  award = shown;
  if (awardCard) awardCard->Show(CardContents::OfAward(shown));
}

Task<bool> PanelLevelUpConfirm::WaitClosedAsync() {
  if (closed) closed->Complete(false);
  closed.emplace();
  return closed->GetTask();
}

void PanelLevelUpConfirm::OnClose() {
  UIPanel::OnClose();
  if (closed) std::exchange(closed, std::nullopt)->Complete(true);
}

void PanelLevelUpConfirm::OnDestroy() {
  // A scene unload that takes the panel lets the next award be shown, or the caller go on.
  if (closed) std::exchange(closed, std::nullopt)->Complete(false);
}

}  // namespace game
