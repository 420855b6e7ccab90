#pragma once

// The steps of the registry's load, shared by the files that hold them. Only those files include this.

#include <map>
#include <set>

#include "engine/reflect/json.h"
#include "game/data/definitions/definition_lists.h"
#include "game/data/registry/tables.h"
#include "game/foundation/resources/resource_manager.h"

namespace game {

template <class T>
std::vector<T> DataManager::LoadDataFromFile(std::string_view fileName) {
  const TextAsset* asset = Assets::Load<TextAsset>(fileName);
  if (!asset) throw DataError(fmt::format("{}: the table is missing", fileName));
  std::vector<T> rows;
  FromJson(asset->text, rows, {.source = std::string(fileName)});
  return rows;
}

// The steps of the load. It works on the rows through pointers that may change them, which the registry
// hands out as read-only once the load is over.
class DataLoader {
 public:
  explicit DataLoader(DataManager& data) : data(data) {}

  void Run();

  // Null when the asset is missing or broken.
  template <class T>
  static T* LoadSettings(std::string_view name) {
    return ResourceManager::GetResource<T>(ResType::SettingsAsset, name);
  }

  // For the assets that the load itself reads at once.
  template <class T>
  static T& RequireSettings(std::string_view name) {
    T* settings = LoadSettings<T>(name);
    if (!settings) throw DataError(fmt::format("the settings asset \"{}\" is missing or broken", name));
    return *settings;
  }

 private:
  template <class T, class Less>
  static void SortStable(std::vector<T>& list, Less less) {
    std::ranges::stable_sort(list, less);
  }

  template <class T>
  std::vector<T*> LoadTable(std::string_view name) {
    std::vector<T*> rows;
    for (T& row : DataManager::LoadDataFromFile<T>(fmt::format("Excel/{}", name)))
      rows.push_back(&data.Keep(std::move(row)));
    return rows;
  }

  void LoadConstants();
  void LoadLevels();
  void LoadLevelBasics();
  void LoadWeaponTypes();
  void LoadSettingsAssets();
  void LoadCharacters();
  void LoadItems();
  void LoadSkills();
  void LoadThemes();
  void LoadEffects();
  void LoadDrops();
  void LoadDropsLevel();
  void LoadMonsters();
  void LoadMeta();
  void LoadPowerUps();
  void LoadWeaponLevels();
  void LoadHitEffects();
  void LoadDifficulties();
  void LoadGachaRates();

  // The steps on the power-ups, in their order.
  void CheckPowerUps();
  void AddPassivesFromEffects();
  void LinkConflictsAndUnlocks();
  void SetLevelsAndCharacterPools();
  void AddToWeaponPools(PowerUpData& powerUp, const EffectDataNew& effect);
  void SplitBackWeaponPools();
  void InitPowerUpsDataForSkillEnhance();
  void AddSkillAndBranchToPool(
      const PowerUpData& skillData, int charId, WeaponType weaponType,
      std::map<DataManager::CharacterWeapon, std::vector<WeightPowerUpWithEnhance>>& pool);
  void InitBranchPools();
  void CheckDropUsage(int dropId);
  void GenProcessedDatasAfterLoadAll();

  EffectDataNew* Effect(int id) { return const_cast<EffectDataNew*>(data.GetEffectPassive(id)); }
  std::vector<PowerUpData*> MutablePowerUps() {
    std::vector<PowerUpData*> list;
    for (const PowerUpData* powerUp : data.powerUpList) list.push_back(const_cast<PowerUpData*>(powerUp));
    return list;
  }

  DataManager& data;
  std::set<int> weaponRange;
  std::set<int> powerUpRange;
  std::vector<int> characterIds;
  std::map<int, PowerUpData*> effectToPowerUp;  // Only while the power-ups are prepared.
};

}  // namespace game
