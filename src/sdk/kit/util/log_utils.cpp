#include "sdk/kit/util/log_utils.h"

#include <fstream>
#include <regex>
#include <set>
#include <system_error>

#include "engine/core/crypto.h"
#include "sdk/kit/util/file_util.h"

namespace sdk {
namespace {

struct Cache {
  std::mutex logLock;  // Guards logStr.
  std::string logStr;
  std::atomic<int64_t> hasCacheCount = 0;
  std::atomic<int64_t> MAX_LOG_SIZE = LogUtils::kDefaultMaxLogSize;
  std::atomic<int> cacheInterval = 0;
  std::atomic<bool> isWriting = false;
  std::atomic<bool> writerRunning = false;
  bool isLogCacheEnable = false;

  std::mutex stateLock;  // Guards the writer's start and stop, the cancellation and the completion.
  // Stops the writer; its wait between steps ends at once.
  struct CancellationSource {
    std::condition_variable signal;
    bool requested = false;
  } cts;
  // Set by the writer whichever way it ends, and while none has started; a stop waits for it.
  struct CompletionSignal {
    std::condition_variable signal;
    bool set = true;
  } tcs;
  std::thread writer;
  engine::ListenerId listener{};
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::mutex& ModuleLock() {
  static std::mutex lock;
  return lock;
}
// Modules without an entry log.
std::map<std::string, bool, std::less<>> moduleState;
// The switch of the one-argument ShowLog; nothing turns it on.
std::atomic<bool> _enabled = false;

std::mutex& SecretLock() {
  static std::mutex lock;
  return lock;
}
std::set<std::string>& Secrets() {
  static std::set<std::string> secrets;
  return secrets;
}

// Twice the UTF-16 length of the text, as the cache counts its size.
int64_t CountedSize(std::string_view text) {
  int64_t units = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;
    units += byte >= 0xF0 ? 2 : 1;
  }
  return 2 * units;
}

}  // namespace

LogMessageType LogMessageTypeOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error: return LogMessageType::Error;
    case engine::LogLevel::Warning: return LogMessageType::Warning;
    case engine::LogLevel::Info: return LogMessageType::Log;
  }
  return LogMessageType::Log;
}

void LogUtils::SetLogEnbale(const std::string& moduleName, bool state) {
  const std::scoped_lock locked(ModuleLock());
  moduleState[moduleName] = state;
}

void LogUtils::ShowLog(const std::string& moduleName, std::string_view msg) {
  {
    const std::scoped_lock locked(ModuleLock());
    const auto found = moduleState.find(moduleName);
    if (found != moduleState.end() && !found->second) return;
  }
  engine::LogInfo("[MT] {} {}", moduleName, msg);
}

void LogUtils::ShowLog(std::string_view msg) {
  if (_enabled) engine::LogInfo("{}", msg);
}

void LogUtils::AddSecret(std::string value) {
  if (value.size() < 4) return;
  const std::scoped_lock locked(SecretLock());
  Secrets().insert(std::move(value));
}

std::string LogUtils::Scrub(std::string_view line) {
  std::string text(line);
  {
    const std::scoped_lock locked(SecretLock());
    for (const std::string& secret : Secrets()) {
      for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) {
        text.replace(at, secret.size(), "***");
      }
    }
  }
  static const std::regex bearer(R"((Bearer\s+)[^\s",;]+)", std::regex::icase);
  static const std::regex named(
      R"(((?:token|password|passwd|pwd|secret|authorization|android_?id|device_?id|credential|sdklogindetail)["']?\s*[:=]\s*["']?)([^"'\s,;&}]+))",
      std::regex::icase);
  text = std::regex_replace(text, bearer, "$1***");
  return std::regex_replace(text, named, "$1***");
}

engine::Path LogUtils::logPath() { return FileUtil::PersistentDataPath() / "mt"; }
engine::Path LogUtils::backupPath() { return FileUtil::PersistentDataPath() / "mt_last"; }

bool LogUtils::IsLogCacheEnabled() {
  Cache& cache = TheCache();
  const std::scoped_lock locked(cache.stateLock);
  return cache.isLogCacheEnable;
}

