// The ad-mediation SDK of Google Play builds, which runs in the game's process: started once, after the
// consent flow (or at once when the build defers the start to the game), told the player's privacy choices,
// and asked to load, check and show rewarded videos, interstitials and banners. Nothing reaches the SDK
// unless the build lists it and the start was asked for. The SDK itself is a platform that the build
// installs; the desktop has none.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/kit/agents/agent_kinds.h"
#include "sdk/kit/config/sdk_config.h"

namespace sdk {

using AdInfo = std::map<std::string, std::string>;
using AdUnitHandler = std::function<void(const std::string& unitId, const AdInfo& info)>;
using AdUnitErrorHandler =
    std::function<void(const std::string& unitId, const AdInfo& info, const AdInfo& error)>;

using AdUnitFlagHandler = std::function<void(const std::string& unitId, bool allLoaded)>;
using AdUnitPairHandler =
    std::function<void(const std::string& unitId, const AdInfo& info, const AdInfo& more)>;

// The events of each ad kind as the SDK is handed them: the lists as they stood at its start. Of these only
// the six rewarded-video lists that the wrapper lets handlers join ever hold any.
struct RewardedVideoHandlers {
  std::vector<AdUnitHandler> OnRewardedVideoAdLoaded, OnRewardedVideoAdFailed, OnRewardedVideoAdImpression,
      OnRewardedVideoAdClosed, OnRewardedVideoAdClicked, OnRewardedVideoAdReward, OnAdPlayAgainReward,
      OneRewardedVideoLayerLoaded, OnRewardedVideoLoadAdStart, OnRewardedVideoBiddingStart;
  std::vector<AdUnitErrorHandler> OnRewardedVideoAdVideoError;
  std::vector<AdUnitFlagHandler> OnRewardedVideoAdAllLoaded;
  std::vector<AdUnitPairHandler> OneRewardedVideoLayerLoadFailed, OnRewardedVideoBiddingEnd;
};
struct InterstitialHandlers {
  std::vector<AdUnitHandler> OnInterstitialAdLoaded, OnInterstitialAdFailed, OnInterstitialAdImpression,
      OnInterstitialAdClosed, OnInterstitialAdClicked, OneInterstitialLayerLoaded, OnInterstitialLoadAdStart,
      OnInterstitialBiddingStart;
  std::vector<AdUnitErrorHandler> OnInterstitialAdVideoError;
  std::vector<AdUnitFlagHandler> OnInterstitialAdAllLoaded;
  std::vector<AdUnitPairHandler> OneInterstitialLayerLoadFailed, OnInterstitialBiddingEnd;
};
struct BannerHandlers {
  std::vector<AdUnitHandler> OnAdLoaded, OnAdLoadFailed, OnAdClicked, OnAdImpression, OnAdClosed,
      OneLayerLoaded, OnLoadAdStart, OnBiddingStart;
  std::vector<AdUnitErrorHandler> OnAdShowFailed;
  std::vector<AdUnitFlagHandler> OnAdAllLoaded;
  std::vector<AdUnitPairHandler> OneLayerLoadFailed, OnBiddingEnd;
};

// What the wrapper uses of the mediation SDK.
class MediationSdk {
 public:
  virtual ~MediationSdk() = default;
  virtual void Initialize(const std::string& appId, std::function<void()> initFinished) = 0;
  virtual void CheckArea(std::function<void(bool eu, bool china, bool california)> answered,
                         std::function<void()> failed) = 0;
  virtual void SetGDPRDataCollection(bool allowed) = 0;
  virtual void SetCCPADataCollection(bool allowed) = 0;
  virtual void SetPersonalizedAds(bool on) = 0;
  virtual void InitRewardVideoCallback(RewardedVideoHandlers handlers) = 0;
  virtual void InitInterstitialCallback(InterstitialHandlers handlers) = 0;
  virtual void InitBannerCallback(BannerHandlers handlers) = 0;
  virtual void LoadRewardedVideo(const std::string& unitId, bool simpleListener) = 0;
  virtual bool HasRewardedVideo(const std::string& unitId) = 0;
  virtual void ShowRewardedVideo(const std::string& unitId, const std::string& sceneId) = 0;
  virtual void RewardedVideoEntryAdScenario(const std::string& unitId, const std::string& sceneId) = 0;
  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual bool IsInterstitialReady(const std::string& unitId) = 0;
  virtual void ShowInterstitial(const std::string& unitId, const std::string& sceneId) = 0;
  virtual void InterstitialEntryAdScenario(const std::string& unitId, const std::string& sceneId) = 0;
  virtual void LoadBanner(const std::string& unitId, const std::string& sceneId) = 0;
  virtual void ShowBanner(const std::string& unitId, const std::string& sceneId) = 0;
  virtual void BannerEntryAdScenario(const std::string& unitId, const std::string& sceneId) = 0;
};

// What the wrapper uses of the social network's SDK.
class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() = 0;
  virtual void Initialize(std::function<void()> done) = 0;
  virtual void SetDataProcessingOptions(std::vector<std::string> options, int country, int state) = 0;
};

