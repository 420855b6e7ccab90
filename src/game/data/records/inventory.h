#pragma once

#include "game/data/records/item_data.h"

namespace game {

// A hero's equipment slots. There are two weapon slots, each with a skill slot; the Weapon and Skill
// entries of `equip` mirror the current ones.
struct EquippingData {
  ENGINE_RECORD(EquippingData)
  static constexpr int kWeaponSlots = 2;

  OrderedMap<EquipType, std::shared_ptr<ItemData>> equip;
  int currentWeaponSlot = 0;
  ItemList equipSkill = ItemList(kWeaponSlots + 1);
  ItemList weapon = ItemList(kWeaponSlots);

  // Every change raises these three, in this order.
  Event<> OnEquipBeforeChanged;
  Event<> OnEquipChanged;
  Event<> OnEquipAfterChanged;

  EquippingData();

  // Answers the item that it replaced. Without a slot, a weapon takes the first empty one, else the current
  // one.
  std::shared_ptr<ItemData> EquipItem(std::shared_ptr<ItemData> item, int weaponSlot = -1);
  // Only weapons can be taken off.
  std::shared_ptr<ItemData> UnequipItem(EquipType type, int weaponSlot);
  // Makes the slot current (-1: the other one) and answers it, or -1 when it is empty.
  int SwitchWeapon(int slot = -1);
  // Lets the two weapons trade slots when there are two, and refreshes the mirrors either way.
  void SwitchWeaponNew();
  bool CanSwapWeaponSlot() const { return weapon[0] && weapon[1]; }
  void SwapWeaponSlot();
  bool CanSwapSkillSlot() const;
  void SwapSkillSlot();
  // For slots 1 and 2, which trade items when the other one already holds this one.
  void EquipSkill(std::shared_ptr<ItemData> item, int slot);

  std::shared_ptr<ItemData> CurrentWeapon() const;
  std::shared_ptr<ItemData> CurrentSkill() const;
  std::shared_ptr<ItemData> BackWeapon() const { return weapon[1 - currentWeaponSlot]; }
  std::shared_ptr<ItemData> BackSkill() const { return equipSkill[1 - currentWeaponSlot]; }
  std::shared_ptr<ItemData> GetWeapon(int index) const { return weapon[index & 1]; }
  int GetCurrentWeaponIndex() const { return currentWeaponSlot; }

  void CallBackEquipChanged();
  void OnAfterDeserialize();

 private:
  std::shared_ptr<ItemData> EquipWeapon(std::shared_ptr<ItemData> item, int slot);
  void RefreshMirrors();
};

// A player's items and the currencies of the run.
struct BackpackData {
  ENGINE_RECORD(BackpackData)
  static constexpr int kStartArrows = 10;
  static constexpr int kMaxArrows = 30;

  ItemList items;
  OrderedMap<int, std::shared_ptr<ItemData>> consumable;  // One stack for each item id; `items` holds it too.
  OrderedMap<Usage, int> currency;
  OrderedMap<Usage, int> currencyLimit;

  BackpackData();
  ~BackpackData();

  // The local player's backpack; null outside a run.
  static BackpackData* Instance() { return instance; }
  void SetAsInstance() { instance = this; }
  static void UnsetInstance() { instance = nullptr; }

  // Refuses only a currency that is at its limit. Diamonds go to the account.
  bool AddItem(const std::shared_ptr<ItemData>& item);
  void RemoveItem(const std::shared_ptr<ItemData>& item, int amount = 1);
  int Balance(Usage usage) const;
  int Gold() const { return Balance(Usage::Gold); }
  void AddGold(int amount) { currency[Usage::Gold] += amount; }
  bool TryConsumeGold(int amount);
  void ResetArrows() { currency[Usage::Arrow] = kStartArrows; }

  void OnAfterDeserialize();

 private:
  bool AddCurrency(Usage usage, int amount);

  static inline BackpackData* instance = nullptr;
};

}  // namespace game
