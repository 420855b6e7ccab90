#pragma once

#include "game/foundation/types/damage_type.h"
#include "game/foundation/types/item_types.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

struct EffectDataNew;
struct PowerUpStatus;
struct SkillData;

// The equipment part of an item: its rolled attributes, element, passives and skill.
struct EquipData {
  ENGINE_RECORD(EquipData)
  static constexpr std::string_view CompareColorPositive = "30FF30";
  static constexpr std::string_view CompareColorNegative = "FF3030";

  struct EquipAttribute {
    ENGINE_RECORD(EquipAttribute)
    AttributeType type = AttributeType::None;
    int value = 0;  // Hundredths for Speed.
  };

  int id = 0;  // Of the row that it was made from.
  std::string name;
  int level = 0;
  EquipType type = EquipType::None;
  WeaponType weaponType = WeaponType::None;
  DamageType weaponMagic = DamageType::All;  // All for no element.
  float magicTriggerRate = 0;
  std::vector<EquipAttribute> attributes;
  int skillLevel = 0;
  int passiveLevel = 0;
  std::string skin;
  std::string trailMat;
  int metaSkillId = 0;
  int resetTimes = 0;  // Rerolls so far.
  bool hasEnhanced = false;
  int resetedIndex = 0;  // The line rerolled last: 1 for the skill, 2 + n for passive line n.

  // Saved by id.
  std::vector<const EffectDataNew*> passives;
  std::shared_ptr<PowerUpStatus> skillPowerUp;
  std::vector<std::shared_ptr<PowerUpStatus>> skillEnhances;

  EquipAttribute* FindAttribute(AttributeType attributeType);
  // 0 when it has no such attribute.
  int AttributeValue(AttributeType attributeType) const;

  std::string GetName() const;
  std::string GetShortDesc() const;
  // The element and its chance; empty without one.
  std::string GetDamageTypeDesc() const;
  std::vector<std::string> GetStatsDesc(const EquipData* compare = nullptr) const;
  // As GetStatsDesc, with the attributes named in the player's language.
  std::vector<std::string> GetStatLines(const EquipData* compare = nullptr) const;
  // The equipment compared with changes nothing in the passives' lines.
  std::vector<std::string> GetPassivesDesc(const EquipData* compare = nullptr) const;
  std::string GetDesc(const EquipData* compare = nullptr) const;

  void OnBeforeSerialize();
  void OnAfterDeserialize();
  // Around its JSON; they only say in the log that they ran.
  void OnSerializingMethod();
  void OnDeserializedMethod();

 private:
  std::shared_ptr<SkillData> _oldSkillData;  // Kept as it was read, for saves from before power-up skills.
  std::vector<int> _passivesId;
  int _skillId = 0;
  int _skillLevel = 0;
  std::vector<int> _skillEnhanceId;
};

// One item of a run: on the floor, in a shop, in a backpack or equipped.
struct ItemData {
  ENGINE_RECORD(ItemData)
  using ItemType = game::ItemType;
  using Usage = game::Usage;
  static constexpr std::string_view ColorNum = "orange";

  int id = 0;  // Of the row that it was made from.
  ItemType type = ItemType::None;
  Usage usage = Usage::None;
  std::string name;
  std::string iconName;
  std::string prefab;
  float scale = 0;
  // By type: an amount of currency, a potion's percentage, a weapon type, a scroll's theme or a power-up id.
  int value1 = 0;
  // By type: a weapon's skill, a scroll's character or player (-1 for none), or a rune type.
  int value2 = 0;
  std::string desc;
  std::string valueString;  // A weapon's fixed passives, or the power-ups that a scroll offers.
  int amount = 0;
  std::shared_ptr<EquipData> equipData;
  int level = 0;
  float time = 0;
  int miniMap = 0;  // Above 0: marked on the mini-map.
  int price = 0;    // 0 until RandomPrice fixes it.
  std::vector<int> values;
  float hue = 0;
  std::string iconDrop;
  const Sprite* icon = nullptr;  // A specific scroll's; not saved.

  // Tells this item from every other. It is handed out when first asked for.
  int UniqueID() const;
  void GenUniqueId() { uniqueID = ++uniqueIDlast; }

  std::string GetName() const;
  std::string GetShortDesc() const;
  std::string DescML() const { return GetShortDesc(); }
  std::string GetDesc(const ItemData* compare = nullptr) const;
  std::string GetShadowIconName() const { return iconName + "yinying"; }
  const Sprite* GetUISprite() const;
  const Sprite* GetDropSprite() const;
  // Draws the shop price on the first call.
  int RandomPrice();
  // Fixes which power-up a specific scroll grants. `value1` stays -1 when nothing is left to offer.
  void SolidScrollSpecific();

  void OnAfterDeserialize();

 private:
  static inline int uniqueIDlast = 0;
  mutable int uniqueID = 0;
};

using ItemList = std::vector<std::shared_ptr<ItemData>>;

// Names a weapon by the slot that holds it, for saved records that point at one.
struct ItemDataSavedData {
  ENGINE_RECORD(ItemDataSavedData)
  uint16_t playerIndex = 0;
  uint16_t characterIndex = 0;
  int itemIndex = 0;

  static std::optional<ItemDataSavedData> GetSavedData(const ItemData* item);
  static std::shared_ptr<ItemData> ToItemData(const std::optional<ItemDataSavedData>& reference);
};

}  // namespace game
