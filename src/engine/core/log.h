#pragma once

#include <fmt/format.h>

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/event.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Writes to standard error, unless the level is below the threshold or the same problem was just written, and
// tells the listeners either way.
void WriteLog(LogLevel level, std::string_view message);
void SetLogThreshold(LogLevel lowestPrinted);

// What a listener itself logs is printed but not sent round again.
Event<LogLevel, std::string_view>& OnLog();

template <class... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... args) {
  WriteLog(LogLevel::Info, fmt::vformat(format, fmt::make_format_args(args...)));
}
template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
  WriteLog(LogLevel::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
}
// An error is always a defect: sound play logs none, and tests fail on one.
template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
  WriteLog(LogLevel::Error, fmt::vformat(format, fmt::make_format_args(args...)));
}

// An error whose own text may quote what a server sent, and with it a token or a password: what the log
// shows of it is its summary alone, such as its status and code.
class QuotesReply {
 public:
  virtual std::string LogSummary() const = 0;

 protected:
  ~QuotesReply() = default;
};

// What the log may show of an error: the summary of one that quotes a reply, the text of any other.
std::string LogText(const std::exception& error);
std::string LogText(std::exception_ptr error);

// Logs the error by its LogText.
void LogException(std::string_view where, std::exception_ptr error = std::current_exception());

// The safety net around one update or callback: logs what it throws, and answers whether it ran to its end.
template <class Function>
bool Guarded(std::string_view where, Function&& function) {
  try {
    function();
    return true;
  } catch (...) {
    LogException(where);
    return false;
  }
}

// The same for a walk over many, whose place is named only once something has failed there.
template <class Where, class Function>
  requires std::is_invocable_r_v<std::string_view, Where>
bool Guarded(Where&& where, Function&& function) {
  try {
    function();
    return true;
  } catch (...) {
    LogException(where());
    return false;
  }
}

}  // namespace engine
