/*
 * Runs ad agents from a JSON build, through the calls they make on a desktop host, back to the
 * callbacks of the game. Start builds a hub with one ad agent; tests address ads by name, and Step
 * lets the host's answers and the queued callbacks run. On the way out a name becomes a unit id,
 * and the ShangYou agent first extends the name with a sub-channel taken from the host's channel
 * id. Throttling reads the fixture's own clock, which stands still until a test adds to it.
 */
#include "sdk/kit/agents/ad_agents.h"

#include <gmock/gmock.h>

#include "engine/host/desktop_host.h"
#include "engine/reflect/json.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/util/throttle_utils.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

using engine::AdMode;
using engine::DesktopHost;
using engine::HostCall;
using testing::ElementsAre;
using testing::IsEmpty;

// ENGINE and NATIVE are placeholders that Start fills in. The names ending in _360 and _OPPO are
// there for the ShangYou agent, which looks for the plain name plus a sub-channel.
constexpr std::string_view kRewardedAds = R"({"adAgentConfigs": [{"engineAgent": "ENGINE",
    "androidAgentInfo": {"androidAgent": "NATIVE"},
    "ads": [{"adType": "RewardVideo", "adName": "Revive", "adId": "unit-revive"},
            {"adType": "Interstitial", "adName": "Shop Break", "adId": "unit-shop"},
            {"adType": "RewardVideo", "adName": "Revive__360", "adId": "unit-revive-360"},
            {"adType": "RewardVideo", "adName": "Gold_OPPO", "adId": "unit-gold-oppo"}]}]})";

class AdAgentsTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The throttle's state is static and outlives a test, so it is cleared both here and in
    // TearDown. The clock captures this fixture, which is why TearDown also takes it away again.
    ThrottleUtils::Clear();
    ThrottleUtils::SetClock([this] { return now; });
    engine::Host::Install(std::make_unique<DesktopHost>(engine::DesktopHostSettings{.channelId = 17}));
  }
  void TearDown() override {
    ThrottleUtils::SetClock(nullptr);
    ThrottleUtils::Clear();
    EngineTest::TearDown();
  }

  static DesktopHost& Host() { return *DesktopHost::Installed(); }

  // The hub on a build with one ad agent of that class, linked to that native agent, once the host has said
  // that its agents exist.
  BaseAdAgent& Start(std::string_view engineAgent = "AndroidAdAgent", std::string_view native = "XiaoMiAd") {
    std::string build(kRewardedAds);
    // The 6 is the length of both placeholder words. A replacement of another length is fine,
    // because the second find runs on the text as already changed.
    build.replace(build.find("ENGINE"), 6, engineAgent);
    build.replace(build.find("NATIVE"), 6, native);
    auto config = std::make_shared<GameConfig>();
    engine::FromJson(build, config->Distro.BuildConfig);
    SdkConfigManager::SetGameConfig(config);
    AgentHub::CreateHubOnStart();
    Step(1);
    return *AgentHub::Instance().Ad();
  }

  // Shows the ad, recording its callbacks, and lets the host's answers and the dispatcher run.
  std::vector<std::string> Show(BaseAdAgent& ad, const std::string& name) {
    std::vector<std::string> heard;
    ad.callShowAd(
        name, [&heard] { heard.push_back("complete"); }, [&heard] { heard.push_back("fail"); },
        [&heard] { heard.push_back("close"); });
    // The callbacks write to a local vector by reference, so the frames that deliver the results
    // run here, before the vector is returned.
    Step(4);
    return heard;
  }

  // Keeps the host calls whose method name contains Ad, each with its first argument, such as
  // "callLoadAd unit-revive". A call without arguments gets an empty value instead of an
  // out-of-range read.
  static std::vector<std::string> AdCalls() {
    std::vector<std::string> methods;
    for (const HostCall& call : Host().Calls()) {
      if (call.method.find("Ad") != std::string::npos) {
        methods.push_back(call.method + " " +
                          engine::HostText(call.args.empty() ? engine::HostValue{} : call.args[0]));
      }
    }
    return methods;
  }

  void ExpectUnlinkedAnswersDefaults(std::string_view engineAgent);

  // Milliseconds as the throttle sees them.
  int now = 0;
};

