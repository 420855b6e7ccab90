#pragma once

#include "game/foundation/types/price_info.h"
#include "game/ui/panels/ui_panel.h"

namespace game {

class CardList;
class InfoCard;
class PlayerEntity;
struct ItemData;

// Shows a found weapon beside the weapons that it could replace, and asks which slot it goes into.
class PanelPickWeaponNew final : public UIPanel {
  ENGINE_CLASS(PanelPickWeaponNew)
  using UIPanel::Init;
  // A slot below 0 means that the weapon was left, or sold. The panel has closed by then.
  using Answer = std::function<void(int slot, bool watchAd, bool sellThis)>;

  struct Options {
    std::optional<PriceInfo> priceInfo{};
    bool offerSecondSlot = true;
    bool isBackWeapon = false;  // It can only go into the second slot.
    bool canWatchAd = false;
    bool canSell = false;
    bool isOneOfStand = false;  // Taking it makes the other offers of its stand vanish.
  };

  // The weapons in slots 0 and 1; either may be null. The cards are the slots, then leaving the find.
  void Init(std::shared_ptr<ItemData> picked, std::shared_ptr<ItemData> replace1,
            std::shared_ptr<ItemData> replace2, Answer onConfirm, const Options& options);

  // What the cards stand for, in their order: the slot that each puts the find into (-1 for leaving it),
  // the weapon held there (null for none) and whether it costs the pair its partner.
  struct Choice {
    int slot = -1;
    std::shared_ptr<ItemData> held;
    bool costsPartner = false;
    // What the find is weighed against there: the weapon held, or the one the partner would give up for it.
    std::shared_ptr<ItemData> against;
  };
  const std::shared_ptr<ItemData>& Find() const { return find; }
  const std::vector<Choice>& Choices() const { return choices; }

  Ref<InfoCard> found;
  Ref<CardList> slots;

 private:
  void OnInit() override;
  void Close(int slot, bool sellThis);
  void ShowFind(int slotIndex);
  // What taking the weapon into the second slot, which holds the given weapon or none, does to the pair, or
  // empty.
  static std::string PartnerCost(const ItemData& weapon, bool isBackWeapon, const ItemData* secondWeapon);
  // The partner when it is the hero who would carry a weapon that the lead cannot use.
  static PlayerEntity* CarryingPartner(const ItemData& weapon);
  static std::shared_ptr<ItemData> CurrentWeaponOf(const PlayerEntity* hero);

  Answer answer;
  std::shared_ptr<ItemData> find;
  Ref<PlayerEntity> wielder;  // whose figures the find's skill is told in
  std::vector<Choice> choices;
  std::string findPrice;
  std::string findNote;
};

}  // namespace game
