#include "game/ui/run/panels/panel_pick_weapon_new.h"

#include "engine/reflect/type.h"
#include "game/data/records/item_data.h"
#include "game/flow/game_controller.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(PanelPickWeaponNew) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(found, slots);
}

void PanelPickWeaponNew::Init(std::shared_ptr<ItemData> picked, std::shared_ptr<ItemData> replace1,
                              std::shared_ptr<ItemData> replace2, Answer onConfirm, const Options& options) {
  UIPanel::Init();
  answer = std::move(onConfirm);
  PlayerEntity* player = GameController::MyPlayer();
  if (picked && found) {
    CardContent content = CardContents::OfItem(*picked, nullptr, player);
    if (options.priceInfo) content.footer = options.priceInfo->GetRichText();
    found->Show(content);
  }

  // The slots that it may go into, each showing what it would replace.
  std::vector<int> slotOf;
  std::vector<CardContent> contents;
  const auto addSlot = [&](int slot, const std::shared_ptr<ItemData>& current) {
    CardContent content;
    if (current) {
      content = CardContents::OfItem(*current, picked.get(), player);
      content.note = FormatText(MLString(MLKey::ui_pickWeapon_replace).Value(), slot + 1);
    } else {
      content.title = FormatText(MLString(MLKey::ui_pickWeapon_emptySlot).Value(), slot + 1);
    }
    slotOf.push_back(slot);
    contents.push_back(std::move(content));
  };
  if (!options.isBackWeapon) addSlot(0, replace1);
  if (options.offerSecondSlot || options.isBackWeapon) addSlot(1, replace2);
  Deref(slots).Show(contents);

  UINavigationLayer& layer = BaseLayer();
  layer.ClearCmds();
  slots->Bind(layer, [this, slotOf, watchAd = options.canWatchAd](int index) {
    if (index < 0 || index >= std::ssize(slotOf)) return;
    auto callback = std::move(answer);
    const int slot = slotOf[index];
    Pop();
    if (callback) callback(slot, watchAd, false);
  });
  slots->Select(layer, 0);
  if (options.canSell)
    layer.BindCmd(InputCmd::Action2, [this] { Close(-1, true); }, MLKey::ui_pickWeapon_sell);
  layer.BindCmd(InputCmd::Cancel, [this] { Close(-1, false); }, MLKey::ui_pickWeapon_leave);
}

void PanelPickWeaponNew::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("pick weapon");
  layer.ManualShowHint = true;
}

void PanelPickWeaponNew::Close(int slot, bool sellThis) {
  auto callback = std::move(answer);
  Pop();
  if (callback) callback(slot, false, sellThis);
}

}  // namespace game