TEST_F(AdAgentsTest, ALoadedAdIsReadyAndItsShowCompletesThenCloses) {
  BaseAdAgent& ad = Start();
  ASSERT_TRUE(ad.Linked());
  EXPECT_FALSE(ad.callIsAdReady("Revive"));
  // Spaces and case do not matter in the game's names.
  ad.callLoadAd(" re vive ");
  EXPECT_TRUE(ad.callIsAdReady("REVIVE"));
  EXPECT_THAT(Show(ad, "Revive"), ElementsAre("complete", "close"));
  // The show used up the loaded ad, so the same name has to be loaded again before it is ready.
  EXPECT_FALSE(ad.callIsAdReady("Revive"));

  const std::vector<HostCall> shows = Host().CallsTo("callShowAd");
  ASSERT_EQ(shows.size(), 1u);
  // The host is given the unit id and the ad type from the configuration, not the name the game
  // used.
  EXPECT_EQ(engine::HostText(shows[0].args[0]), "unit-revive");
  EXPECT_EQ(engine::HostText(shows[0].args[1]), "RewardVideo");
  const std::vector<HostCall> synced = Host().CallsTo("callSyncAdConfigs");
  ASSERT_EQ(synced.size(), 1u);
  EXPECT_THAT(engine::HostText(synced[0].args[0]), testing::HasSubstr(R"("adType": "Interstitial")"));
}

TEST_F(AdAgentsTest, ASkippedAdClosesWithoutRewardAndAFailedOneOnlyFails) {
  BaseAdAgent& ad = Start();
  Host().SetAdMode(AdMode::Skip);
  EXPECT_THAT(Show(ad, "Revive"), ElementsAre("close"));
  Host().SetAdMode(AdMode::Fail);
  EXPECT_THAT(Show(ad, "Revive"), ElementsAre("fail"));
  // The reward of a show that did not complete stays registered until the next show of that name.
  EXPECT_TRUE(ad.OnAdComplete.contains("Revive"));
  // The fail callback was removed when it ran.
  EXPECT_FALSE(ad.OnAdFail.contains("Revive"));
}

TEST_F(AdAgentsTest, ResultsGoToTheLastShowWhateverAdIdTheyCarry) {
  BaseAdAgent& ad = Start();
  std::vector<std::string> heard;
  ad.callShowAd("Revive", [&] { heard.push_back("revive"); }, nullptr, nullptr);
  ad.callShowAd(
      "Shop Break", [&] { heard.push_back("shop"); }, nullptr, [&] { heard.push_back("shop closed"); });
  Host().ClearCalls();
  // The id belongs to Revive, but Shop Break was shown last, so its callback runs and "revive" is
  // not heard.
  ad.recvAdComplete("unit-revive");
  // The callback runs in a later frame, never inside the delivery.
  EXPECT_THAT(heard, IsEmpty());
  Step(1);
  // Shop Break was shown with a null fail callback, so this result adds nothing to the list.
  ad.recvAdFail("unit-shop");
  ad.recvAdClose("unit-shop");
  Step(1);
  EXPECT_THAT(heard, ElementsAre("shop", "shop closed"));
}

TEST_F(AdAgentsTest, ShowOrLoadLoadsAnAdThatIsNotReady) {
  BaseAdAgent& ad = Start();
  bool notReady = false;
  // The ad is not loaded yet: the call returns false, runs the fail callback before returning,
  // with no frame in between, and asks for a load that the second call profits from.
  EXPECT_FALSE(ad.callShowAdOrLoad("Revive", nullptr, [&] { notReady = true; }, nullptr));
  EXPECT_TRUE(notReady);
  now += 2000;
  bool rewarded = false;
  EXPECT_TRUE(ad.callShowAdOrLoad("Revive", [&] { rewarded = true; }, nullptr, nullptr));
  Step(4);
  EXPECT_TRUE(rewarded);
}

TEST_F(AdAgentsTest, LoadsInOneWindowAreThrottledAndAnUnknownNameStillGoesOut) {
  BaseAdAgent& ad = Start();
  ExpectError("Can't  find ad by Name : Nowhere");
  ad.callLoadAd("Revive");
  ad.callLoadAd("Revive");  // Refused, and the tag is locked for 100 ms.
  now += 100;
  ad.callLoadAd("Nowhere");
  const std::vector<HostCall> loads = Host().CallsTo("callLoadAd");
  // Three requests give two host calls: the second comes at time 0 like the first and is refused,
  // the third comes at 100 and passes. The unknown name goes out with an empty id and RewardVideo
  // as its type.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(engine::HostText(loads[1].args[0]), "");
  EXPECT_EQ(engine::HostText(loads[1].args[1]), "RewardVideo");
}

