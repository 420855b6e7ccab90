/*
 * Brings the online services up in one pass and reports the result as a ServiceStartupOutcome. Run
 * checks for a distribution, installs the settings, builds the facade, adds the integrations, then
 * gets the time and the consent, in that order. The time comes from two coroutines racing over one
 * task source. The system at the end runs the same start-up alone when the configuration asks for
 * it and turns the outcome into the program's exit code.
 */
#include "sdk/transport/core/service_startup.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "sdk/clients/agreement_client.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/util/file_util.h"

namespace sdk {
namespace {

using TimeSource = engine::TaskSource<std::pair<engine::DateTime, bool>>;

// The bool of the pair tells whether the time is the device's. A failed request completes the
// source at once with the device's clock, so a start-up without a network need not sit out the
// limit.
Task<> AwaitServerTime(VelkaroServiceCore* core, TimeSource source) {
  const GetUtcDateTimeResult time = co_await core->GetUtcDateTimeFromRemoteServerV2().Subscribe();
  if (time.IsOk()) {
    source.Complete(std::pair{time.Data, false});
  } else {
    engine::LogWarning("The server's time could not be read: {}", time.Error.ToString());
    source.Complete(std::pair{engine::Clock::UtcNow(), true});
  }
}

// Seconds of the wall clock: a headless run simulates its clocks and races through frames, which no
// network answer can keep up with.
Task<> AwaitLimit(double seconds, TimeSource source) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    co_await Delay(0);
    // Checked after every resume: once the server's answer has completed the source, this
    // coroutine must leave without completing it again.
    if (!source.GetTask().IsPending()) co_return;
  }
  source.Complete(std::pair{engine::Clock::UtcNow(), true});
}

}  // namespace

bool ServiceStartup::InstallSettings() {
  const engine::Path file = engine::Application::Config().streamingAssetsDir / TransportSettings::kFile;
  std::optional<TransportSettings> settings = TransportSettings::ReadFrom(file);
  if (!settings) return false;
  TransportSettings::Install(std::move(*settings));
  // The same file is read again for Deployment, with unknown members allowed because it also holds
  // the transport's settings. A failure here is only a warning: those settings are already
  // installed, so the result stays true.
  if (const auto text = engine::ReadTextFile(file)) {
    try {
      engine::FromJson(*text, VelkaroService::Deployment,
                       engine::JsonOptions{.source = file.string(), .allowUnknownMembers = true});
    } catch (const engine::DataError& error) {
      engine::LogWarning("The real-name gateways of {} do not read: {}", file.string(), error.what());
    }
  }
  return true;
}

Task<std::pair<engine::DateTime, bool>> ServiceStartup::ServerTimeOrDevice(VelkaroServiceCore* core,
                                                                           double limitSeconds) {
  // Both coroutines get a copy of the source and complete the one task awaited below, so whichever
  // finishes first decides. The limit does not cancel the request.
  TimeSource source;
  AwaitServerTime(core, source);
  AwaitLimit(limitSeconds, source);
  co_return co_await source.GetTask();
}

Task<ServiceStartupOutcome> ServiceStartup::Run() {
  // Lives in the coroutine's frame, so the count behind InProgress drops at every co_return and
  // when an exception leaves Run.
  struct Running {
    Running() { ++running; }
    ~Running() { --running; }
  } inProgress;
  ServiceStartupOutcome outcome;
  if (!SdkConfigManager::HasDistribution()) {
    outcome.failure = "no distribution";
    co_return outcome;
  }
  if (!VelkaroService::HasSdk() && !InstallSettings()) {
    outcome.failure = "no service settings";
    co_return outcome;
  }
  // The host may refuse at any time, even before the facade exists.
  auto refused = std::make_shared<bool>(false);
  // The subscription can outlive this call, so the handler shares ownership of the flag instead of
  // referring to a local.
  AgentHub::Instance().Callback().onDisAgreePrivacy.Subscribe(
      [refused](const std::string&) { *refused = true; });

  VelkaroService* sdk = nullptr;
  try {
    sdk = co_await VelkaroService::Bootstrap(AreaDetectUtil::CurrentSystemLanguage());
  } catch (const std::exception& error) {
    outcome.failure = "the facade could not be built: " + engine::LogText(error);
    co_return outcome;
  }
  sdk->AddAccountsIntegration()
      .AddRealNameIntegration()
      .AddAgreementIntegration()
      .AddSaveIntegration()
      .AddMailIntegration()
      .AddDuskmereIntegration(false);

  const auto [time, fromDevice] = co_await ServerTimeOrDevice(sdk->Core.get(), kServerTimeLimitSeconds);
  outcome.serverTime = time;
  outcome.deviceTime = fromDevice;
  engine::LogInfo("Server time {}{}", time.Format(), fromDevice ? " (the device's)" : "");

  outcome.consent = co_await sdk->Agreement->Setup();
  engine::LogInfo("The consent: {} {}", outcome.consent.isOK, outcome.consent.extra);
  // The host's refusal arrives as a message, which a frame delivers.
  co_await Delay(0.2);
  // The refusal is tested before the consent, so it is the reason given even when Setup reports a
  // failure as well.
  if (*refused) {
    outcome.failure = "the privacy policy was refused";
  } else if (!outcome.consent.isOK) {
    outcome.failure = "the consent failed: " + outcome.consent.extra;
  } else {
    outcome.ok = true;
  }
  co_return outcome;
}

}  // namespace sdk

namespace sdk {
namespace {

Task<> CheckServices() {
  const ServiceStartupOutcome outcome = co_await ServiceStartup::Run();
  if (outcome.ok) {
    engine::LogInfo("The online start-up passed");
    engine::Application::Quit(0);
  } else {
    engine::LogError("InitFailed: {}", outcome.failure);
    engine::Application::Quit(engine::Application::kExitStartFailed);
  }
}

// For a developer's check of a distribution folder: the start-up that the game's bridge will run, alone.
class ServiceStartupCheck final : public engine::System {
 public:
  void Run(engine::Stage stage) override {
    // The order of the tests matters: another stage returns before std::exchange runs, so only the
    // first Input stage uses up the flag. That holds with the check switched off too.
    if (stage != engine::Stage::Input || std::exchange(started, true)) return;
    if (!engine::Application::Config().checkServices) return;
    if (!SdkConfigManager::HasDistribution()) {
      engine::LogError("InitFailed: no distribution in {}",
                       engine::Application::Config().streamingAssetsDir.string());
      engine::Application::Quit(engine::Application::kExitStartFailed);
      return;
    }
    task = CheckServices();
  }

 private:
  bool started = false;
  Task<> task;
};

ENGINE_SYSTEM(ServiceStartupCheck, 91);

}  // namespace
}  // namespace sdk
