#include "sdk/kit/util/log_collector.h"

#include <fmt/format.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/crypto.h"
#include "engine/host/host.h"
#include "engine/reflect/outside_json.h"
#include "sdk/kit/util/kit_http.h"

namespace sdk {
namespace {

// A small number per thread, in the order threads first log.
int ThreadNumber() {
  static std::atomic<int> next = 1;
  thread_local const int number = next++;
  return number;
}

std::string LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  return text;
}

engine::HostValue CallCapture(const engine::HostTarget& capture, std::string_view method,
                              std::vector<engine::HostValue> args = {}) {
  return engine::Host::Get().Call(capture, method, std::move(args));
}

}  // namespace

LogcatListener::~LogcatListener() {
  Stop();
  nativeObject.reset();
}

engine::HostTarget& LogcatListener::NativeObject() {
  if (!nativeObject) nativeObject = engine::HostTarget::Class(std::string(kNativeClass));
  return *nativeObject;
}

bool LogcatListener::canReadFromLogcat() {
  try {
    return engine::HostFlag(CallCapture(NativeObject(), "canReadFromLogcat"));
  } catch (const std::exception& error) {
    engine::LogWarning("[MT] the host's log capture: {}", engine::LogText(error));
    return false;
  }
}

void LogcatListener::Start(std::vector<std::string> arguments) {
  try {
    CallCapture(NativeObject(), "Start", {std::string(kListenerInterface), std::move(arguments)});
    started = true;
  } catch (const std::exception& error) {
    engine::LogWarning("[MT] starting the host's log capture: {}", engine::LogText(error));
  }
}

void LogcatListener::Stop() {
  if (!nativeObject || !std::exchange(started, false)) return;
  try {
    CallCapture(*nativeObject, "Stop");
  } catch (const std::exception& error) {
    engine::LogWarning("[MT] stopping the host's log capture: {}", engine::LogText(error));
  }
}

void LogcatListener::OnLogReceived(const std::string& log) {
  if (logMessageReceivedThreaded) logMessageReceivedThreaded(log);
}

LogCollector::LogCollector() : lastFlushTime(std::chrono::steady_clock::now()) {}

LogCollector::~LogCollector() {
  Stop();
  WaitForFlush();
}

void LogCollector::Start(std::string serverPostURL, std::string session) {
  Stop();
  {
    const std::scoped_lock locked(queueLock);
    serverURL = std::move(serverPostURL);
    sessionID = std::move(session);
  }
  if (!logcatListener) logcatListener = std::make_unique<LogcatListener>();
  if (logcatListener->canReadFromLogcat()) {
    logcatListener->logMessageReceivedThreaded = [this](const std::string& line) { ReceivedLog(line); };
    logcatListener->Start();
  } else {
    engine::OnLog().Unsubscribe(engineListener);
    engineListener = engine::OnLog().Subscribe([this](engine::LogLevel level, std::string_view message) {
      ReceivedEngineLog(message, "", LogMessageTypeOf(level));
    });
    listening = true;
  }
}

void LogCollector::Stop() {
  if (logcatListener) {
    logcatListener->Stop();
    logcatListener->logMessageReceivedThreaded = nullptr;
  }
  if (std::exchange(listening, false)) engine::OnLog().Unsubscribe(engineListener);
  Flush();
}

void LogCollector::Label(std::string_view text) {
  ReceivedLog(fmt::format("[{}] {} L {}", ThreadNumber(), LocalNow(), text));
}

void LogCollector::ReceivedEngineLog(std::string_view line, std::string_view stackTrace,
                                     LogMessageType type) {
  std::string text = fmt::format("[{}] {} {} {}", ThreadNumber(), LocalNow(), LogTypeToString(type), line);
  if (type != LogMessageType::Log && !stackTrace.empty()) {
    text += '\n';
    text += stackTrace;
  }
  ReceivedLog(std::move(text));
}

