/*
 * Covers the life of the hub: how it is created, how it makes agents from the configuration, links
 * them to native ones, starts their SDKs and becomes inited, and how host messages come back as
 * events. Start creates the hub without running a frame, so a test can look at it before the host
 * has spoken and then step through linking and the SDK answers. The desktop host records the calls
 * and can be told to refuse, stay silent or give scripted answers. Two agent classes defined here
 * let configurations name channels of their own. The last tests cover the action queue and the
 * attaching of threads.
 */
#include "sdk/kit/agents/agent_hub.h"

#include <gmock/gmock.h>

#include "engine/core/application.h"
#include "engine/host/desktop_host.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "sdk/kit/agents/main_thread_dispatcher.h"
#include "sdk/kit/agents/special_agents.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/util/file_util.h"
#include "support/engine_test.h"

namespace sdk {

// Channel agents that this game has no class for, so the tests may play them: one that forwards sign-in to
// its native agent, and one that forwards ads and keeps what the native agent answered.
class SteamAccountAgent final : public BaseAccountAgent {
  ENGINE_CLASS(SteamAccountAgent)

  void callLogin(const std::string& extra) override { Call("callLogin", {extra}); }
  void callLogout(const std::string& extra) override { Call("callLogout", {extra}); }
};

class BiddingAndroidAdAgent final : public BaseAdAgent {
  ENGINE_CLASS(BiddingAndroidAdAgent)

  void callLoadAd(const std::string& id) override { Call("callLoadAd", {id, std::string("RewardVideo")}); }
  bool callIsAdReady(const std::string& id) override {
    return Call<bool>("callIsAdReady", {id, std::string("RewardVideo")});
  }
  // Sends the id as it stands, with no ad lookup and no callbacks, so the results show the native
  // answers alone.
  void callShow(const std::string& id) { Call("callShowAd", {id, std::string("RewardVideo")}); }

  bool ReceiveHostMessage(std::string_view message, const std::string& text) override {
    // Only ad results are kept here. Other messages go on to SdkAgent, whose own handling of the
    // host's word would otherwise be cut off.
    if (!message.starts_with("recvAd")) return SdkAgent::ReceiveHostMessage(message, text);
    results.push_back(fmt::format("{} {}", message, text));
    // True reports the message as handled.
    return true;
  }

  std::vector<std::string> results;
};

// Describes both classes and their bases to the engine's reflection. The hub makes agents from the
// class names in the configuration, so a class has to be known by name there.
ENGINE_DESCRIBE(SteamAccountAgent) { type.Base<BaseAccountAgent>(); }
ENGINE_DESCRIBE(BiddingAndroidAdAgent) { type.Base<BaseAdAgent>(); }

namespace {

using engine::DesktopHost;
using engine::HostCall;
using testing::ElementsAre;

class AgentHubTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Host::Install(std::make_unique<DesktopHost>(engine::DesktopHostSettings{.channelId = 7}));
  }

  static DesktopHost& Host() { return *DesktopHost::Installed(); }

  // Starts the hub on a distribution whose build configuration is this JSON.
  static AgentHub& Start(std::string_view buildConfig = "{}") {
    auto config = std::make_shared<GameConfig>();
    engine::FromJson(buildConfig, config->Distro.BuildConfig);
    SdkConfigManager::SetGameConfig(config);
    // No frame runs here, unlike in the Start helpers of the other agent tests, so the host's word
    // that its agents exist is still to come when this returns.
    AgentHub::CreateHubOnStart();
    return AgentHub::Instance();
  }

  static std::vector<std::string> Methods() {
    std::vector<std::string> methods;
    for (const HostCall& call : Host().Calls()) methods.push_back(call.method);
    return methods;
  }

  // Names in the hub's order, which puts account agents first, then ad agents, then special
  // agents.
  static std::vector<std::string> AgentNames(const AgentHub& hub) {
    std::vector<std::string> names;
    for (const auto& agent : hub.Agents()) names.push_back(agent->Object().name);
    return names;
  }
};

