/*
 * Lets the player pick one of the party's weapons and pay diamonds to raise its level or reroll
 * one of its lines. OnOpen collects the weapons, ShowWeapons fills the first list, and ShowWork
 * fills the second for the weapon at current, on a layer of its own that choosing a weapon enters.
 * Work carries out the chosen card and then redraws both lists, so prices, levels and the purse
 * follow the change.
 */
#include "game/ui/run/panels/panel_enhance_pages.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/records/item_data.h"
#include "game/flow/game_controller.h"
#include "game/foundation/types/ml_string.h"
#include "game/level/objects/interactables/npc_entity.h"
#include "game/player/player_entity.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/menus/menu_parts.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(PanelEnhancePages) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(npc, weaponList, workList, preview, purse);
}

void PanelEnhancePages::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("enhance weapons");
  layer.ManualShowHint = true;
  layer.BindExitLayerCmd(InputCmd::Cancel, MLString::Return);
  UINavigationLayer& work = CreateLayer("enhance work");
  work.ManualShowHint = true;
  work.BindExitLayerCmd(InputCmd::Cancel, MLString::Return);
  workLayer = &work;
}

void PanelEnhancePages::OnOpen() {
  weapons.clear();
  for (const Ref<PlayerEntity>& player : GameController::MyPlayers()) {
    if (!player) continue;
    for (int slot = 0; slot < 2; ++slot) {
      if (PlayerEntity::ItemPtr weapon = player->GetWeapon(slot))
        weapons.push_back({player, std::move(weapon)});
    }
  }
  // With no weapons this index points at nothing, so ShowWork, Work and Price each check it
  // against the list before using it.
  current = 0;
  ShowWeapons();
}

void PanelEnhancePages::ShowWeapons() {
  std::vector<CardContent> cards;
  for (const Weapon& weapon : weapons)
    cards.push_back(CardContents::OfItem(*weapon.item, nullptr, weapon.owner.Get()));
  if (purse) {
    purse->SetText(RichTextConverter::ConvertRich(
        FormatText("<prop:diamond>{0}", UserDataManager::UserData().m_diamond)));
  }
  if (!weaponList) return;
  weaponList->Show(cards);
  UINavigationLayer& layer = BaseLayer();
  // The callbacks outlive this call, so the second one holds its own copy of the cards. Both set
  // current before ShowWork, which reads it.
  weaponList->Bind(
      layer,
      [this](int index) {
        current = index;
        ShowWork();
        if (workLayer) workLayer->Enter();
      },
      // The focused weapon's work stands beside it, before it is chosen.
      [this, cards](int index) {
        if (index < 0 || index >= std::ssize(cards)) return;
        if (preview) preview->Show(cards[index]);
        current = index;
        ShowWork();
      });
  // Keeps the cursor on the same weapon after a redraw. The inner max gives the clamp a valid
  // range for an empty list: a count of 0 would otherwise make the upper bound -1.
  weaponList->Select(layer, std::clamp(current, 0, std::max(weaponList->Count() - 1, 0)));
  if (preview)
    preview->Show(cards.empty() ? CardContent{} : cards[std::clamp<size_t>(current, 0, cards.size() - 1)]);
  ShowWork();
}

void PanelEnhancePages::ShowWork() {
  if (!workList || !workLayer) return;
  if (current < 0 || current >= std::ssize(weapons)) return workList->Show({});
  const Weapon& weapon = weapons[current];
  const std::string price = FormatText("<prop:diamond>{0}", Price());
  std::vector<CardContent> cards;
  CardContent raise;
  raise.title = MLString(MLKey::ui_enhance_raise).Value();
  raise.note = FormatText("{0} {1} → {2}", MLString(MLKey::ui_pickPowerUp_level).Value(), weapon.item->level,
                          weapon.item->level + 1);
  raise.footer = price;
  // The raise card must come first and the lines after it in their own order, because Work tells
  // them apart by index alone.
  cards.push_back(std::move(raise));
  for (CardContent line : CardContents::OfWeaponLines(*weapon.item, weapon.owner.Get())) {
    line.footer = FormatText(MLString(MLKey::ui_enhance_reroll).Value(), price);
    cards.push_back(std::move(line));
  }
  workList->Show(cards);
  workList->Bind(*workLayer, [this](int index) { Work(index); });
  workList->Select(*workLayer, 0);
}

void PanelEnhancePages::Work(int index) {
  if (current < 0 || current >= std::ssize(weapons)) return;
  const Weapon& weapon = weapons[current];
  // Card 0 raises the level; the others reroll the skill (1) or a passive line (2 and on).
  const bool isReset = index > 0;
  // A refusal says why: the weapon is as good as the smith makes them, or the diamonds do not reach.
  DataManager& data = DataManager::Instance();
  // The level limit stops only a raise; a weapon at the limit can still have its lines rerolled.
  // The diamonds are checked for both.
  if (!isReset && weapon.item->level >= data.GetCurrentMaxEnhanceWeaponLevel())
    return menus::Refuse(MLKey::ui_enhance_atMostLevel);
  if (!UserDataManager::UserData().CanPayDiamond(data.GetEnhanceEquipPrice(*weapon.item)))
    return menus::Refuse(MLKey::game_pay_notEnoughDiamond);
  // The card's index goes along to say which line to reroll. The owner is told of the change only
  // once this has succeeded.
  if (!data.EnhanceEquip(*weapon.item, isReset, /*useDiamond=*/true, index)) {
    menus::Refuse(MLKey::ui_enhance_cannot);
    return;
  }
  if (weapon.owner) weapon.owner->OnEquipChanged();
  ShowWork();
  ShowWeapons();
}

// The price depends on the weapon and not on the card, so a raise and a reroll show the same one.
int PanelEnhancePages::Price() const {
  return current >= 0 && current < std::ssize(weapons)
             ? DataManager::GetEnhanceEquipPrice(*weapons[current].item)
             : 0;
}

}  // namespace game
