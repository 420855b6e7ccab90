/*
 * Prepares the rows of characters, monsters and elites for use and builds the texts and prefab
 * names that belong to them. The Init methods split the table's text cells into arrays, so they
 * must run after the fields are filled and before the arrays are read. Translated names and
 * descriptions go through a language key, with the row's own text as the fallback. MonsterData has
 * no Init, as its names are put together on each call.
 */
#include "game/data/rows/role_rows.h"

#include "engine/reflect/type.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/types/ai_state.h"
#include "game/foundation/types/item_types.h"
#include "game/world/entity/prefab_info.h"

namespace game {

namespace {

// The same weight for each type, so a character with an empty weapon cell favours none.
constexpr int kDefaultWeaponWeight = 100;

// "1,50|2" gives the pairs (1, 50) and (2, 0): a missing weight counts as 0, not as the default
// weight.
std::vector<WeightInt> ReadPairs(std::string_view cell) {
  std::vector<WeightInt> pairs;
  for (const std::vector<int>& group : CommonFunctions::StringToArray2(cell))
    pairs.emplace_back(group.empty() ? 0 : group[0], group.size() > 1 ? group[1] : 0);
  return pairs;
}

}  // namespace

ENGINE_DESCRIBE(CharacterData) {
  ENGINE_FIELDS(id, name, desc, story, disable, free, weapon, defaultWeapon, file, dirSkeleton, fileSkeleton,
                shiftInSkill, shiftInMove, passive, fixedPassive, hp, mp, mpRecover, epRecover, moveSpeed,
                attackSpeed, defend, parry, supportEffect, abilityDamage, abilityAgility, abilityRange,
                abilitySurvival, movie, basicShootSkill);
}

void CharacterData::Init() {
  if (weapon.empty()) {
    weaponArray.clear();
    // Both ends are included, so a new weapon type has to lie within the first and last constants
    // to be offered here.
    for (int type = kFirstWeaponType; type <= kLastWeaponType; ++type)
      weaponArray.emplace_back(type, kDefaultWeaponWeight);
  } else {
    weaponArray = ReadPairs(weapon);
  }
  // Unlike the weapon cell, an empty cell here has no substitute and leaves the array as it was.
  if (!defaultWeapon.empty()) defaultWeaponArray = ReadPairs(defaultWeapon);
  passiveArray = CommonFunctions::StringToArray1(passive);
  fixedPassiveArray = CommonFunctions::StringToArray1(fixedPassive);
}

// The key is built from file, not from id or name, so changing file also changes which texts are
// looked up.
std::string CharacterData::NameMLKey() const { return MLKeyExtension::GetMLKey_data_character_x_name(file); }

std::string CharacterData::NameML() const { return MLKeyExtension::TextOr(NameMLKey(), name); }

std::string CharacterData::DescML() const {
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_data_character_x_desc(file), desc);
}

PrefabInfo CharacterData::GetSkeletonPrefabInfo() const {
  return PrefabInfo(GetSkeletonPrefabResType(), fileSkeleton);
}

ENGINE_DESCRIBE(MonsterEliteData) {
  ENGINE_FIELDS(id, monsterId, hp, attack, defence, resistMagic, groupNum, prefabName, freezeTemplate,
                passives, skills, attackSettings, copyAttacks, ais);
}

void MonsterEliteData::Init() {
  passivesArray = CommonFunctions::StringToArray1(passives);
  skillsArray = CommonFunctions::StringToArray1(skills);
  attacksArray = CommonFunctions::StringToArray1(attackSettings);
  copyAttacksArray = CommonFunctions::StringToArray1(copyAttacks);
  // The loop appends, so without this a second Init would list each state twice.
  aisArray.clear();
  // Names that are no AIState are skipped, so the array can be shorter than the cell's list and
  // positions need not match.
  for (const std::string& name : CommonFunctions::StringToStringArray1(ais))
    if (const auto state = ParseEnum<AIState>(name)) aisArray.push_back(*state);
}

ENGINE_DESCRIBE(MonsterData) {
  ENGINE_FIELDS(id, name, hp, attack, defence, resistMagic, strength, rating, groupMin, groupMax, prefabDir,
                prefabName, prefab, freezeTemplate, onWall, isBoss, exp);
}

std::string MonsterData::NameML() const {
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_data_monster_name_x(id), name);
}

std::string MonsterData::GetFullPrefabNameForLevel(int level) const {
  // Levels below 2 use the plain name; level 3 adds "_lv3".
  return FullPrefabName() + (level >= 2 ? fmt::format("_lv{}", level) : "");
}

}  // namespace game
