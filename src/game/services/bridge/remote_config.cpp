// The remote configuration: fetched when due, it may stop the game for an update, switches gift codes and
// reprices the shop.
#include "game/services/bridge/remote_config.h"

#include "engine/platform/window.h"
#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/rows/account_rows.h"
#include "game/flow/game.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/types/version.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {

ENGINE_DESCRIBE(HotfixConfig) { ENGINE_FIELDS(updateKind, updateUrl); }
ENGINE_DESCRIBE(ExchangeCodeConfig) { ENGINE_FIELDS(enable); }
ENGINE_DESCRIBE(BindDeviceConfig) { ENGINE_FIELDS(days, count); }
ENGINE_DESCRIBE(IapConfigItem) { ENGINE_FIELDS(id, price0, price1); }
ENGINE_DESCRIBE(IapConfig) { ENGINE_FIELDS(items); }
ENGINE_DESCRIBE(DynamicConfig) {
  ENGINE_FIELDS(exchangeCode, deviceBinding, iapConfig, apiVersionCode, characterShardsDaily, releasedVersion,
                recommendUpdateVersion, forceUpdateVersion, updateUrl);
}
ENGINE_DESCRIBE(RemoteConfig) { ENGINE_FIELDS(Dynamic, Hotfix); }

namespace {

// These two stand in when no configuration is stored or it has no deviceBinding record. Once that
// record is present its numbers are used as they are, so a record giving only days = 5 yields a
// count of 0, not 3.
constexpr int kDefaultRebindDays = 7;
constexpr int kDefaultDeviceMax = 3;

bool Given(const std::optional<std::string>& text) { return text && !text->empty(); }

// Whether the running build is at or below that version.
bool BuildUpTo(const std::string& version) { return Version::applicationVersion() <= Version(version); }

// A missing or empty address opens nothing and reports nothing; the answer of the update check
// doesn't depend on it.
void OpenStore(const std::optional<std::string>& url) {
  if (Given(url)) OpenLink(*url);
}

// With no UI controller this finishes at once, so a caller must not take its completion as proof
// that the player saw the message.
Task<> ShowMessage(MLKey key) {
  if (UIController* ui = UIController::Instance()) co_await ui->ShowMessageDialogAsync(MLString(key).Value());
}

// Having no UI controller counts as a refusal, so the store is never opened without the player's
// consent.
Task<bool> Ask(MLKey key) {
  UIController* ui = UIController::Instance();
  if (!ui) co_return false;
  co_return co_await ui->ShowConfirmDialogAsync(MLString(key));
}

// Rows whose id isn't in the list keep the values they have, including those set by an earlier
// document. If an id is listed twice the first entry wins. For example, price0 = -1 passes true as
// the first argument, while price0 = 0 passes false.
void ApplyShopOverrides(const IapConfig& config) {
  if (!config.items) return;
  for (IapData* row : Game::Data().iaps) {
    if (!row) continue;
    const auto match = std::find_if(config.items->begin(), config.items->end(),
                                    [row](const IapConfigItem& item) { return item.id == row->Id(); });
    if (match == config.items->end()) continue;
    row->SyncFromServerConfig(match->price0 < 0, match->price0, match->price1);
  }
}

}  // namespace

// A result of 0 can mean no stored configuration, a missing member or a real 0; the caller can't
// tell them apart.
int QVSDKPlatform::DynamicApiVersionCode() const { return dynamicConfig ? dynamicConfig->apiVersionCode : 0; }

int QVSDKPlatform::DynamicCharacterShardsDaily() const {
  return dynamicConfig ? dynamicConfig->characterShardsDaily : 0;
}

int QVSDKPlatform::DaysToRebindDevice() const {
  return dynamicConfig && dynamicConfig->deviceBinding ? dynamicConfig->deviceBinding->days
                                                       : kDefaultRebindDays;
}

int QVSDKPlatform::DeviceBindingMax() const {
  return dynamicConfig && dynamicConfig->deviceBinding ? dynamicConfig->deviceBinding->count
                                                       : kDefaultDeviceMax;
}

Task<Result<RemoteConfig, AffairFailure>> QVSDKPlatform::FetchRemoteConfig() {
  const float since = Clock::UnscaledTime() - lastFetchConfigTime;
  // Spaces requests by waiting, not by refusing: with a limit of 10 seconds and 4 elapsed, the
  // call sleeps 6 and then fetches.
  if (since < FetchConfigIntervalLimitation)
    co_await AsyncHelper::DelayRealtimeAsync(FetchConfigIntervalLimitation - since);
  // Taken after the wait and before the request, so a failed attempt also counts and a retry is
  // spaced like any other fetch.
  lastFetchConfigTime = Clock::UnscaledTime();
  try {
    // An empty record, or null, is a document with neither member.
    const auto fetched =
        co_await QVSDK->Core->FetchServerDynamicConfig<std::optional<RemoteConfig>>().Subscribe();
    if (fetched.IsOk()) co_return fetched.Data.value_or(RemoteConfig{});
    LogError("{}", fetched.Error.ToString());
    co_return AffairFailure::Combine(AffairErrorCode::RemoteConfig, fetched.Error);
  } catch (const std::exception& error) {
    // Exceptions become a failure result as well, so the caller has one thing to test, IsOk.
    LogError("The remote configuration could not be fetched: {}", engine::LogText(error));
    co_return AffairFailure(AffairErrorCode::RemoteConfig, std::current_exception());
  }
}

