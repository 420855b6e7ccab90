/*
 * Lists the hero's passive, non-meta powers as cards and swaps the chosen one for the powers that
 * DataManager::ResetAbility returns. Opening the panel fills the list and the preview; choosing a
 * card runs the trade, which hides the choice page and shows the results in the same panel until
 * Confirm or Cancel closes it. The price and the NPC are read from fields, so the price must be
 * set before the panel opens for the subheading to match what is charged.
 */
#include "game/ui/run/panels/panel_reset_abilities.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/power_up_status.h"
#include "game/flow/game_controller.h"
#include "game/foundation/types/ml_string.h"
#include "game/level/objects/interactables/npc_entity.h"
#include "game/player/player_entity.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/menus/menu_parts.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(PanelResetAbilities) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(npc, powerList, resultList, preview, choicePage, subheading, price);
}

void PanelResetAbilities::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("reset abilities");
  layer.ManualShowHint = true;
  layer.BindExitLayerCmd(InputCmd::Cancel, MLString::Return);
}

void PanelResetAbilities::OnOpen() {
  PlayerEntity* player = GameController::MyPlayer();
  powers.clear();
  if (player) {
    for (const auto& status : player->GetPassivePowerUpsToShowInUI()) {
      if (status && status->data && status->data->IsPassive() && !status->data->IsMeta())
        powers.push_back(status);
    }
  }
  game::Show(choicePage.Get(), true);
  if (resultList) resultList->Show({});
  if (subheading) {
    subheading->SetText(RichTextConverter::ConvertRich(
        price > 0
            ? FormatText(MLString(MLKey::ui_resetAbilities_price).Value(), CardContents::GoldPrice(price))
            : MLString(MLKey::ui_resetAbilities_free).Value()));
  }
  std::vector<CardContent> cards;
  // One card for each entry of powers, in the same order, so a card's index is also the index that
  // Trade looks up.
  for (const auto& status : powers) cards.push_back(CardContents::OfOwned(*status, player));
  if (!powerList) return;
  powerList->Show(cards);
  UINavigationLayer& layer = BaseLayer();
  // The preview callback keeps its own copy of the cards, since the local vector is gone by the
  // time the cursor moves.
  powerList->Bind(
      layer, [this](int index) { Trade(index); },
      [this, cards](int index) {
        if (preview && index >= 0 && index < std::ssize(cards)) preview->Show(cards[index]);
      });
  powerList->Select(layer, 0);
  if (preview) {
    preview->Show(cards.empty() ? CardContents::Nothing(MLKey::ui_resetAbilities_nothing,
                                                        MLKey::ui_resetAbilities_nothingHint)
                                : cards.front());
  }
}

void PanelResetAbilities::Trade(int index) {
  PlayerEntity* player = GameController::MyPlayer();
  if (!player || index < 0 || index >= std::ssize(powers) || !powers[index]->data) return;
  // An NPC already used ends the trade here, before any gold is taken.
  if (npc && npc->IsUsed()) return;
  // With checkOnly false this call takes the gold, so it comes after the other checks; a price of
  // 0 skips it.
  if (price > 0 && !player->TryPay(ShopPriceType::Gold, price, /*checkOnly=*/false)) {
    menus::Refuse(MLKey::ui_resetAbilities_short);
    return;
  }
  std::vector<int> levelOlds;
  const DataManager::Offer results =
      DataManager::Instance().ResetAbility(player, *powers[index]->data, &levelOlds);
  if (npc) npc->Used();

  // What it became.
  game::Show(choicePage.Get(), false);
  std::vector<CardContent> cards;
  for (size_t i = 0; i < results.size(); ++i) {
    CardContent card = CardContents::OfOffer(results[i]);
    // Old levels pair with results by index: an old level of 1 and a new one of 3 reads "1 → 3"
    // after the level label. A result without an old level keeps its own note.
    if (i < levelOlds.size()) {
      card.note = FormatText("{0} {1} → {2}", MLString(MLKey::ui_pickPowerUp_level).Value(), levelOlds[i],
                             results[i].level);
    }
    cards.push_back(std::move(card));
  }
  if (resultList) resultList->Show(cards);
  UINavigationLayer& layer = BaseLayer();
  // The list's trade callback is replaced with an empty one, as its indices belong to the choice
  // just made.
  if (powerList) powerList->Bind(layer, {});
  layer.ClearCmds();
  layer.BindCmd(InputCmd::Confirm, [this] { Pop(); }, MLString::Confirm);
  layer.BindCmd(InputCmd::Cancel, [this] { Pop(); });
  UINavigationSystem::Instance().Navigator.UpdateUIActionHints();
}

}  // namespace game
