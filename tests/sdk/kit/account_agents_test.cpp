/*
 * Drives account and special agents, built from inline JSON, against a recording desktop host, and
 * checks what comes in, what goes out and what is logged. Start installs a configuration, creates
 * the hub and runs one frame; a test then either feeds login text straight into a recv method or
 * makes a call and reads the host's record of it. The fixture gathers log lines from SetUp to
 * TearDown, so a test can also assert that a text never reached the log.
 */
#include "sdk/kit/agents/account_agents.h"

#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "engine/host/desktop_host.h"
#include "engine/reflect/json.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/agents/special_agents.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

using engine::DesktopHost;
using engine::HostCall;
using testing::HasSubstr;
using testing::Not;

class AccountAgentsTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Host::Install(std::make_unique<DesktopHost>());
    // The callback writes into this fixture, so TearDown has to unsubscribe it; a line logged
    // after the fixture is gone would otherwise be appended to a destroyed string.
    logged = engine::OnLog().Subscribe(
        [this](engine::LogLevel, std::string_view line) { lines += std::string(line) + "\n"; });
  }
  void TearDown() override {
    engine::OnLog().Unsubscribe(logged);
    EngineTest::TearDown();
  }

  static DesktopHost& Host() { return *DesktopHost::Installed(); }

  static AgentHub& Start(std::string_view build) {
    auto config = std::make_shared<GameConfig>();
    engine::FromJson(build, config->Distro.BuildConfig);
    SdkConfigManager::SetGameConfig(config);
    AgentHub::CreateHubOnStart();
    // One frame lets the host's word that its agents exist arrive, so the agents are linked before
    // a test calls them.
    Step(1);
    return AgentHub::Instance();
  }

  std::string lines;
  engine::ListenerId logged{};
};

constexpr std::string_view kShangYou = R"({"accountAgentConfigs": [{"engineAgent": "ShangYouAccountAgent",
    "universalType": "ShangYou", "androidAgentInfo": {"androidAgent": "ShangYouAccount"}}],
    "specialAgentConfigs": [{"engineAgent": "AndroidSpecialAgent",
    "androidAgentInfo": {"androidAgent": "ShangYouSpecial"}}]})";

TEST_F(AccountAgentsTest, AShangYouLoginFillsTheUserInfoAndNeverLogsTheChannelsCredential) {
  AgentHub& hub = Start(kShangYou);
  auto& agent = dynamic_cast<ShangYouAccountAgent&>(*hub.Account());
  std::vector<std::string> logins, nullAccounts;
  hub.Callback().onLogin.Subscribe([&](const std::string& text, SdkAgent*) { logins.push_back(text); });
  hub.Callback().onSdkAccountIsNull.Subscribe([&](const std::string& text) { nullAccounts.push_back(text); });

  struct Case {
    std::string_view login;
    bool copiesExtra;
  };
  // Channel 23 comes once as a number and once as a string, and both must fill Extra, while
  // channel 11 must leave it unset. The second detail is an object, so the log check covers nested
  // secrets too.
  for (const Case& each : {Case{R"({"UserId": "u1", "ChannelUid": "c1", "SdkLoginDetail": "SECRET-A",
                                   "ChannelId": 23})",
                                true},
                           Case{R"({"UserId": "u2", "ChannelUid": "c2", "SdkLoginDetail": {"sig": "SECRET-B"},
                                   "ChannelId": "23"})",
                                true},
                           Case{R"({"UserId": "u3", "ChannelUid": "c3", "SdkLoginDetail": "SECRET-C",
                                   "ChannelId": "11"})",
                                false}}) {
    SCOPED_TRACE(each.login);
    // Without this reset, the value from an earlier login would remain, and the channel 11 case
    // could not show that nothing was copied.
    hub.userInfo().Extra.reset();
    agent.recvLogin(std::string(each.login));
    EXPECT_EQ(hub.userInfo().Extra.has_value(), each.copiesExtra);
  }
  EXPECT_EQ(logins.size(), 3u);
  EXPECT_TRUE(nullAccounts.empty());
  // The two ids cross over: ChannelUid becomes the user id and UserId the third-party id, so the
  // last case leaves c3 and u3.
  EXPECT_EQ(hub.userInfo().GetUserId(), "c3");
  EXPECT_EQ(hub.userInfo().GetThirdPartyUserId(), "u3");
  EXPECT_THAT(lines, HasSubstr("setExtra"));
  EXPECT_THAT(lines, HasSubstr("UserInfo = "));
  EXPECT_THAT(lines, Not(HasSubstr("SECRET")));

  // Without a user the game hears of the empty account; a text that is no object changes nothing more.
  agent.recvLogin(R"({"ChannelUid": "c4"})");
  EXPECT_EQ(nullAccounts.size(), 1u);
  EXPECT_EQ(hub.userInfo().GetThirdPartyUserId(), "");
  ExpectError("no JSON object");
  agent.recvLogin("SECRET-D not json");
  EXPECT_EQ(hub.userInfo().GetUserId(), "c4");
  // Three logins from the loop, one without a UserId and one that is not JSON make five: onLogin
  // is raised for the bad texts as well.
  EXPECT_EQ(logins.size(), 5u);
  EXPECT_THAT(lines, Not(HasSubstr("SECRET")));
}