TEST_F(AgentHubTest, WithoutADistributionNothingStarts) {
  Step(3);
  EXPECT_FALSE(AgentHub::Exists());
  EXPECT_TRUE(Host().Calls().empty());
}

TEST_F(AgentHubTest, ADistributionStartsTheHubBeforeTheFirstScene) {
  const engine::Path folder = DataDir() / "streaming";
  ASSERT_TRUE(SdkConfigManager::SaveConfig(GameConfig{.Id = "1"}, folder / "distroConfig.bytes"));
  // The engine hands out its configuration as const; the cast lets the test point the streaming
  // folder at its own data.
  const_cast<engine::ApplicationConfig&>(engine::Application::Config()).streamingAssetsDir = folder;
  // CreateHubOnStart is not called here: the step itself finds the distribution file and brings
  // the hub up.
  Step(1);
  ASSERT_TRUE(AgentHub::Exists());
  EXPECT_TRUE(AgentHub::Instance().Inited());
}

TEST_F(AgentHubTest, WithoutAgentConfigurationsTheEmptyAgentsStartReady) {
  AgentHub& hub = Start();
  // A kind of agent without configuration gets one empty agent. The name is the class name plus an
  // index.
  EXPECT_THAT(AgentNames(hub), ElementsAre("EmptyAccountAgent_0", "EmptyAdAgent_0", "EmptySpecialAgent_0"));
  EXPECT_TRUE(hub.Inited());
  EXPECT_NE(dynamic_cast<EmptyAccountAgent*>(hub.Account()), nullptr);
  EXPECT_NE(dynamic_cast<EmptyAdAgent*>(hub.Ad()), nullptr);
  EXPECT_NE(dynamic_cast<EmptySpecialAgent*>(hub.Special()), nullptr);
  EXPECT_EQ(hub.GetAccountAgent(UniversalSdkType::Google), nullptr);
  ASSERT_NE(hub.Object().GetComponent<VelkaroMainThreadDispatcher>(), nullptr);

  // The host says once that its agents exist; the hub then starts the SDKs, linking none of the empty agents.
  Step(2);
  EXPECT_TRUE(hub.androidAgentsCreated);
  // The exact list matters: the host is asked for its activity and told to start the SDKs, with no
  // link call in between.
  EXPECT_THAT(Methods(), ElementsAre("currentActivity", "callInitSdk"));
  EXPECT_TRUE(Host().LinkedPaths().empty());
}

// Both entries name the same class and native agent and differ in universalType. Only the first
// has sdkParams, so the link calls can be told apart by their arguments.
constexpr std::string_view kTwoSteamAgents = R"({"accountAgentConfigs": [
    {"engineAgent": "SteamAccountAgent", "universalType": "Steam",
     "androidAgentInfo": {"androidAgent": "GoogleAccount"}, "sdkParams": {"appId": "12"}},
    {"engineAgent": "SteamAccountAgent", "universalType": "Google",
     "androidAgentInfo": {"androidAgent": "GoogleAccount"}}]})";

TEST_F(AgentHubTest, LinksItsAgentsAndBecomesInitedWhenTheirSdksAnswer) {
  AgentHub& hub = Start(kTwoSteamAgents);
  EXPECT_THAT(AgentNames(hub), ElementsAre("SteamAccountAgent_0", "SteamAccountAgent_1", "EmptyAdAgent_0",
                                           "EmptySpecialAgent_0"));
  EXPECT_FALSE(hub.Inited());
  // The lookup goes by universalType, so it finds the second agent although both have the same
  // class.
  EXPECT_EQ(hub.GetAccountAgent(UniversalSdkType::Google), hub.Agents()[1].Get());

  Step(1);
  const std::vector<HostCall> unlinked = Host().CallsTo("getUnlinkAgent");
  ASSERT_EQ(unlinked.size(), 2u);
  // The short name from the configuration is widened to a full class name: a package prefix goes
  // in front and "Agent" behind GoogleAccount.
  EXPECT_EQ(engine::HostText(unlinked[0].args[0]), "com.velkaro.sdk.agent.GoogleAccountAgent");
  const std::vector<HostCall> links = Host().CallsTo("callLinkAgent");
  ASSERT_EQ(links.size(), 2u);
  // The first argument is the scene path of the agent, made of the hub's object and the agent's
  // own. The second is sdkParams as indented JSON, or an empty text when the entry has none.
  EXPECT_EQ(engine::HostText(links[0].args[0]), "AgentHub/SteamAccountAgent_0");
  EXPECT_EQ(engine::HostText(links[0].args[1]), "{\n  \"appId\": \"12\"\n}");
  EXPECT_EQ(engine::HostText(links[1].args[1]), "");
  EXPECT_EQ(Host().CallsTo("callInitSdk").size(), 1u);
  // Linking and the start call fit in one frame, but the hub is not inited until the agents' SDKs
  // have answered.
  EXPECT_FALSE(hub.Inited());

  // The SDKs report themselves ready in a later frame.
  Step(1);
  EXPECT_TRUE(hub.Inited());
}

