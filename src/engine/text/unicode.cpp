/*
 * Wraps ICU for lower-casing, collation, pinyin and line breaking. The break iterator, the
 * transliterator and one collator for each locale are built on first use and kept in function
 * statics. If ICU cannot build one, the function falls back to allowing every break, returning the
 * text unconverted or comparing bytes. The shared iterator and the collator map change during
 * calls without a lock, so calls must not overlap between threads.
 */
#include "engine/text/unicode.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace engine {
namespace {

icu::UnicodeString FromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8({text.data(), static_cast<int32_t>(text.size())});
}

icu::BreakIterator* LineBreaker() {
  static const std::unique_ptr<icu::BreakIterator> breaker = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::BreakIterator>(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
  }();
  return breaker.get();
}

}  // namespace

std::u16string LowerCaseUnits(std::string_view text) {
  const icu::UnicodeString source = FromUtf8(text);
  std::u16string units(source.length(), 0);
  // The simple mapping gives one unit for one unit and leaves surrogates alone, so index i means
  // the same place in source and result.
  for (int i = 0; i < source.length(); ++i) units[i] = static_cast<char16_t>(u_tolower(source[i]));
  return units;
}

int CollateTexts(std::string_view a, std::string_view b, const std::string& locale) {
  static std::map<std::string, std::unique_ptr<icu::Collator>> collators;
  UErrorCode status = U_ZERO_ERROR;
  // A locale that fails leaves a null entry here, so the next call tries it again.
  auto& collator = collators[locale];
  if (!collator) collator.reset(icu::Collator::createInstance(icu::Locale(locale.c_str()), status));
  return collator ? collator->compare(FromUtf8(a), FromUtf8(b), status) : a.compare(b);
}

std::string ChineseToPinyin(std::string_view text) {
  static const std::unique_ptr<icu::Transliterator> toPinyin = [] {
    UErrorCode status = U_ZERO_ERROR;
    // Han-Latin writes tone marks and Latin-ASCII strips them: "中" becomes "zhōng", then "zhong".
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  if (!toPinyin) return std::string(text);
  icu::UnicodeString converted = FromUtf8(text);
  toPinyin->transliterate(converted);
  std::string result;
  converted.toUTF8String(result);
  return result;
}

bool IsPunctuation(char32_t character) { return u_ispunct(static_cast<UChar32>(character)); }

std::vector<bool> LineBreaks(std::u32string_view text) {
  icu::BreakIterator* breaker = LineBreaker();
  std::vector<bool> breaks(text.size(), breaker == nullptr);
  if (!breaker) return breaks;
  icu::UnicodeString units;
  for (const char32_t point : text) units.append(static_cast<UChar32>(point));
  breaker->setText(units);
  int32_t unit = 0;
  // The iterator counts UTF-16 units, not characters: after an emoji of two units, character 1 is
  // looked up at unit 2.
  for (size_t i = 0; i < text.size(); unit += U16_LENGTH(text[i++])) breaks[i] = breaker->isBoundary(unit);
  return breaks;
}

std::string LanguageTag(const std::string& name) {
  icu::Locale locale(name.c_str());
  UErrorCode status = U_ZERO_ERROR;
  // Limited to Chinese, since likely subtags would turn a plain "en" into "en-Latn-US".
  if (std::string_view(locale.getLanguage()) == "zh") locale.addLikelySubtags(status);
  return locale.toLanguageTag<std::string>(status);
}

}  // namespace engine
