#pragma once

#include <string>

#include "engine/core/clock.h"

namespace game {

// Dates as every screen shows them: in the short form of the culture that the texts are in, from a local
// date and time ("12/30/2026 3:05 PM", "2026/12/30 15:05"). One form, so that two screens never disagree.
std::string ShortDateTimeText(engine::DateTime local);
// The date alone: "12/30/2026", "2026/12/30".
std::string ShortDateText(engine::DateTime local);
// Whether a date stands for no end at all: the services give the largest date they can write for that.
bool IsEndless(engine::DateTime time);

}  // namespace game
