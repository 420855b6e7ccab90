/*
 * Turns a client language, or its enumerator's name, into the language id that headers and pages
 * carry; the name overload finds the enumerator and hands it to the enum overload, so the switch
 * is the one table.
 */
#include "sdk/transport/webview/language_id_transformer.h"

namespace sdk {

std::string_view LanguageIdTransformer::ToLanguageId(ClientLanguage language) {
  switch (language) {
    case ClientLanguage::English: return "en";
    // Chinese without a script shares the simplified id.
    case ClientLanguage::Chinese:
    case ClientLanguage::ChineseSimplified: return "zh-Hans";
    case ClientLanguage::ChineseTraditional: return "zh-Hant";
    case ClientLanguage::Japanese: return "ja";
    case ClientLanguage::Russian: return "ru";
    case ClientLanguage::Korean: return "ko";
    case ClientLanguage::Spanish: return "es";
    case ClientLanguage::Portuguese: return "pt";
    case ClientLanguage::French: return "fr";
    case ClientLanguage::German: return "de";
    case ClientLanguage::Indonesian: return "id";
    case ClientLanguage::Polish: return "pl";
    case ClientLanguage::FarsiIran: return "fa-IR";
    case ClientLanguage::ArabicEgypt: return "ar-EG";
    case ClientLanguage::Vietnamese: return "vi";
    case ClientLanguage::Thai: return "th";
  }
  // Reached by a number outside the enumerators, such as 17 cast to ClientLanguage.
  return "en";
}

std::optional<std::string_view> LanguageIdTransformer::ToLanguageId(std::string_view languageName) {
  // The comparison is exact and case-sensitive: "Thai" gives "th", "thai" gives none.
  for (const ClientLanguage language : engine::EnumValues<ClientLanguage>())
    if (engine::EnumName(language) == languageName) return ToLanguageId(language);
  return std::nullopt;
}

}  // namespace sdk
