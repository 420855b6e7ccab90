/*
 * Tests ad mediation and the consent flow with fake SDKs in place of the real ones. The mediation
 * fixture resets the static wrappers, installs its fake and builds a hub whose ad agent reaches
 * the SDK through the wrapper; the fake records calls, and a test plays SDK events by running the
 * handlers it was given. The consent fake holds back its answers, so a test moves the flow on one
 * step at a time: first the information update, then the form. Both flows depend on the engineSdks
 * list of the build, and without the matching entry the SDK is not started.
 */
#include <gmock/gmock.h>

#include "engine/host/desktop_host.h"
#include "engine/reflect/json.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/wrappers/ad_mediation_wrapper.h"
#include "sdk/kit/wrappers/consent_wrapper.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

using testing::ElementsAre;

// A mediation SDK that keeps what it was asked and starts at once.
class FakeMediation final : public MediationSdk {
 public:
  void Initialize(const std::string& appId, std::function<void()> initFinished) override {
    calls.push_back("init " + appId);
    // The callback runs inside Initialize, so whatever the wrapper does once the start is finished
    // happens before this call returns.
    initFinished();
  }
  // The answer goes to the first callback; the second is ignored, so no test here sees that path.
  void CheckArea(std::function<void(bool, bool, bool)> answered, std::function<void()>) override {
    answered(false, false, true);
  }
  void SetGDPRDataCollection(bool) override {}
  void SetCCPADataCollection(bool allowed) override { calls.push_back(allowed ? "ccpa on" : "ccpa off"); }
  void SetPersonalizedAds(bool on) override { calls.push_back(on ? "personal on" : "personal off"); }
  // The lists are kept so that a test can raise reward and close events itself; showing a video on
  // this fake raises none.
  void InitRewardVideoCallback(RewardedVideoHandlers lists) override { handlers = std::move(lists); }
  void InitInterstitialCallback(InterstitialHandlers) override {}
  void InitBannerCallback(BannerHandlers) override {}
  void LoadRewardedVideo(const std::string& unit, bool) override { calls.push_back("load video " + unit); }
  // One unit has a video, while interstitials below are ready whatever the unit. A false answer
  // for an interstitial therefore has to come from the code in front of the SDK.
  bool HasRewardedVideo(const std::string& unit) override { return unit == "unit-r"; }
  void ShowRewardedVideo(const std::string& unit, const std::string& scene) override {
    calls.push_back("show video " + unit + " " + scene);
  }
  void RewardedVideoEntryAdScenario(const std::string&, const std::string&) override {}
  void LoadInterstitial(const std::string& unit) override { calls.push_back("load interstitial " + unit); }
  bool IsInterstitialReady(const std::string&) override { return true; }
  void ShowInterstitial(const std::string&, const std::string&) override {}
  void InterstitialEntryAdScenario(const std::string&, const std::string&) override {}
  void LoadBanner(const std::string& unit, const std::string&) override {
    calls.push_back("load banner " + unit);
  }
  void ShowBanner(const std::string&, const std::string&) override {}
  void BannerEntryAdScenario(const std::string&, const std::string&) override {}

  std::vector<std::string> calls;
  RewardedVideoHandlers handlers;
};

class AdMediationTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The wrappers are reached through static calls, and a start finished in one test would still
    // count in the next without these resets.
    AdMediationWrapper::Reset();
    ConsentWrapper::Reset();
    AdMediationWrapper::Install(mediation);
  }

  // In the format string, doubled braces stand for literal ones, and the single pairs take
  // appParams and the SDK entry in that order. With listed false the engineSdks array stays empty.
  BaseAdAgent& Start(bool listed, std::string_view appParams = "{}") {
    const std::string build = fmt::format(R"({{"appParams": {}, "engineSdks": [{}],
        "adAgentConfigs": [{{"engineAgent": "MediationGooglePlayAdAgent", "sdkParams": {{"mediationAppId": "app-9"}},
        "ads": [{{"adType": "RewardVideo", "adName": "Revive", "adId": "unit-r", "sceneId": "s1"}},
                {{"adType": "Interstitial", "adName": "Break", "adId": "unit-i"}},
                {{"adType": "Banner", "adName": "Strip", "adId": "unit-b"}}]}}]}})",
                                          appParams, listed ? R"({"sdkType": "MediationGooglePlay"})" : "");
    auto config = std::make_shared<GameConfig>();
    engine::FromJson(build, config->Distro.BuildConfig);
    SdkConfigManager::SetGameConfig(config);
    AgentHub::CreateHubOnStart();
    Step(2);
    return *AgentHub::Instance().Ad();
  }

  std::shared_ptr<FakeMediation> mediation = std::make_shared<FakeMediation>();
};

