#include "game/ui/run/panels/panel_level_up_confirm.h"

#include "engine/reflect/type.h"
#include "game/flow/game.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "generated/ml_key.h"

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
    const Ref<PanelLevelUpConfirm> shown(panel);
    Task<bool> closed = panel->WaitClosedAsync();
    panel->Push();
    // A panel that went with its scene shows nothing more: the items are granted, the caller goes on.
    if (!co_await std::move(closed) && (!shown || shown->destroyed)) co_return;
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
  if (!awardCard) return;
  CardContent card = CardContents::OfAward(shown);
  // Shards come from the services alone, which may cap what a day earns: the award names that cap.
  const QVSDKPlatform* platform = Game::QVPlatform();
  const int daily = platform ? platform->DynamicCharacterShardsDaily() : 0;
  if (shown.type == GamePropertyType::CharacterShard && daily > 0)
    card.footer = FormatText(MLString(MLKey::ui_message_characterShardsDailyEarn).Value(), daily);
  awardCard->Show(card);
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
  destroyed = true;
  // A scene unload that takes the panel ends the showing, and the caller goes on.
  if (closed) std::exchange(closed, std::nullopt)->Complete(false);
}

}  // namespace game