// True lets the caller go on; false means that the fetch failed or that an update is forced.
Task<bool> QVSDKPlatform::CheckRemoteConfig() {
  if (Clock::UnscaledTime() - lastCheckRemoteConfigTime < checkRemoteConfigTimeInterval) co_return true;
  const Result<RemoteConfig, AffairFailure> fetched =
      co_await DoRetryT<RemoteConfig>([] { return Game::QVPlatform()->FetchRemoteConfig(); },
                                      MLString(MLKey::ui_message_fetchRemoteConfigFailed).Value());
  if (!fetched.IsOk()) co_return false;
  // Reached only after a successful fetch, so a failure leaves the old time and doesn't put off
  // the next attempt.
  lastCheckRemoteConfigTime = Clock::UnscaledTime();
  const RemoteConfig config = *fetched.Data();
  // The mere presence of Hotfix shuts out the versions in Dynamic: even a Hotfix of kind Ignore
  // keeps forceUpdateVersion from being looked at.
  if (config.Hotfix) {
    if (!co_await CheckForceUpdate(*config.Hotfix)) co_return false;
  } else if (config.Dynamic) {
    if (!co_await CheckForceUpdate(*config.Dynamic)) co_return false;
  }
  // Stored only once the update check has passed, so a forced update leaves the previous
  // configuration in place. A document without Dynamic clears it, and the getters above fall back
  // to their defaults.
  dynamicConfig = config.Dynamic;
  if (!config.Dynamic) co_return true;
  const DynamicConfig& dynamic = *config.Dynamic;
  // A released version overrules the exchangeCode flag. With releasedVersion 1.2.0, builds 1.1.0
  // and 1.2.0 get gift codes and 1.3.0 doesn't, whatever the flag says. With neither member given,
  // EnableExchangeCode keeps its value.
  if (!Given(dynamic.releasedVersion)) {
    if (dynamic.exchangeCode) {
      EnableExchangeCode = dynamic.exchangeCode->enable;
      LogInfo("[QVSDK] Set ExchangeCode: {}", EnableExchangeCode);
    }
  } else {
    const Version released(*dynamic.releasedVersion);
    EnableExchangeCode = Version::applicationVersion() <= released;
    LogInfo("[QVSDK] Set ExchangeCode: {} {}", EnableExchangeCode, released.ToString());
  }
  if (dynamic.iapConfig) ApplyShopOverrides(*dynamic.iapConfig);
  co_return true;
}

Task<bool> QVSDKPlatform::CheckForceUpdate(HotfixConfig config) {
  using Kind = HotfixConfig::Kind;
  if (config.updateKind == Kind::Ignore) {
    LogWarning("[QVSDK] Ignore Update");
    co_return true;
  }
  if (!Given(config.updateUrl)) {
    co_await ShowMessage(MLKey::ui_message_forceUpdate);
    co_return true;
  }
  if (config.updateKind == Kind::Force) {
    co_await ShowMessage(MLKey::ui_message_forceUpdate);
    OpenStore(config.updateUrl);
    co_return false;
  }
  if (!haveShowedRecommendUpdate) {
    // Set before the question is awaited and shared with the other overload, so the recommendation
    // is put at most once while the flag stands, whichever record brings it. Declining it doesn't
    // hold the player back.
    haveShowedRecommendUpdate = true;
    if (co_await Ask(MLKey::ui_message_recommendUpdate)) OpenStore(config.updateUrl);
  }
  co_return true;
}

Task<bool> QVSDKPlatform::CheckForceUpdate(DynamicConfig config) {
  // The forced version is tested first. With force 1.1.0 and recommend 1.3.0, build 1.1.0 is
  // stopped, 1.2.0 is only asked and 1.4.0 passes silently. A missing address doesn't soften the
  // stop; the store just isn't opened.
  if (Given(config.forceUpdateVersion) && BuildUpTo(*config.forceUpdateVersion)) {
    co_await ShowMessage(MLKey::ui_message_forceUpdate);
    OpenStore(config.updateUrl);
    co_return false;
  }
  if (Given(config.recommendUpdateVersion) && !haveShowedRecommendUpdate &&
      BuildUpTo(*config.recommendUpdateVersion)) {
    haveShowedRecommendUpdate = true;
    if (co_await Ask(MLKey::ui_message_recommendUpdate)) OpenStore(config.updateUrl);
  }
  co_return true;
}

}  // namespace game