void LogUtils::StartLogCache(int cacheInterval, int64_t cacheSize) {
  Cache& cache = TheCache();
  cache.cacheInterval = cacheInterval;
  cache.MAX_LOG_SIZE = cacheSize;
  const std::scoped_lock locked(cache.stateLock);
  if (cache.isLogCacheEnable) {
    engine::LogInfo("[MT] LogCache Has Enabled");
    return;
  }
  cache.isLogCacheEnable = true;
  try {
    std::error_code error;
    if (std::filesystem::exists(logPath(), error)) {
      std::filesystem::remove(backupPath(), error);
      std::filesystem::rename(logPath(), backupPath(), error);
      if (error) throw std::system_error(error, "keeping the last log cache");
    }
    cache.listener = engine::OnLog().Subscribe([](engine::LogLevel level, std::string_view message) {
      HandleLog(message, "", LogMessageTypeOf(level));
    });
    cache.cts.requested = false;
    cache.tcs.set = false;
    if (cache.writer.joinable()) cache.writer.join();
    cache.writerRunning = true;
    cache.writer = std::thread(&LogUtils::WriteLogToFile);
  } catch (const std::exception& error) {
    cache.writerRunning = false;
    engine::LogError("[MT] starting the log cache: {}", error.what());
  }
}

void LogUtils::WriteLogToFile() {
  Cache& cache = TheCache();
  // Every way out leaves the writer stopped and no step under way, so a cache started again writes again.
  struct Ended {
    Cache& cache;
    ~Ended() {
      cache.isWriting = false;
      cache.writerRunning = false;
      {
        const std::scoped_lock locked(cache.stateLock);
        cache.tcs.set = true;
      }
      cache.tcs.signal.notify_all();
    }
  } ended{cache};
  try {
    for (;;) {
      if (!cache.isWriting.exchange(true)) {
        std::string text;
        {
          const std::scoped_lock locked(cache.logLock);
          text.swap(cache.logStr);
        }
        const int64_t n = CountedSize(text);
        if (cache.hasCacheCount + n >= cache.MAX_LOG_SIZE) {
          {
            const std::scoped_lock locked(cache.stateLock);
            cache.cts.requested = true;
          }
          engine::LogInfo("[MT] Has Cache Limit.hasCacheCount:{}log.Length:{}MAX_LOG_SIZE:{}",
                          cache.hasCacheCount.load(), n, cache.MAX_LOG_SIZE.load());
          return;
        }
        if (n >= 1) {
          std::ofstream out(logPath(), std::ios::binary | std::ios::app);
          out << engine::Base64Encode({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
          out.flush();
          if (!out) throw std::runtime_error("cannot write " + logPath().string());
          cache.hasCacheCount += n;
        }
        cache.isWriting = false;
      }
      std::unique_lock locked(cache.stateLock);
      if (cache.cts.signal.wait_for(locked, std::chrono::milliseconds(cache.cacheInterval.load()),
                                    [&] { return cache.cts.requested; })) {
        engine::LogWarning("[MT] Waiting cancelled.");
        return;
      }
    }
  } catch (const std::exception& error) {
    engine::LogWarning("[MT] Write operation cancelled.{}", error.what());
  }
}

void LogUtils::WaitForCompletion() {
  Cache& cache = TheCache();
  std::unique_lock locked(cache.stateLock);
  cache.tcs.signal.wait(locked, [&] { return cache.tcs.set; });
}

void LogUtils::StopLogCache() {
  Cache& cache = TheCache();
  std::thread writer;
  {
    const std::scoped_lock locked(cache.stateLock);
    if (!cache.isLogCacheEnable) return;
    cache.cts.requested = true;
    engine::OnLog().Unsubscribe(cache.listener);
    cache.isLogCacheEnable = false;
    writer = std::move(cache.writer);
  }
  cache.cts.signal.notify_all();
  WaitForCompletion();
  if (writer.joinable()) writer.join();
  const std::scoped_lock locked(cache.logLock);
  cache.logStr.clear();
}

void LogUtils::ClearLogCache() {
  StopLogCache();
  WaitForCompletion();
  std::error_code error;
  for (const engine::Path& path : {logPath(), backupPath()}) {
    std::filesystem::remove(path, error);
    if (error) engine::LogWarning("Exception occurred when trying to clear log cache: {}", error.message());
  }
}

void LogUtils::HandleLog(std::string_view logString, std::string_view stackTrace, LogMessageType) {
  Cache& cache = TheCache();
  // With no writer nothing would ever drain the buffer.
  if (!cache.writerRunning) return;
  const std::string line = Scrub(logString);
  const std::string trace = Scrub(stackTrace);
  const std::scoped_lock locked(cache.logLock);
  cache.logStr += line;
  cache.logStr += '\n';
  cache.logStr += trace;
  cache.logStr += '\n';
}

}  // namespace sdk
