/*
 * Applies changes to a hero's equipment slots and to the run's backpack, and repairs the sharing
 * between their members after a save is read. Equipping puts an item into `weapon`, `equipSkill`
 * or `equip` and hands back what was there. SwitchWeapon and RefreshMirrors copy the current slots
 * into `equip`, from which CurrentWeapon and CurrentSkill answer, so `currentWeaponSlot` has to be
 * set before the mirrors are refreshed. The backpack keeps a consumable in a list and in a map
 * through one shared record, so a single amount serves both.
 */
#include "game/data/records/inventory.h"

#include "engine/reflect/type.h"
#include "game/foundation/collection_extension.h"
#include "game/storage/user_data_manager.h"

namespace game {

ENGINE_DESCRIBE(EquippingData) {
  ENGINE_FIELD(equip).Key(0);
  ENGINE_FIELD(currentWeaponSlot).Key(2);
  ENGINE_FIELD(equipSkill).Key(3);
  ENGINE_FIELD(weapon).Key(4);
  type.AfterRead(&EquippingData::OnAfterDeserialize);
}

ENGINE_DESCRIBE(BackpackData) {
  ENGINE_FIELD(items).Key(0);
  ENGINE_FIELD(consumable).Key(1);
  ENGINE_FIELD(currency).Key(2);
  ENGINE_FIELD(currencyLimit).Key(3);
  type.AfterRead(&BackpackData::OnAfterDeserialize);
}

// ---- Equipment slots

EquippingData::EquippingData() {
  for (EquipType type : {EquipType::Weapon, EquipType::Head, EquipType::Body, EquipType::Foot,
                         EquipType::Hand, EquipType::Neck, EquipType::Skill, EquipType::None}) {
    equip[type] = nullptr;
  }
}

// Null comes back both for a refused item and for a slot that was empty, so the result alone does
// not tell whether the item was taken.
std::shared_ptr<ItemData> EquippingData::EquipItem(std::shared_ptr<ItemData> item, int weaponSlot) {
  if (!item || item->type != ItemType::Equipment) return nullptr;
  const auto equipType = static_cast<EquipType>(item->usage);
  if (equipType == EquipType::Skill) {
    // `equipSkill` has three entries, so slot 2 is accepted here and slot 3 is refused.
    const int slot = weaponSlot < 0 ? currentWeaponSlot : weaponSlot;
    if (slot >= std::ssize(equipSkill)) return nullptr;
    std::shared_ptr<ItemData> replaced = std::exchange(equipSkill[slot], std::move(item));
    SwitchWeapon(currentWeaponSlot);
    return replaced;
  }
  if (equipType == EquipType::Weapon) return EquipWeapon(std::move(item), weaponSlot);
  std::shared_ptr<ItemData> replaced = std::exchange(equip[equipType], std::move(item));
  CallBackEquipChanged();
  return replaced;
}

std::shared_ptr<ItemData> EquippingData::EquipWeapon(std::shared_ptr<ItemData> item, int slot) {
  // With slot 0 filled and slot 1 empty, -1 becomes 1; with both filled it becomes the current
  // slot, whose weapon is then replaced.
  if (slot < 0) {
    slot = currentWeaponSlot;
    for (int i = 0; i < kWeaponSlots; ++i) {
      if (!weapon[i]) {
        slot = i;
        break;
      }
    }
  }
  slot &= 1;
  std::shared_ptr<ItemData> replaced = std::exchange(weapon[slot], std::move(item));
  // A weapon put into slot 0 also becomes the current one. EquipItem has turned null away, so
  // SwitchWeapon finds the slot filled and raises the events itself; raising them here too would
  // double them.
  if (slot == 0) {
    SwitchWeapon(0);
  } else {
    CallBackEquipChanged();
  }
  return replaced;
}

std::shared_ptr<ItemData> EquippingData::UnequipItem(EquipType type, int weaponSlot) {
  if (type != EquipType::Weapon) return nullptr;
  std::shared_ptr<ItemData> removed = std::exchange(weapon[weaponSlot & 1], nullptr);
  if (removed) CallBackEquipChanged();
  return removed;
}

// An empty target slot leaves everything as it was and raises no event. From slot 0, -1 leads to
// slot 1, and from slot 1 back to 0.
int EquippingData::SwitchWeapon(int slot) {
  if (slot < 0) slot = (currentWeaponSlot + 1) % kWeaponSlots;
  slot &= 1;
  if (!weapon[slot]) return -1;
  currentWeaponSlot = slot;
  RefreshMirrors();
  CallBackEquipChanged();
  return slot;
}

// The weapons move and `currentWeaponSlot` stays, so the hero ends up with the other weapon in
// hand; the skills keep their slots.
void EquippingData::SwitchWeaponNew() {
  if (weapon[0] && weapon[1]) std::swap(weapon[0], weapon[1]);
  RefreshMirrors();
  CallBackEquipChanged();
}

void EquippingData::SwapWeaponSlot() {
  if (!CanSwapWeaponSlot()) return;
  std::swap(weapon[0], weapon[1]);
  equip[EquipType::Weapon] = weapon[currentWeaponSlot];
  CallBackEquipChanged();
}

// Two skills can always trade places. A single skill can move only when both weapon slots are
// filled.
bool EquippingData::CanSwapSkillSlot() const {
  if (equipSkill[0] && equipSkill[1]) return true;
  return weapon[0] && weapon[1] && (equipSkill[0] || equipSkill[1]);
}

void EquippingData::SwapSkillSlot() {
  if (!CanSwapSkillSlot()) return;
  std::swap(equipSkill[0], equipSkill[1]);
  equip[EquipType::Skill] = equipSkill[currentWeaponSlot];
  CallBackEquipChanged();
}

void EquippingData::EquipSkill(std::shared_ptr<ItemData> item, int slot) {
  if (slot != 1 && slot != 2) return;
  const int other = 3 - slot;
  // Read before the move below, which leaves `item` empty. With A in slot 1 and B in slot 2,
  // putting B into slot 1 gives B and A, and not B twice.
  const bool otherHeldIt = equipSkill[other] == item;
  std::shared_ptr<ItemData> replaced = std::exchange(equipSkill[slot], std::move(item));
  if (otherHeldIt) equipSkill[other] = std::move(replaced);
}

std::shared_ptr<ItemData> EquippingData::CurrentWeapon() const { return ValueOr(equip, EquipType::Weapon); }

std::shared_ptr<ItemData> EquippingData::CurrentSkill() const { return ValueOr(equip, EquipType::Skill); }

void EquippingData::CallBackEquipChanged() {
  OnEquipBeforeChanged();
  OnEquipChanged();
  OnEquipAfterChanged();
}

void EquippingData::RefreshMirrors() {
  equip[EquipType::Weapon] = weapon[currentWeaponSlot];
  equip[EquipType::Skill] = equipSkill[currentWeaponSlot];
}

void EquippingData::OnAfterDeserialize() {
  // Saves from before the second weapon slot hold the weapon only in `equip`.
  if (weapon.size() < kWeaponSlots) weapon.resize(kWeaponSlots);
  if (equipSkill.size() < kWeaponSlots + 1) equipSkill.resize(kWeaponSlots + 1);
  currentWeaponSlot &= 1;
  // Has to come before the mirrors are refreshed: the check below then finds slot 0 filled for an
  // old save too.
  if (!weapon[0]) weapon[0] = CurrentWeapon();
  // The mirrors were saved apart from the slots, so they load as copies; they must be the slots' own records.
  if (weapon[currentWeaponSlot]) RefreshMirrors();
}

// ---- Backpack

BackpackData::BackpackData() {
  currency = {{Usage::Gold, 0}, {Usage::KeySilver, 0}, {Usage::KeyGold, 0}, {Usage::Arrow, kStartArrows}};
  currencyLimit = {{Usage::Arrow, kMaxArrows}};
}

BackpackData::~BackpackData() {
  // Only the registered backpack clears the pointer, so destroying another one leaves the local
  // player's in place.
  if (instance == this) instance = nullptr;
}

bool BackpackData::AddItem(const std::shared_ptr<ItemData>& item) {
  if (!item) return true;
  switch (item->type) {
    case ItemType::Currency: return AddCurrency(item->usage, item->value1);
    case ItemType::Equipment: items.push_back(item); return true;
    case ItemType::Consumable:
      // Each call adds one unit, whatever amount the item carries. The first item of an id becomes
      // the stack itself, and its amount is overwritten with 1.
      if (const auto* held = FindValue(consumable, item->id)) {
        ++(*held)->amount;
      } else {
        items.push_back(item);
        item->amount = 1;
        consumable[item->id] = item;
      }
      return true;
    default: return true;
  }
}

bool BackpackData::AddCurrency(Usage usage, int amount) {
  if (usage == Usage::Diamond) {
    UserDataManager::UserData().AddDiamond(amount, CurrencyChangeSource::GameDrop);
    return true;
  }
  if (const int* limit = FindValue(currencyLimit, usage)) {
    const int balance = Balance(usage);
    if (balance >= *limit) return false;
    // The excess is lost and the pickup still counts as taken: 28 arrows and 5 more make 30. Only
    // a balance already at 30 is refused.
    currency[usage] = std::min(balance + amount, *limit);
    return true;
  }
  currency[usage] += amount;
  return true;
}

void BackpackData::RemoveItem(const std::shared_ptr<ItemData>& item, int amount) {
  if (!item) return;
  if (item->type == ItemType::Consumable && amount > 0) {
    // The stack is found by item id, so a different record of the same id draws from it too.
    // Taking 1 from 3 leaves 2; taking 3 or more removes the stack from both the list and the map.
    if (const auto* held = FindValue(consumable, item->id)) {
      const std::shared_ptr<ItemData> stack = *held;
      stack->amount -= amount;
      if (stack->amount <= 0) {
        std::erase(items, stack);
        consumable.erase(item->id);
      }
      return;
    }
  }
  std::erase(items, item);
}

int BackpackData::Balance(Usage usage) const { return ValueOr(currency, usage); }

bool BackpackData::TryConsumeGold(int amount) {
  // All or nothing: a balance equal to the amount is enough, and a smaller one is left untouched.
  if (Gold() < amount) return false;
  currency[Usage::Gold] -= amount;
  return true;
}

void BackpackData::OnAfterDeserialize() {
  // The two members were saved apart, so a stack loads twice; the map's copy is the one with the live amount.
  for (std::shared_ptr<ItemData>& item : items) {
    if (!item || item->type != ItemType::Consumable) continue;
    if (const auto* held = FindValue(consumable, item->id)) item = *held;
  }
}

}  // namespace game
