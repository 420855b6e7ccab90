// The shared rules that read the design tables alone: a character's face, which of two weapons is better, and
// the links that the game's settings give.
#include "engine/platform/window.h"
#include "game/data/data_manager.h"
#include "game/data/records/power_up_status.h"
#include "game/data/settings/game_setting.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/language.h"

namespace game::GameFunctions {

namespace {

// With no language manager or no current language the answer is no, so the links fall back to the
// general ones.
bool IsChineseDistrict() {
  const MultiLanguage* languages = MultiLanguage::Instance();
  const Language* current = languages ? languages->CurrentLanguage() : nullptr;
  return current && current->IsZhongDistrict();
}

// The pointer to member picks the link, so one set of checks serves them all. Missing settings or
// an empty address make the call do nothing.
void OpenSetting(std::string LinkSettings::* link) {
  const DataManager& registry = DataManager::Instance();
  if (!registry.gameSetting) return;
  const std::string& url = registry.gameSetting->links.*link;
  if (!url.empty()) OpenLink(url);
}

}  // namespace

const Sprite* GetCharacterFaceSprite(int characterId) {
  const CharacterData* character = DataManager::Instance().GetCharacterData(characterId);
  if (!character) return nullptr;
  // The sprite's name is the character's file name with "Face" added, so "Hero" looks for
  // "HeroFace".
  return ResourceManager::GetSprite(ResType::CharacterFace, character->file + "Face");
}

// Positive when `a` is better, negative when `b` is. Level decides first, then having equipment
// data, then the number of passives; skill and attack are weighed together last.
int CompareWeapon(const ItemData& a, const ItemData& b) {
  const auto compare = [](auto x, auto y) { return (x > y) - (x < y); };
  if (a.level != b.level) return compare(a.level, b.level);
  const EquipData* ea = a.equipData.get();
  const EquipData* eb = b.equipData.get();
  // As truth values, having data beats having none, and two without it tie.
  if (!ea || !eb) return compare(ea != nullptr, eb != nullptr);
  if (ea->passives.size() != eb->passives.size()) return compare(ea->passives.size(), eb->passives.size());
  int sum = 0;
  if (ea->skillPowerUp && eb->skillPowerUp) {
    sum = compare(ea->skillPowerUp->level, eb->skillPowerUp->level);
  } else {
    sum = compare(ea->skillPowerUp != nullptr, eb->skillPowerUp != nullptr);
  }
  // Skill and attack count equally: a better skill with lower attack gives 1 - 1 = 0, a tie.
  // Better in both gives 2, which the clamp turns into 1.
  sum += compare(ea->AttributeValue(AttributeType::Atk), eb->AttributeValue(AttributeType::Atk));
  return std::clamp(sum, -1, 1);
}

// ---- Links

void OpenDiscord() { OpenSetting(&LinkSettings::discord); }
void OpenQqGroup() { OpenSetting(&LinkSettings::qqGroup); }
void OnClickBugReport() {
  OpenSetting(IsChineseDistrict() ? &LinkSettings::bugReportChinese : &LinkSettings::bugReport);
}
void OnClickSurvey() {
  OpenSetting(IsChineseDistrict() ? &LinkSettings::surveyChinese : &LinkSettings::survey);
}

}  // namespace game::GameFunctions
