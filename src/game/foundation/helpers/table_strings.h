#pragma once

#include "game/foundation/weight_object.h"

namespace game {

// Numbers and the lists that a table cell holds: values between commas, groups between bars, ranges
// as "a-b" and removals as "!a". The device's language plays no part, and an unreadable number is 0.
namespace CommonFunctions {

int TryConvertToInt_enUS(std::string_view text);
int64_t TryConvertToLong_enUS(std::string_view text);
uint8_t TryConvertToByte_enUS(std::string_view text);
float TryConvertToFloat_enUS(std::string_view text);
bool TryConvertToIntOK_enUS(std::string_view text, int& value);
bool TryConvertToFloatOK_enUS(std::string_view text, float& value);

template <class T>
std::string TryConvertToString_enUS(const T& value) {
  return fmt::format("{}", value);
}

template <class T>
std::string ArrayToString(const std::vector<T>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) text += (i > 0 ? "," : "") + TryConvertToString_enUS(values[i]);
  return text;
}

std::vector<int> StringToArray1(std::string_view input, char separator = ',');
std::vector<std::vector<int>> StringToArray2(std::string_view input);
inline std::vector<int> StringToList1(std::string_view input) { return StringToArray1(input); }
inline std::vector<std::vector<int>> StringToList2(std::string_view input) { return StringToArray2(input); }
std::vector<float> StringToFloatArray1(std::string_view input);
std::vector<std::vector<float>> StringToFloatArray2(std::string_view input);
std::vector<std::string> StringToStringArray1(std::string_view input);
std::vector<std::string> StringLinesSeparate(std::string_view input);
// Reads "1,2-3,4" as the list before the first hyphen and the list after it.
void StringToArrayWithNegative(std::string_view input, std::vector<int>& array, std::vector<int>& negArray);
std::vector<int> StringRangeToIntList(std::string_view input);
std::set<int> StringRangeToIntHash(std::string_view input);
// Reads "value,weight|a-b,weight". A range shares its weight, and a missing weight is 1000.
std::vector<WeightInt> StringToWeightInts(std::string_view input);

// In the single-character numerals, as "ⅩⅣ"; plain digits outside 0 to 39.
std::string ConvertNumber39ToRoman(int value);
// Shows one decimal only when there is one to show.
std::string FloatToPercentString(float value);
std::string FloatToPercentString(float value, int fracLen);
// "SkillBook" with "_" and lowering becomes "skill_book".
std::string ConvertPascalName(std::string_view name, std::string_view connector, bool toLower);
// Removes every outermost span from a left tag to its matching right tag.
std::string RemoveStringTags(std::string text, char leftTag, char rightTag);

}  // namespace CommonFunctions

}  // namespace game