// The host's activity speaks to "NativeAgent" of its own: the hub places that object beside itself, so that
// the yes of the channel's exit dialog quits the game instead of meeting no object.
TEST_F(AgentHubTest, TheNativeAgentTakesTheHostsExitConfirmation) {
  Start();
  Step(2);
  engine::SceneObject* native = engine::Scenes::Find("NativeAgent");
  ASSERT_NE(native, nullptr);
  BaseNativeAgent* agent = native->GetComponent<BaseNativeAgent>();
  ASSERT_NE(agent, nullptr);
  agent->showExitDialog("bye");
  // The request alone does not quit the game. That happens once the host's answer has come back to
  // this object, within the steps below.
  EXPECT_FALSE(engine::Application::HasQuit());
  Step(3);
  EXPECT_TRUE(engine::Application::HasQuit()) << "the host's yes reached the native agent";
}

TEST_F(AgentHubTest, TheHostsWordWaitsForAHubMadeLater) {
  // The kit asks the host for its folder before any hub exists.
  EXPECT_FALSE(FileUtil::InternalPersistentPath().empty());
  Step(2);
  AgentHub& hub = Start(kTwoSteamAgents);
  EXPECT_TRUE(StepUntil([&] { return hub.Inited(); }, 1));
  EXPECT_EQ(Host().CallsTo("callLinkAgent").size(), 2u);
}

TEST_F(AgentHubTest, ASilentAccountAgentHoldsTheHubBackForItsTime) {
  Host().SetSilentAccountAgents(true);
  AgentHub& hub = Start(kTwoSteamAgents);
  // The agents are linked but their SDKs never answer. After 14 seconds the hub still waits, and
  // shortly afterwards it gives up and counts as inited, so a silent channel delays the game but
  // does not block it.
  StepSeconds(14);
  EXPECT_FALSE(hub.Inited());
  EXPECT_TRUE(StepUntil([&] { return hub.Inited(); }, 1));
}

TEST_F(AgentHubTest, AnswersMeetTheHubWhicheverComesFirst) {
  // The host's word arrives before the hub has made its agents: the flag is set, and the linking waits.
  engine::Host::Send({"AgentHub", "recvAndroidAgentCreated", ""});
  auto config = std::make_shared<GameConfig>();
  SdkConfigManager::SetGameConfig(config);
  // An object with the name the message is addressed to exists, but without the hub component, so
  // nothing is started during these steps.
  engine::SceneObject& object = engine::SceneObject::Create("AgentHub");
  Step(2);
  EXPECT_TRUE(Host().CallsTo("callInitSdk").empty());
  // Adding the component by hand makes it the instance, just as CreateHubOnStart would.
  AgentHub& hub = object.AddComponent<AgentHub>();
  EXPECT_EQ(&AgentHub::Instance(), &hub);
  hub.recvAndroidAgentCreated("");
  // A second word links again and starts the SDKs again.
  EXPECT_GE(Host().CallsTo("callInitSdk").size(), 1u);
}

