/*
 * Compares the defined goals with the account's statistics and records the reached ones in the
 * save data. CompleteReached sets the flag and never clears it, so repeated checks do not report
 * an achievement again while that data stays loaded.
 */
#include "game/storage/achievement_manager.h"

#include "game/data/data_manager.h"
#include "game/data/settings/account_settings.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"

namespace game {
namespace {

// Without achievement data the span is empty, so nothing is completed and the export holds no
// statuses.
std::span<const AchievementDefine> Defines() {
  const AchievementData* data = DataManager::Instance().achievementData;
  return data ? data->defines : std::span<const AchievementDefine>();
}

auto& Statuses() { return UserDataManager::Statistics().achievementsSaveData.statuses; }

bool IsReached(const AchievementDefine& define) {
  RecordSubKey key1, key2;
  key1.value = define.key1;
  key2.value = define.key2;
  return StatisticsManager::Instance().Query(define.item, key1, key2) >= define.goal;
}

}  // namespace

bool AchievementManager::IsAchieved(int id) const { return Statuses().GetOr(id).achieved; }

AchievementsSaveData AchievementManager::ExportData() const {
  AchievementsSaveData data;
  for (const AchievementDefine& define : Defines()) data.statuses[define.id].achieved = IsAchieved(define.id);
  return data;
}

void AchievementManager::CompleteReached() {
  for (const AchievementDefine& define : Defines()) {
    if (IsAchieved(define.id) || !IsReached(define)) continue;
    // Set before the report, so that a check set off by reporting would already find it achieved.
    Statuses()[define.id].achieved = true;
    StatisticsManager::Instance().ReportEvent("achievement_event", {{"achievement", define.key}});
  }
}

}  // namespace game
