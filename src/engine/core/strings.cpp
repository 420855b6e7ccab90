/*
 * Parses, splits and converts UTF-8 text. Work that depends on characters, such as case, code
 * points and UTF-16 positions, decodes to an ICU string and encodes the result again; the rest
 * works on bytes. Number parsing shares one template, which answers nothing rather than a partial
 * number.
 */
#include "engine/core/strings.h"

#include <unicode/locid.h>
#include <unicode/stringoptions.h>
#include <unicode/unistr.h>

namespace engine {
namespace {

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  text = Trim(text);
  // from_chars takes a minus but no plus, so "+5" is read as "5", while "+-5" keeps its plus and
  // fails.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be used up: "12px" fails, as do an empty text and a number too large for
  // the type.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// Malformed bytes become U+FFFD and raise no error, so they do not come back unchanged from
// Encode.
icu::UnicodeString Decode(std::string_view text) { return icu::UnicodeString::fromUTF8(text); }

std::string Encode(const icu::UnicodeString& text) {
  std::string bytes;
  return text.toUTF8String(bytes);
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) { return ParseNumber<int>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return ParseNumber<int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseNumber<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseNumber<double>(text); }

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> fields;
  // Empty fields are kept: "a,,b" gives three fields, and an empty text gives one empty field.
  for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
    fields.emplace_back(text.substr(0, end));
  }
  fields.emplace_back(text);
  return fields;
}

std::string Join(std::span<const std::string> fields, std::string_view separator) {
  return fmt::to_string(fmt::join(fields, separator));
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(kBlanks);
  // The answer points into the caller's text and must not outlive it.
  return first == text.npos ? "" : text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  // An empty `from` would be found at 0 for ever, so it is ruled out first and the text comes back
  // unchanged. Inserted text is not searched again: "aa" with "a" replaced by "aa" gives "aaaa".
  for (size_t at; !from.empty() && (at = text.find(from)) != text.npos;
       text.remove_prefix(at + from.size())) {
    result.append(text.substr(0, at)).append(to);
  }
  return result.append(text);
}

// The root locale gives the same result whatever the device's language; in Turkish, for one, "I"
// has another lower case. The length may change.
std::string ToLower(std::string_view text) { return Encode(Decode(text).toLower(icu::Locale::getRoot())); }
std::string ToUpper(std::string_view text) { return Encode(Decode(text).toUpper(icu::Locale::getRoot())); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return Decode(a).caseCompare(Decode(b), U_FOLD_CASE_DEFAULT) == 0;
}

std::u16string ToUtf16(std::string_view text) {
  const icu::UnicodeString units = Decode(text);
  return {units.getBuffer(), static_cast<size_t>(units.length())};
}

std::u32string ToUtf32(std::string_view text) {
  const icu::UnicodeString units = Decode(text);
  std::u32string points;
  // Steps by code point, so a surrogate pair is read once, as one point.
  for (int i = 0; i < units.length(); i = units.moveIndex32(i, 1)) points.push_back(units.char32At(i));
  return points;
}

std::string ToUtf8(std::u16string_view text) {
  return Encode(icu::UnicodeString(text.data(), static_cast<int>(text.size())));
}

std::string ToUtf8(std::u32string_view text) {
  const auto* points = reinterpret_cast<const UChar32*>(text.data());
  return Encode(icu::UnicodeString::fromUTF32(points, static_cast<int>(text.size())));
}

size_t Utf16Length(std::string_view text) { return static_cast<size_t>(Decode(text).length()); }

std::string Utf16Substring(std::string_view text, size_t start, size_t count) {
  const icu::UnicodeString units = Decode(text);
  const auto length = static_cast<size_t>(units.length());
  start = std::min(start, length);
  // Compared by subtraction, since start + count could wrap round for a huge count; `start` is
  // clamped above, so the difference cannot.
  size_t end = count >= length - start ? length : start + count;
  // Half a pair at either end is dropped with its other half.
  if (start < end && U16_IS_TRAIL(units[static_cast<int>(start)])) ++start;
  // With units a, lead, trail, b, taking 2 from 0 would cut the pair, so only "a" is left; taking
  // 2 from 2 skips the trail and gives "b".
  if (end > start && end < length && U16_IS_LEAD(units[static_cast<int>(end - 1)])) --end;
  if (end < start) end = start;
  // The temporary only refers to the buffer of `units`; Encode makes the copy that is returned.
  return Encode(units.tempSubStringBetween(static_cast<int>(start), static_cast<int>(end)));
}

}  // namespace engine
