#pragma once

namespace engine {

// The UTF-16 units of a text, each lower-cased by itself.
std::u16string LowerCaseUnits(std::string_view text);

// Orders texts as a dictionary of the locale does ("en", "zh" for pinyin): below, at or above 0.
int CollateTexts(std::string_view a, std::string_view b, const std::string& locale);

// Chinese characters as pinyin syllables without tone marks, a blank between syllables; other text as it is.
std::string ChineseToPinyin(std::string_view text);

// Whether the character is punctuation, in any script: "，" and "." both are.
bool IsPunctuation(char32_t character);

// For each character, whether a line may start with it.
std::vector<bool> LineBreaks(std::u32string_view text);

// The tag of a locale: "pt_BR" gives "pt-BR". Chinese also gets the script that it implies: "zh-Hant-TW".
std::string LanguageTag(const std::string& locale);

}  // namespace engine
