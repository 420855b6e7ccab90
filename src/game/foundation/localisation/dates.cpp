/*
 * Writes local dates and times either year first with a 24-hour clock, for Chinese, or month first
 * with AM and PM for every other culture. The two functions with a time take their date part from
 * ShortDateText, and both parts consult the same current culture.
 */
#include "game/foundation/localisation/dates.h"

#include <fmt/format.h>

#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"

namespace game {
namespace {

constexpr int kHoursOnTheDial = 12;

bool InChinese(const Language* language = nullptr) {
  // A given language decides alone; the current texts are not consulted. The prefix test accepts
  // regional forms such as "zh-CN".
  if (language) return language->GetProperCultureInfo().starts_with("zh");
  const MultiLanguage* texts = MultiLanguage::Instance();
  // Without a MultiLanguage instance the answer is no, which selects the month-first form.
  return texts && texts->Culture().starts_with("zh");
}

}  // namespace

std::string ShortDateTimeText(engine::DateTime local) {
  const engine::DateTime::Calendar at = local.ToCalendar();
  if (InChinese()) return fmt::format("{} {}:{:02}", ShortDateText(local), at.hour, at.minute);
  // Hours 0 and 12 both show as 12: 0:05 becomes 12:05 AM, and 15:05 becomes 3:05 PM.
  const int hour = at.hour % kHoursOnTheDial == 0 ? kHoursOnTheDial : at.hour % kHoursOnTheDial;
  return fmt::format("{} {}:{:02} {}", ShortDateText(local), hour, at.minute,
                     at.hour < kHoursOnTheDial ? "AM" : "PM");
}

std::string GeneralDateTimeText(engine::DateTime local) {
  const engine::DateTime::Calendar at = local.ToCalendar();
  if (InChinese())
    return fmt::format("{} {}:{:02}:{:02}", ShortDateText(local), at.hour, at.minute, at.second);
  const int hour = at.hour % kHoursOnTheDial == 0 ? kHoursOnTheDial : at.hour % kHoursOnTheDial;
  return fmt::format("{} {}:{:02}:{:02} {}", ShortDateText(local), hour, at.minute, at.second,
                     at.hour < kHoursOnTheDial ? "AM" : "PM");
}

std::string ShortDateText(engine::DateTime local, const Language* language) {
  const engine::DateTime::Calendar at = local.ToCalendar();
  if (InChinese(language)) return fmt::format("{}/{}/{}", at.year, at.month, at.day);
  return fmt::format("{}/{}/{}", at.month, at.day, at.year);
}

}  // namespace game
