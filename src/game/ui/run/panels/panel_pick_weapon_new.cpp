#include "game/ui/run/panels/panel_pick_weapon_new.h"

#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/rows/role_rows.h"
#include "game/flow/game_controller.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// The tint of a choice that costs the pair something.
constexpr Color kCostColor = Color::FromBytes(232, 96, 80);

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
  findNote = options.isOneOfStand ? MLString(MLKey::ui_pickWeapon_oneOfStand).Value() : std::string();

  // The slots that it may go into, each showing the weapon held there as it is, and last the choice of
  // leaving it. A weapon behind the lead's changes the pair, and the slot's card says how before it is
  // chosen; the cursor starts where choosing costs nothing.
  PlayerEntity* player = GameController::MyPlayer();
  const std::string partnerCost =
      find ? PartnerCost(*find, options.isBackWeapon, replace2.get()) : std::string();
  PlayerEntity* carrier = find && options.isBackWeapon ? CarryingPartner(*find) : nullptr;
  wielder = carrier ? carrier : player;
  std::vector<CardContent> contents;
  int safeIndex = -1;
  choices.clear();
  const auto addSlot = [&](int slot, const std::shared_ptr<ItemData>& current) {
    CardContent content;
    if (current) {
      content = CardContents::OfItem(*current, nullptr, player);
      content.note =
          JoinNotes(FormatText(MLString(MLKey::ui_pickWeapon_yourSlot).Value(), slot + 1), content.note);
      content.footer = MLString(MLKey::ui_pickWeapon_replace).Value();
    } else if (const bool partners = slot == 1 && carrier && CurrentWeaponOf(carrier);
               partners && carrier->characterData()) {
      // The lead's slot is empty, but the partner's hands are not: the card is the partner's.
      content.title = FormatText(MLString(MLKey::ui_pickWeapon_partnersWeapon).Value(),
                                 carrier->characterData()->NameML());
      content.footer = MLString(MLKey::ui_pickWeapon_takeHere).Value();
    } else {
      content.title = FormatText(MLString(MLKey::ui_pickWeapon_emptySlot).Value(), slot + 1);
      content.footer = MLString(MLKey::ui_pickWeapon_takeHere).Value();
    }
    const bool costsPartner = slot == 1 && !partnerCost.empty();
    if (costsPartner) {
      content.body = partnerCost;
      content.accent = kCostColor;
    } else if (!current && safeIndex < 0) {
      safeIndex = static_cast<int>(contents.size());
    }
    choices.push_back({.slot = slot,
                       .held = current,
                       .costsPartner = costsPartner,
                       .against = current || slot != 1 ? current : CurrentWeaponOf(carrier)});
    contents.push_back(std::move(content));
  };
  if (!options.isBackWeapon) addSlot(0, replace1);
  if (options.offerSecondSlot || options.isBackWeapon) addSlot(1, replace2);
  CardContent keep;
  keep.title = MLString(MLKey::ui_pickWeapon_keep).Value();
  keep.body = MLString(MLKey::ui_pickWeapon_keepBody).Value();
  keep.footer = MLString(MLKey::ui_pickWeapon_leave).Value();
  choices.push_back({});
  contents.push_back(std::move(keep));
  if (safeIndex < 0) safeIndex = static_cast<int>(contents.size()) - 1;
  Deref(slots).Show(contents);
  ShowFind(safeIndex);

  UINavigationLayer& layer = BaseLayer();
  layer.ClearCmds();
  slots->Bind(
      layer,
      [this, watchAd = options.canWatchAd](int index) {
        if (index < 0 || index >= std::ssize(choices)) return;
        const int slot = choices[index].slot;
        if (slot < 0) return Close(-1, false);
        auto callback = std::move(answer);
        Pop();
        if (callback) callback(slot, watchAd, false);
      },
      [this](int index) { ShowFind(index); });
  slots->Select(layer, safeIndex);
  if (options.canSell)
    layer.BindCmd(InputCmd::Action2, [this] { Close(-1, true); }, MLKey::ui_pickWeapon_sell);
  layer.BindCmd(InputCmd::Cancel, [this] { Close(-1, false); }, MLKey::ui_pickWeapon_leave);
}

// A usable weapon behind the lead's leaves the pair single for the rest of the run; one the lead cannot use
// goes to a partner who can, who may be another hero than the one there now. Empty when it changes nothing.
std::string PanelPickWeaponNew::PartnerCost(const ItemData& weapon, bool isBackWeapon,
                                            const ItemData* secondWeapon) {
  const PlayerShiftController* shifter = GameController::MyPlayerShifter();
  const PlayerEntity* partner = shifter ? shifter->GetBackPlayer() : nullptr;
  const std::string partnerName =
      partner && partner->characterData() ? partner->characterData()->NameML() : "";
  if (!isBackWeapon) {
    if (!shifter || shifter->IsSingle || partnerName.empty()) return {};
    return FormatText(MLString(MLKey::ui_pickWeapon_costsPartner).Value(), partnerName);
  }
  const int carrier = GameController::WeaponCarrierId(weapon);
  const CharacterData* row = carrier ? DataManager::Instance().GetCharacterData(carrier) : nullptr;
  if (!row) return {};
  if (partner && partner == CarryingPartner(weapon)) {
    // The partner's own weapon is not dropped: taking the find costs it, and the card says so. The lead's
    // second weapon, which the partner carries, is dropped as the slot's card says.
    const std::shared_ptr<ItemData> given = CurrentWeaponOf(partner);
    if (!given || given.get() == secondWeapon)
      return FormatText(MLString(MLKey::ui_pickWeapon_partnerCarries).Value(), row->NameML());
    return FormatText(MLString(MLKey::ui_pickWeapon_partnerGivesUp).Value(), row->NameML(), given->GetName());
  }
  if (partnerName.empty()) return FormatText(MLString(MLKey::ui_pickWeapon_joins).Value(), row->NameML());
  return FormatText(MLString(MLKey::ui_pickWeapon_replacesPartner).Value(), row->NameML(), partnerName);
}

PlayerEntity* PanelPickWeaponNew::CarryingPartner(const ItemData& weapon) {
  const PlayerShiftController* shifter = GameController::MyPlayerShifter();
  PlayerEntity* partner = shifter ? shifter->GetBackPlayer() : nullptr;
  const int carrier = GameController::WeaponCarrierId(weapon);
  return partner && carrier != 0 && partner->GetCharacterId() == carrier ? partner : nullptr;
}

std::shared_ptr<ItemData> PanelPickWeaponNew::CurrentWeaponOf(const PlayerEntity* hero) {
  const auto& equipping = hero && hero->data ? hero->data->Equipping() : nullptr;
  return equipping ? equipping->CurrentWeapon() : nullptr;
}

// The find says what it would change against the weapon that it would take the place of under the cursor.
void PanelPickWeaponNew::ShowFind(int slotIndex) {
  if (!find || !found) return;
  const ItemData* against =
      slotIndex >= 0 && slotIndex < std::ssize(choices) ? choices[slotIndex].against.get() : nullptr;
  CardContent content =
      CardContents::OfItem(*find, against, wielder ? wielder.Get() : GameController::MyPlayer());
  content.note = JoinNotes(MLString(MLKey::ui_pickWeapon_found).Value(), content.note);
  if (!findPrice.empty()) content.footer = findPrice;
  if (!findNote.empty()) content.footer = JoinNotes(findNote, content.footer);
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
