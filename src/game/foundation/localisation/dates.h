#pragma once

#include <string>

#include "engine/core/clock.h"

namespace game {

class Language;

// Dates in the forms of the culture that the texts are in, from a local date and time. The short date and
// time: "12/30/2026 3:05 PM", "2026/12/30 15:05".
std::string ShortDateTimeText(engine::DateTime local);
// The general date and time, to the second: "12/30/2026 3:05:09 PM", "2026/12/30 15:05:09".
std::string GeneralDateTimeText(engine::DateTime local);
// The date alone: "12/30/2026", "2026/12/30"; in the form of another language than the current one when one
// is given.
std::string ShortDateText(engine::DateTime local, const Language* language = nullptr);

}  // namespace game
