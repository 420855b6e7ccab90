/*
 * Turns a host name into checked IP addresses by asking the Android host application from one
 * background worker. Resolve hands the name to HttpDnsHelper, which starts the worker if needed
 * and queues the call. The worker attaches itself to the Java VM, splits the host's text and
 * passes the pieces through Resolve's check to the caller's callback. A std::exception from the
 * lookup reaches that callback as an empty optional. The runner's lock guards the queue and the
 * run flag; wrapperLock guards wrapperFound.
 */
#include "sdk/transport/rpc/safe_dns.h"

#include <arpa/inet.h>

#include <sstream>

#include "engine/host/host.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk {

namespace {

constexpr int kLowestSupportedSdk = 26;

std::mutex wrapperLock;
bool wrapperFound = false;
// A default id equals that of no running thread, so until InitMainThread stores one,
// TryAttachToJvm treats every caller as a thread to attach.
std::atomic<std::thread::id> mainThreadId{};

std::string ThreadIdText() {
  std::ostringstream text;
  text << std::this_thread::get_id();
  return text.str();
}

}  // namespace

NoMainThreadRunner& NoMainThreadRunner::Instance() {
  static NoMainThreadRunner* runner = new NoMainThreadRunner();  // Runs for the whole process.
  return *runner;
}

void NoMainThreadRunner::Init() {
  const std::scoped_lock locked(lock);
  // Asked again under the lock, so that two first lookups start one worker.
  if (isInit) return;
  // The runner is never destroyed, so a worker still waiting for work does not hold the process at its end.
  workerThread = std::thread([this] { WorkerLoop(); });
  isInit = true;
}

void NoMainThreadRunner::RunAsync(std::function<std::optional<std::vector<std::string>>()> work,
                                  std::function<void(std::optional<std::vector<std::string>>)> done) {
  {
    const std::scoped_lock locked(lock);
    taskQueue.push_back([work = std::move(work), done = std::move(done)] {
      std::optional<std::vector<std::string>> answer;
      try {
        answer = work();
      } catch (const std::exception& error) {
        LogHelper::Instance().LogError(fmt::format("name lookup failed: {}", error.what()));
      }
      // Outside the try, so an exception from the callback is not logged as a failed lookup and
      // cannot cause a second call; WorkerLoop catches it.
      done(std::move(answer));
    });
  }
  taskAvailable.notify_one();
}

void NoMainThreadRunner::Stop() {
  {
    const std::scoped_lock locked(lock);
    // Set under the lock, or the worker could test the flag, miss the notification and then wait
    // for good. Tasks still queued are dropped without their callbacks being called.
    isRunning = false;
  }
  taskAvailable.notify_all();
  // A callback may call Stop on the worker itself, and a thread that joins itself gets an
  // exception.
  if (workerThread.joinable() && workerThread.get_id() != std::this_thread::get_id()) workerThread.join();
}

void NoMainThreadRunner::Dispose() {
  if (disposed.exchange(true)) return;
  Stop();
}

void NoMainThreadRunner::WorkerLoop() {
  std::unique_lock locked(lock);
  while (isRunning) {
    if (taskQueue.empty()) {
      // A wake-up may be spurious or come from Stop, so the loop tests the flag and the queue
      // again.
      taskAvailable.wait(locked);
      continue;
    }
    auto task = std::move(taskQueue.front());
    taskQueue.pop_front();
    // Released while the task runs, so that callers, the task's own callback included, can queue
    // more work without blocking.
    locked.unlock();
    try {
      task();
    } catch (const std::exception& error) {
      LogHelper::Instance().LogError(fmt::format("name lookup worker: {}", error.what()));
    }
    locked.lock();
  }
}

// True obliges the caller to detach the thread afterwards; the recorded main thread gets false and
// so is never detached here.
bool AndroidHttpDnsHelper::TryAttachToJvm() {
  if (std::this_thread::get_id() == mainThreadId.load()) return false;
  try {
    return engine::Host::Get().AttachCurrentThread();
  } catch (const std::exception&) {
    return false;
  }
}

