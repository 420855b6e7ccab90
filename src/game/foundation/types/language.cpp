/*
 * Answers questions about a language from one constant table, searched by code, short key or
 * culture name. GetLanguage turns a code into its shared Language object, which holds just the
 * short key and the code; names, culture and translation status are looked up again in the table
 * on each call. Layout and punctuation rules depend on the code alone, with the two Chinese
 * variants, Japanese and Korean as the special cases.
 */
#include "game/foundation/types/language.h"

#include "engine/platform/window.h"
#include "engine/text/unicode.h"

namespace game {
namespace {

struct LanguageInfo {
  LanguageCode code = LanguageCode::Unknown;
  std::string_view shortKey{}, localName{}, chineseName{}, culture{};
  bool isHumanTranslated = false;
};

// The short key and the culture are separate names and can differ: Vietnamese is "vn" as a key but
// "vi" as a culture. GetAllSupportLanguages returns the languages in the order of these rows.
constexpr LanguageInfo languageInfos[] = {
    {LanguageCode::English, "en", "English", "英语", "en", true},
    {LanguageCode::ChineseSimplified, "sc", "简体中文", "简体中文", "zh-Hans", true},
    {LanguageCode::ChineseTraditional, "tc", "繁体中文", "繁体中文", "zh-Hant", true},
    {LanguageCode::Russian, "ru", "Русский", "俄语", "ru", true},
    {LanguageCode::German, "de", "Deutsch", "德语", "de", false},
    {LanguageCode::French, "fr", "Français", "法语", "fr", false},
    {LanguageCode::Japanese, "ja", "日本語", "日语", "ja", true},
    {LanguageCode::Korean, "ko", "한국어", "韩语", "ko", true},
    {LanguageCode::Spanish, "es", "Español", "西班牙语", "es", true},
    {LanguageCode::Portuguese, "pt", "Português", "葡萄牙语", "pt", true},
    {LanguageCode::Vietnamese, "vn", "Tiếng Việt", "越南语", "vi", true},
};

// A miss gives a default entry with code Unknown, empty texts and isHumanTranslated false, so
// callers can read a field without checking first.
LanguageInfo FindInfo(auto matches) {
  const auto* found = std::ranges::find_if(languageInfos, matches);
  return found == std::end(languageInfos) ? LanguageInfo() : *found;
}

LanguageInfo InfoOf(LanguageCode code) {
  return FindInfo([code](const LanguageInfo& info) { return info.code == code; });
}

}  // namespace

const Language* Language::GetLanguage(LanguageCode code) {
  static std::map<LanguageCode, Language> cachedInfos;
  // Entries of a std::map stay where they are when others are added, so the returned pointers
  // remain valid. Unknown gets an entry too, with an empty short key.
  return &cachedInfos.try_emplace(code, Language{SystemLanguageToKey(code), code}).first->second;
}

const Language* Language::TryParse(std::string_view shortKey) {
  const LanguageCode code = KeyToSystemLanguage(shortKey);
  return code == LanguageCode::Unknown ? nullptr : GetLanguage(code);
}

std::vector<const Language*> Language::GetAllSupportLanguages() {
  std::vector<const Language*> all;
  for (const LanguageInfo& info : languageInfos) all.push_back(GetLanguage(info.code));
  return all;
}

std::string Language::SystemLanguageToLocalName(LanguageCode code) {
  return std::string(InfoOf(code).localName);
}

std::string Language::SystemLanguageToChineseName(LanguageCode code) {
  return std::string(InfoOf(code).chineseName);
}

std::string Language::SystemLanguageToKey(LanguageCode code) { return std::string(InfoOf(code).shortKey); }

LanguageCode Language::KeyToSystemLanguage(std::string_view shortKey) {
  return FindInfo([shortKey](const LanguageInfo& info) { return info.shortKey == shortKey; }).code;
}

LanguageCode Language::OfLocale(std::string_view locale) {
  return FindInfo([locale](const LanguageInfo& info) {
           // The added dash makes the match end at a subtag: "pt-BR" starts with "pt-" and is
           // Portuguese, while a longer code that merely begins with "pt" is not.
           return locale == info.culture || locale.starts_with(std::string(info.culture) + '-');
         })
      .code;
}

std::string Language::ToString() const { return engine::EnumText(enumValue); }

bool Language::IsAiTranslated() const { return !InfoOf(enumValue).isHumanTranslated; }

bool Language::IsZhongDistrict() const {
  return enumValue == LanguageCode::ChineseSimplified || enumValue == LanguageCode::ChineseTraditional;
}

bool Language::IsLatinStyle() const {
  return !IsZhongDistrict() && enumValue != LanguageCode::Japanese && enumValue != LanguageCode::Korean;
}

std::string Language::GetNeutralCultureInfo() const { return std::string(InfoOf(enumValue).culture); }

std::string Language::GetProperCultureInfo() const {
  const std::string device = engine::LanguageTag(engine::SystemLocale());
  // On a "pt-BR" device Portuguese yields "pt-BR", while German yields its plain "de".
  return OfLocale(device) == enumValue ? device : GetNeutralCultureInfo();
}

std::string Language::GetSymbol(char enSymbol, bool isLeft) const {
  static const std::map<char, std::string> kFullWidth = {{'(', "（"}, {')', "）"}, {',', "，"}, {'.', "。"},
                                                         {':', "："}, {'?', "？"}, {'[', "【"}, {']', "】"}};
  if (!IsZhongDistrict()) return {enSymbol};
  const bool isSimplified = enumValue == LanguageCode::ChineseSimplified;
  // The ASCII quote marks look the same on both sides, so isLeft picks the opening or closing
  // form. Brackets already differ by character and ignore it.
  if (enSymbol == '"') return isSimplified ? (isLeft ? "“" : "”") : (isLeft ? "「" : "」");
  if (enSymbol == '\'') return isSimplified ? (isLeft ? "‘" : "’") : (isLeft ? "『" : "』");
  const auto found = kFullWidth.find(enSymbol);
  // Marks without a full-width form come back unchanged.
  return found == kFullWidth.end() ? std::string{enSymbol} : found->second;
}

std::string Language::Wrap(char left, const std::string& text, char right) const {
  return GetSymbol(left, /*isLeft=*/true) + text + GetSymbol(right, /*isLeft=*/false);
}

std::string Language::Connect(const std::string& first, const std::string& second) const {
  // The space goes in even if one of the texts is empty.
  return first + (IsLatinStyle() ? " " : "") + second;
}

}  // namespace game