TEST_F(AgentHubTest, AnUnknownClassGivesNoAgent) {
  // The class name is looked up with a namespace put in front, and a miss logs two errors: one for
  // the class and one for the type.
  ExpectError("Class Not Fount: Varnix.Agent.IOSAccountAgent");
  ExpectError("Cannot Find Type Varnix.Agent.IOSAccountAgent");
  AgentHub& hub = Start(R"({"accountAgentConfigs": [{"engineAgent": "IOSAccountAgent"}]})");
  // The entry exists, so no empty agent takes its place and callers get null. The hub is inited
  // all the same, because there is no agent to wait for.
  EXPECT_EQ(hub.Account(), nullptr);
  EXPECT_TRUE(hub.Inited());
}

TEST_F(AgentHubTest, AnUnreadableDistributionStartsTheEmptyAgents) {
  // Dropping the configuration in memory makes the hub read the distribution file, which is the
  // damaged one written below.
  SdkConfigManager::SetGameConfig(nullptr);
  // The test's streaming folder holds a damaged distribution file.
  ExpectError("密钥错误");
  const engine::Path folder = DataDir() / "streaming";
  // The function returns an error value, so false means that the file was written.
  ASSERT_FALSE(engine::WriteFileAtomically(folder / "distroConfig.bytes", "not a cipher"));
  const_cast<engine::ApplicationConfig&>(engine::Application::Config()).streamingAssetsDir = folder;
  AgentHub::CreateHubOnStart();
  EXPECT_THAT(AgentNames(AgentHub::Instance()),
              ElementsAre("EmptyAccountAgent_0", "EmptyAdAgent_0", "EmptySpecialAgent_0"));
}

TEST_F(AgentHubTest, ChannelSignInAnswersThroughTheHubsEvents) {
  AgentHub& hub = Start(kTwoSteamAgents);
  // The agents have to be linked before they sign in, since an unlinked agent answers with
  // defaults and sends nothing.
  Step(3);
  std::vector<std::string> heard;
  hub.Callback().onLogin.Subscribe(
      [&](const std::string& login, SdkAgent*) { heard.push_back("login " + login); });
  hub.Callback().onLoginFail.Subscribe(
      [&](const SdkError& error, SdkAgent*) { heard.push_back(error.errorCode + " " + error.message); });
  hub.Callback().onLogout.Subscribe([&](SdkAgent*) { heard.push_back("logout"); });

  // A user id is put in place so that finding none at the end means something.
  hub.userInfo().SetUserId("u1");
  hub.Account()->callLogin("");
  // The switch is thrown after the first call but before any frame runs, and that first login
  // still succeeds: the host settles the outcome when it is called, not when it delivers the
  // answer.
  Host().SetLoginFails(true);
  hub.Account()->callLogin("");
  hub.Account()->callLogout("");
  Step(1);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_THAT(heard[0], testing::HasSubstr("\"UserId\":\"desktop_user\""));
  EXPECT_EQ(heard[1], "DefaultError The channel refused the sign-in");
  EXPECT_EQ(heard[2], "logout");
  // A logout empties the user info before the listeners hear of it.
  EXPECT_EQ(hub.userInfo().UserId, std::nullopt);
}

TEST_F(AgentHubTest, AdsShowCompleteAndCloseInOrderOrAsTheModeSays) {
  AgentHub& hub = Start(R"({"adAgentConfigs": [{"engineAgent": "BiddingAndroidAdAgent",
      "androidAgentInfo": {"androidAgent": "SamSungAd"}}]})");
  Step(3);
  auto& ads = *dynamic_cast<BiddingAndroidAdAgent*>(hub.Ad());
  EXPECT_FALSE(ads.callIsAdReady("a1"));
  ads.callLoadAd("a1");
  EXPECT_TRUE(ads.callIsAdReady("a1"));
  ads.callShow("a1");
  Step(1);
  // One frame delivers all three results, with the reward ahead of the close.
  EXPECT_THAT(ads.results, ElementsAre("recvAdShow a1", "recvAdComplete a1", "recvAdClose a1"));

  ads.results.clear();
  Host().SetAdMode(engine::AdMode::Skip);
  ads.callShow("a1");
  // Both shows are made before the step, and each keeps the mode that was set when it was called:
  // a1 closes without a reward and a2 fails.
  Host().SetAdMode(engine::AdMode::Fail);
  ads.callShow("a2");
  Step(1);
  EXPECT_THAT(ads.results, ElementsAre("recvAdShow a1", "recvAdClose a1", "recvAdFail a2"));
  // Being loaded once does not keep a1 ready after it has been shown.
  EXPECT_FALSE(ads.callIsAdReady("a1"));
}

