#pragma once

#include "engine/reflect/described.h"

namespace game {

// The numbers are stored in the options.
ENGINE_ENUM(LanguageCode, English = 10, French = 14, German = 15, Japanese = 22, Korean = 23, Portuguese = 28,
            Russian = 30, Spanish = 34, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41,
            Unknown = 42);

// A language with its names and its rules for layout and punctuation. There is one shared instance for each
// code, so languages compare by address.
class Language {
 public:
  static const Language* GetLanguage(LanguageCode code);
  static const Language* Parse(LanguageCode code) { return GetLanguage(code); }
  // None when no language has that short key.
  static const Language* TryParse(std::string_view shortKey);
  static const Language* Sc() { return GetLanguage(LanguageCode::ChineseSimplified); }
  static const Language* En() { return GetLanguage(LanguageCode::English); }
  static std::vector<const Language*> GetAllSupportLanguages();

  // These three answer an empty text for a code that is not one of the eleven.
  static std::string SystemLanguageToLocalName(LanguageCode code);
  static std::string SystemLanguageToChineseName(LanguageCode code);
  static std::string SystemLanguageToKey(LanguageCode code);
  static LanguageCode KeyToSystemLanguage(std::string_view shortKey);
  static bool IsLanguageShortKey(std::string_view text) { return TryParse(text) != nullptr; }
  // The language of a locale such as "pt-BR".
  static LanguageCode OfLocale(std::string_view locale);

  std::string ToString() const;
  std::string GetLocalName() const { return SystemLanguageToLocalName(enumValue); }
  std::string GetChineseName() const { return SystemLanguageToChineseName(enumValue); }
  bool IsAiTranslated() const;
  bool IsZhongDistrict() const;
  bool IsLatinStyle() const;
  bool ShouldUseMidOrLongTextUI() const { return !IsZhongDistrict(); }
  bool ShouldUseLongTextUI() const { return !IsZhongDistrict() && enumValue != LanguageCode::English; }

  std::string GetNeutralCultureInfo() const;
  // The device's own locale when it is a variety of this language, else the neutral one.
  std::string GetProperCultureInfo() const;

  // The form that an ASCII punctuation mark takes in this language.
  std::string GetSymbol(char enSymbol, bool isLeft) const;
  std::string Wrap(char left, const std::string& text, char right) const;
  std::string WrapP(const std::string& text) const { return Wrap('(', text, ')'); }
  std::string WrapDQ(const std::string& text) const { return Wrap('"', text, '"'); }
  std::string WrapSB(const std::string& text) const { return Wrap('[', text, ']'); }
  std::string Connect(const std::string& first, const std::string& second) const;

  std::string shortKey;
  LanguageCode enumValue = LanguageCode::Unknown;
};

}  // namespace game
