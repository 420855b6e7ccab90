/*
 * Turns the rows of campaign levels and of their generation parameters into typed values, and
 * draws the parameters that have a range. Init has to run on a parameter before its id and options
 * can be used. GetInt and GetFloat do the drawing, and GetRateResult combines the two. Cloning a
 * whole setting clones it element by element, which also resets the kept draws of the source.
 */
#include "game/data/rows/level_rows.h"

#include "engine/reflect/type.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {

ENGINE_DESCRIBE(LevelMetaSetting) {
  ENGINE_FIELDS(id, chapter, section, showChapter, showSection, showSuffix, unlock, nexts, hpScale,
                attackScale, isBoss, isNextRest, talentMax, coreItemsScale);
}

void LevelMetaSetting::Init() {
  if (!nexts.empty()) nextLevels = CommonFunctions::StringToArray1(nexts);
}

std::string LevelMetaSetting::GetLevelString() const {
  if (!IsVariantLevel()) return fmt::format("{} - {}", chapter, section);
  return fmt::format("{} - {}'", ShowChapter(), ShowSection());
}

ENGINE_DESCRIBE(LevelSettingElement) {
  ENGINE_FIELDS(level, name, floatValue, floatMax, intValue, intMax, str, optionStr);
}

void LevelSettingElement::Init() {
  // A name that is no LevelSettingID gives None instead of failing, and unknown options are
  // skipped below.
  id = ParseEnum<LevelSettingID>(name).value_or(LevelSettingID::None);
  options = LevelSettingOption::None;
  for (const std::string& option : CommonFunctions::StringToStringArray1(optionStr))
    if (const auto parsed = ParseEnum<LevelSettingOption>(option)) options |= *parsed;
}

int LevelSettingElement::GetInt() const {
  if (haveSavedInt) return savedInt;
  int value = intValue;
  // A maximum that is not larger means a fixed value, which is returned without touching the kept
  // one.
  if (intValue < intMax) {
    value = savedInt = Random::Range(intValue, intMax + 1);
    haveSavedInt = IsSaving;
  }
  return value;
}

float LevelSettingElement::GetFloat() const {
  if (haveSavedFloat) return savedFloat;
  float value = floatValue;
  if (floatValue < floatMax) {
    value = savedFloat = Random::Range(floatValue, floatMax);
    haveSavedFloat = IsSaving;
  }
  return value;
}

int LevelSettingElement::GetRateResult(int baseValue) const {
  const float rate = GetFloat();
  const int result = GetInt() + static_cast<int>(rate * static_cast<float>(baseValue));
  // The cast drops the fraction: a rate of 0.1 on a base of 5 gives 0.5, cut to 0, and is raised
  // to 1 here.
  return result == 0 && floatValue > 0 ? 1 : result;
}

void LevelSettingElement::Clear() const {
  haveSavedInt = false;
  haveSavedFloat = false;
}

LevelSettingElement LevelSettingElement::Clone() const {
  LevelSettingElement copy = *this;
  // The copy must be taken first, or the kept values would be lost to both. Clear can run on a
  // const source because it changes mutable fields only.
  Clear();
  return copy;
}

LevelBasicSetting LevelBasicSetting::Clone() const {
  LevelBasicSetting copy;
  for (const auto& [id, element] : dict) copy.dict.insert({id, element.Clone()});
  for (const auto& [id, elements] : multiDict) {
    std::vector<LevelSettingElement>& list = copy.multiDict[id];
    list.clear();
    for (const LevelSettingElement& element : elements) list.push_back(element.Clone());
  }
  return copy;
}

}  // namespace game
