/*
 * Starts the mediation ad SDK, by way of the consent flow or at the game's own request, and
 * carries ad requests to it and rewarded-video results back. The agent's Start registers handlers
 * and then calls Init or InitByCustom; StartSdk hands the SDK a copy of the handler lists, and the
 * success callback returns to the main thread, where InitAds loads the configured ads. The
 * installed SDKs, the start flags and the handlers are shared state behind one recursive lock.
 * Install must come before the start, and handlers must be added before StartSdk copies them.
 */
#include "sdk/kit/wrappers/ad_mediation_wrapper.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/core/log.h"
#include "engine/reflect/outside_json.h"
#include "engine/reflect/type.h"
#include "sdk/kit/agents/main_thread_dispatcher.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/wrappers/consent_wrapper.h"

namespace sdk {
namespace {

// The owner is an identity only: RemoveHandlers compares the address and nothing reads through it.
template <class Handler>
struct Owned {
  const void* owner;
  Handler handler;
};

struct Wrapper {
  // Recursive because Init and InitByCustom call Enable while they hold it, and Enable locks
  // again.
  std::recursive_mutex lock;
  std::shared_ptr<MediationSdk> mediation;
  std::shared_ptr<SocialSdk> social;
  // Empty until the build's SDK list has been consulted, which differs from a known false.
  std::optional<bool> enable;
  // Set once a start has been accepted, before the SDK itself runs; sdkStarted follows when the
  // SDK's Initialize has been called.
  bool inited = false;
  bool sdkStarted = false;
  std::map<AdMediationWrapper::RewardedEvent, std::vector<Owned<AdUnitHandler>>> handlers;
  std::vector<Owned<AdUnitErrorHandler>> videoErrors;
};

Wrapper& TheWrapper() {
  static Wrapper wrapper;
  return wrapper;
}

// Returns a shared owner, so the SDK stays alive through the caller's use even if Install replaces
// it, and the lock isn't held while the SDK is called.
std::shared_ptr<MediationSdk> Mediation() {
  const std::scoped_lock locked(TheWrapper().lock);
  return TheWrapper().mediation;
}

// The SDK when the wrapper may use it: enabled, asked to start, and installed.
std::shared_ptr<MediationSdk> ReadySdk() { return AdMediationWrapper::Ready() ? Mediation() : nullptr; }

// Copies the handlers under the lock, without their owners. Later additions and removals don't
// change the copy, which is why the agent's handlers check that the agent still exists.
RewardedVideoHandlers Snapshot() {
  Wrapper& wrapper = TheWrapper();
  const std::scoped_lock locked(wrapper.lock);
  RewardedVideoHandlers lists;
  using Event = AdMediationWrapper::RewardedEvent;
  const auto copy = [&](Event event, std::vector<AdUnitHandler>& into) {
    // Indexing the map creates an empty list for an event nobody listens to, so this writes to
    // shared state and needs the lock.
    for (const auto& each : wrapper.handlers[event]) into.push_back(each.handler);
  };
  copy(Event::Failed, lists.OnRewardedVideoAdFailed);
  copy(Event::Impression, lists.OnRewardedVideoAdImpression);
  copy(Event::Closed, lists.OnRewardedVideoAdClosed);
  copy(Event::Clicked, lists.OnRewardedVideoAdClicked);
  copy(Event::Reward, lists.OnRewardedVideoAdReward);
  for (const auto& each : wrapper.videoErrors) lists.OnRewardedVideoAdVideoError.push_back(each.handler);
  return lists;
}

void AddAreaHandlers(MediationSdk& sdk) {
  // The callback goes to the SDK itself; a shared pointer in it could keep the SDK alive through
  // its own callback.
  std::weak_ptr<MediationSdk> weak = Mediation();
  sdk.CheckArea(
      [weak](bool, bool, bool california) {
        // Data collection under the CCPA is switched off for California only; elsewhere the
        // setting isn't touched.
        if (auto mediation = weak.lock(); mediation && california) mediation->SetCCPADataCollection(false);
      },
      [] {});
}

// Only 1 and 0 change the SDK's setting; -1, the undecided state, leaves it as it is.
void ApplyGdpr() {
  const int state = ConsentBridge::GetGDPRState();
  engine::LogInfo("获取GDPR收集状态，-1：不处理（默认），0：关闭，1：开启  当前GDPR收集状态：{}", state);
  if (const auto sdk = Mediation()) {
    if (state == 1) sdk->SetGDPRDataCollection(true);
    if (state == 0) sdk->SetGDPRDataCollection(false);
  }
}

// Hands the SDK the lists, starts it, and runs the success callback once it has finished.
void StartSdk(const std::string& appId, const std::function<void()>& onSuccess) {
  const std::shared_ptr<MediationSdk> sdk = Mediation();
  if (!sdk) {
    engine::LogWarning("[MT] AdMediationWrapper: no mediation SDK is installed");
    return;
  }
  // The lists go in before Initialize, so events that come during the start already have their
  // handlers.
  sdk->InitRewardVideoCallback(Snapshot());
  sdk->InitInterstitialCallback({});
  sdk->InitBannerCallback({});
  engine::LogInfo("[MT] AdMediationWrapper: starting the mediation SDK");
  std::weak_ptr<MediationSdk> weak = sdk;
  sdk->Initialize(appId, [weak, onSuccess] {
    if (auto mediation = weak.lock()) mediation->CheckArea([](bool, bool, bool) {}, [] {});
    if (onSuccess) onSuccess();
  });
  // Marks that Initialize was called, not that it finished. With no SDK installed the function has
  // returned earlier, the flag stays false, and another consent answer tries again.
  const std::scoped_lock locked(TheWrapper().lock);
  TheWrapper().sdkStarted = true;
}

}  // namespace

void AdMediationWrapper::Install(std::shared_ptr<MediationSdk> mediation, std::shared_ptr<SocialSdk> social) {
  const std::scoped_lock locked(TheWrapper().lock);
  TheWrapper().mediation = std::move(mediation);
  TheWrapper().social = std::move(social);
}

// Forgets the flags, the cached Enable answer and all handlers, but keeps the installed SDKs.
void AdMediationWrapper::Reset() {
  Wrapper& wrapper = TheWrapper();
  const std::scoped_lock locked(wrapper.lock);
  wrapper.enable.reset();
  wrapper.inited = false;
  wrapper.sdkStarted = false;
  wrapper.handlers.clear();
  wrapper.videoErrors.clear();
}

// The build's configuration is asked once; a later change to it isn't seen until Reset.
bool AdMediationWrapper::Enable() {
  Wrapper& wrapper = TheWrapper();
  const std::scoped_lock locked(wrapper.lock);
  if (!wrapper.enable) {
    wrapper.enable = SdkConfigManager::BuildListsSdk(SdkType);
  }
  return *wrapper.enable;
}

// True from the moment a start was accepted, which may be well before the SDK has finished
// starting. Whether an SDK is installed is left to ReadySdk.
bool AdMediationWrapper::Ready() {
  if (!Enable()) return false;
  const std::scoped_lock locked(TheWrapper().lock);
  return TheWrapper().inited;
}

// Goes through the consent flow first. When the wrapper is disabled, or a start was accepted
// before, nothing happens and onSuccess isn't run.
void AdMediationWrapper::Init(const std::string& appId, std::function<void()> onSuccess) {
  {
    // Test and set share one lock, so two threads can't both start. The lock ends with this block,
    // so the consent flow and its callback don't run under it.
    const std::scoped_lock locked(TheWrapper().lock);
    if (!Enable() || TheWrapper().inited) return;
    TheWrapper().inited = true;
  }
  // The consent flow may answer twice: the settings follow each answer, the SDK starts once.
  ConsentWrapper::Init([appId, onSuccess](const std::string&) {
    // The privacy settings are applied ahead of StartSdk, and ahead of the sdkStarted test, so
    // that a changed second answer still reaches a running SDK.
    ApplyGdpr();
    HandleMetaSetting();
    {
      const std::scoped_lock locked(TheWrapper().lock);
      if (TheWrapper().sdkStarted) {
        engine::LogInfo("[MT] AdMediationWrapper: the mediation SDK was started already");
        return;
      }
    }
    if (appId.empty()) {
      engine::LogError("[MT] AdMediationWrapper: the mediation app id is empty");
      return;
    }
    StartSdk(appId, onSuccess);
  });
  // The area check is asked for here, outside the consent callback, so it doesn't depend on an
  // answer.
  if (const auto sdk = Mediation()) AddAreaHandlers(*sdk);
}

// Skips the consent flow and applies no settings; the agent's callInit does that with
// UpdateADConsentSetting beforehand.
void AdMediationWrapper::InitByCustom(const std::string& appId, std::function<void()> onSuccess) {
  {
    const std::scoped_lock locked(TheWrapper().lock);
    if (!Enable() || TheWrapper().inited) return;
    TheWrapper().inited = true;
  }
  if (appId.empty()) {
    engine::LogError("[MT] AdMediationWrapper: the mediation app id is empty");
  } else {
    StartSdk(appId, onSuccess);
  }
  if (const auto sdk = Mediation()) AddAreaHandlers(*sdk);
}

void AdMediationWrapper::UpdateADConsentSetting() {
  ApplyGdpr();
  HandleMetaSetting();
}

// State 0 turns Limited Data Use on through the "LDU" option, and state 1 sends an empty list,
// which turns it off. Other states change nothing.
void AdMediationWrapper::HandleMetaSetting() {
  const int state = ConsentBridge::GetMetaLDUState();
  engine::LogInfo("[MT] AdMediationWrapper: limited data use state {}", state);
  if (state != 0 && state != 1) return;
  std::shared_ptr<SocialSdk> social;
  {
    const std::scoped_lock locked(TheWrapper().lock);
    social = TheWrapper().social;
  }
  if (!social) return;
  // Holds its own share of the SDK and a copy of the state, because Initialize may run it after
  // this method has returned.
  const auto apply = [social, state] {
    if (state == 0) social->SetDataProcessingOptions({"LDU"}, 0, 0);
    if (state == 1) social->SetDataProcessingOptions({}, 0, 0);
  };
  // Errors end here, so a failing social SDK can't stop the ad start that follows in Init's
  // consent callback.
  try {
    if (social->IsInitialized()) {
      apply();
    } else {
      social->Initialize(apply);
    }
  } catch (const std::exception& error) {
    engine::LogError("[MT] AdMediationWrapper: the social SDK's data setting failed: {}", error.what());
  }
}

// Uses Mediation, not ReadySdk, so the choice can be set before the start.
void AdMediationWrapper::SetOpenPersonalizedAd(bool on) {
  if (const auto sdk = Mediation()) sdk->SetPersonalizedAds(on);
}

// Like the other ad unit calls below, this is silently dropped while the wrapper isn't ready or
// has no SDK; the two availability queries answer false.
void AdMediationWrapper::RequestRewardedVideo(const std::string& unitId) {
  if (const auto sdk = ReadySdk()) sdk->LoadRewardedVideo(unitId, /*simpleListener=*/true);
}
bool AdMediationWrapper::HasRewardedVideo(const std::string& unitId) {
  const auto sdk = ReadySdk();
  return sdk && sdk->HasRewardedVideo(unitId);
}
void AdMediationWrapper::ShowRewardedVideo(const std::string& unitId, const std::string& sceneId) {
  if (const auto sdk = ReadySdk()) sdk->ShowRewardedVideo(unitId, sceneId);
}
void AdMediationWrapper::RewardedVideoEntryAdScenario(const std::string& unitId, const std::string& sceneId) {
  if (const auto sdk = ReadySdk()) sdk->RewardedVideoEntryAdScenario(unitId, sceneId);
}
void AdMediationWrapper::RequestInterstitialAd(const std::string& unitId) {
  if (const auto sdk = ReadySdk()) sdk->LoadInterstitial(unitId);
}
bool AdMediationWrapper::IsInterstialReady(const std::string& unitId) {
  const auto sdk = ReadySdk();
  return sdk && sdk->IsInterstitialReady(unitId);
}
void AdMediationWrapper::ShowInterstitialAd(const std::string& unitId, const std::string& sceneId) {
  if (const auto sdk = ReadySdk()) sdk->ShowInterstitial(unitId, sceneId);
}
void AdMediationWrapper::InterstitialEntryAdScenario(const std::string& unitId) {
  if (const auto sdk = ReadySdk()) sdk->InterstitialEntryAdScenario(unitId, "");
}
void AdMediationWrapper::LoadBannerPluginsForAdUnits(const std::string& unitId) {
  if (const auto sdk = ReadySdk()) sdk->LoadBanner(unitId, "");
}
void AdMediationWrapper::ShowBanner(const std::string& unitId) {
  if (const auto sdk = ReadySdk()) sdk->ShowBanner(unitId, "");
}
void AdMediationWrapper::BannerEntryAdScenario(const std::string& unitId, const std::string& sceneId) {
  if (const auto sdk = ReadySdk()) sdk->BannerEntryAdScenario(unitId, sceneId);
}

void AdMediationWrapper::AddHandler(RewardedEvent event, const void* owner, AdUnitHandler handler) {
  const std::scoped_lock locked(TheWrapper().lock);
  TheWrapper().handlers[event].push_back({owner, std::move(handler)});
}

void AdMediationWrapper::AddVideoErrorHandler(const void* owner, AdUnitErrorHandler handler) {
  const std::scoped_lock locked(TheWrapper().lock);
  TheWrapper().videoErrors.push_back({owner, std::move(handler)});
}

// Clears the wrapper's own lists only; copies the SDK received from Snapshot stay with it.
void AdMediationWrapper::RemoveHandlers(const void* owner) {
  Wrapper& wrapper = TheWrapper();
  const std::scoped_lock locked(wrapper.lock);
  for (auto& [event, list] : wrapper.handlers)
    std::erase_if(list, [&](const auto& each) { return each.owner == owner; });
  std::erase_if(wrapper.videoErrors, [&](const auto& each) { return each.owner == owner; });
}

ENGINE_DESCRIBE(MediationGooglePlayAdAgent) { type.Base<BaseAdAgent>(); }

// After this no later snapshot holds this agent's handlers. Those already handed out test their
// reference before they use the agent.
MediationGooglePlayAdAgent::~MediationGooglePlayAdAgent() { AdMediationWrapper::RemoveHandlers(this); }

// Only the exact text "true" turns the custom start on. A missing configuration, a missing
// parameter or "True" leaves the automatic start in place.
bool MediationGooglePlayAdAgent::CheckCustomInit() const {
  const GameConfig* config = SdkConfigManager::BuildsGameConfig();
  if (!config) return false;
  const std::string* value = config->Distro.BuildConfig.appParams.Find(std::string(CustomAdInitKey));
  return value && *value == "true";
}

void MediationGooglePlayAdAgent::Init() {
  if (CheckCustomInit()) {
    engine::LogInfo("[MT] MediationGooglePlayAdAgent: the automatic start is off, the game starts the ads");
    // The agent reports itself initialised although no mediation start has been requested; ad
    // requests are dropped until the game calls callInit.
    SetSdkInited(true);
    return;
  }
  Start(/*custom=*/false);
}

void MediationGooglePlayAdAgent::callInit() {
  if (!CheckCustomInit()) {
    engine::LogError(
        "[MT] MediationGooglePlayAdAgent: the custom start is off; it needs the app parameter "
        "\"customAdInit\" with the value \"true\"");
    return;
  }
  // Comes before the Ready test, so a repeated callInit still passes on changed consent to an SDK
  // that runs already.
  UpdateADConsentSetting();
  if (AdMediationWrapper::Ready()) {
    engine::LogInfo("[MT] MediationGooglePlayAdAgent: the mediation SDK was started already");
    return;
  }
  engine::LogInfo("[MT] MediationGooglePlayAdAgent: the game starts the ads");
  Start(/*custom=*/true);
}

void MediationGooglePlayAdAgent::Start(bool custom) {
  // Rebuilt on each start as the distinct ad types in configured order: video, banner, video gives
  // video, banner. RegisterCallback reads the list, so it must be filled first.
  _usingAdTypes.clear();
  for (const AdConfig& ad : Ads()) {
    if (std::ranges::find(_usingAdTypes, ad.adType) == _usingAdTypes.end())
      _usingAdTypes.push_back(ad.adType);
  }
  // Must precede the wrapper's start, which copies the handler lists for the SDK.
  RegisterCallback();
  const AgentConfig* config = agentConfig();
  const std::string* appId = config ? config->sdkParams.Find(std::string(kAppIdParam)) : nullptr;
  if (!appId) {
    engine::LogError("[MT] MediationGooglePlayAdAgent: the SDK parameter \"{}\" is missing", kAppIdParam);
    return;
  }
  // The SDK may answer after the agent is gone, so the callbacks carry a checked reference in
  // place of a plain this.
  engine::Ref<MediationGooglePlayAdAgent> self(this);
  auto onSuccess = [self] {
    // The SDK may finish on its own thread; the loads go out on the main one.
    VelkaroMainThreadDispatcher::ExecuteUpdate([self] {
      if (self) self->InitAds();
    });
  };
  if (custom) {
    AdMediationWrapper::InitByCustom(*appId, onSuccess);
  } else {
    AdMediationWrapper::Init(*appId, onSuccess);
  }
}

void MediationGooglePlayAdAgent::RegisterCallback() {
  // The handlers serve rewarded video alone; without such an ad there is nothing to listen for.
  if (std::ranges::find(_usingAdTypes, AdType::RewardVideo) == _usingAdTypes.end()) return;
  // A second Start would otherwise add a second set of handlers and report each result twice.
  AdMediationWrapper::RemoveHandlers(this);
  engine::Ref<MediationGooglePlayAdAgent> self(this);
  using Event = AdMediationWrapper::RewardedEvent;
  // Turns a BaseAdAgent method into a handler that passes on the unit id and drops the ad
  // information. Nothing happens once the agent is gone.
  const auto route = [self](void (BaseAdAgent::*result)(const std::string&)) {
    return [self, result](const std::string& unitId, const AdInfo&) {
      if (self) (self.Get()->*result)(unitId);
    };
  };
  AdMediationWrapper::AddHandler(Event::Clicked, this, route(&BaseAdAgent::recvAdClick));
  AdMediationWrapper::AddHandler(Event::Impression, this, route(&BaseAdAgent::recvAdShow));
  AdMediationWrapper::AddHandler(Event::Reward, this, route(&BaseAdAgent::recvAdComplete));
  AdMediationWrapper::AddHandler(Event::Closed, this, route(&BaseAdAgent::recvAdClose));
  AdMediationWrapper::AddHandler(Event::Failed, this, [self](const std::string& unitId, const AdInfo& info) {
    engine::LogInfo("OnRewardedVideoAdFailed : {}", nlohmann::json(info).dump());
    if (self) self->recvAdFail(unitId);
  });
  // An error during playback ends in the same recvAdFail as the Failed event, so the base class
  // sees one kind of failure.
  AdMediationWrapper::AddVideoErrorHandler(
      this, [self](const std::string& unitId, const AdInfo&, const AdInfo& error) {
        engine::LogInfo("OnRewardedVideoAdVideoError : {}", nlohmann::json(error).dump());
        if (self) self->recvAdFail(unitId);
      });
}

void MediationGooglePlayAdAgent::InitAds() {
  SetSdkInited(true);
  std::set<std::string> handled;
  for (const AdConfig& ad : Ads()) {
    // Several ad names may share one unit id; the unit is prepared once, by the first entry that
    // carries it.
    if (!handled.insert(ad.adId).second) continue;
    switch (ad.adType) {
      case AdType::Banner: AdMediationWrapper::LoadBannerPluginsForAdUnits(ad.adId); break;
      case AdType::Interstitial: AdMediationWrapper::LoadInterstitialPluginsForAdUnits(ad.adId); break;
      case AdType::RewardVideo: AdMediationWrapper::LoadRewardedVideoPluginsForAdUnits(ad.adId); break;
      case AdType::Splash: break;
    }
  }
  // Goes by ad name, not by unit id, so entries that share a unit each send their own request.
  callLoadAllAd();
}

void MediationGooglePlayAdAgent::UpdateADConsentSetting() { AdMediationWrapper::UpdateADConsentSetting(); }

void MediationGooglePlayAdAgent::callSetAdPersonalized(const std::string& setting) {
  // "0" means personalised ads are on; any other text, such as "1", turns them off.
  AdMediationWrapper::SetOpenPersonalizedAd(setting == "0");
}

// Banners and splash ads request nothing here; banners get their load in InitAds.
void MediationGooglePlayAdAgent::LoadAd(const std::string& adName) {
  const AdConfig ad = GetAdByName(adName);
  if (ad.adType == AdType::Interstitial) AdMediationWrapper::RequestInterstitialAd(ad.adId);
  if (ad.adType == AdType::RewardVideo) AdMediationWrapper::RequestRewardedVideo(ad.adId);
}

void MediationGooglePlayAdAgent::callLoadAd(const std::string& adName) { LoadAd(adName); }

void MediationGooglePlayAdAgent::callLoadAllAd() {
  for (const AdConfig& ad : Ads()) LoadAd(ad.adName);
}

void MediationGooglePlayAdAgent::callShowAd(const std::string& adName, AdAction complete, AdAction fail,
                                            AdAction close) {
  // The base class receives the callbacks before the SDK is asked to show anything. They are moved
  // from, so they can't be used below this line.
  BaseAdAgent::callShowAd(adName, std::move(complete), std::move(fail), std::move(close));
  const AdConfig ad = GetAdByName(adName);
  switch (ad.adType) {
    case AdType::RewardVideo: AdMediationWrapper::ShowRewardedVideo(ad.adId, ad.sceneId); break;
    case AdType::Interstitial: AdMediationWrapper::ShowInterstitialAd(ad.adId, ad.sceneId); break;
    case AdType::Banner: AdMediationWrapper::ShowBanner(ad.adId); break;
    case AdType::Splash: break;
  }
}

// The SDK is asked about video and interstitial units. For a banner or splash ad, true means only
// that its type is configured and a start has been made, not that an ad is loaded.
bool MediationGooglePlayAdAgent::callIsAdReady(const std::string& adName) {
  const AdConfig ad = GetAdByName(adName);
  if (ad.adType == AdType::RewardVideo) return AdMediationWrapper::HasRewardedVideo(ad.adId);
  if (ad.adType == AdType::Interstitial) return AdMediationWrapper::IsInterstialReady(ad.adId);
  return std::ranges::find(_usingAdTypes, ad.adType) != _usingAdTypes.end();
}

void MediationGooglePlayAdAgent::callEntryAdScenario(const std::string& adName) {
  const AdConfig ad = GetAdByName(adName);
  switch (ad.adType) {
    case AdType::RewardVideo: AdMediationWrapper::RewardedVideoEntryAdScenario(ad.adId, ad.sceneId); break;
    // The interstitial call takes no scene, so a configured sceneId has no effect here, though
    // callShowAd does pass it on.
    case AdType::Interstitial: AdMediationWrapper::InterstitialEntryAdScenario(ad.adId); break;
    case AdType::Banner: AdMediationWrapper::BannerEntryAdScenario(ad.adId, ad.sceneId); break;
    case AdType::Splash: break;
  }
}

std::string MediationGooglePlayAdAgent::ParseAdIdFromJson(const std::string& json) {
  const nlohmann::json parsed = engine::ParseOutsideJson(json);
  if (!parsed.is_object()) return {};
  const auto found = parsed.find("adUnitId");
  if (found == parsed.end()) return {};
  // A string is returned without its JSON quotes, which dump would add; other values come back as
  // their JSON text, so 123 gives "123". Input that isn't an object, or lacks the key, has already
  // given an empty string.
  return found->is_string() ? found->get<std::string>() : found->dump();
}

}  // namespace sdk
