// The service core waits for the agent hub through the adaptor: true at once when the hub is ready, and
// false, never an error, once thirty attempts half a second apart have found it waiting.
#include <gmock/gmock.h>

#include "engine/core/clock.h"
#include "engine/host/desktop_host.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "sdk/kit/agents/account_agents.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/sdk_context.h"
#include "support/engine_test.h"

namespace sdk {

namespace {

// Sets up a hub behind account agents that stay silent for a chosen time, waits for it through the
// adaptor, then judges the wait by its result, its length and the lines logged. Start must come
// before Wait, since it installs the host and creates the hub that the adaptor looks at.
class AgentAdaptorTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fresh log for each test, because the tests compare exact counts of lines.
    LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), true);
    LogHelper::IsShowLog = false;
  }

  // The host's account agents report their SDK ready only after silentSeconds.
  static AgentHub& Start(std::string_view buildConfig, float silentSeconds) {
    // The host and the game's config go in before the hub is created, so that the hub starts with
    // silent agents.
    engine::Host::Install(std::make_unique<engine::DesktopHost>(
        engine::DesktopHostSettings{.silentAccountSeconds = silentSeconds}));
    engine::DesktopHost::Installed()->SetSilentAccountAgents(true);
    auto config = std::make_shared<GameConfig>();
    engine::FromJson(buildConfig, config->Distro.BuildConfig);
    SdkConfigManager::SetGameConfig(config);
    AgentHub::CreateHubOnStart();
    return AgentHub::Instance();
  }

  // Gives the answer and the seconds it took on the engine's clock. The limit of 20 leaves room
  // for the longest wait, 29 * 0.5 = 14.5 seconds.
  static std::pair<bool, double> Wait() {
    const double start = engine::Clock::RealTime();
    const auto ready = AgentAdaptor().EnsureInitialized().Subscribe();
    EXPECT_TRUE(StepUntil([&] { return !ready.IsPending(); }, 20));
    return {ready.Result(), engine::Clock::RealTime() - start};
  }

  static size_t Logged(const std::string& text) {
    std::vector<std::string> found;
    LogHelper::Instance().FindLog(text, found);
    return found.size();
  }
};

// One configured account agent gives the hub something to wait for; the ready case passes "{}" and
// has none.
constexpr std::string_view kSlowAgent = R"({"accountAgentConfigs": [
    {"engineAgent": "ShangYouAccountAgent", "universalType": "Google",
     "androidAgentInfo": {"androidAgent": "GoogleAccount"}}]})";

TEST_F(AgentAdaptorTest, AReadyHubAnswersAtOnce) {
  Start("{}", 0);
  const auto [ready, seconds] = Wait();
  EXPECT_TRUE(ready);
  EXPECT_EQ(seconds, 0);
  EXPECT_EQ(Logged("retrying... Ensure"), 0u);
}

TEST_F(AgentAdaptorTest, AHubThatStaysUnreadyGivesFalseAfterThirtyAttempts) {
  Start(kSlowAgent, 60);
  const auto [ready, seconds] = Wait();
  EXPECT_FALSE(ready);
  // Thirty attempts have 29 pauses between them, and the agent's 60 silent seconds outlast them.
  EXPECT_GE(seconds, 29 * 0.5);
  EXPECT_LT(seconds, 29 * 0.5 + 1);
  EXPECT_EQ(Logged("agentHub not ready... False"), 30u);
  // One fewer than the failed attempts, as the thirtieth is not followed by a retry.
  EXPECT_EQ(Logged("retrying... EnsureAgentHubInitializedRetryException"), 29u);
}

TEST_F(AgentAdaptorTest, AHubThatBecomesReadyIsFoundAtTheNextAttempt) {
  Start(kSlowAgent, 3);
  const auto [ready, seconds] = Wait();
  EXPECT_TRUE(ready);
  // The agent speaks up after 3 seconds, so an attempt soon after that finds the hub ready, well
  // before the thirty run out.
  EXPECT_GT(seconds, 2.9);
  EXPECT_LT(seconds, 4);
}

}  // namespace
}  // namespace sdk
