/*
 * Turns the text of table cells into numbers, lists, groups and weighted entries, and formats a
 * few values and names as text. The list readers cut a cell with Split and pass each piece through
 * a TryConvert function, which yields 0 for a piece that cannot be read, so a bad piece keeps its
 * place instead of shifting the ones after it. Both range functions draw on ReadRanges and differ
 * only in the container they return. Nothing is kept between calls.
 */
#include "game/foundation/helpers/table_strings.h"

namespace game::CommonFunctions {
namespace {

// Belongs to the whole group, so a range without a weight still divides it: "1-4" gives 250 to
// each value.
constexpr int kDefaultGroupWeight = 1000;
// Counts characters visited by RemoveStringTags, not tags removed.
constexpr int kRemoveTagsStepBudget = 1001;

template <class Number, class Read>
std::vector<Number> SplitNumbers(std::string_view input, char separator, Read read) {
  std::vector<Number> values;
  for (const std::string& item : Split(input, separator)) values.push_back(read(item));
  return values;
}

template <class Number, class Read>
std::vector<std::vector<Number>> SplitGroups(std::string_view input, Read read) {
  // An empty cell gives no groups at all, rather than one group made from empty text.
  std::vector<std::vector<Number>> groups;
  if (input.empty()) return groups;
  for (const std::string& group : Split(input, '|')) groups.push_back(SplitNumbers<Number>(group, ',', read));
  return groups;
}

// The order in which a hash set of the design tools lists its members: insertion order, except that a
// value added after a removal takes the place that was freed last.
class InsertionSet {
 public:
  // A value already present keeps its slot, so a repeat never changes the order. After adding 1 to
  // 5 and removing 2 and then 4, adding 9 reuses the slot of 4, and Members gives 1, 3, 9, 5.
  void Add(int value) {
    if (index.contains(value)) return;
    size_t slot = slots.size();
    if (!freed.empty()) {
      slot = freed.back();
      freed.pop_back();
      slots[slot] = value;
    } else {
      slots.emplace_back(value);
    }
    index.emplace(value, slot);
  }

  // The slot is emptied but not erased, because index holds positions that must stay valid for the
  // values behind it.
  void Remove(int value) {
    const auto found = index.find(value);
    if (found == index.end()) return;
    slots[found->second].reset();
    freed.push_back(found->second);
    index.erase(found);
  }

  std::vector<int> Members() const {
    std::vector<int> members;
    for (const std::optional<int>& slot : slots) {
      if (slot) members.push_back(*slot);
    }
    return members;
  }