void AndroidHttpDnsHelper::InitMainThread() { mainThreadId = std::this_thread::get_id(); }

bool AndroidHttpDnsHelper::getDnsWrapper() {
  const std::scoped_lock locked(wrapperLock);
  return wrapperFound;
}

std::optional<std::vector<std::string>> AndroidHttpDnsHelper::getIPsV4ByHost(const std::string& host) {
  const bool attached = TryAttachToJvm();
  std::optional<std::vector<std::string>> addresses;
  try {
    const engine::HostValue answer = engine::Host::Get().Call(
        engine::HostTarget::Class(std::string(kHttpDnsWrapperClass)), "getIPsV4ByHost", {host});
    addresses = SafeDNSResolver::SplitAnswer(engine::HostText(answer));
    // Taken only after the host has answered, so getDnsWrapper never waits for a lookup in
    // progress.
    const std::scoped_lock locked(wrapperLock);
    wrapperFound = true;
  } catch (const std::exception& error) {
    LogHelper::Instance().LogError(fmt::format("getIPsV4ByHost failed: {}", error.what()));
  }
  if (attached) engine::Host::Get().DetachCurrentThread();
  return addresses;
}

bool HttpDnsHelper::GetOsVersionIsSupported() {
  const bool attached = AndroidHttpDnsHelper::TryAttachToJvm();
  bool supported = false;
  try {
    const engine::HostValue level = engine::Host::Get().Call(
        engine::HostTarget::Class("android.os.Build$VERSION"), "SDK_INT", {}, engine::HostAccess::GetField);
    supported = engine::HostInteger(level) >= kLowestSupportedSdk;
  } catch (const std::exception&) {
    supported = false;
  }
  if (attached) engine::Host::Get().DetachCurrentThread();
  return supported;
}

bool HttpDnsHelper::IsSupportedHttpDns() {
  // A failed read counts as unsupported, and that result too is kept for the life of the process.
  static const bool supported = GetOsVersionIsSupported();
  return supported;
}

void HttpDnsHelper::getIPsV4ByHost(std::string host,
                                   std::function<void(std::optional<std::vector<std::string>>)> done) {
  NoMainThreadRunner::Instance().Init();
  LogHelper::Instance().Log("getIPsV4ByHost 线程ID" + ThreadIdText());
  NoMainThreadRunner::Instance().RunAsync(
      [host = std::move(host)] {
        LogHelper::Instance().Log("线程ID" + ThreadIdText());
        return AndroidHttpDnsHelper::getIPsV4ByHost(host);
      },
      std::move(done));
}

void SafeDNSResolver::Resolve(std::string domain,
                              std::function<void(std::optional<std::vector<std::string>>)> done) {
  HttpDnsHelper::getIPsV4ByHost(std::move(domain), [done = std::move(done)](auto addresses) {
    if (!addresses || addresses->empty()) return done(std::nullopt);
    std::string joined;
    for (const std::string& address : *addresses) joined += (joined.empty() ? "" : ",") + address;
    LogHelper::Instance().Log("Get ips:\n" + joined);
    for (const std::string& address : *addresses)
      if (!IsIPAddress(address)) return done(std::nullopt);
    done(std::move(addresses));
  });
}

std::vector<std::string> SafeDNSResolver::SplitAnswer(std::string_view answer) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= answer.size()) {
    const size_t end = std::min(answer.find(';', start), answer.size());
    if (end > start) pieces.emplace_back(answer.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

bool SafeDNSResolver::IsIPv4Address(std::string_view text) {
  in_addr address{};
  // inet_pton needs a terminated string, which a view does not promise, hence the copy. It gives 1
  // only for a full dotted quad, so "1.2.3" fails.
  return inet_pton(AF_INET, std::string(text).c_str(), &address) == 1;
}

bool SafeDNSResolver::IsIPAddress(std::string_view text) {
  in6_addr address{};
  return IsIPv4Address(text) || inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

}  // namespace sdk
