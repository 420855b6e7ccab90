/*
 * Keeps the play statistics and answers questions about them. A listener hands each statistics
 * notice to the single manager, which either counts it or turns it into an analytics event. A
 * counted value is checked against the item's definition and then goes into three tables, for
 * good, for the run and for the level, which differ in when they are cleared. The tables belong to
 * UserDataManager, and recording changes them in memory only, so what is counted lasts beyond the
 * process once Save has run.
 */
#include "engine/reflect/json.h"
#include "game/data/data_manager.h"
#include "game/data/settings/account_settings.h"
#include "game/foundation/events/overloaded.h"
#include "game/foundation/quarn_log.h"
#include "game/foundation/run_context.h"
#include "game/storage/statistics/statistics_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"

namespace game {
namespace {

constexpr double kPlayTimeUploadInterval = 600;  // Seconds.

StatisticsData& Data() { return UserDataManager::Statistics(); }

// Subscribes during static initialization. The manager is fetched inside the lambda, so it is
// built when first needed and not while other globals are still being set up.
const ListenerId kHearsStatistics = OnStatisticsNotice.Subscribe(
    [](const StatisticsNotice& notice) { StatisticsManager::Instance().HearStatisticsNotice(notice); });

}  // namespace

StatisticsManager& StatisticsManager::Instance() {
  static StatisticsManager instance;
  return instance;
}

void StatisticsManager::HearStatisticsNotice(const StatisticsNotice& notice) {
  std::visit(
      Overloaded{
          [this](const CountNotice& count) { CommonRecord(count.item, count.key1, count.key2, count.value); },
          [this](const BuyItemNotice& buy) { RecordBuyItem(buy.item, buy.priceType, buy.price); },
          [this](const SellItemNotice& sell) { RecordSellItem(sell.item, sell.price, sell.goldAfter); },
          [this](const UnlockRuneNotice& rune) {
            RecordUnlockRune(rune.rune, rune.currency, rune.cost, rune.source);
          },
          [this](const SelectFromThreeNotice& pick) {
            RecordSelectFromThree(pick.offered, pick.chosenIndex);
          },
          [this](const FusionRunesNotice& fusion) { ReportFusionRunes(fusion.consumed, fusion.created); },
          [this](const ReportNotice& report) { ReportEvent(report.eventName, report.properties); },
          [this](const ChangeSkillNotice& skill) {
            RecordChangeSkill(skill.data, skill.replace, skill.source);
          },
      },
      notice);
}

// Null when the settings are absent or do not list the item. If an item is listed twice, the first
// definition counts. The pointer leads into the settings' own list, so use it at once and do not
// keep it.
const RecordDefine* StatisticsManager::FindDefine(RecordItem item) {
  const StatisticsSetting* setting = DataManager::Instance().statisticsSetting;
  if (!setting) return nullptr;
  const auto found = std::ranges::find(setting->defines, item, &RecordDefine::item);
  return found == setting->defines.end() ? nullptr : &*found;
}

void StatisticsManager::Update(double realSeconds) {
  CommonRecord(RecordItem::PlayTimeInApp, {}, {}, realSeconds);
  if (const RunContext* run = RunContext::Current(); run && run->InGamePhase())
    CommonRecord(RecordItem::PlayTimeInGame, {}, {}, realSeconds);
  // Builds up across calls until UploadPlayTime sets it to zero: 599.5 and then 0.7 more sends
  // 600.2 in one go.
  unreportedPlayTime += realSeconds;
  if (unreportedPlayTime >= kPlayTimeUploadInterval) UploadPlayTime();
}

bool StatisticsManager::Save() { return UserDataManager::SaveStatistics(); }

void StatisticsManager::ResetData() {
  // The right side is built in full, with its copy of the achievements, before the assignment. All
  // three tables come out empty while the achievements survive.
  Data() = {.achievementsSaveData = Data().achievementsSaveData};
  Save();
}

void StatisticsManager::CommonRecord(RecordItem item, RecordSubKey key1, RecordSubKey key2, double value) {
  const RecordDefine* define = FindDefine(item);
  if (!define) return QuarnLog::Warning("Statistics", fmt::format("{} is not defined", item));
  for (RecordTable* table : {&Data().persistent, &Data().session, &Data().level})
    table->Record(*define, key1, key2, value);
}

double StatisticsManager::Query(RecordItem item, RecordSubKey key1, RecordSubKey key2,
                                RecordPeriod period) const {
  return Data().Of(period).Find(item, key1, key2).value_or(0);
}

int StatisticsManager::QueryInt(RecordItem item, RecordSubKey key1, RecordSubKey key2,
                                int defaultValue) const {
  // Reads the lasting table alone. The default stands in for a missing row, so a recorded zero is
  // still answered as zero.
  return TruncateToInt(Data().persistent.Find(item, key1, key2).value_or(defaultValue));
}

bool StatisticsManager::TryQueryInt(int& result, RecordItem item, RecordSubKey key1, RecordSubKey key2,
                                    int defaultValue) const {
  // True means that the item is defined, even if nothing was recorded for it yet. The result is
  // set either way.
  const bool isDefined = FindDefine(item) != nullptr;
  result = isDefined ? QueryInt(item, key1, key2, defaultValue) : defaultValue;
  return isDefined;
}

std::string StatisticsManager::ExportToJson() const {
  OrderedMap<std::string, double> totals;
  // Totals stores each value as a double, which std::get relies on: another held type would throw.
  for (const auto& [name, total] : Data().persistent.Totals()) totals[name] = std::get<double>(total);
  return ToJson(totals, /*indent=*/true);
}

void StatisticsManager::OnBeforeLevelStart(GameEntryType entryType) {
  // A loaded game keeps both tables and goes on counting, a new game clears both, and other
  // entries clear the level's alone.
  if (entryType != GameEntryType::LoadGame) Data().level.Clear();
  if (entryType == GameEntryType::NewGame) Data().session.Clear();
}

}  // namespace game
