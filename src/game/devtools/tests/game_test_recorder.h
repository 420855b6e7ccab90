#pragma once

#include <functional>
#include <optional>

#include "game/devtools/tests/easy_log_writer.h"
#include "game/foundation/quarn_log.h"
#include "game/storage/statistics_manager.h"

namespace game {

struct GameTestArguments;

// Copies both logs into a test's "log.txt", and the statistics events into its "event.txt".
class GameTestRecorder final : public Referable, public IStatisticsReportHandle {
 public:
  // Opens both files. `onError` is called for each error of either log.
  GameTestRecorder(const GameTestArguments& arguments, std::function<void()> onError);

  // Starts copying both logs.
  void Listen();
  // Whatever comes after is ignored.
  void Close();

  void RecordEvent(const std::string& eventName, const ReportProperties& properties) override;
  void SetUserProperty(const ReportProperties& properties) override { RecordEvent("user_set", properties); }
  void AddUserProperty(const ReportProperties& properties) override { RecordEvent("user_add", properties); }

 private:
  void OnReceiveEngineLog(LogLevel level, std::string_view message);
  void OnLogCallback(const QuarnLog::Entry& entry);

  std::function<void()> onError;
  std::optional<EasyLogWriter> statEasyWriter;
  std::optional<EasyLogWriter> logEasyWriter;
};

}  // namespace game
