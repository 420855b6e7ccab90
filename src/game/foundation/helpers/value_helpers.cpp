/*
 * Translates the older text settings into the renderer's own and keeps the names shown for
 * enumeration members. The conversions are plain mappings without state, each with a result for
 * values it does not list. SetEnumInpectorName and GetEnumInpectorName share one table that lasts
 * as long as the program, so a name has to be set before it is asked for to have an effect.
 */
#include "game/foundation/helpers/value_helpers.h"

namespace game::CommonFunctions {
namespace {

// By enumeration, then by member.
OrderedMap<const engine::EnumInfo*, OrderedMap<std::string, std::string>>& InspectorNames() {
  // Built on the first call, so names can be registered even during static initialisation. The key
  // is the address of the EnumInfo, so setting and looking up must use the same object.
  static OrderedMap<const engine::EnumInfo*, OrderedMap<std::string, std::string>> names;
  return names;
}

}  // namespace

bool ConvertTextHorizontalWrap(HorizontalWrapMode overflow) { return overflow == HorizontalWrapMode::Wrap; }

TextVerticalOverflow ConvertVerticalWrapMode(VerticalWrapMode verticalOverflow) {
  // Anything other than Truncate counts as Overflow.
  return verticalOverflow == VerticalWrapMode::Truncate ? TextVerticalOverflow::Truncate
                                                        : TextVerticalOverflow::Overflow;
}

TextFontStyle ConvertTextFontStyle(FontStyle fontStyle) {
  switch (fontStyle) {
    case FontStyle::Normal: return TextFontStyle::Normal;
    case FontStyle::Bold: return TextFontStyle::Bold;
    case FontStyle::Italic: return TextFontStyle::Italic;
    case FontStyle::BoldAndItalic: return TextFontStyle::BoldItalic;
  }
  // Reached only by a value outside the four named styles, such as one cast from an integer.
  LogWarning("Unhandled font style {}", EnumText(fontStyle));
  return TextFontStyle::Normal;
}

engine::Alignment ConvertTextAnchor(TextAnchor textAnchor) {
  using engine::Alignment;
  switch (textAnchor) {
    case TextAnchor::UpperLeft: return Alignment::TopLeft;
    case TextAnchor::UpperCenter: return Alignment::Top;
    case TextAnchor::UpperRight: return Alignment::TopRight;
    case TextAnchor::MiddleLeft: return Alignment::Left;
    case TextAnchor::MiddleCenter: return Alignment::Center;
    case TextAnchor::MiddleRight: return Alignment::Right;
    case TextAnchor::LowerLeft: return Alignment::BottomLeft;
    case TextAnchor::LowerCenter: return Alignment::Bottom;
    case TextAnchor::LowerRight: return Alignment::BottomRight;
  }
  // An anchor outside the nine named ones is centred, without a warning.
  return Alignment::Center;
}

std::string GetEnumInpectorName(const engine::EnumInfo& type, std::string_view valueStr) {
  if (const auto* members = InspectorNames().Find(&type)) {
    if (const std::string* shown = members->Find(std::string(valueStr))) return *shown;
  }
  return std::string(valueStr);
}

void SetEnumInpectorName(const engine::EnumInfo& type, std::string_view valueStr, std::string shown) {
  // Setting a name again for the same member replaces the earlier one.
  InspectorNames()[&type][std::string(valueStr)] = std::move(shown);
}

}  // namespace game::CommonFunctions
