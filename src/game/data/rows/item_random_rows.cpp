/*
 * Turns the table rows for items and equipment into concrete ones by rolling icons, values and
 * attributes. The generating methods are const but first run Init through a const_cast, which
 * splits the list cells into members that the rolls then read. For equipment, GenRandom attaches
 * the data and FillMetaData copies the row into it, while the attribute methods roll their values
 * from lists of type, lowest and highest value.
 */
#include "engine/reflect/type.h"
#include "game/data/rows/item_rows.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {

namespace {

// Only a cell that holds a comma is a list.
void SplitNames(const std::string& names, std::vector<std::string>& into) {
  if (names.find(',') != std::string::npos) into = Split(names, ',');
}

// Includes both ends.
int UniformBetween(int low, int high) { return Random::Range(low, high + 1); }

}  // namespace

ENGINE_DESCRIBE(ItemRandomData) {
  type.Base<ItemData>();
  ENGINE_FIELDS(value1Max, value2Max, factor, factorAdd, special);
}

ENGINE_DESCRIBE(EquipRandomData) {
  ENGINE_FIELDS(id, type, weaponType, name, level, iconId, iconName, iconDrop, skin, trailMat, fixedValue,
                randomValue, skill, passive, passiveFixed);
}

void ItemRandomData::Init() { SplitNames(iconName, iconNames); }

std::shared_ptr<ItemData> ItemRandomData::GenRandom() const {
  const_cast<ItemRandomData*>(this)->Init();
  auto item = std::make_shared<ItemData>();
  item->GenUniqueId();
  item->id = id;
  item->name = desc;
  item->desc = desc;
  item->type = type;
  item->usage = usage;
  item->prefab = prefab;
  item->scale = scale;
  item->level = level;
  item->time = time;
  item->miniMap = miniMap;
  item->hue = hue;
  item->valueString = valueString;
  item->iconName = iconNames.empty() ? iconName : CommonFunctions::RandomElement(iconNames);
  // A maximum that isn't above value1 means a fixed value: 5 with a maximum of 8 rolls 5 to 8,
  // while 5 with 0 stays 5.
  item->value1 = value1Max > value1 ? UniformBetween(value1, value1Max) : value1;
  item->value2 = value2Max > value2 ? UniformBetween(value2, value2Max) : value2;
  return item;
}

void EquipRandomData::Init() {
  // One filled list is enough to show that the row was parsed, so later calls leave the lists
  // alone.
  if (!fixedValueArray.empty() || !randomValueArray.empty() || !iconNames.empty() || !iconDropNames.empty())
    return;
  fixedValueArray = CommonFunctions::StringToArray2(fixedValue);
  randomValueArray = CommonFunctions::StringToArray2(randomValue);
  SplitNames(iconName, iconNames);
  SplitNames(iconDrop, iconDropNames);
}

void EquipRandomData::GenRandom(ItemData& item) const {
  const_cast<EquipRandomData*>(this)->Init();
  // An item that already has its equipment data is left unchanged, icons included.
  if (item.equipData) return;
  item.equipData = std::make_shared<EquipData>();
  FillMetaData(item);
}

void EquipRandomData::FillMetaData(ItemData& item) const {
  const_cast<EquipRandomData*>(this)->Init();
  if (!iconNames.empty()) {
    // One index picks both names, so that the dropped model matches the icon: index 1 takes the
    // second entry of each list.
    const int index = Random::Range(0, static_cast<int>(iconNames.size()));
    item.iconName = iconNames[index];
    if (index < std::ssize(iconDropNames)) item.iconDrop = iconDropNames[index];
  } else {
    item.iconName = iconName;
    item.iconDrop = iconDrop;
  }
  item.iconName = "WeaponsUI/" + item.iconName;
  if (!item.iconDrop.empty()) item.iconDrop = "WeaponsDrop/" + item.iconDrop;
  // Existing data is kept and only its descriptive fields are overwritten, so attributes rolled
  // earlier survive.
  if (!item.equipData) item.equipData = std::make_shared<EquipData>();
  EquipData& equip = *item.equipData;
  equip.id = id;
  equip.name = name;
  equip.level = level;
  equip.type = type;
  equip.weaponType = weaponType;
  equip.skin = skin;
  equip.trailMat = trailMat;
}

// Scales after the roll and cuts off the fraction: a roll of 15 from 10 to 20 with scale 1.5 gives
// 22. Lists with fewer than three numbers add nothing.
void EquipRandomData::GenAttributes(const std::vector<int>& values, EquipData& equip, float scale) {
  if (values.size() < 3) return;
  const int rolled = UniformBetween(values[1], values[2]);
  equip.attributes.push_back({.type = static_cast<AttributeType>(values[0]),
                              .value = static_cast<int>(static_cast<float>(rolled) * scale)});
}

// Raises an attribute the equipment already has instead of adding a second one. With 12 held and a
// highest value of 20, the new value lies between 13 and 20. A missing attribute is rolled as a
// new one over the full range.
void EquipRandomData::GenEnhanceAttributes(const std::vector<int>& values, EquipData& equip) {
  if (values.size() < 3) return;
  const auto attributeType = static_cast<AttributeType>(values[0]);
  if (EquipData::EquipAttribute* attribute = equip.FindAttribute(attributeType)) {
    attribute->value = UniformBetween(attribute->value + 1, values[2]);
  } else {
    GenAttributes(values, equip);
  }
}

}  // namespace game