void LogCollector::ReceivedLog(std::string line) {
  bool due = false;
  {
    const std::scoped_lock locked(queueLock);
    logLines.push_back(LogUtils::Scrub(line));
    due = logLines.size() > FLUSH_LINES ||
          std::chrono::steady_clock::now() - lastFlushTime > std::chrono::duration<double>(FLUSH_INTERVAL);
  }
  if (due) Flush();
}

void LogCollector::Flush() {
  if (isFlushing.exchange(1) == 1) return;
  std::vector<std::string> batch;
  std::string url, session;
  {
    // The batch goes where the collector pointed when it was taken: a Start that follows at once
    // must not send the previous server's lines to the next one.
    const std::scoped_lock locked(queueLock);
    lastFlushTime = std::chrono::steady_clock::now();
    batch.assign(std::make_move_iterator(logLines.begin()), std::make_move_iterator(logLines.end()));
    logLines.clear();
    url = serverURL;
    session = sessionID;
  }
  if (batch.empty() || url.empty()) {
    isFlushing = 0;
    return;
  }
  const std::scoped_lock locked(uploadLock);
  upload = std::async(std::launch::async, [this, batch = std::move(batch), url = std::move(url),
                                           session = std::move(session)]() mutable {
    postLogTextToServer(std::move(batch), std::move(url), std::move(session));
    isFlushing = 0;
  });
}

void LogCollector::WaitForFlush() {
  std::future<void> running;
  {
    const std::scoped_lock locked(uploadLock);
    running = std::move(upload);
  }
  if (running.valid()) running.wait();
}

std::string LogCollector::CompressGzip(std::string_view data) {
  const engine::Bytes packed =
      engine::GzipCompress({reinterpret_cast<const uint8_t*>(data.data()), data.size()});
  return {packed.begin(), packed.end()};
}

std::pair<std::optional<std::string>, std::string> LogCollector::Compress(std::string data) {
  if (data.size() > 499) return {"gzip", CompressGzip(data)};
  return {std::nullopt, std::move(data)};
}

std::string_view LogCollector::LogTypeToString(LogMessageType type) {
  switch (type) {
    case LogMessageType::Error: return "E";
    case LogMessageType::Assert: return "A";
    case LogMessageType::Warning: return "W";
    case LogMessageType::Log: return "I";
    case LogMessageType::Exception: return "E";
  }
  return "V";
}

void LogCollector::postLogTextToServer(std::vector<std::string> lines, std::string url, std::string session) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  auto [encoding, data] = Compress(std::move(text));
  const std::string batchId = std::to_string(++logId);

  for (int attemptsLeft = 3; attemptsLeft > 0;) {
    --attemptsLeft;
    engine::HttpRequest request{.method = "POST", .url = url, .body = data};
    request.headers.Set("Content-Type", "text/plain");
    request.headers.Set("LOG-ID", batchId);
    request.headers.Set("SESSION-ID", session);
    if (encoding) request.headers.Set("Content-Encoding", *encoding);
    const auto pause = [&] {
      std::this_thread::sleep_for(std::chrono::milliseconds((5 - attemptsLeft) * 113));
    };
    try {
      engine::HttpOutcome outcome = SendAndWait(std::move(request));
      if (outcome.error) {
        switch (outcome.error->Kind()) {
          case engine::HttpErrorKind::Name:
          case engine::HttpErrorKind::Connect:
          case engine::HttpErrorKind::Transfer: pause(); continue;
          default: return;  // A refusal of this batch: it is dropped.
        }
      }
      if (!outcome.response->IsSuccess()) return;
      if (outcome.response->body.empty()) continue;
      const nlohmann::json reply = engine::ReadOutsideJson(outcome.response->body);
      if (reply.is_null()) continue;
      const LogPostResult result{.err = reply.value("err", 0), .msg = reply.value("msg", std::string())};
      if (result.err != 0) engine::LogInfo("failed post to log server, err {}: {}", result.err, result.msg);
      return;
    } catch (const std::exception& error) {
      engine::LogInfo("[MT] log upload: {}", engine::LogText(error));
      pause();
    }
  }
  engine::LogInfo("Failed to upload log {} to {}/{}, log Lost", batchId, url, session);
}

}  // namespace sdk
