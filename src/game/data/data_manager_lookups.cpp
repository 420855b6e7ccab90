// Monsters and their templates, how much a drop can give, and a weapon's price, enhancement and copy.
#include "game/data/definitions/effect_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/registry/tables.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/level_setting.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/run_session.h"
#include "game/level/generation/pipeline/item_group.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"
#include "game/world/entity/prefab_info.h"

namespace game {

// ---- Monsters

const MonsterData* DataManager::GetMonsterData(const WeightMonster& weightMonster) const {
  return ValueOr(monsters, weightMonster.id);
}

// An id that is not in the table counts as strength 1, so callers always get a number to work
// with.
int DataManager::GetMonsterStrength(const WeightMonster& weightMonster) const {
  const MonsterData* monster = GetMonsterData(weightMonster);
  return monster ? monster->strength : 1;
}

// Answers null only for an id that is not in the table. Otherwise it settles the level first, then
// builds the template's name from it.
std::shared_ptr<PrefabInfo> DataManager::GetMonsterPrefab(int id, int level) {
  const MonsterData* monster = ValueOr(monsters, id);
  if (!monster) return nullptr;
  // A negative level takes the AI level of the run's difficulty. With no difficulty set, the level
  // 0 template is used.
  if (level < 0) {
    const RunSession& session = RunSession::Current();
    const DifficultySettings* difficulty = session.CurrentDifficulty();
    if (!difficulty)
      return std::make_shared<PrefabInfo>(ResType::Monster, monster->GetFullPrefabNameForLevel(0));
    level = difficulty->enemiesAiLevel;
  }
  // Level 0 needs no search and goes straight to the name at the end.
  if (level > 0) {
    const std::pair key{id, level};
    // The key holds the level asked for, not the one found, so each pair searches the resources
    // once.
    const int* known = FindValue(tables->monsterIdLevelConvert, key);
    if (!known) {
      int found = 0;
      // Walks down to the nearest level that has a template. With level 3 asked for and only level
      // 1 present, it tries 3, 2 and 1, and stores 1 under {id, 3}.
      for (int tried = level; tried >= 1; --tried) {
        if (ResourceManager::GetResourceGO(ResType::Monster, monster->GetFullPrefabNameForLevel(tried))) {
          found = tried;
          break;
        }
      }
      // A 0 is stored too when no level has a template, so a fruitless search is not repeated
      // either.
      known = &(tables->monsterIdLevelConvert[key] = found);
    }
    level = *known;
  }
  return std::make_shared<PrefabInfo>(ResType::Monster, monster->GetFullPrefabNameForLevel(level));
}

std::shared_ptr<PrefabInfo> DataManager::GetMonsterPrefab(const WeightMonster& weightMonster, int level) {
  // The overload above gives null for an unknown id; the entry's own prefab then stands in.
  if (auto prefab = GetMonsterPrefab(weightMonster.id, level)) return prefab;
  return std::make_shared<PrefabInfo>(weightMonster.prefab);
}

// ---- What a drop can give

namespace {

// Works up from the leaves: an item drop gives 1 or 0, and any other drop adds up its best rows,
// each being its sub-drop's maximum times the row's largest amount.
int CheckDropMaxCount(const DataManager& registry, int dropId, bool isCheckCore, Usage usage, Usage usage2) {
  const Drops& drop = registry.drops.at(dropId);
  const DropRow& main = drop.Main();
  if (main.type == DropType::Item) {
    const ItemRandomData* row = ValueOr(registry.tables->itemRandom, main.itemId);
    if (!row) return 0;
    if (isCheckCore) return UsageExtensions::IsCore(row->usage) ? 1 : 0;
    // A second usage of None means there is none, so it must not match a row whose own usage is
    // None.
    return row->usage == usage || (usage2 != Usage::None && row->usage == usage2) ? 1 : 0;
  }
  std::vector<int> values;
  for (const DropRow& row : drop.rows)
    values.push_back(CheckDropMaxCount(registry, row.subId, isCheckCore, usage, usage2) * row.GetMaxAmount());
  // Ascending order puts the best rows last, where the sum below takes them from. With values 1, 2
  // and 6 and two picks, the result is 2 + 6 = 8.
  std::ranges::sort(values);
  const int number = main.GetMaxNum();
  // Must come before the cast: a negative number would turn into a huge size_t, and every row
  // would be counted.
  if (number <= 0) return 0;
  const size_t taken = std::min(values.size(), static_cast<size_t>(number));
  return std::accumulate(values.end() - static_cast<std::ptrdiff_t>(taken), values.end(), 0);
}

}  // namespace

int DataManager::CheckDropMaxUsageCount(int dropId, Usage usage, Usage usage2) const {
  return CheckDropMaxCount(*this, dropId, false, usage, usage2);
}

int DataManager::CheckDropMaxCoreCount(int dropId) const {
  // Both usages are ignored here, because the core check returns before they are compared.
  return CheckDropMaxCount(*this, dropId, true, Usage::None, Usage::None);
}

// Each nested drop first draws its own usage; then this level draws among the rows that came out
// as one of the two, by row weight.
Usage DataManager::RandomSelectUsage(int dropId, Usage genUsage, Usage alterUsage) const {
  const Drops& drop = drops.at(dropId);
  const DropRow& main = drop.Main();
  if (main.type == DropType::Item) {
    const ItemRandomData* row = ValueOr(tables->itemRandom, main.itemId);
    return row ? row->usage : Usage::None;
  }
  std::vector<WeightT<Usage>> candidates;
  for (const DropRow& row : drop.rows) {
    const Usage usage = RandomSelectUsage(row.subId, genUsage, alterUsage);
    // A row that yields neither usage drops out along with its weight, so the remaining rows share
    // the whole chance.
    if (usage == genUsage || usage == alterUsage) candidates.emplace_back(usage, row.weight);
  }
  const WeightT<Usage>* picked = CommonFunctions::RandomWeightElement(candidates);
  return picked ? picked->value : Usage::None;
}

std::shared_ptr<ItemGroup> DataManager::PreGenEnemyItemDropGroup(bool /*isTriggerEnemy*/,
                                                                 bool isElite) const {
  return isElite ? std::make_shared<ItemGroup>(ItemGroupType::Elite, ItemGroupSource{}, DropIdEnemyElite, 0)
                 : std::make_shared<ItemGroup>(ItemGroupType::Enemy, ItemGroupSource{}, DropIdEnemy, 0);
}

std::string DataManager::GetBulletSuffixByDamageType(DamageType type) const {
  // Built on the first call and reused for as long as the registry's tables hold it.
  if (!tables->damageTypeToSuffix) {
    auto& suffixes = tables->damageTypeToSuffix.emplace();
    // A later row of the same type wins.
    for (const WeaponMagicSetting* setting : weaponMagicSettings)
      suffixes[setting->type] = setting->bulletSuffix;
  }
  return ValueOr(*tables->damageTypeToSuffix, type);
}

// ---- A weapon's enhancement and copy

int DataManager::GetEnhanceEquipPrice(const ItemData& item) {
  if (!item.equipData) return 0;
  // Each earlier reset adds three diamonds per level. At level 4 with two resets the price is 4 *
  // (2 * 3 + 5) + 5 = 49.
  return item.level * (item.equipData->resetTimes * 3 + 5) + 5;
}

bool DataManager::EnhanceEquip(ItemData& item, bool isReset, bool useDiamond, int resetIndex) {
  if (!item.equipData) return false;
  // Only raising is bound by the level limit; a reroll works at any level. Both refusals stand
  // before the payment, so a refused call costs nothing.
  if (!isReset && item.level >= GetCurrentMaxEnhanceWeaponLevel()) return false;
  // What the player cannot pay for is not given.
  if (useDiamond && !UserDataManager::UserData().PayDiamond(GetEnhanceEquipPrice(item),
                                                            CurrencyChangeSource::EnhanceWeapon))
    return false;
  EquipData& equip = *item.equipData;
  // Kept as a copy, so the steps below go by the level from before the change.
  const int level = item.level;
  if (isReset) {
    if (resetIndex == 1) {
      ResetSkillForWeapon(item, 0);
    } else if (resetIndex >= 2) {
      ResetPassiveForWeapon(item, resetIndex - 2);
    } else if (const EquipRandomData* row = GetEquipRandomData(equip.type, equip.weaponType, level)) {
      row->GenRandom(item);
      GenAttributesForWeapon(item, level, {.damageType = DamageType::None, .skillId = 0, .isReset = true});
    }
    return true;
  }
  int newLevel = level + 1;
  const EquipRandomData* row = GetEquipRandomData(equip.type, equip.weaponType, newLevel);
  // The lookup can answer a row below the level asked for. The weapon then stays at its level and
  // uses that level's row, but its values are still raised below.
  if (!row || row->level < newLevel) {
    newLevel = level;
    row = GetEquipRandomData(equip.type, equip.weaponType, level);
  }
  if (!row) return true;
  row->GenRandom(item);
  GenAttributesForWeapon(item, newLevel, {.isEnhance = true, .damageType = DamageType::None, .skillId = 0});
  equip.hasEnhanced = true;
  return true;
}

std::shared_ptr<ItemData> DataManager::CopyEquip(const ItemData& from) {
  auto copy = std::make_shared<ItemData>(from);
  // The plain copy still points at the original's equipment, so anything that has some needs the
  // deeper copy below.
  if (!from.equipData) return copy;
  copy->equipData = std::make_shared<EquipData>(*from.equipData);
  EquipData& equip = *copy->equipData;
  // The copy is enhanced and rerolled on its own, so its skill is a record, and an enhanced definition, of
  // its own.
  if (from.equipData->skillPowerUp) {
    equip.skillPowerUp = std::make_shared<PowerUpStatus>(*from.equipData->skillPowerUp);
    // An enhanced skill gets a definition of its own, since later enhancement would otherwise show
    // in both weapons. A plain one is left as it was copied.
    if (const SkillDataNew* skill = equip.skillPowerUp->skill; skill && skill->IsEnhanced())
      equip.skillPowerUp->skill = SkillRef(skill->GetEnhanced());
  }
  // The copied list still holds the original's records, so it is emptied before its own are added.
  // Null entries are kept, which leaves every position as it was.
  equip.skillEnhances.clear();
  for (const auto& enhance : from.equipData->skillEnhances)
    equip.skillEnhances.push_back(enhance ? std::make_shared<PowerUpStatus>(*enhance) : nullptr);
  return copy;
}

}  // namespace game