TEST_F(AccountAgentsTest, AccountAndFeatureCallsGoToTheirNativeAgents) {
  AgentHub& hub = Start(kShangYou);
  BaseAccountAgent& account = *hub.Account();
  // Creating and linking the hub has already made host calls; clearing them leaves this test's
  // own.
  Host().ClearCalls();
  account.callShowAccountSetting("ignored");
  ASSERT_EQ(Host().CallsTo("callShowAccountSetting").size(), 1u);
  // The argument is dropped on the way, and the native method is called with none.
  EXPECT_TRUE(Host().CallsTo("callShowAccountSetting")[0].args.empty());
  hub.userInfo().SetUserId("player-1");
  account.callLoginConfirmSuccess("extra");
  const std::vector<HostCall> confirms = Host().CallsTo("callLoginConfirmSuccess");
  ASSERT_EQ(confirms.size(), 1u);
  EXPECT_THAT(engine::HostText(confirms[0].args[0]), HasSubstr("player-1"));
  EXPECT_EQ(engine::HostText(confirms[0].args[1]), "extra");

  // The native logout answers later, and empties the user info before the game hears of it.
  bool loggedOut = false;
  // The flag turns true only if player-1 is already gone when the listener runs, so it checks the
  // order as well as the arrival.
  hub.Callback().onLogout.Subscribe([&](SdkAgent*) { loggedOut = hub.userInfo().GetUserId().empty(); });
  account.callLogout("");
  EXPECT_FALSE(loggedOut);
  Step(2);
  EXPECT_TRUE(loggedOut);

  BaseSpecialAgent& special = *hub.Special();
  EXPECT_EQ(special.callGetChannelId(), "0");
  special.callReview();
  special.callCustomerService("help");
  EXPECT_EQ(Host().CallsTo("callReview").size(), 1u);
  EXPECT_EQ(engine::HostText(Host().CallsTo("callCustomerService").at(0).args.at(0)), "help");
}

TEST_F(AccountAgentsTest, EachChannelForwardsOnlyTheFeaturesItHas) {
  AgentHub& hub = Start(R"({"specialAgentConfigs": [
      {"engineAgent": "GooglePlaySpecialAgent", "androidAgentInfo": {"androidAgent": "GooglePlaySpecial"}}]})");
  BaseSpecialAgent& special = *hub.Special();
  // This agent sends nothing to the host for an update check, while the review request that
  // follows still gets through.
  special.callCheckUpdate();
  special.callReview();
  EXPECT_TRUE(Host().CallsTo("callCheckUpdate").empty());
  EXPECT_EQ(Host().CallsTo("callReview").size(), 1u);
  EXPECT_FALSE(special.callCanShowExitDialog());
}

}  // namespace
}  // namespace sdk
