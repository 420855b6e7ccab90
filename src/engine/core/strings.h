// Texts are UTF-8 everywhere, and nothing here depends on the locale.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One argument of a text format that comes from data. A tag and three fields in place of a variant,
// which is costly to compile in a header that every file includes.
struct FormatArg {
  enum class Kind : uint8_t { Text, Integer, Float, Double };

  FormatArg(std::string text) : kind(Kind::Text), text(std::move(text)) {}
  FormatArg(std::string_view text) : kind(Kind::Text), text(text) {}
  FormatArg(const char* text) : kind(Kind::Text), text(text) {}
  FormatArg(std::integral auto number) : kind(Kind::Integer), integer(static_cast<int64_t>(number)) {}
  FormatArg(float number) : kind(Kind::Float), number(number) {}
  FormatArg(double number) : kind(Kind::Double), number(number) {}

  Kind kind;
  std::string text;
  int64_t integer = 0;
  double number = 0;  // Holds a float exactly for Kind::Float.
};

// Writes a number as "D3", "F1", "N0", "P0", "X2", "G4" or a picture such as "0.##", "00" or "+0;-0" says.
// The empty format gives the shortest text that reads back as the same number.
std::string FormatValue(const FormatArg& value, std::string_view format = {});

// Fills "{0}", "{1:P0}" and "{2,-5}"; "{{" and "}}" are braces. A hole that is malformed or has no
// argument stays as written. For formats fixed in code, use fmt::format.
std::string FormatTextWith(std::string_view format, std::span<const FormatArg> args);
std::string FormatTextWith(std::string_view format, std::initializer_list<FormatArg> args);
template <class... Args>
std::string FormatText(std::string_view format, const Args&... args) {
  return FormatTextWith(format, {FormatArg(args)...});
}

// The whole text must be the number, but for blanks around it.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// Keeps empty fields, so the empty text gives one.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(std::span<const std::string> fields, std::string_view separator);
std::string_view Trim(std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
inline bool Contains(std::string_view text, std::string_view piece) { return text.find(piece) != text.npos; }

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Malformed input becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
std::u32string ToUtf32(std::string_view text);
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(std::u32string_view text);

// Lengths as the services count them: UTF-16 code units, so that a character beyond the first plane
// counts twice.
size_t Utf16Length(std::string_view text);
// The characters of at most `count` units from unit `start`. A character whose two units would be split
// at either end is left out whole, so the answer is always valid UTF-8.
std::string Utf16Substring(std::string_view text, size_t start, size_t count = std::string_view::npos);

}  // namespace engine
