#include "game/ui/run/panels/panel_pick_weapon_new.h"

#include "engine/reflect/type.h"
#include "game/data/records/item_data.h"
#include "game/flow/game_controller.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "generated/ml_key.h"

namespace game {
namespace {

std::string JoinNotes(const std::string& first, const std::string& second) {
  return second.empty() ? first : first + " · " + second;
}

}  // namespace

ENGINE_DESCRIBE(PanelPickWeaponNew) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(found, slots);
}

void PanelPickWeaponNew::Init(std::shared_ptr<ItemData> picked, std::shared_ptr<ItemData> replace1,
                              std::shared_ptr<ItemData> replace2, Answer onConfirm, const Options& options) {
  UIPanel::Init();
  answer = std::move(onConfirm);
  find = std::move(picked);
  findPrice = options.priceInfo ? options.priceInfo->GetRichText() : std::string();

  // The slots that it may go into, each showing the weapon held there as it is.
  PlayerEntity* player = GameController::MyPlayer();
  std::vector<int> slotOf;
  std::vector<CardContent> contents;
  held.clear();
  const auto addSlot = [&](int slot, const std::shared_ptr<ItemData>& current) {
    CardContent content;
    if (current) {
      content = CardContents::OfItem(*current, nullptr, player);
      content.note =
          JoinNotes(FormatText(MLString(MLKey::ui_pickWeapon_yourSlot).Value(), slot + 1), content.note);
      content.footer = MLString(MLKey::ui_pickWeapon_replace).Value();
    } else {
      content.title = FormatText(MLString(MLKey::ui_pickWeapon_emptySlot).Value(), slot + 1);
      content.footer = MLString(MLKey::ui_pickWeapon_takeHere).Value();
    }
    slotOf.push_back(slot);
    held.push_back(current);
    contents.push_back(std::move(content));
  };
  if (!options.isBackWeapon) addSlot(0, replace1);
  if (options.offerSecondSlot || options.isBackWeapon) addSlot(1, replace2);
  Deref(slots).Show(contents);
  ShowFind(0);

  UINavigationLayer& layer = BaseLayer();
  layer.ClearCmds();
  slots->Bind(
      layer,
      [this, slotOf, watchAd = options.canWatchAd](int index) {
        if (index < 0 || index >= std::ssize(slotOf)) return;
        auto callback = std::move(answer);
        const int slot = slotOf[index];
        Pop();
        if (callback) callback(slot, watchAd, false);
      },
      [this](int index) { ShowFind(index); });
  slots->Select(layer, 0);
  if (options.canSell)
    layer.BindCmd(InputCmd::Action2, [this] { Close(-1, true); }, MLKey::ui_pickWeapon_sell);
  layer.BindCmd(InputCmd::Cancel, [this] { Close(-1, false); }, MLKey::ui_pickWeapon_leave);
}

// The find says what it would change against the weapon of the slot under the cursor.
void PanelPickWeaponNew::ShowFind(int slotIndex) {
  if (!find || !found) return;
  const ItemData* against = slotIndex >= 0 && slotIndex < std::ssize(held) ? held[slotIndex].get() : nullptr;
  CardContent content = CardContents::OfItem(*find, against, GameController::MyPlayer());
  content.note = JoinNotes(MLString(MLKey::ui_pickWeapon_found).Value(), content.note);
  if (!findPrice.empty()) content.footer = findPrice;
  found->Show(content);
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
