#pragma once

#include <string>

#include "engine/core/clock.h"

namespace game {

class Language;

// Dates as every screen shows them: in the short form of the culture that the texts are in, from a local
// date and time ("12/30/2026 3:05 PM", "2026/12/30 15:05"). One form, so that two screens never disagree.
std::string ShortDateTimeText(engine::DateTime local);
// The date alone: "12/30/2026", "2026/12/30"; in the form of another language than the current one when one
// is given.
std::string ShortDateText(engine::DateTime local, const Language* language = nullptr);
// Whether a date stands for no end at all: the services give the largest date they can write for that.
bool IsEndless(engine::DateTime time);

}  // namespace game
