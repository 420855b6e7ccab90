// The end of a run reported to the game service, which answers with the run's awards. The report is journaled
// under the run's id before it goes out and its awards are paid once, here rather than by the run's screens,
// which may have gone by the time a slow answer comes; a start sends what is still outstanding again.
#include <nlohmann/json.hpp>

#include "engine/reflect/outside_json.h"
#include "game/foundation/async_helper.h"
#include "game/services/bridge/exchange_journal.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/clients/game_side_errors.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

// How often a report that waits for the disk looks whether it was written; the writing is tried again with
// the saves that could not be written.
constexpr float kRecordedLookSeconds = 0.5f;

std::string ReportText(const GameEndReport& report, const std::string& session) {
  return nlohmann::json{{"session", session},
                        {"isWin", report.isWin},
                        {"levelId", report.levelId},
                        {"exp", report.exp},
                        {"difficultyLevel", report.difficultyLevel},
                        {"totalSeconds", report.totalSeconds}}
      .dump();
}

// The journal's report of a run: by its id, or by the session's id that it was first sent for.
const PendingExchange* FindRun(const ExchangeJournal& journal, const std::string& owner,
                               const std::string& run) {
  if (const PendingExchange* same = journal.Find(run)) return same;
  for (const PendingExchange& exchange : journal.Outstanding(owner)) {
    if (exchange.kind != ExchangeKind::RunEnd) continue;
    const nlohmann::json request = engine::ParseOutsideJson(exchange.request);
    if (request.is_object() && request.value("session", "") == run) return journal.Find(exchange.id);
  }
  return nullptr;
}

GameEndReport ReportOf(const PendingExchange& exchange) {
  const nlohmann::json json = engine::ReadOutsideJson(exchange.request);
  return {.isWin = json.value("isWin", false),
          .levelId = json.value("levelId", 0),
          .exp = json.value("exp", 0.0f),
          .difficultyLevel = json.value("difficultyLevel", 1),
          .totalSeconds = json.value("totalSeconds", 0.0f),
          .runId = exchange.id};
}

}  // namespace

GamePropertyItem QVSDKPlatform::ConvertQVItem(const sdk::duskmere::GamePropertyItem& item) {
  return {static_cast<GamePropertyType>(static_cast<int>(item.Type)), item.Value1, item.Value2, nullptr};
}

Task<Result<GameEndResult, Failure<VerifyErrorCode>>> QVSDKPlatform::OnGameEndAsync(GameEndReport report) {
  // The saves of the run go up now, whatever becomes of the report.
  TryUploadCloudSave(true);
  int code = static_cast<int>(VerifyErrorCode::Unknown);
  std::exception_ptr failure;
  try {
    if (!QVSDK || !QVSDK->GameSave) throw std::runtime_error("the game service is not connected");
    ExchangeJournal& journal = ExchangeJournal::Instance();
    if (!report.runId.empty()) {
      // Sent again, a run's report is the one first sent, whatever its session holds by now.
      if (const PendingExchange* earlier = FindRun(journal, ExchangeOwner(), report.runId)) {
        report = ReportOf(*earlier);
      } else {
        // A run's id is never another run's, so a run paid for already that ends again (resumed from a save
        // made before its end) is answered as it was the first time, and pays nothing more.
        journal.Hold({report.runId, ExchangeKind::RunEnd, ExchangeOwner(), ReportText(report, report.runId)});
      }
      // A report that the disk has not taken waits for it, held in memory: sent first and lost with the game,
      // it would be booked by the service and never paid. The player is told of the disk as of any save.
      if (!journal.IsRecorded(report.runId)) {
        LogWarning("The report of run {} waits until the disk takes it", report.runId);
        while (ExchangeJournal::Instance().Find(report.runId) &&
               !ExchangeJournal::Instance().IsRecorded(report.runId))
          co_await AsyncHelper::DelayRealtimeAsync(kRecordedLookSeconds);
        if (!ExchangeJournal::Instance().IsRecorded(report.runId))
          throw std::runtime_error("the report was dropped before the disk took it");
        LogInfo("The report of run {} is journaled and goes out", report.runId);
      }
    }
    const sdk::duskmere::GameEndInfo info{
        .IsWin = report.isWin,
        .LevelId = report.levelId,
        .Exp = static_cast<int>(report.exp),
        .DifficultyLevel = report.difficultyLevel,
        .TotalSeconds = report.totalSeconds,
        .RunId = report.runId.empty() ? std::nullopt : std::optional(report.runId)};
    // Not a secret either: the soak kills a game a moment after this line, while the answer may be on its
    // way.
    LogInfo("The report of run {} goes out", report.runId.empty() ? "without an id" : report.runId);
    const sdk::duskmere::GameEndResult reply = co_await QVSDK->GameSave->GameEndAsync(info);
    GameEndResult result;
    for (const sdk::duskmere::GamePropertyItem& item :
         reply.Rewards.value_or(std::vector<sdk::duskmere::GamePropertyItem>{}))
      result.awards.push_back(ConvertQVItem(item));
    const auto grant = [&result] {
      for (const GamePropertyItem& award : result.awards) award.AddToPlayer(CurrencyChangeSource::GameAward);
    };
    if (report.runId.empty()) {
      grant();
    } else {
      result.alreadyPaid = !journal.ApplyOnce(report.runId, grant);
    }
    co_return result;
  } catch (const sdk::tamsett::ApiException& error) {
    if (error.Result) code = error.Result->Error;
    failure = std::current_exception();
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  LogError("Verify GameEnd Error: {}", EnumText(static_cast<VerifyErrorCode>(code)));
  co_return Failure<VerifyErrorCode>(static_cast<VerifyErrorCode>(code), failure);
}

Task<bool> QVSDKPlatform::FinishRunEnd(PendingExchange exchange) {
  const Result<GameEndResult, Failure<VerifyErrorCode>> answered =
      co_await OnGameEndAsync(ReportOf(exchange));
  if (!answered.IsOk()) co_return false;
  if (!answered.Data()->alreadyPaid) {
    LogInfo("A run's awards reached the account late: {} of them", answered.Data()->awards.size());
    pendingAwards.insert(pendingAwards.end(), answered.Data()->awards.begin(), answered.Data()->awards.end());
  }
  co_return true;
}

}  // namespace game
