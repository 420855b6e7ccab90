/*
 * Writes analytics as lines of JSON to a sink, which is a file in the data directory unless
 * another is put in its place. Init must succeed before events or user changes are written, while
 * Login keeps the account id even without it. Each line takes its time and account from one shared
 * state, so calibrating the clock or logging in affects the lines that follow and not those
 * already written.
 */
#include "game/services/bridge/analytics_helper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/application.h"
#include "engine/reflect/json.h"
#include "game/flow/game.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/types/version.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

// The player's own file, as the saves are: 0600, whatever the umask or an earlier version left.
bool Append(const Path& file, std::string_view text) {
  // O_APPEND puts each write at the file's end, so earlier lines are kept.
  const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  bool written = fchmod(descriptor, 0600) == 0;
  // One write may take just part of the text: if 6 of 10 bytes go out, the prefix is cut and the
  // other 4 follow. An interrupted write is tried again; other errors end the loop.
  while (written && !text.empty()) {
    const ssize_t count = write(descriptor, text.data(), text.size());
    if (count < 0 && errno != EINTR) written = false;
    if (count > 0) text.remove_prefix(count);
  }
  close(descriptor);
  return written;
}

// The desktop's analytics service: one line of JSON for each event and each change of the user.
class FileSink final : public AnalyticsSink {
 public:
  void Write(const std::string& jsonLine) override {
    const Path file = Application::Config().dataDir / AnalyticsHelper::kFileName;
    if (!Append(file, jsonLine + '\n')) LogWarning("The analytics file {} cannot be written", file.string());
  }
};

struct State {
  std::unique_ptr<AnalyticsSink> sink;
  std::string distinctId;
  ReportProperties superProperties;
  double clockOffsetSeconds = 0;  // the server's clock less the device's
  int autoTrack = 0;
};

// Built at the first call, so it does not depend on the order in which statics start.
State& Shared() {
  static State state;
  return state;
}

std::string JsonOf(const ReportValue& value) {
  return std::visit([](const auto& each) { return engine::ToJson(each); }, value);
}

std::string JsonOf(const ReportProperties& properties) {
  std::string text = "{";
  for (const auto& [key, value] : properties) {
    // A length above 1 means that a member already follows the opening brace, so the comma goes
    // between members and not before the first.
    if (text.size() > 1) text += ",";
    text += engine::ToJson(key) + ":" + JsonOf(value);
  }
  return text + "}";
}

std::string Now() {
  // With an offset of 5, a device time of 12:00:00 is written as 12:00:05.
  const DateTime now = Clock::UtcNow().AddSeconds(Shared().clockOffsetSeconds);
  return now.Format("yyyy-MM-ddTHH:mm:ss.fffZ");
}

// The members are finished JSON text that starts with its own comma, or nothing at all. They are
// pasted in unescaped, so callers must encode each value first. The doubled braces are fmt's way
// to print a single one.
void Write(std::string_view type, const std::string& members) {
  State& state = Shared();
  // The sink is made at the first write, so one set before then keeps the file from being opened.
  if (!state.sink) state.sink = std::make_unique<FileSink>();
  state.sink->Write(fmt::format(R"({{"type":{},"time":{},"distinct_id":{}{}}})",
                                engine::ToJson(std::string(type)), engine::ToJson(Now()),
                                engine::ToJson(state.distinctId), members));
}

std::string ChannelName() {
  const QVSDKPlatform* platform = Game::QVPlatform();
  return platform && platform->QVSDK ? platform->QVSDK->Config.Distro.Name : std::string();
}

}  // namespace

bool AnalyticsHelper::Enable() { return !DebugSettings::Instance().disableAnalytics; }

void AnalyticsHelper::Init() {
  if (!Enable()) {
    initialized = false;
    return;
  }
  try {
    State& state = Shared();
    // Starting again rebuilds these properties but keeps the account and the clock offset.
    state.superProperties.clear();
    state.superProperties["channel_name"] = ChannelName();
    state.superProperties["version_name"] = Version::applicationVersion().ToString();
    if (EnableLog) LogInfo("Analytics started for {}", ChannelName());
    initialized = true;
  } catch (const std::exception& error) {
    LogError("Analytics could not start: {}", engine::LogText(error));
    initialized = false;
  }
}

// The desktop has no network clock of its own to ask: the server's, which the bridge keeps, stands in.
bool AnalyticsHelper::CalibrateTime() {
  if (!initialized) return false;
  try {
    const auto started = std::chrono::steady_clock::now();
    const QVSDKPlatform* platform = Game::QVPlatform();
    // Server time less device time: 12:00:05 against 12:00:00 gives 5. Without a platform the
    // former offset stays, and the call still answers true.
    if (platform) Shared().clockOffsetSeconds = platform->ServerTime().Utc().SecondsSince(Clock::UtcNow());
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    LogInfo("CalibrateTime: {}", elapsed);
    return true;
  } catch (const std::exception& error) {
    LogWarning("The analytics clock could not be calibrated: {}", engine::LogText(error));
    return false;
  }
}

// The service is given the account whether or not it started; only a started one writes of it.
void AnalyticsHelper::Login(const std::string& accountId) {
  Shared().distinctId = accountId;
  LogInfo("Analytics account {}", accountId);
  haveLogin = true;
  if (initialized) Write("login", {});
}

void AnalyticsHelper::EnableAutoTrack() {
  if (!initialized) return;
  Shared().autoTrack = kAutoTrackEvents;
  // The service's own events carry the super properties as the game's do.
  Write("track", R"(,"event":"app_install_or_start","properties":)" + JsonOf(Shared().superProperties));
  // And the end of the application, once however often the service is started.
  static const bool kHearsTheEnd = (Application::OnQuitting().Subscribe([] {
    // Checked when the application quits, not when subscribing, so a service that was reset or
    // switched off by then writes nothing.
    if (!initialized || !(Shared().autoTrack & kAutoTrackAppEnd)) return;
    Write("track", R"(,"event":"app_end","properties":)" + JsonOf(Shared().superProperties));
  }),
                                    true);
  (void)kHearsTheEnd;
}

void AnalyticsHelper::RecordEvent(const std::string& eventName, const ReportProperties& properties) {
  if (!initialized) return;
  ReportProperties all = Shared().superProperties;
  // An event's own value replaces a super property of the same name.
  for (const auto& [key, value] : properties) all[key] = value;
  Write("track", ",\"event\":" + engine::ToJson(eventName) + ",\"properties\":" + JsonOf(all));
}

void AnalyticsHelper::SetUserProperty(const ReportProperties& properties) {
  // User changes go out without the super properties, unlike events.
  if (initialized) Write("user_set", ",\"properties\":" + JsonOf(properties));
}

void AnalyticsHelper::AddUserProperty(const ReportProperties& properties) {
  if (initialized) Write("user_add", ",\"properties\":" + JsonOf(properties));
}

const std::string& AnalyticsHelper::DistinctId() { return Shared().distinctId; }

// A null sink brings the file back at the next write.
void AnalyticsHelper::ReplaceSink(std::unique_ptr<AnalyticsSink> sink) { Shared().sink = std::move(sink); }

void AnalyticsHelper::Reset() {
  // Drops the sink, account, clock offset and tracking flags together. The subscription to the
  // application's end remains, but finds nothing to do until the service is started and tracking
  // again.
  Shared() = {};
  initialized = haveLogin = false;
}

}  // namespace game