TEST_F(AdMediationTest, TheSdkStartsOnceAndLoadsEachUnitThenEveryAdByName) {
  BaseAdAgent& ad = Start(/*listed=*/true);
  EXPECT_TRUE(ad.SdkInited());
  // There are two rounds of loading after the start: first the three units, then the ads by name.
  // The second round repeats the video and the interstitial but not the banner, which makes five
  // loads in all.
  EXPECT_THAT(mediation->calls,
              ElementsAre("init app-9", "ccpa off", "load video unit-r", "load interstitial unit-i",
                          "load banner unit-b", "load video unit-r", "load interstitial unit-i"));
  EXPECT_TRUE(ad.callIsAdReady("Revive"));
  EXPECT_TRUE(ad.callIsAdReady("Strip"));

  std::vector<std::string> heard;
  ad.callShowAd(
      "Revive", [&] { heard.push_back("reward"); }, [&] { heard.push_back("fail"); },
      [&] { heard.push_back("close"); });
  // The last word is the sceneId of the Revive entry, passed on as the scene of the show.
  EXPECT_EQ(mediation->calls.back(), "show video unit-r s1");
  // Running the registered handlers stands in for the SDK's events. The game's callbacks are
  // queued, so they are heard after the steps below and not here.
  for (const auto& reward : mediation->handlers.OnRewardedVideoAdReward) reward("unit-r", {});
  for (const auto& closed : mediation->handlers.OnRewardedVideoAdClosed) closed("unit-r", {});
  Step(2);
  EXPECT_THAT(heard, ElementsAre("reward", "close"));
}

TEST_F(AdMediationTest, ABuildWithoutTheSdkStartsNothingAndOnlyBannersCountAsReady) {
  BaseAdAgent& ad = Start(/*listed=*/false);
  EXPECT_TRUE(mediation->calls.empty());
  EXPECT_FALSE(AdMediationWrapper::Ready());
  EXPECT_FALSE(ad.callIsAdReady("Revive"));
  // The fake would call this interstitial ready, so the false shows that the SDK's answer does not
  // count before it has started.
  EXPECT_FALSE(ad.callIsAdReady("Break"));
  EXPECT_TRUE(ad.callIsAdReady("Strip"));
}

TEST_F(AdMediationTest, ADeferredStartWaitsForTheGameAndHappensOnce) {
  BaseAdAgent& ad = Start(/*listed=*/true, R"({"customAdInit": "true"})");
  // With customAdInit set, SdkInited is already true although the SDK has not been started, so the
  // flag alone does not tell that ads can be loaded.
  EXPECT_TRUE(ad.SdkInited());
  EXPECT_TRUE(mediation->calls.empty());
  ad.callInit();
  Step(2);
  ASSERT_FALSE(mediation->calls.empty());
  EXPECT_EQ(mediation->calls.front(), "init app-9");
  const size_t made = mediation->calls.size();
  ad.callInit();
  // The second callInit adds no call at all, neither a start nor another round of loads.
  EXPECT_EQ(mediation->calls.size(), made);
}

