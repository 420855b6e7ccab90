/*
 * Runs the ad-consent flow and answers whether ads may be requested; apart from that, it reads two
 * privacy states from the host. The first Init on a build that lists the consent SDK stores its
 * handler, has the SDK update its consent information and then lets it show its form. The form's
 * dismissal sends the handler the SDK's verdict. One Flow behind a mutex holds the state, and
 * handlers are called with that mutex released. ConsentBridge shares none of this state and asks a
 * native class through the host at each read.
 */
#include "sdk/kit/wrappers/consent_wrapper.h"

#include <mutex>

#include "engine/core/log.h"
#include "engine/host/host.h"
#include "sdk/kit/config/sdk_config_manager.h"

namespace sdk {
namespace {

// The fields below are read and written under the lock. Init sets inited and stores its handler in
// one locked step, so onInitlize holds at most one handler until Reset clears it.
struct Flow {
  std::mutex lock;
  std::shared_ptr<ConsentSdk> sdk;
  bool inited = false;
  bool formOptionRequired = false;
  std::vector<std::function<void(const std::string&)>> onInitlize;
};

Flow& TheFlow() {
  static Flow flow;
  return flow;
}

// Copies the list under the lock and calls the handlers after releasing it. A handler may call
// back into Init or IsFormOptionRequired, which lock the same non-recursive mutex and would
// deadlock.
void CallHandlers(bool canRequestAds) {
  std::vector<std::function<void(const std::string&)>> handlers;
  {
    const std::scoped_lock locked(TheFlow().lock);
    handlers = TheFlow().onInitlize;
  }
  for (const auto& handler : handlers) handler(canRequestAds ? "true" : "false");
}

void FormDismissed(const std::optional<ConsentSdk::FormError>& error,
                   const std::shared_ptr<ConsentSdk>& sdk) {
  if (error) {
    engine::LogError("[MT] ConsentWrapper: the consent form failed, {}: {}", error->code, error->message);
    TrackingAuthorizationWrapper::RequestIDFA();
  }
  // The answer comes from the SDK's present state, so a failed form does not by itself turn it
  // into "false".
  CallHandlers(sdk->CanRequestAds());
  // Locked only after CallHandlers, which takes the same mutex itself. A handler that asks
  // IsFormOptionRequired during its call therefore still gets the earlier value.
  const std::scoped_lock locked(TheFlow().lock);
  TheFlow().formOptionRequired = sdk->PrivacyOptionsRequired();
}

void OnConsentInfoUpdated(const std::optional<ConsentSdk::FormError>& error,
                          std::shared_ptr<ConsentSdk> sdk) {
  if (error) {
    engine::LogError("[MT] ConsentWrapper: updating the consent information failed, {}: {}", error->code,
                     error->message);
    TrackingAuthorizationWrapper::RequestIDFA();
  }
  engine::LogInfo("[MT] ConsentWrapper: the consent information is up to date");
  // The SDK keeps its callbacks, so they hold it weakly: a strong hold would keep both alive for ever.
  sdk->LoadAndShowConsentFormIfRequired(
      [weak = std::weak_ptr<ConsentSdk>(sdk)](std::optional<ConsentSdk::FormError> dismissed) {
        // Once the SDK has been replaced and freed, lock() gives null and the dismissal is dropped
        // without telling the handler. Otherwise held keeps the SDK alive until FormDismissed
        // returns.
        if (const std::shared_ptr<ConsentSdk> held = weak.lock()) FormDismissed(dismissed, held);
      });
}

std::shared_ptr<ConsentSdk> Sdk() {
  const std::scoped_lock locked(TheFlow().lock);
  return TheFlow().sdk;
}

}  // namespace

bool ConsentWrapper::Enable() { return SdkConfigManager::BuildListsSdk(EngineSdkType::Consent); }

// Belongs before the first Init, which takes the SDK as it stands then. A later install does not
// start the flow again, though CanRequestAds does ask the new SDK.
void ConsentWrapper::Install(std::shared_ptr<ConsentSdk> sdk) {
  const std::scoped_lock locked(TheFlow().lock);
  TheFlow().sdk = std::move(sdk);
}

// The installed SDK stays in place, so the next Init can run the flow with it again.
void ConsentWrapper::Reset() {
  const std::scoped_lock locked(TheFlow().lock);
  TheFlow().inited = false;
  TheFlow().onInitlize.clear();
  TheFlow().formOptionRequired = false;
}

bool ConsentWrapper::IsFormOptionRequired() {
  const std::scoped_lock locked(TheFlow().lock);
  return TheFlow().formOptionRequired;
}

void ConsentWrapper::Init(std::function<void(const std::string&)> onInit) {
  const bool enabled = Enable();
  const std::shared_ptr<ConsentSdk> sdk = Sdk();
  bool start = false;
  {
    // Testing and setting inited in one locked step lets just one of two concurrent calls start
    // the flow. The SDK is called after the lock is released, because its answer may lead to
    // CallHandlers, which locks again.
    const std::scoped_lock locked(TheFlow().lock);
    if (!TheFlow().inited && enabled) {
      if (onInit) TheFlow().onInitlize.push_back(onInit);
      TheFlow().inited = true;
      start = true;
    }
  }
  if (start) {
    if (!sdk) {
      // A build that lists the consent SDK without installing one can only go on without asking.
      engine::LogWarning("[MT] ConsentWrapper: no consent SDK is installed");
      CallHandlers(true);
      return;
    }
    sdk->RequestConsentInfoUpdate(
        [weak = std::weak_ptr<ConsentSdk>(sdk)](std::optional<ConsentSdk::FormError> error) {
          if (const std::shared_ptr<ConsentSdk> held = weak.lock()) OnConsentInfoUpdated(error, held);
        });
    engine::LogInfo("[MT] ConsentWrapper: started");
    // With consent already given, the handler hears "true" here and gets a second answer when the
    // form step ends, so it must bear being called twice.
    if (sdk->CanRequestAds()) {
      engine::LogInfo("[MT] ConsentWrapper: consent was given before, nothing to wait for");
      CallHandlers(true);
    }
  }
  // A build that does not list the SDK answers directly: the handler is not stored and inited
  // stays false.
  if (!enabled && onInit) onInit("true");
}

bool ConsentWrapper::CanRequestAds() {
  if (!Enable()) {
    engine::LogInfo("[MT] ConsentWrapper: this channel does not use the consent SDK");
    return true;
  }
  const std::shared_ptr<ConsentSdk> sdk = Sdk();
  // A missing SDK counts as permission, in line with the "true" that Init gives its handler in
  // that case.
  return !sdk || sdk->CanRequestAds();
}

std::optional<engine::HostTarget> ConsentBridge::getWrapper() {
  if (m_wrapper) return m_wrapper;
  const engine::HostTarget made = engine::HostTarget::Class(std::string(kNativeClass));
  if (made.className.empty()) return std::nullopt;
  m_wrapper = made;
  return m_wrapper;
}

// Goes from the player's current activity to its application context and passes that to the native
// method. Only an integer answer is handed on: 1 comes back as 1, while another kind of value
// gives -1.
int ConsentBridge::ReadState(std::string_view method) {
  const std::optional<engine::HostTarget> wrapper = getWrapper();
  if (!wrapper) return -1;
  engine::Host& host = engine::Host::Get();
  try {
    const engine::HostObject activity =
        engine::HostObjectOf(host.Call(engine::HostTarget::Class(std::string(engine::kHostPlayerClass)),
                                       "currentActivity", {}, engine::HostAccess::GetField));
    if (!activity) {
      engine::LogWarning("joActivity is null");
      return -1;
    }
    const engine::HostObject context =
        engine::HostObjectOf(host.Call(engine::HostTarget::Of(activity), "getApplicationContext", {}));
    const engine::HostValue state = host.Call(*wrapper, method, {context});
    if (context) host.Release(context);
    return std::holds_alternative<int64_t>(state) ? static_cast<int>(std::get<int64_t>(state)) : -1;
  } catch (const std::exception& error) {
    engine::LogWarning("[MT] ConsentBridge {}: {}", method, error.what());
    return -1;
  }
}

int ConsentBridge::GetGDPRState() { return ReadState("GetGDPRState"); }
int ConsentBridge::GetMetaLDUState() { return ReadState("GetMetaLDU"); }

void TrackingAuthorizationWrapper::RequestIDFA() { engine::LogInfo("IDFA请求只在iOS真机平台上有效"); }

}  // namespace sdk
