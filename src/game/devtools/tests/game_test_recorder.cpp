/*
 * Turns what a test run emits into records, through two EasyLogWriter objects that the constructor
 * opens and Close drops. Listen subscribes to both logs; each entry then passes through its
 * handler into logEasyWriter, and errors call onError before they are written. Statistics events
 * arrive through RecordEvent, which does not depend on Listen. Close has to end the subscriptions
 * before it drops the writers, because the log handlers use logEasyWriter without testing it.
 */
#include "game/devtools/tests/game_test_recorder.h"

#include "game/devtools/tests/game_test_arguments.h"

namespace game {

GameTestRecorder::GameTestRecorder(const GameTestArguments& arguments, std::function<void()> onError)
    : onError(std::move(onError)),
      statEasyWriter(arguments.StatFilePath()),
      logEasyWriter(arguments.LogFilePath()) {}

void GameTestRecorder::Listen() {
  OnLog().Subscribe(this,
                    [this](LogLevel level, std::string_view message) { OnReceiveEngineLog(level, message); });
  QuarnLog::callback.Subscribe(this, [this](const QuarnLog::Entry& entry) { OnLogCallback(entry); });
}

void GameTestRecorder::Close() {
  ExpireRefs();  // Ends both subscriptions.
  statEasyWriter.reset();
  logEasyWriter.reset();
}

void GameTestRecorder::RecordEvent(const std::string& eventName, const ReportProperties& properties) {
  // Statistics calls come straight from outside and not through a subscription that Close could
  // end, so a late one is dropped here.
  if (!statEasyWriter) return;
  statEasyWriter->WritePropertyRaw("event", eventName);
  statEasyWriter->WritePropertyRaw("record_time", StatisticsManager::GetDateTimeString(Clock::UtcNow()));
  statEasyWriter->WriteProperty("properties", properties);
  statEasyWriter->WriteElementEnd();
}

void GameTestRecorder::OnReceiveEngineLog(LogLevel level, std::string_view message) {
  static constexpr std::array kNames{"Log", "Warning", "Error"};
  if (level == LogLevel::Error) onError();
  logEasyWriter->WriteData({{"type", std::string(kNames[static_cast<int>(level)])},
                            {"message", std::string(message)},
                            {"stackTrace", std::string()}});
}

void GameTestRecorder::OnLogCallback(const QuarnLog::Entry& entry) {
  using enum QuarnLog::LogType;
  // Indexed by the numeric value of LogType, so the names must stay in the order of that enum.
  static constexpr std::array kNames{"Log",       "Warning",       "Error",    "Assert",
                                     "Exception", "HighlightInfo", "DebugInfo"};
  if (entry.type == Error || entry.type == Assert || entry.type == Exception) onError();
  ReportProperties properties{{"type", std::string(kNames[static_cast<int>(entry.type)])},
                              {"tag", std::string(entry.tag)},
                              {"message", std::string(entry.message)},
                              {"file", std::string(entry.place.file_name())}};
  // A place that the compiler could not name has neither.
  if (*entry.place.function_name() || entry.place.line() != 0) {
    properties["member"] = std::string(entry.place.function_name());
    properties["line"] = static_cast<int>(entry.place.line());
  }
  logEasyWriter->WriteData(properties);
}

}  // namespace game
