// The service's language names and the language ids that headers and pages carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/described.h"

namespace sdk {

ENGINE_ENUM(ClientLanguage, English = 0, Chinese = 1, ChineseSimplified = 2, ChineseTraditional = 3,
            Japanese = 4, Russian = 5, Korean = 6, Spanish = 7, Portuguese = 8, French = 9, German = 10,
            Indonesian = 11, Polish = 12, FarsiIran = 13, ArabicEgypt = 14, Vietnamese = 15, Thai = 16);

class LanguageIdTransformer {
 public:
  // Such as "zh-Hans" for ChineseSimplified, "fa-IR" for FarsiIran.
  static std::string_view ToLanguageId(ClientLanguage language);
  // None for a name that is no client language, such as "Italian".
  static std::optional<std::string_view> ToLanguageId(std::string_view languageName);
};

}  // namespace sdk