 private:
  // An empty slot is one whose position is in freed; index maps each present value to its slot.
  // Add and Remove must change all three together.
  std::vector<std::optional<int>> slots;
  std::vector<size_t> freed;
  std::unordered_map<int, size_t> index;
};

// Items apply from left to right, so a removal affects only what came before it: "1-5,!3" drops 3,
// while "!3,1-5" keeps it.
InsertionSet ReadRanges(std::string_view input) {
  InsertionSet set;
  if (input.empty()) return set;
  for (std::string_view item : StringToStringArray1(input)) {
    const bool removes = item.starts_with('!');
    // The mark has to go before the number is read; a removal may then be a range too, as in
    // "!2-4".
    if (removes) item.remove_prefix(1);
    int start = 0;
    int end = 0;
    if (Contains(item, "-")) {
      const std::vector<std::string> pieces = Split(item, '-');
      start = TryConvertToInt_enUS(pieces[0]);
      end = TryConvertToInt_enUS(pieces[1]);
      // A range written backwards, such as "5-2", adds and removes nothing.
      if (end < start) continue;
    } else {
      start = end = TryConvertToInt_enUS(item);
    }
    // The counter is 64 bits wide so that a range ending at the largest int can step past it and
    // stop.
    for (int64_t value = start; value <= end; ++value) {
      if (removes)
        set.Remove(static_cast<int>(value));
      else
        set.Add(static_cast<int>(value));
    }
  }
  return set;
}

}  // namespace

int TryConvertToInt_enUS(std::string_view text) { return ParseInt(text).value_or(0); }

int64_t TryConvertToLong_enUS(std::string_view text) { return ParseInt64(text).value_or(0); }

uint8_t TryConvertToByte_enUS(std::string_view text) {
  const std::optional<int> value = ParseInt(text);
  // A number outside 0 to 255 becomes 0 rather than the nearest limit: 256 gives 0, not 255.
  return value && *value >= 0 && *value <= 255 ? static_cast<uint8_t>(*value) : 0;
}

float TryConvertToFloat_enUS(std::string_view text) { return ParseFloat(text).value_or(0.f); }

// The result tells a real 0 from unreadable text, which also sets value to 0.
bool TryConvertToIntOK_enUS(std::string_view text, int& value) {
  const std::optional<int> read = ParseInt(text);
  value = read.value_or(0);
  return read.has_value();
}

bool TryConvertToFloatOK_enUS(std::string_view text, float& value) {
  const std::optional<float> read = ParseFloat(text);
  value = read.value_or(0.f);
  return read.has_value();
}

std::vector<int> StringToArray1(std::string_view input, char separator) {
  if (input.empty()) return {};
  return SplitNumbers<int>(input, separator, TryConvertToInt_enUS);
}

std::vector<std::vector<int>> StringToArray2(std::string_view input) {
  return SplitGroups<int>(input, TryConvertToInt_enUS);
}

std::vector<float> StringToFloatArray1(std::string_view input) {
  if (input.empty()) return {};
  return SplitNumbers<float>(input, ',', TryConvertToFloat_enUS);
}

std::vector<std::vector<float>> StringToFloatArray2(std::string_view input) {
  return SplitGroups<float>(input, TryConvertToFloat_enUS);
}

std::vector<std::string> StringToStringArray1(std::string_view input) {
  if (input.empty()) return {};
  return Split(input, ',');
}

std::vector<std::string> StringLinesSeparate(std::string_view input) {
  if (input.empty()) return {};
  return Split(input, '\n');
}

void StringToArrayWithNegative(std::string_view input, std::vector<int>& array, std::vector<int>& negArray) {
  // Only the first hyphen divides the text; any later one stays in the part read for negArray.
  const size_t hyphen = input.find('-');
  if (hyphen == input.npos) {
    array = StringToArray1(input);
    // Clears what the caller's list held before, since no second part exists to overwrite it.
    negArray.clear();
    return;
  }
  array = StringToArray1(input.substr(0, hyphen));
  negArray = StringToArray1(input.substr(hyphen + 1));
}

std::vector<int> StringRangeToIntList(std::string_view input) { return ReadRanges(input).Members(); }

// Has the same members as StringRangeToIntList, but sorted ascending, so the slot order is lost.
std::set<int> StringRangeToIntHash(std::string_view input) {
  const std::vector<int> members = ReadRanges(input).Members();
  return {members.begin(), members.end()};
}

std::vector<WeightInt> StringToWeightInts(std::string_view input) {
  std::vector<WeightInt> entries;
  if (input.empty()) return entries;
  for (const std::string& group : Split(input, '|')) {
    const std::vector<std::string> fields = Split(group, ',');
    const int weight = fields.size() >= 2 ? TryConvertToInt_enUS(fields[1]) : kDefaultGroupWeight;
    const std::vector<std::string> pieces = Split(fields[0], '-');
    if (pieces.size() < 2) {
      entries.emplace_back(TryConvertToInt_enUS(fields[0]), weight);
      continue;
    }
    const int from = TryConvertToInt_enUS(pieces[0]);
    const int to = TryConvertToInt_enUS(pieces[1]);
    if (to < from) continue;
    // Widened before subtracting, since the span between two ints can exceed an int.
    const int64_t count = int64_t{to} - from + 1;
    // Whole division drops the remainder: "1-3,100" gives 33 to each value, 99 in total. A weight
    // smaller than the count gives each a share of 0.
    const int share = static_cast<int>(weight / count);
    for (int64_t value = from; value <= to; ++value) entries.emplace_back(static_cast<int>(value), share);
  }
  return entries;
}

std::string ConvertNumber39ToRoman(int value) {
  static constexpr std::array<std::string_view, 10> kUnits = {"",  "Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ",
                                                              "Ⅴ", "Ⅵ", "Ⅶ", "Ⅷ", "Ⅸ"};
  static constexpr std::string_view kTen = "Ⅹ";
  if (value < 0 || value > 39) return std::to_string(value);
  std::string text;
  // 39 becomes three tens followed by the unit for 9.
  for (int i = 0; i < value / 10; ++i) text += kTen;
  text += kUnits[value % 10];
  return text;
}

std::string FloatToPercentString(float value) {
  const float percent = value * 100;
  // The decimal is judged on the scaled number: 0.125 gives 12.5 and shows one, while 0.1204 gives
  // about 12.04 and shows none. The unscaled value is what gets passed on.
  return FloatToPercentString(value, percent - std::floor(percent) >= 0.1f ? 1 : 0);
}

std::string FloatToPercentString(float value, int fracLen) {
  return FormatValue(value, fmt::format("P{}", fracLen));
}

std::string ConvertPascalName(std::string_view name, std::string_view connector, bool toLower) {
  const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
  std::string converted;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // The connector goes in only where a capital follows a character that is not one, so a run of
    // capitals stays together: "HPBar" lowered with "_" becomes "hpbar".
    if (isCapital(c) && i > 0 && !isCapital(name[i - 1])) converted += connector;
    converted += toLower && isCapital(c) ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return converted;
}

std::string RemoveStringTags(std::string text, char leftTag, char rightTag) {
  int depth = 0;
  int64_t start = -1;
  int steps = 0;
  for (int64_t i = 0; i < std::ssize(text); ++i) {
    // When the budget runs out, the text is returned as it stands, with the spans closed so far
    // already removed.
    if (++steps > kRemoveTagsStepBudget) {
      LogInfo("k < 0");
      return text;
    }
    if (text[i] == leftTag) {
      // Only the outermost left tag sets the start; inner ones just deepen the nesting. In
      // "a<b<c>d>e" the span runs from index 1 to 7, leaving "ae".
      if (depth == 0) start = i;
      ++depth;
    } else if (depth > 0 && text[i] == rightTag && --depth == 0 && start >= 0) {
      text.erase(start, i - start + 1);
      // The loop's increment then lands on the character that moved into the gap, so none is
      // skipped.
      i = start - 1;
      start = -1;
    }
  }
  return text;
}

}  // namespace game::CommonFunctions
