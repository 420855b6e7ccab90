#pragma once

#include "game/foundation/events/statistics_events.h"
#include "game/foundation/types/flow_types.h"
#include "game/foundation/types/meta_types.h"
#include "game/foundation/types/power_up_types.h"
#include "game/foundation/types/record_types.h"

namespace game {

class BattleEntity;
struct ExperienceInfo;
struct GamePayableItem;
class IapData;
struct ItemData;
struct PowerUpData;
struct RuneData;
struct WeightPowerUp;

// Where analytics events go. The offline game has none.
class IStatisticsReportHandle {
 public:
  virtual ~IStatisticsReportHandle() = default;
  virtual void RecordEvent(const std::string& eventName, const ReportProperties& properties) = 0;
  virtual void SetUserProperty(const ReportProperties& properties) = 0;
  virtual void AddUserProperty(const ReportProperties& properties) = 0;
};

// Counts what the player does, for good, for the run and for the level; unlocks and achievements read that.
// It also words the game's analytics events, for whatever handles are registered.
class StatisticsManager {
 public:
  using RecordDefine = game::RecordDefine;

  static StatisticsManager& Instance();

  void Update(double realSeconds);
  bool Save();
  void ResetData();
  // Clearing a single item of one period is not offered: the developer's button calls this, and nothing
  // changes.
  void ClearItem(RecordItem /*item*/, RecordPeriod /*period*/) {}

  // ---- Counting. An item without a definition is logged and ignored.

  void CommonRecord(RecordItem item, RecordSubKey key1 = {}, RecordSubKey key2 = {}, double value = 0);
  double Query(RecordItem item, RecordSubKey key1 = {}, RecordSubKey key2 = {},
               RecordPeriod period = RecordPeriod::Persistent) const;
  int QueryInt(RecordItem item, RecordSubKey key1 = {}, RecordSubKey key2 = {}, int defaultValue = 0) const;
  // False for an item without a definition.
  bool TryQueryInt(int& result, RecordItem item, RecordSubKey key1 = {}, RecordSubKey key2 = {},
                   int defaultValue = 0) const;
  std::string ExportToJson() const;

  // ---- Moments of the application and of a run

  void OnAppStart();
  void OnAppEnd();
  void OnBeforeLevelStart(GameEntryType entryType);
  void RecordGameStart();
  void RecordGameEnd(GameEndType type, const BattleEntity* killer = nullptr,
                     GameQuitType quitType = GameQuitType::Unknown);
  void OnExperienceUpdate(const ExperienceInfo& experience);

  // ---- Events

  void AddReportHandle(std::shared_ptr<IStatisticsReportHandle> handle) {
    handles.push_back(std::move(handle));
  }
  // Until this, events wait for the player's consent.
  void TAEnableReport();
  void TALogin(const std::string& userId);
  void ReportEvent(const std::string& eventName, ReportProperties properties = {});

  void RecordLogEvent(const std::string& message);
  void ReportCurrencyChange(CurrencyType currency, int change, int balance, CurrencyChangeSource source);
  void RecordChangeSkill(const PowerUpData* data, const PowerUpData* replace, PowerUpSource source);
  void RecordSellItem(const ItemData& item, int price, int goldAfter);
  void RecordBuyItem(const ItemData& item, RecordSubKey priceType, int price);
  void RecordScrollChooseEvent(std::span<const WeightPowerUp> offered, int chosenIndex);
  void RecordSelectFromThree(std::span<const std::shared_ptr<ItemData>> offered, int chosenIndex);
  void RecordUnlockRune(const RuneData& rune, CurrencyType currency, int cost, CurrencyChangeSource source);
  // A page of the shop was opened.
  void RecordIapOpenPage(const std::string& pageName);
  void RecordIapPurchase(const IapData& item, int count, std::span<const GamePayableItem> prices);
  // A hero that was paid for; `entry` names where.
  void RecordUnlockCharacter(int characterId, std::span<const GamePayableItem> prices,
                             const std::string& entry);
  // Counts or reports a notice that the game raised (OnStatisticsNotice) with the member that it names.
  void HearStatisticsNotice(const StatisticsNotice& notice);
  void ReportFusionRunes(std::span<const std::shared_ptr<RuneData>> consumed, const RuneData& created);

  static std::string GetDateTimeString(DateTime time) { return time.Format("yyyy-MM-dd HH:mm:ss.fff"); }

 private:
  static const RecordDefine* FindDefine(RecordItem item);
  void SetUserProperties(const ReportProperties& properties);
  void UploadPlayTime();

  std::vector<std::shared_ptr<IStatisticsReportHandle>> handles;
  std::vector<std::pair<std::string, ReportProperties>> waitingEvents;
  bool reporting = false;
  double unreportedPlayTime = 0;
};

}  // namespace game