class AdMediationWrapper {
 public:
  static constexpr EngineSdkType SdkType = EngineSdkType::MediationGooglePlay;

  static void Install(std::shared_ptr<MediationSdk> mediation, std::shared_ptr<SocialSdk> social = nullptr);
  // For tests: back to a wrapper that was never started.
  static void Reset();

  static bool Enable();
  static bool Ready();

  // After the consent flow; the success callback runs once the SDK has finished its start.
  static void Init(const std::string& appId, std::function<void()> onSuccess);
  // At once, without waiting for consent.
  static void InitByCustom(const std::string& appId, std::function<void()> onSuccess);
  static void UpdateADConsentSetting();
  static void HandleMetaSetting();
  static void SetOpenPersonalizedAd(bool on);

  static void RequestRewardedVideo(const std::string& unitId);
  static void LoadRewardedVideoPluginsForAdUnits(const std::string& unitId) { RequestRewardedVideo(unitId); }
  static bool HasRewardedVideo(const std::string& unitId);
  static void ShowRewardedVideo(const std::string& unitId, const std::string& sceneId);
  static void RewardedVideoEntryAdScenario(const std::string& unitId, const std::string& sceneId);
  static void RequestInterstitialAd(const std::string& unitId);
  static void LoadInterstitialPluginsForAdUnits(const std::string& unitId) { RequestInterstitialAd(unitId); }
  static bool IsInterstialReady(const std::string& unitId);
  static void ShowInterstitialAd(const std::string& unitId, const std::string& sceneId);
  static void InterstitialEntryAdScenario(const std::string& unitId);
  static void LoadBannerPluginsForAdUnits(const std::string& unitId);
  static void ShowBanner(const std::string& unitId);
  static void BannerEntryAdScenario(const std::string& unitId, const std::string& sceneId);

  // The rewarded-video lists that handlers may join and leave, from any thread.
  enum class RewardedEvent { Failed, Impression, Closed, Clicked, Reward };
  static void AddHandler(RewardedEvent event, const void* owner, AdUnitHandler handler);
  static void AddVideoErrorHandler(const void* owner, AdUnitErrorHandler handler);
  static void RemoveHandlers(const void* owner);
};

// The ad agent of Google Play builds: ads come from the mediation SDK, not from a native agent.
class MediationGooglePlayAdAgent final : public BaseAdAgent {
  ENGINE_CLASS(MediationGooglePlayAdAgent)

  static constexpr std::string_view CustomAdInitKey = "customAdInit";
  // Where the agent's SDK parameters hold the mediation app id.
  static constexpr std::string_view kAppIdParam = "mediationAppId";

  ~MediationGooglePlayAdAgent() override;

  void Init() override;
  void callInit() override;
  bool CheckCustomInit() const;
  void UpdateADConsentSetting() override;
  void callSetAdPersonalized(const std::string& setting) override;
  void callLoadAd(const std::string& adName) override;
  void callLoadAllAd() override;
  void callShowAd(const std::string& adName, AdAction complete, AdAction fail, AdAction close) override;
  bool callIsAdReady(const std::string& adName) override;
  void callEntryAdScenario(const std::string& adName) override;
  static std::string ParseAdIdFromJson(const std::string& json);

  std::vector<AdType> _usingAdTypes;

 private:
  void Start(bool custom);
  void RegisterCallback();
  void InitAds();
  void LoadAd(const std::string& adName);
};

}  // namespace sdk