TEST_F(AgentHubTest, EveryActivityCallIsAnsweredOrAccepted) {
  AgentHub& hub = Start();
  Step(2);
  hub.callSetGameVersion("1.2.3");
  EXPECT_EQ(hub.callGetGameVersion(), "1.2.3");
  // The numeric id from the host's settings comes back as text.
  EXPECT_EQ(hub.callGetChannelId(), "7");
  EXPECT_TRUE(hub.callRequestAudioFocus());
  EXPECT_FALSE(hub.callCanShowExitDialog());
  EXPECT_EQ(hub.callGetChannelTag(), "");
  EXPECT_EQ(hub.callGetProduct(), "");
  EXPECT_EQ(hub.callGetPrivacyJsonInfo("any"), "");
  EXPECT_EQ(hub.callGetProtocolsJson(), "{}");
  hub.toast("hello");
  hub.callInitAudioFocusAgent();
  hub.callAbandonAudioFocus();
  hub.callShowPrivacy();

  // The role calls merge their arguments and send the whole user info; an empty one keeps what was there.
  hub.callEnterServer("s1", "North");
  hub.callEnterGame("3", "Ada", "r1");
  hub.callRoleLevelUp("");
  const std::vector<HostCall> levelUps = Host().CallsTo("callRoleLevelUp");
  ASSERT_EQ(levelUps.size(), 1u);
  const std::string sent = engine::HostText(levelUps[0].args.at(0));
  // The level 3 was given to callEnterGame and outlives the empty argument of callRoleLevelUp. The
  // server name comes from callEnterServer in the same way, and a field that was never set is
  // written as null and not left out.
  EXPECT_THAT(sent, testing::HasSubstr("\"RoleLevel\": \"3\""));
  EXPECT_THAT(sent, testing::HasSubstr("\"ServerName\": \"North\""));
  EXPECT_THAT(sent, testing::HasSubstr("\"UserId\": null"));
  EXPECT_EQ(Host().CallsTo("callEnterServer").size(), 1u);
  EXPECT_EQ(Host().CallsTo("toast").size(), 1u);
}

TEST_F(AgentHubTest, AScriptedAnswerTakesThePlaceOfTheBuiltInOne) {
  AgentHub& hub = Start();
  Host().ScriptAnswer("callGetChannelId",
                      [](const HostCall&) { return engine::HostValue(std::string("1200")); });
  Host().ScriptAnswer("callShowPrivacy", [](const HostCall&) {
    // A script can also send a message of its own, which reaches the hub in a later frame, hence
    // the step before the check.
    engine::Host::Send({"AgentHub", "recvDisAgreePrivacy", "refused"});
    return engine::HostValue();
  });
  std::string refusal;
  hub.Callback().onDisAgreePrivacy.Subscribe([&](const std::string& text) { refusal = text; });
  EXPECT_EQ(hub.callGetChannelId(), "1200");
  hub.callShowPrivacy();
  Step(1);
  EXPECT_EQ(refusal, "refused");
  // Scripted calls are recorded like the built-in ones.
  EXPECT_THAT(Methods(), testing::Contains("callShowPrivacy"));
}

