// The paths through a weapon's combos, whether a talent level unlocks a step, and the inputs that lead to it.
#include "game/data/data_manager.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/ml_key_extension.h"

namespace game::GameFunctions {

namespace {

// Falls back to an empty string, so a missing text leaves a gap in the description instead of a
// key name.
std::string Localized(std::string_view memberName) {
  return MLKeyExtension::TextOr(MLKeyExtension::ConvertMLKeyEnumToKeyString(memberName, true), "");
}

}  // namespace

// Searches depth first from currentCombo and leaves the steps taken in path. A null currentCombo
// means the initial combo, and a negative metaComboLevel means the full list instead of one
// level's list. The result is the first path met in the order of nextCombos, which need not be the
// shortest.
bool GetComboPath(ComboPath& path, const OneWeaponTypeSetting& weaponSetting,
                  const WeaponComboSetting* currentCombo, const WeaponComboSetting& targetCombo,
                  int metaComboLevel) {
  if (!currentCombo) {
    currentCombo = metaComboLevel < 0 ? weaponSetting.GetInitialComboFull()
                                      : weaponSetting.GetInitialComboForMetaLevel(metaComboLevel);
    if (!currentCombo) return false;
  }
  path.push_back(currentCombo);
  // The target may be a different object from the one in the list searched, so equal num, type and
  // level count as a match too.
  if (currentCombo == &targetCombo ||
      (currentCombo->num == targetCombo.num && currentCombo->type == targetCombo.type &&
       currentCombo->level == targetCombo.level))
    return true;
  const auto& levelList = metaComboLevel < 0 ? weaponSetting.GetFullCombos()
                                             : weaponSetting.GetCombosForMetaLevel(metaComboLevel);
  for (const WeaponComboSetting* next : currentCombo->nextCombos) {
    for (const WeaponComboSetting* step : levelList) {
      // nextCombos names the step by num and type; the object actually followed comes from the
      // list of the chosen meta level, which may hold another version of it.
      if (step->num != next->num || step->type != next->type) continue;
      // Combos can lead back to earlier steps; without the search in path the recursion would not
      // end. Later charges are not entered as a following step.
      if (std::ranges::find(path, step) != path.end() || step->type == WeaponComboType::LaterCharge) continue;
      if (GetComboPath(path, weaponSetting, step, targetCombo, metaComboLevel)) return true;
    }
  }
  // Each failed call takes back its own step, so a search that fails altogether leaves path as it
  // was passed in.
  path.pop_back();
  return false;
}

bool CheckIsComboPathUnlocked(const OneWeaponTypeSetting& weaponSetting,
                              const WeaponComboSetting& targetCombo, int metaLevel) {
  ComboPath path;
  GetComboPath(path, weaponSetting, nullptr, targetCombo, metaLevel);
  // Relies on GetComboPath emptying the path again on failure, so whatever remains is a complete
  // path.
  return !path.empty();
}

std::string GetComboDesc(const OneWeaponTypeSetting& weaponSetting, const WeaponComboSetting& comboSetting,
                         bool isDetailed, bool isExport) {
  return GetComboDescForLevel(weaponSetting, comboSetting, 0, isDetailed, isExport);
}

// The path is the same at every meta level: it is looked for over the full list.
std::string GetComboDescForLevel(const OneWeaponTypeSetting& weaponSetting,
                                 const WeaponComboSetting& comboSetting, int /*metaComboLevel*/,
                                 bool isDetailed, bool isExport) {
  ComboPath path;
  // -1 selects the full list, so steps not yet unlocked are described as well.
  if (!GetComboPath(path, weaponSetting, nullptr, comboSetting, -1)) return {};
  std::string text = "<AttackWeapon:" + weaponSetting.richTextAttackName + ">";
  const std::string input = isExport ? "(X)" : "<input: Game/Attack>";
  bool counted = false;
  for (const WeaponComboSetting* step : path) {
    // Steps numbered below 1 are left out before the connector is added, so a path that begins
    // with one does not start with a connector.
    if (step->num < 1) continue;
    if (counted) text += Localized("ui_guidebook_connector");
    switch (step->type) {
      case WeaponComboType::Light: text += input; break;
      case WeaponComboType::Charge:
      case WeaponComboType::Hold:
        text +=
            ReplaceAll(Localized(isDetailed ? "ui_guidebook_comboHoldDetailed" : "ui_guidebook_comboHold"),
                       "{0}", input);
        break;
      case WeaponComboType::Wait:
        text += ReplaceAll(Localized("ui_guidebook_comboWait"), "{0}", input);
        break;
      default: break;
    }
    counted = true;
  }
  return text;
}

// isLockedByMeta is set to true but not cleared here, so the caller has to initialise it. It stays
// untouched when the combo, the character's weapon or its setting is not found.
std::string GetComboDesc(int characterId, int comboId, bool& isLockedByMeta, int variant, bool isDetailed,
                         bool isExport, bool onlyOne) {
  const DataManager& registry = DataManager::Instance();
  const auto entry = registry.comboIdToCharacterAndWeapon.find(comboId);
  if (entry == registry.comboIdToCharacterAndWeapon.end() || entry->second.empty()) return {};
  // Character 0 means whichever character comes first in the entry for this combo.
  if (characterId == 0) characterId = entry->second.begin()->first;
  const std::vector<WeaponType>* weapons = FindValue(entry->second, characterId);
  if (!weapons || weapons->empty()) return {};
  const OneWeaponTypeSetting* setting = registry.GetWeaponTypeSetting(weapons->front(), characterId);
  if (!setting) return {};
  std::vector<const WeaponComboSetting*> combos;
  for (const WeaponComboSetting* step : setting->GetFullCombos()) {
    if (step->num == comboId) combos.push_back(step);
  }
  std::string text;
  // variant counts from 1: with three matches, 2 describes combos[1], while 0 or 4 describes them
  // all. onlyOne also takes this branch, but returns the first text that is not empty.
  if (variant < 1 || variant > std::ssize(combos) || onlyOne) {
    std::vector<std::string> descs;
    for (const WeaponComboSetting* combo : combos) {
      std::string desc = GetComboDesc(*setting, *combo, isDetailed, isExport);
      if (!desc.empty()) descs.push_back(std::move(desc));
    }
    if (descs.size() == 1 || (onlyOne && descs.size() > 1)) return descs.front();
    // Two texts a and b come out as " [a] 或 [b] "; a single one was returned above without
    // brackets.
    for (size_t i = 0; i < descs.size(); ++i) text += (i > 0 ? "或" : "") + fmt::format(" [{}] ", descs[i]);
  } else {
    text = GetComboDesc(*setting, *combos[variant - 1], isDetailed, isExport);
  }
  if (text.empty()) isLockedByMeta = true;
  return text;
}

}  // namespace game::GameFunctions
