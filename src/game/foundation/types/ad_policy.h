#pragma once

#include "game/foundation/types/meta_types.h"
#include "game/prelude.h"

namespace game {

// The advertisement views that are left today at one place of the game.
struct AdCounter {
  ENGINE_RECORD(AdCounter)

  DateTime lastLocalTime;  // Of the last refill or view.
  int lastCount = 0;
};

// The daily allowance of views at one place of the game.
struct AdPolicy {
  ENGINE_RECORD(AdPolicy)

  // Whether a day has begun since `last`, days beginning `dayStartHour` hours after midnight.
  static bool IsAcrossDay(DateTime now, DateTime last, int dayStartHour);
  void UpdateCounter(AdCounter& counter, DateTime now) const;

  AdScene scene = AdScene::None;
  std::string name;
  int refreshDayHour = 0;
  int maxCount = 0;
};

}  // namespace game