TEST_F(AgentHubTest, ConsentIsAskedFirstAndRefusalReachesTheHub) {
  // Replaces the host from SetUp. It comes before SetPrivacyRefused, because Host() returns
  // whichever host is installed at that moment.
  engine::Host::Install(std::make_unique<DesktopHost>(engine::DesktopHostSettings{.privacySwitch = true}));
  Host().SetPrivacyRefused(true);
  AgentHub& hub = Start();
  int refusals = 0;
  hub.Callback().onDisAgreePrivacy.Subscribe([&](const std::string&) { ++refusals; });
  Step(2);
  // This refusal comes from the start itself, as the test has not asked for the privacy dialog
  // yet; the call below adds the second.
  EXPECT_EQ(refusals, 1);
  hub.callShowPrivacy();
  Step(1);
  EXPECT_EQ(refusals, 2);
}

TEST_F(AgentHubTest, AgentsAnswerDefaultsWhileUnlinked) {
  ExpectError("SteamAccountAgent's AndroidAgent not linked");
  AgentHub& hub = Start(R"({"accountAgentConfigs": [{"engineAgent": "SteamAccountAgent"}]})");
  SdkAgent& agent = *hub.Account();
  EXPECT_FALSE(agent.Linked());
  // An unlinked call gives the default value of its return type, here false and then an empty
  // text, and the problem shows up as a logged error.
  EXPECT_FALSE(agent.Call<bool>("callIsAdReady"));
  EXPECT_EQ(agent.Call<std::string>("callGetChannelId"), "");
  // Without native agent information the agent is never linked, and the hub waits for nothing else.
  Step(3);
  // There is no androidAgentInfo in the entry, so the host is not even asked for a native agent.
  EXPECT_TRUE(Host().CallsTo("getUnlinkAgent").empty());
}

// The queue is static and needs neither hub nor engine, so this is a plain test without the
// fixture, and it runs the batches by hand.
TEST(MainThreadDispatcher, RunsEachActionOnceInTheNextBatch) {
  std::vector<std::string> ran;
  VelkaroMainThreadDispatcher::ExecuteUpdate([&] { ran.push_back("a"); });
  VelkaroMainThreadDispatcher::ExecuteUpdate([&] {
    ran.push_back("b");
    // Queued while a batch is running, so it belongs to the next one. An action that queues itself
    // again therefore cannot keep a batch from ending.
    VelkaroMainThreadDispatcher::ExecuteUpdate([&] { ran.push_back("queued by b"); });
  });
  // The exception must not leave RunQueued or stop the batch; "c", queued behind it, shows that
  // the rest still runs. The null action that follows is accepted and has no effect.
  VelkaroMainThreadDispatcher::ExecuteUpdate([] { throw std::runtime_error("an action fails"); });
  VelkaroMainThreadDispatcher::ExecuteUpdate(nullptr);
  VelkaroMainThreadDispatcher::ExecuteUpdate([&] { ran.push_back("c"); });
  VelkaroMainThreadDispatcher::RunQueued();
  EXPECT_THAT(ran, ElementsAre("a", "b", "c"));
  // The action queued by b is still waiting at this point.
  EXPECT_FALSE(VelkaroMainThreadDispatcher::NoUpdate());
  VelkaroMainThreadDispatcher::RunQueued();
  // The run before this one took the action queued by b. This one finds nothing left and must not
  // repeat it.
  VelkaroMainThreadDispatcher::RunQueued();
  EXPECT_THAT(ran, ElementsAre("a", "b", "c", "queued by b"));
  EXPECT_TRUE(VelkaroMainThreadDispatcher::NoUpdate());
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

TEST_F(AgentHubTest, OnlyOtherThreadsAttachToTheHost) {
  // Marks the calling thread as the main one, which is why the attempt on the next line is turned
  // down.
  AgentHub::InitMainThread();
  EXPECT_FALSE(AgentHub::TryAttachCurrentThreadToJvm());
  bool attached = false;
  bool ran = false;
  // The flags are plain bools written by the other thread, so they are read after the join, which
  // orders those writes before the checks.
  std::thread([&] {
    attached = AgentHub::TryAttachCurrentThreadToJvm();
    AgentHub::CallJNIWithSafeThread([&] { ran = true; });
  }).join();
  EXPECT_TRUE(attached);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace sdk
