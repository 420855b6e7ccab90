// The text formats that come from data: holes such as "{0:P0}", and the ways to write a number.
#include "engine/core/maths.h"
#include "engine/core/strings.h"

namespace engine {
namespace {

// Bounds what a format from data can make us allocate.
constexpr int kMaxDigits = 99;

// The digits of a magnitude, with halves rounded up as a player expects.
std::string Fixed(double magnitude, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(magnitude * scale * (1 + 1e-15)) / scale;
  return fmt::format("{:.{}f}", std::isfinite(rounded) ? rounded : magnitude, decimals);
}

std::string Grouped(std::string digits) {
  for (int at = static_cast<int>(std::min(digits.find('.'), digits.size())) - 3; at > 0; at -= 3) {
    digits.insert(at, ",");
  }
  return digits;
}

// What rounds to zero has no sign.
std::string Signed(double number, const std::string& digits) {
  return number < 0 && digits.find_first_of("123456789") != digits.npos ? "-" + digits : digits;
}

std::optional<std::string> FormatStandard(double number, int64_t whole, std::string_view format) {
  const std::optional<int> given = ParseInt(format.substr(1));
  if (format.size() > 1 && (!given || *given < 0 || *given > kMaxDigits)) return std::nullopt;
  const int decimals = given.value_or(2);
  const uint64_t size = whole < 0 ? 0 - static_cast<uint64_t>(whole) : whole;
  switch (format[0] | 0x20) {
    case 'd': return Signed(number, fmt::format("{:0{}}", size, given.value_or(1)));
    case 'f': return Signed(number, Fixed(std::abs(number), decimals));
    case 'n': return Signed(number, Grouped(Fixed(std::abs(number), decimals)));
    case 'p': return Signed(number, Grouped(Fixed(std::abs(number) * 100, decimals))) + "%";
    case 'g': return given ? fmt::format("{:.{}g}", number, *given) : fmt::to_string(number);
    case 'x': {
      const std::string digits = fmt::format("{:0{}x}", static_cast<uint64_t>(whole), given.value_or(1));
      return format[0] == 'X' ? ToUpper(digits) : digits;
    }
    default: return std::nullopt;
  }
}

// One section of a picture: '0' is a digit, '#' one that may be left out, '%' scales, the rest is copied.
std::string FormatSection(double magnitude, std::string_view picture) {
  const size_t first = picture.find_first_of("0#.");
  if (first == picture.npos) return std::string(picture);
  const size_t end = std::max(picture.find_last_of("0#") + 1, first);
  const std::string_view places = picture.substr(first, end - first);
  const std::string_view wholePlaces = places.substr(0, places.find('.'));
  const std::string_view decimalPlaces = places.substr(std::min(wholePlaces.size() + 1, places.size()));

  const int decimals = std::min<int>(decimalPlaces.size(), kMaxDigits);
  const std::vector<std::string> halves =
      Split(Fixed(magnitude * (Contains(picture, "%") ? 100 : 1), decimals), '.');
  std::string whole = halves[0] == "0" ? "" : halves[0];
  std::string fraction = halves.size() > 1 ? halves[1] : "";
  const size_t leastWhole = std::ranges::count(wholePlaces, '0');
  if (whole.size() < leastWhole) whole.insert(0, leastWhole - whole.size(), '0');
  if (Contains(wholePlaces, ",")) whole = Grouped(whole);
  while (fraction.ends_with('0') && decimalPlaces[fraction.size() - 1] != '0') fraction.pop_back();
  return fmt::format("{}{}{}{}{}", picture.substr(0, first), whole, fraction.empty() ? "" : ".", fraction,
                     picture.substr(end));
}

// Sections are for positive numbers, negative ones and zero.
std::string FormatPicture(double number, std::string_view picture) {
  const std::vector<std::string> sections = Split(picture, ';');
  if (number == 0 && sections.size() > 2) return FormatSection(0, sections[2]);
  if (number < 0 && sections.size() > 1) return FormatSection(-number, sections[1]);
  return Signed(number, FormatSection(std::abs(number), sections[0]));
}

std::optional<std::string> FillHole(std::string_view hole, std::span<const FormatArg> args) {
  const std::string_view head = hole.substr(0, hole.find(':'));
  const std::string_view format = hole.substr(std::min(head.size() + 1, hole.size()));
  const size_t comma = head.find(',');
  const std::optional<int> index = ParseInt(head.substr(0, comma));
  const std::optional<int> width = comma == head.npos ? 0 : ParseInt(head.substr(comma + 1));
  if (!index || !width || *index < 0 || *index >= std::ssize(args)) return std::nullopt;
  const std::string text = FormatValue(args[*index], format);
  const int padding = Clamp(*width, -kMaxDigits, kMaxDigits);
  return padding < 0 ? fmt::format("{:<{}}", text, -padding) : fmt::format("{:>{}}", text, padding);
}

}  // namespace

std::string FormatValue(const FormatArg& arg, std::string_view format) {
  if (arg.kind == FormatArg::Kind::Text) return arg.text;
  const std::string shortest = arg.kind == FormatArg::Kind::Integer ? fmt::format("{}", arg.integer)
                               : arg.kind == FormatArg::Kind::Float
                                   ? fmt::format("{}", static_cast<float>(arg.number))
                                   : fmt::format("{}", arg.number);
  if (format.empty()) return shortest == "-0" ? "0" : shortest;

  // Through its shortest text, so that 0.145f rounds as 0.145 does.
  const double number = ParseDouble(shortest).value_or(0);
  if (!std::isfinite(number)) return shortest;
  const int64_t whole =
      arg.kind == FormatArg::Kind::Integer ? arg.integer : TruncateToInt64(std::round(number));
  const bool startsWithLetter = std::isalpha(static_cast<unsigned char>(format[0]));
  const auto standard = startsWithLetter ? FormatStandard(number, whole, format) : std::nullopt;
  return standard ? *standard : FormatPicture(number, format);
}

std::string FormatTextWith(std::string_view format, std::span<const FormatArg> args) {
  std::string result;
  while (!format.empty()) {
    const size_t close = format[0] == '{' ? format.find('}') : format.npos;
    std::optional<std::string> filled;
    if (format.starts_with("{{") || format.starts_with("}}")) {
      format.remove_prefix(1);
    } else if (close != format.npos) {
      filled = FillHole(format.substr(1, close - 1), args);
    }
    result.append(filled ? std::string_view(*filled) : format.substr(0, 1));
    format.remove_prefix(filled ? close + 1 : 1);
  }
  return result;
}

std::string FormatTextWith(std::string_view format, std::initializer_list<FormatArg> args) {
  return FormatTextWith(format, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace engine
