// The kit's own log lines, switchable per module, and a file cache that keeps the engine's messages in the
// persistent folder ("mt", the run before in "mt_last"), one Base64 text per write step. Whatever reaches
// the cache or the log collector is first cleared of credentials (Scrub).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/event.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace sdk {

// The kinds of log message, as the collector and the cache letter them.
enum class LogMessageType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
LogMessageType LogMessageTypeOf(engine::LogLevel level);

class LogUtils {
 public:
  static constexpr int64_t kDefaultMaxLogSize = 0xA00000;

  static void SetLogEnbale(const std::string& moduleName, bool state);
  // "[MT] module message", unless the module was switched off.
  static void ShowLog(const std::string& moduleName, std::string_view msg);
  // Only while the kit's own switch is on, which nothing turns on.
  static void ShowLog(std::string_view msg);

  // Starts the writer, every cacheInterval ms, up to cacheSize bytes; the interval and size apply at once
  // even when it already runs.
  static void StartLogCache(int cacheInterval, int64_t cacheSize);
  // Ends the writer and waits for it; what it had not written is lost.
  static void StopLogCache();
  // Stops, and deletes both cache files.
  static void ClearLogCache();
  static void HandleLog(std::string_view logString, std::string_view stackTrace, LogMessageType type);
  static bool IsLogCacheEnabled();

  static engine::Path logPath();
  static engine::Path backupPath();

  // A value that must never be written anywhere, such as a session token or a device id; lines that hold it
  // show "***" in its place. Values shorter than four characters are not kept.
  static void AddSecret(std::string value);
  // The line with every known secret, every "Bearer ..." and the value after a credential's name (token,
  // password, secret, authorization, device or Android id, credential, login detail) masked.
  static std::string Scrub(std::string_view line);

 private:
  static void WriteLogToFile();
  // Until the writer has ended, or at once when none runs.
  static void WaitForCompletion();
};

}  // namespace sdk
