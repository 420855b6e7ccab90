// What the online services cost: a menu frame while many requests wait on a slow peer against one without
// them, and a typed call through the whole stack against the same request with bare libcurl. Each pair runs
// in one program, on one peer, so their ratio is what to read; the frames come first, before thousands of
// requests have been through the heap.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "bench_engine.h"
#include "engine/core/application.h"
#include "engine/core/main_thread.h"
#include "engine/scene/scenes.h"
#include "game/ui/panels/ui_controller.h"
#include "sdk/clients/time_client.h"
#include "sdk/transport/rpc/rpc_client.h"
#include "support/service_peer.h"

namespace game {
namespace {

using service_peer::Chain;

constexpr int kWaitingRequests = 50;
constexpr auto kPeerDelay = std::chrono::milliseconds(2000);

struct Services {
  service_peer::ScopedPeer peer;
  std::shared_ptr<sdk::HttpRPCTransport> transport;
  std::unique_ptr<sdk::TimeClient> time;

  Services() {
    StartEngineOnce();
    sdk::TransportSettings::Install(
        {.TrustedRootCertHashes = {peer->RootThumbprint()},
         .makerDomain = peer->MakerDomain(),
         .connectRedirects = {{.host = peer->MakerDomain(), .toHost = "127.0.0.1", .toPort = peer->Port()}}});
    transport =
        std::make_shared<sdk::HttpRPCTransport>("https://" + peer->MakerDomain() + "/", std::nullopt, false,
                                                sdk::CertificateValidationPolicy::ValidateVelkaroHosts);
    time = std::make_unique<sdk::TimeClient>("", transport->InternalClient);
  }
};

Services& TheServices() {
  static Services services;
  return services;
}

// Frames run back to back, as the headless game runs them, until the answer has come.
template <class T>
bool RunFramesUntilDone(const engine::Task<T>& task) {
  for (int frame = 0; frame < 100000 && task.IsPending(); ++frame) Application::RunFrame();
  return !task.IsPending() && !task.IsFaulted();
}

// Notes when the call's own continuation ran.
engine::Task<bool> TimedCall(engine::Task<sdk::UtcNowResponse> call,
                             std::shared_ptr<std::chrono::steady_clock::time_point> ended) {
  try {
    co_await call;
  } catch (const std::exception&) {
    co_return false;
  }
  *ended = std::chrono::steady_clock::now();
  co_return true;
}

constexpr int kSettlingFrames = 600;

// The menu, once its opening movements have played out, so that both frames meet the same screen.
bool OpenMenu() {
  StartEngineOnce();
  static bool opened = false;
  if (opened && Scenes::Current() == "menu") return true;
  opened = true;
  Scenes::Load("menu");
  for (int frame = 0; frame < 3600 && Scenes::IsLoading(); ++frame) Application::RunFrame();
  for (int frame = 0; frame < 3600; ++frame) {
    if (UIController::Instance() && UIController::Instance()->CurrentPanel()) {
      for (int settling = 0; settling < kSettlingFrames; ++settling) Application::RunFrame();
      return true;
    }
    Application::RunFrame();
  }
  return false;
}

void FrameWithoutRequests(benchmark::State& state) {
  TheServices();
  if (!OpenMenu()) return state.SkipWithError("no menu");
  for (auto _ : state) Application::RunFrame();
}
BENCHMARK(FrameWithoutRequests)->Unit(benchmark::kMicrosecond)->MinTime(1)->Repetitions(3);

// Fifty requests wait on the peer for two seconds each; whichever ends is sent again, so that fifty wait
// throughout.
void FrameWithRequests(benchmark::State& state) {
  Services& services = TheServices();
  if (!OpenMenu()) return state.SkipWithError("no menu");
  services.peer->QueueFault("/Time/UtcNow", {.delay = kPeerDelay, .times = 1'000'000});
  std::vector<engine::Task<sdk::UtcNowResponse>> waiting;
  for (int i = 0; i < kWaitingRequests; ++i) waiting.push_back(services.time->UtcNowAsync());
  int ended = 0;
  for (auto _ : state) {
    Application::RunFrame();
    for (auto& request : waiting) {
      if (request.IsPending()) continue;
      ++ended;
      request = services.time->UtcNowAsync();
    }
  }
  services.peer->ClearFaults();
  state.counters["ended"] = ended;
  for (auto& request : waiting) RunFramesUntilDone(request);
}
BENCHMARK(FrameWithRequests)->Unit(benchmark::kMicrosecond)->MinTime(1)->Repetitions(3);

// The typed call, waited for as the game waits for one: the main thread sleeps on its connections until the
// reply comes and runs the continuation there, as the frame limiter's wait does, and as bare libcurl sleeps
// in poll. Frames run back to back would spin through that time, which no frame loop of the game does while a
// reply is awaited (a window's limiter sleeps, and a headless game keeps to the real clock).
void ServiceRequest(benchmark::State& state) {
  Services& services = TheServices();
  if (!OpenMenu()) return state.SkipWithError("no menu");
  if (!RunFramesUntilDone(services.time->UtcNowAsync()))
    return state.SkipWithError("the peer did not answer");
  constexpr auto kLongestWait = std::chrono::milliseconds(100);
  for (auto _ : state) {
    const engine::Task<sdk::UtcNowResponse> call = services.time->UtcNowAsync();
    for (int wait = 0; wait < 100 && call.IsPending(); ++wait) engine::WaitForMainThreadPosts(kLongestWait);
    if (call.IsPending() || call.IsFaulted()) return state.SkipWithError("a request failed");
  }
}
BENCHMARK(ServiceRequest)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1)->Repetitions(3);

// The typed call as a player's game makes it: sent from a frame of the menu, with the frames held to 60 a
// second as the window's limiter holds them, timed from the send until its continuation has run. A reply that
// the limiter sleeps through would wait for the next frame; taken up in the wait, it costs its own time
// alone.
void PacedServiceRequest(benchmark::State& state) {
  Services& services = TheServices();
  if (!OpenMenu()) return state.SkipWithError("no menu");
  if (!RunFramesUntilDone(services.time->UtcNowAsync()))
    return state.SkipWithError("the peer did not answer");
  using SteadyClock = std::chrono::steady_clock;
  constexpr std::chrono::duration<double> kFrame(1.0 / 60);
  engine::FramePacer pacer;
  std::vector<double> took;
  for (auto _ : state) {
    const SteadyClock::time_point sent = SteadyClock::now();
    auto ended = std::make_shared<SteadyClock::time_point>();
    const engine::Task<bool> call = TimedCall(services.time->UtcNowAsync(), ended);
    for (int frame = 0; frame < 600 && call.IsPending(); ++frame) {
      pacer.Wait(kFrame);
      if (call.IsPending()) Application::RunFrame();
    }
    if (call.IsPending() || !call.Result()) return state.SkipWithError("a request failed");
    const double seconds = std::chrono::duration<double>(*ended - sent).count();
    took.push_back(seconds);
    // The next call is sent as a frame ends, as one sent by game code is.
    pacer.Wait(kFrame);
    Application::RunFrame();
  }
  std::ranges::sort(took);
  if (!took.empty()) state.counters["median_us"] = took[took.size() / 2] * 1e6;
}
BENCHMARK(PacedServiceRequest)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2)->Repetitions(3);

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// The same request as the typed call sends, with bare libcurl on one kept-alive connection.
class BareCurl {
 public:
  explicit BareCurl(Services& services)
      : url("https://" + services.peer->MakerDomain() + "/Time/UtcNow"),
        connectTo(services.peer->MakerDomain() + "::127.0.0.1:" + std::to_string(services.peer->Port())),
        ca(services.peer->CaFile().string()) {
    connect = curl_slist_append(nullptr, connectTo.c_str());
    headers = curl_slist_append(nullptr, "Accept: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connect);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
  }
  ~BareCurl() {
    curl_slist_free_all(headers);
    curl_slist_free_all(connect);
    curl_easy_cleanup(curl);
  }
  BareCurl(const BareCurl&) = delete;
  BareCurl& operator=(const BareCurl&) = delete;

  // Why it failed, or nothing.
  const char* Perform() {
    long status = 0;
    if (curl_easy_perform(curl) != CURLE_OK) return "curl failed";
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status == 200 ? nullptr : "the peer did not answer 200";
  }

 private:
  const std::string url;
  const std::string connectTo;
  const std::string ca;
  CURL* curl = curl_easy_init();
  curl_slist* connect = nullptr;
  curl_slist* headers = nullptr;
};

void RawCurl(benchmark::State& state) {
  BareCurl curl(TheServices());
  for (auto _ : state) {
    if (const char* failure = curl.Perform()) return state.SkipWithError(failure);
  }
}
BENCHMARK(RawCurl)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1)->Repetitions(3);

// Bare libcurl at the paced call's rhythm, one request a frame of 60 a second with the thread asleep
// between: what the same exchange costs a machine that has gone idle between two, without the game.
void PacedRawCurl(benchmark::State& state) {
  BareCurl curl(TheServices());
  if (const char* failure = curl.Perform()) return state.SkipWithError(failure);
  using SteadyClock = std::chrono::steady_clock;
  constexpr auto kFrame = std::chrono::microseconds(16667);
  std::vector<double> took;
  SteadyClock::time_point next = SteadyClock::now();
  for (auto _ : state) {
    next += kFrame;
    std::this_thread::sleep_until(next);
    const SteadyClock::time_point sent = SteadyClock::now();
    if (const char* failure = curl.Perform()) return state.SkipWithError(failure);
    took.push_back(std::chrono::duration<double>(SteadyClock::now() - sent).count());
  }
  std::ranges::sort(took);
  if (!took.empty()) state.counters["median_us"] = took[took.size() / 2] * 1e6;
}
BENCHMARK(PacedRawCurl)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2)->Repetitions(3);

}  // namespace
}  // namespace game
