#pragma once

#include "game/storage/statistics/statistics_data.h"

namespace game {

// The book of achievements. Each is a goal for one statistic, and stays achieved once it was reached.
class AchievementManager {
 public:
  using AchievementDefine = game::AchievementDefine;

  // Catches up on whatever the account's statistics have reached already.
  void Init() { CompleteReached(); }
  void CheckCharacterWinningAchievements() { CompleteReached(); }
  bool IsAchieved(int id) const;
  // A status for every definition.
  AchievementsSaveData ExportData() const;

 private:
  void CompleteReached();
};

}  // namespace game
