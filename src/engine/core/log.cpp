/*
 * Prints log lines to standard error, subject to a threshold and a filter for repeats, then passes
 * each message to the listeners unless they are already being told of one. Exceptions are turned
 * into text by LogText before they take the same path through WriteLog.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {

LogLevel threshold = LogLevel::Warning;
bool tellingListeners = false;

// A fault in an update would otherwise print its line every frame.
bool IsRecentRepeat(std::string_view message) {
  // A ring of hashes. A hit does not renew its slot, so a repeating message prints again once 32
  // others have been recorded after it.
  static std::array<size_t, 32> recent;
  static size_t next = 0;
  const size_t hash = std::hash<std::string_view>()(message);
  if (std::ranges::find(recent, hash) != recent.end()) return true;
  recent[next++ % recent.size()] = hash;
  return false;
}

}  // namespace

void WriteLog(LogLevel level, std::string_view message) {
  static constexpr std::array kPrefixes{"info", "warning", "error"};
  // Info and lines below the threshold stop before the repeat check, so they take no slot in its
  // ring.
  if (level >= threshold && (level == LogLevel::Info || !IsRecentRepeat(message))) {
    // Not fmt::print, which throws when standard error is closed.
    std::fputs(fmt::format("{}: {}\n", kPrefixes[static_cast<int>(level)], message).c_str(), stderr);
  }
  if (std::exchange(tellingListeners, true)) return;
  // Guarded logs a listener's exception through WriteLog; the flag, still set, keeps that from
  // reaching the listeners again.
  Guarded("a log listener", [&] { OnLog()(level, message); });
  tellingListeners = false;
}

void SetLogThreshold(LogLevel lowestPrinted) { threshold = lowestPrinted; }

Event<LogLevel, std::string_view>& OnLog() {
  static auto* event = new Event<LogLevel, std::string_view>;  // Statics log on their way out.
  return *event;
}

std::string LogText(const std::exception& error) {
  if (const auto* quoting = dynamic_cast<const QuotesReply*>(&error)) return quoting->LogSummary();
  return error.what();
}

std::string LogText(std::exception_ptr error) {
  if (!error) return "no error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return LogText(exception);
  } catch (...) {
  }
  return "unknown exception";
}

void LogException(std::string_view where, std::exception_ptr error) {
  LogError("{}: {}", where, LogText(error));
}

}  // namespace engine