TEST_F(AdAgentsTest, TheShangYouAgentNamesItsAdsAfterTheSubChannel) {
  BaseAdAgent& ad = Start("ShangYouAdAgent", "ShangYouAd");
  auto& shangYou = dynamic_cast<ShangYouAdAgent&>(ad);
  // The fixture's channel id 17 gives "_360". The agent joins name and sub-channel with an
  // underscore, so Revive + _ + _360 becomes Revive__360, with two underscores.
  EXPECT_EQ(shangYou.GetChannelName(), "_360");
  // Only the sub-channel's ads reach the host.
  const std::vector<HostCall> synced = Host().CallsTo("callSyncAdConfigs");
  ASSERT_EQ(synced.size(), 1u);
  EXPECT_THAT(engine::HostText(synced[0].args[0]), testing::HasSubstr("unit-revive-360"));
  EXPECT_THAT(engine::HostText(synced[0].args[0]), testing::Not(testing::HasSubstr("unit-gold-oppo")));
  ad.callLoadAd("Revive");
  // The game goes on using the plain name; the longer one shows up in curAdName and in the choice
  // of unit id.
  EXPECT_TRUE(ad.callIsAdReady("Revive"));
  EXPECT_THAT(Show(ad, "Revive"), ElementsAre("complete", "close"));
  EXPECT_EQ(ad.curAdName, "Revive__360");
  EXPECT_EQ(engine::HostText(Host().CallsTo("callShowAd").at(0).args[0]), "unit-revive-360");
}

// An agent whose configuration names no native agent is never linked.
void AdAgentsTest::ExpectUnlinkedAnswersDefaults(std::string_view engineAgent) {
  ExpectError("not linked");
  // Without a link there is no channel name, so the lookup is for "Revive_" with nothing after the
  // underscore, and it reports the miss.
  if (engineAgent == "ShangYouAdAgent") ExpectError("Can't  find ad by Name : Revive_");
  BaseAdAgent& ad = Start(engineAgent, "None");
  EXPECT_FALSE(ad.Linked());
  EXPECT_NO_THROW({
    ad.callLoadAd("Revive");
    EXPECT_FALSE(ad.callIsAdReady("Revive"));
    ad.callLoadAllAd();
    ad.callEntryAdScenario("Revive");
    EXPECT_THAT(Show(ad, "Revive"), IsEmpty());
  });
  // The check is shared by several agent classes; the cast adds the sub-channel assertions for the
  // one that has them.
  if (auto* shangYou = dynamic_cast<ShangYouAdAgent*>(&ad)) {
    EXPECT_EQ(shangYou->GetChannelName(), "");
    EXPECT_EQ(shangYou->ChannelName, "");
  }
  EXPECT_THAT(AdCalls(), IsEmpty());
}

TEST_F(AdAgentsTest, AnUnlinkedShangYouAgentIsNeverReadyAndThrowsNothing) {
  ExpectUnlinkedAnswersDefaults("ShangYouAdAgent");
}
TEST_F(AdAgentsTest, AnUnlinkedAndroidAgentIsNeverReady) { ExpectUnlinkedAnswersDefaults("AndroidAdAgent"); }
TEST_F(AdAgentsTest, AnUnlinkedGame4399AgentIsNeverReady) {
  ExpectUnlinkedAnswersDefaults("Game4399AdAgent");
}

TEST_F(AdAgentsTest, AChannelIdThatNamesNoSubChannelIsAskedAgain) {
  // This replaces the host from SetUp and must come before Start, so that the hub links and talks
  // to the new one.
  engine::Host::Install(std::make_unique<DesktopHost>(engine::DesktopHostSettings{.channelId = 99}));
  ExpectError("Can't  find ad by Name : Revive_");
  auto& ad = dynamic_cast<ShangYouAdAgent&>(Start("ShangYouAdAgent", "ShangYouAd"));
  EXPECT_EQ(ad.GetChannelName(), "");
  EXPECT_FALSE(ad.callIsAdReady("Revive"));
  Host().ScriptAnswer("callGetChannelId",
                      [](const HostCall&) { return engine::HostValue{std::string("11")}; });
  // An empty name is not kept as a final answer. The agent asks the host again, and the scripted
  // 11 now gives OPPO.
  EXPECT_EQ(ad.GetChannelName(), "OPPO");
}

// A channel id or a personalisation setting that is no decimal number fails the request that needed it.
TEST_F(AdAgentsTest, ANumberThatDoesNotReadFailsTheShangYouRequest) {
  engine::Host::Install(std::make_unique<DesktopHost>(engine::DesktopHostSettings{.channelId = 99}));
  auto& ad = dynamic_cast<ShangYouAdAgent&>(Start("ShangYouAdAgent", "ShangYouAd"));
  Host().ScriptAnswer("callGetChannelId",
                      [](const HostCall&) { return engine::HostValue{std::string("oppo")}; });
  // The channel id is read as a number before the request goes out, so the exception leaves
  // ChannelName empty and the host without a load call.
  EXPECT_THROW(ad.callLoadAd("Revive"), std::invalid_argument);
  EXPECT_EQ(ad.ChannelName, "");
  EXPECT_THAT(Host().CallsTo("callLoadAd"), IsEmpty());
  EXPECT_THROW(ad.callSetAdPersonalized("off"), std::invalid_argument);
  EXPECT_THAT(Host().CallsTo("callSetAdPersonalized"), IsEmpty());
}

}  // namespace
}  // namespace sdk