TEST_F(AdMediationTest, WithoutTheConsentEntryTheFlowAnswersAtOnceAndTheHostStatesAreLeft) {
  std::vector<std::string> answers;
  ConsentWrapper::Init([&](const std::string& answer) { answers.push_back(answer); });
  // No frame is run: the answer arrives inside Init, because no consent entry means there is no
  // SDK to wait for.
  EXPECT_THAT(answers, ElementsAre("true"));
  EXPECT_TRUE(ConsentWrapper::CanRequestAds());
  EXPECT_EQ(ConsentBridge::GetGDPRState(), -1);
  EXPECT_EQ(ConsentBridge::GetMetaLDUState(), -1);
}

// A consent SDK whose answers the test gives, one step at a time.
class FakeConsent final : public ConsentSdk {
 public:
  // The answer is stored and not called, so the flow stands still until the test runs it.
  void RequestConsentInfoUpdate(std::function<void(std::optional<FormError>)> answer) override {
    updated = std::move(answer);
  }
  bool CanRequestAds() override { return canRequestAds; }
  void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> answer) override {
    dismissed = std::move(answer);
  }
  // This is true from the beginning, so a false from the wrapper reflects how far the flow has
  // come.
  bool PrivacyOptionsRequired() override { return true; }

  bool canRequestAds = false;
  std::function<void(std::optional<FormError>)> updated, dismissed;
};

class ConsentFlowTest : public AdMediationTest {
 protected:
  void SetUp() override {
    AdMediationTest::SetUp();
    auto config = std::make_shared<GameConfig>();
    // This configuration takes the place of any other and lists the consent SDK, which makes Init
    // use the fake. No hub is needed for it.
    engine::FromJson(R"({"engineSdks": [{"sdkType": "Consent"}]})", config->Distro.BuildConfig);
    SdkConfigManager::SetGameConfig(config);
    ConsentWrapper::Install(consent);
  }
  void TearDown() override {
    // Takes the fake out of the static wrapper, so that the next test does not meet it.
    ConsentWrapper::Install(nullptr);
    AdMediationTest::TearDown();
  }

  std::shared_ptr<FakeConsent> consent = std::make_shared<FakeConsent>();
  std::vector<std::string> answers;
};

// Consent from an earlier run answers at once and again once the form step is over; a second start while
// the flow runs is never answered.
TEST_F(ConsentFlowTest, AnEarlierConsentAnswersAtOnceAndAgainAfterTheForm) {
  consent->canRequestAds = true;
  ConsentWrapper::Init([this](const std::string& answer) { answers.push_back(answer); });
  EXPECT_THAT(answers, ElementsAre("true"));
  ConsentWrapper::Init([this](const std::string& answer) { answers.push_back("second " + answer); });
  ASSERT_TRUE(consent->updated);
  consent->updated(std::nullopt);
  ASSERT_TRUE(consent->dismissed);
  // The SDK already says that the options are required, but the wrapper answers false until the
  // form step is over.
  EXPECT_FALSE(ConsentWrapper::IsFormOptionRequired());
  consent->dismissed(std::nullopt);
  EXPECT_THAT(answers, ElementsAre("true", "true"));
  EXPECT_TRUE(ConsentWrapper::IsFormOptionRequired());
}

// A failed update or form is an error, and the flow still ends with the SDK's own answer.
TEST_F(ConsentFlowTest, FailuresAreErrorsAndTheFlowStillAnswers) {
  ConsentWrapper::Init([this](const std::string& answer) { answers.push_back(answer); });
  EXPECT_TRUE(answers.empty());
  ExpectError("updating the consent information failed, 3: offline");
  consent->updated(ConsentSdk::FormError{.code = 3, .message = "offline"});
  ExpectError("the consent form failed, 7: closed");
  // The form callback is set although the update failed, so an update error does not end the flow.
  // Had the form not been requested, calling this empty function would throw
  // std::bad_function_call.
  consent->dismissed(ConsentSdk::FormError{.code = 7, .message = "closed"});
  // One answer for the whole flow, given after the form step; "false" is what the fake's
  // CanRequestAds says.
  EXPECT_THAT(answers, ElementsAre("false"));
  EXPECT_FALSE(ConsentWrapper::CanRequestAds());
}

}  // namespace
}  // namespace sdk
