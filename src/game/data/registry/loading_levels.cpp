// The levels and the weapons of the registry's load.

#include "game/data/registry/data_loader.h"
#include "game/data/rows/level_rows.h"

namespace game {

// Builds the level and weapon tables, then an index from combos back to the characters and weapons
// that use them. Levels take several passes, since order numbers and default successors depend on
// the neighbours in id order. The combo index reads the characters and the registered weapon
// types, so it has to be built after both are loaded.
void DataLoader::LoadLevels() {
  std::vector<LevelMetaSetting*> levels = LoadTable<LevelMetaSetting>("Levels");
  data.tables->levelMetaDict.clear();
  data.tables->levelMetaIntenseList.clear();
  std::map<int, LevelMetaSetting*> byId;
  for (LevelMetaSetting* level : levels) {
    level->Init();
    data.DataMaxChapter = std::max(data.DataMaxChapter, level->chapter);
    int& maxSection = data.MaxSection[level->chapter];
    maxSection = std::max(maxSection, level->section);
    byId[level->id] = level;
    data.tables->levelMetaDict[level->id] = level;
  }
  // The passes below treat the previous and next elements as neighbouring levels, which holds only
  // once the list is sorted by id.
  SortStable(levels, [](const LevelMetaSetting* a, const LevelMetaSetting* b) { return a->id < b->id; });
  for (size_t i = 0; i < levels.size(); ++i) {
    LevelMetaSetting& level = *levels[i];
    // A boss shares the number of the level before it: normal, normal, boss, normal gives 0, 1, 1,
    // 2. The first level is 0 either way.
    level.order = i == 0 ? 0 : levels[i - 1]->order + (level.isBoss < 1 ? 1 : 0);
    // A showSection of 0 leaves the choice to the section, which then admits all but section 1.
    if (level.showSection >= 2 || (level.showSection == 0 && level.section != 1))
      data.tables->levelMetaIntenseList.push_back(&level);
  }
  // Explicit successors override the order counted above. Going in id order lets a changed number
  // carry on to levels with higher ids that name successors themselves. A level without any gets
  // the next id as its successor, and the last level gets none.
  for (size_t i = 0; i < levels.size(); ++i) {
    LevelMetaSetting& level = *levels[i];
    if (!level.nexts.empty()) {
      for (int next : level.nextLevels)
        if (LevelMetaSetting* nextLevel = ValueOr(byId, next))
          nextLevel->order = level.order + (nextLevel->isBoss < 1 ? 1 : 0);
    } else if (i + 1 < levels.size()) {
      level.nextLevels = {levels[i + 1]->id};
    }
  }
  data.tables->levelMetaList.assign(levels.begin(), levels.end());
}

void DataLoader::LoadLevelBasics() {
  std::map<int, LevelBasicSetting*> settings;
  for (LevelSettingElement* element : LoadTable<LevelSettingElement>("LevelBasics")) {
    element->Init();
    // The reference is to the map's slot, so the setting created below is stored for later
    // elements of the same level.
    LevelBasicSetting*& setting = settings[element->level];
    if (!setting) setting = &data.Keep(LevelBasicSetting());
    // Elements of this id may repeat within a level and are all kept; for the other ids the last
    // one wins.
    if (element->id == LevelSettingID::Other)
      setting->multiDict[LevelSettingID::Other].push_back(*element);
    else
      setting->dict.insert_or_assign(element->id, *element);
  }
  data.levelBasicSettings = {settings.begin(), settings.end()};
}

void DataLoader::LoadWeaponTypes() {
  WeaponTypeSetting& setting = RequireSettings<WeaponTypeSetting>("WeaponTypeSetting");
  data.weaponTypeSetting = &setting;
  data.tables->weaponVariantDict.clear();
  for (OneWeaponTypeSetting& weapon : setting.weapons) {
    weapon.Init();
    if (weapon.type != WeaponType::None) {
      data.AddWeaponTypeSetting(weapon, weapon.type);
    } else if (weapon.multiTypes.empty()) {
      // With neither a type nor a list of types, the weapon is registered under None.
      data.AddWeaponTypeSetting(weapon, WeaponType::None);
    } else {
      for (WeaponType type : weapon.multiTypes) data.AddWeaponTypeSetting(weapon, type);
    }
  }
}

void DataLoader::LoadWeaponLevels() {
  std::vector<WeaponMagicSetting*> magic = LoadTable<WeaponMagicSetting>("WeaponMagic");
  data.weaponMagicSettings.assign(magic.begin(), magic.end());
  std::vector<WeaponCommonLevelData*> levels = LoadTable<WeaponCommonLevelData>("WeaponCommonLevels");
  data.tables->weaponCommonLevelSettings.assign(levels.begin(), levels.end());
  data.tables->weaponLevelDict.clear();
  for (WeaponCommonLevelData* level : levels) {
    auto& byKey = data.tables->weaponLevelDict[level->level];
    level->Init();
    byKey.insert_or_assign(level->key, level);
  }
}

void DataLoader::GenProcessedDatasAfterLoadAll() {
  data.comboIdToCharacterAndWeapon.clear();
  for (const CharacterData* character : data.characterDataList) {
    for (const WeightInt& weapon : character->weaponArray) {
      const auto type = static_cast<WeaponType>(weapon.value);
      const OneWeaponTypeSetting* setting = data.GetWeaponTypeSetting(type, character->id);
      if (!setting) continue;
      for (const WeaponComboSetting* combo : setting->GetFullCombos()) {
        std::vector<WeaponType>& types = data.comboIdToCharacterAndWeapon[combo->num][character->id];
        // Several combos of one weapon may share a number, so the type is added only once.
        if (!CommonFunctions::ArrayContains(types, type)) types.push_back(type);
      }
    }
  }
}

}  // namespace game
