// Collects log lines, from the host's system log when it can be read and from the engine's messages
// otherwise, and posts them in batches to a log server. Lines are cleared of credentials before they queue.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/host/host.h"
#include "sdk/kit/util/log_utils.h"

namespace sdk {

// The game's end of the host's log capture.
class LogcatListener {
 public:
  static constexpr std::string_view kNativeClass = "com.velkaro.logcollector.LogCollector";
  // The host's interface that this listener plays for the capture.
  static constexpr std::string_view kListenerInterface = "com.velkaro.logcollector.LogListener";
  using LogCallback = std::function<void(const std::string&)>;

  ~LogcatListener();

  bool canReadFromLogcat();
  void Start(std::vector<std::string> arguments = {});
  void Stop();
  // From the host's thread.
  void OnLogReceived(const std::string& log);

  LogCallback logMessageReceivedThreaded;

 private:
  // The host's capture, made on first use; this host reaches it through its class.
  engine::HostTarget& NativeObject();

  std::optional<engine::HostTarget> nativeObject;
  bool started = false;
};

class LogCollector {
 public:
  static constexpr double FLUSH_INTERVAL = 60.0;
  static constexpr size_t FLUSH_LINES = 500;

  struct LogPostResult {
    int err = 0;
    std::string msg;
  };

  LogCollector();
  ~LogCollector();  // Stops, and waits for the last upload.

  // Stops (the queued lines go to the previous server), then collects for this server and session.
  void Start(std::string serverPostURL, std::string sessionID);
  void Stop();
  void Label(std::string_view text);
  void ReceivedLog(std::string line);
  void ReceivedEngineLog(std::string_view line, std::string_view stackTrace, LogMessageType type);
  // Starts an upload of everything queued, unless one runs.
  void Flush();
  // Until the running upload, if any, has ended. For tests and shutdown.
  void WaitForFlush();

  static std::pair<std::optional<std::string>, std::string> Compress(std::string data);
  static std::string CompressGzip(std::string_view data);
  static std::string_view LogTypeToString(LogMessageType type);

 private:
  void postLogTextToServer(std::vector<std::string> lines, std::string url, std::string session);

  std::unique_ptr<LogcatListener> logcatListener;
  std::mutex queueLock;
  std::deque<std::string> logLines;
  std::chrono::steady_clock::time_point lastFlushTime;
  std::string serverURL;
  std::string sessionID;
  std::atomic<int> logId = 0;
  std::atomic<int> isFlushing = 0;
  std::mutex uploadLock;
  std::future<void> upload;
  engine::ListenerId engineListener{};
  bool listening = false;
};

}  // namespace sdk
