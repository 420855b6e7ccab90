// The rows of the drop, item-level and weapon tables. The item and equipment patterns are described with
// the item records.

#include "game/data/rows/item_rows.h"

#include "engine/reflect/type.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {

ENGINE_DESCRIBE(DropRow) {
  type.Base<WeightObject>();
  ENGINE_FIELDS(id, type, subId, itemId, itemLevel, itemType, itemUsage, amountMin, amountMax, chance,
                alwaysInclude, selectWeight);
}

void DropRow::Init() {
  // An empty cell returns before the clear, so a pool that is already there stays.
  if (selectWeight.empty()) return;
  selectNumPool.clear();
  // "2,70|3,30" becomes the pairs (2, 70) and (3, 30). A group without a weight, such as "2", gets
  // weight 0.
  for (const std::vector<int>& group : CommonFunctions::StringToArray2(selectWeight))
    selectNumPool.emplace_back(group.empty() ? 0 : group[0], group.size() > 1 ? group[1] : 0);
}

int DropRow::GetRandomNum() const {
  if (selectNumPool.empty()) return 1;
  const WeightInt* picked = CommonFunctions::RandomWeightElement(selectNumPool);
  return picked ? picked->value : 1;
}

int DropRow::GetMaxNum() const {
  // Starting at 1 matches the fallback of GetRandomNum. Weights are not looked at, so an entry of
  // weight 0 counts too.
  int most = 1;
  for (const WeightInt& entry : selectNumPool) most = std::max(most, entry.value);
  return most;
}

int DropRow::GetRandomAmount() const {
  if (amountMin < 1) return 1;
  // The upper bound is exclusive, hence the + 1: amounts 2 to 4 call Range(2, 5) and give 2, 3 or
  // 4.
  if (amountMin < amountMax) return Random::Range(amountMin, amountMax + 1);
  return amountMin;
}

ENGINE_DESCRIBE(DropsLevel) {
  type.Base<WeightObject>();
  ENGINE_FIELDS(id, type, dungeonLevel, itemLevel, shop, plusDLevel);
}

ENGINE_DESCRIBE(WeaponMagicSetting) {
  ENGINE_FIELDS(id, type, bulletSuffix, effectDamage, chanceAttack, chanceSkill, chanceEffect, weaponAttack,
                weaponSkill);
}

ENGINE_DESCRIBE(WeaponCommonLevelData) {
  ENGINE_FIELDS(id, level, type, key, valueStart, valueEnd, valueStr);
}

void WeaponCommonLevelData::Init() {
  if (valueStr.empty()) return;
  Array = CommonFunctions::StringToFloatArray2(valueStr);
  for (size_t i = 0; i < Array.size(); ++i) {
    // Shares filled in earlier count for later groups. First values 0, 0.3 and 0.2 turn the 0 into
    // 0.5; with 0, 0 and 0.4 the first takes 0.6 and the second is left with about 0.
    if (Array[i].empty() || Array[i][0] != 0) continue;
    float others = 0;
    for (size_t j = 0; j < Array.size(); ++j)
      if (j != i && !Array[j].empty()) others += Array[j][0];
    Array[i][0] = 1 - others;
  }
}

}  // namespace game
