// Name resolution over HTTP: when a distribution asks for it, the transport's connect step does not trust
// the device's resolver for the service host, and asks the host application, which asks a name-resolution
// service over HTTP, for the host's IPv4 addresses. Every lookup runs on one worker thread, so that the
// host calls never hold up the main thread, which drives the transfers.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sdk {

// The host class that answers lookups.
inline constexpr std::string_view kHttpDnsWrapperClass = "com.velkaro.sdk.wrapper.HttpDnsWrapper";

// The one worker thread of the lookups. Work queues in the order asked and runs one at a time.
class NoMainThreadRunner {
 public:
  static NoMainThreadRunner& Instance();

  // Starts the worker once; two first callers at the same moment still start one.
  void Init();
  // Runs the work on the worker; `done` gets its answer there, or none when the work threw.
  void RunAsync(std::function<std::optional<std::vector<std::string>>()> work,
                std::function<void(std::optional<std::vector<std::string>>)> done);
  // Ends the worker after the work in hand, and waits for it. Nothing in the game stops it.
  void Stop();
  // Stops the worker, once only.
  void Dispose();

  bool IsInit() const { return isInit; }

 private:
  NoMainThreadRunner() = default;
  void WorkerLoop();

  std::mutex lock;
  std::condition_variable taskAvailable;
  std::deque<std::function<void()>> taskQueue;
  std::thread workerThread;
  bool isRunning = true;
  bool isInit = false;
  std::atomic<bool> disposed = false;
};

class AndroidHttpDnsHelper {
 public:
  // Asks the host on the calling thread, attached for the call; the non-empty pieces of its answer.
  static std::optional<std::vector<std::string>> getIPsV4ByHost(const std::string& host);
  // Whether the host's class has answered; a host without it is asked again at the next lookup.
  static bool getDnsWrapper();
  static bool TryAttachToJvm();
  // Nothing calls it, so every lookup attaches the worker and detaches it again.
  static void InitMainThread();
};

class HttpDnsHelper {
 public:
  // The host's system level is above 25; asked once.
  static bool IsSupportedHttpDns();
  // Runs the lookup on the worker; `done` is called there.
  static void getIPsV4ByHost(std::string host,
                             std::function<void(std::optional<std::vector<std::string>>)> done);

 private:
  static bool GetOsVersionIsSupported();
};

class SafeDNSResolver {
 public:
  static bool IsOSSupported() { return HttpDnsHelper::IsSupportedHttpDns(); }
  // The addresses, in the host's order; none for any failure, a text that is no address included. `done`
  // is called on the resolver's worker.
  static void Resolve(std::string domain, std::function<void(std::optional<std::vector<std::string>>)> done);
  // Splits a host answer such as "1.2.3.4;;5.6.7.8;" and keeps the non-empty pieces.
  static std::vector<std::string> SplitAnswer(std::string_view answer);
  static bool IsIPv4Address(std::string_view text);
  // Either family: the host's answer is read as addresses of any kind.
  static bool IsIPAddress(std::string_view text);
};

}  // namespace sdk
