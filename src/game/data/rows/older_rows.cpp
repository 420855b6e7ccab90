/*
 * Describes the fields of the older record types to the reflection layer and gives PassiveData its
 * derived weapon list and its display text.
 */
#include "game/data/rows/older_rows.h"

#include "engine/reflect/type.h"
#include "game/data/definitions/old_effect_data.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {

ENGINE_DESCRIBE(DropsCombineRow) {
  type.Base<WeightObject>();
  ENGINE_FIELDS(id, type, dropId, amountMin, amountMax);
}
ENGINE_DESCRIBE(DropsCombine) { ENGINE_FIELDS(id, type, rows); }
ENGINE_DESCRIBE(MetaSkillData) {
  type.Base<WeightObject>();
  ENGINE_FIELDS(id, type, name, desc, iconId, iconName);
}
ENGINE_DESCRIBE(PassiveData) {
  // Both weapon and weaponArray are described, so a record can carry its weapons as text or as a
  // ready list.
  ENGINE_FIELDS(id, name, desc, note, type, subType, timing, condition, target, powerRatio, powerRatioAdd,
                powerValue, powerValueAdd, effectValue, effectRatio, chance, chanceType, time, num,
                conditionValue1, conditionValue2, weapon, weaponArray, equipArray, stringValue, iconName,
                iconId, prefabs, effect, price, strength);
}
ENGINE_DESCRIBE(PassiveDataList) {
  type.Base<Asset>();
  ENGINE_FIELDS(effectList, list);
}

void PassiveData::Init() {
  // A filled list wins over the text, which also keeps a second Init from appending the same
  // weapons again.
  if (weaponArray.empty()) {
    for (const int value : CommonFunctions::StringToArray1(weapon))
      weaponArray.push_back(static_cast<WeaponType>(value));
  }
  // This runs for listed weapons as well as parsed ones, since either may name a group.
  weaponArray = WeaponTypeExtension::WeaponTypesExtract(weaponArray);
}

std::string PassiveData::GetDesc() const { return desc.empty() ? name : name + ": " + desc; }

}  // namespace game
