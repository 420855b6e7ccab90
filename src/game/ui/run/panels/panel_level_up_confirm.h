// One award at a time, each in a panel of its own that the player confirms: what a mail, a grant or a gift
// code gave (the pass-award panel), what the shop sold (the got-award panel) and what a watched ad earned
// (the ad-award panel).
#pragma once

#include "game/data/records/game_property_item.h"
#include "game/ui/panels/ui_panel.h"

namespace game {

class InfoCard;
class InputCmdButton;

class PanelLevelUpConfirm final : public UIPanel {
  ENGINE_CLASS(PanelLevelUpConfirm)

  // Shows the items one after another in panels of that type, each waiting until it is closed; with
  // `showClientItemsOnly` only what the game grants alone is shown. Nothing to show completes at once.
  static Task<> ShowAwards(std::vector<GamePropertyItem> items, PanelType panelType,
                           bool showClientItemsOnly);

  void ShowPassAward(const GamePropertyItem& award);
  // Completes once the panel has closed: true when the player closed it.
  Task<bool> WaitClosedAsync();
  const std::optional<GamePropertyItem>& Award() const { return award; }

  Ref<InfoCard> awardCard;
  Ref<InputCmdButton> confirmButton;  // the Confirm command's, for the pointer

 protected:
  void OnInit() override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  std::optional<GamePropertyItem> award;
  std::optional<TaskSource<bool>> closed;
  bool destroyed = false;
};

}  // namespace game
