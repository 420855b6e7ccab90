// The consent's data as the host hands it over, the agreement list's rows, and the one page fetch that
// must never carry the session to another host.
#include <gmock/gmock.h>

#include "sdk/service_fixture.h"
#include "sdk/transport/core/velkaro_service.h"
#include "sdk/transport/privacy/privacy_windows.h"

namespace sdk {
namespace {

TEST(PrivacyData, AgreementsReadLenientlyAndKeepTheirOrder) {
  bool has = false;
  const auto read = ReadAgreements(R"({"agreements":[{"name":"《A》","url":"\"/a\"","isAuthorized":"TRUE"},
      {"url":"/b"}, {"name":"《C》","isAuthorized":1}, {"name":"《D》","isAuthorized":true}]})",
                                   has);
  ASSERT_TRUE(has);
  ASSERT_EQ(read.size(), 4u);
  EXPECT_TRUE(read[0].isAuthorized);
  EXPECT_EQ(read[1].name, "");
  EXPECT_FALSE(read[2].isAuthorized);
  const auto [granted, others] = PrivacySumWindow::Rows(read);
  EXPECT_EQ(granted, "《A》和《D》");
  ASSERT_EQ(others.size(), 2u);
  EXPECT_EQ(others[1].name, "《C》");
  EXPECT_EQ(PrivacySumWindow::CleanUrl(read[0].url), "/a");

  for (const char* broken : {"", "null", "{broken", R"({"agreements":null})", "[]"}) {
    EXPECT_TRUE(ReadAgreements(broken, has).empty()) << broken;
    EXPECT_FALSE(has) << broken;
  }
}

TEST(PrivacyData, TheGrantedRowJoinsItsNames) {
  EXPECT_EQ(PrivacySumWindow::GrantedRowText({}), "");
  EXPECT_EQ(PrivacySumWindow::GrantedRowText({"《A》"}), "《A》");
  EXPECT_EQ(PrivacySumWindow::GrantedRowText({"《A》", "《B》", "《C》"}), "《A》《B》以及《C》");
}

TEST(PrivacyData, NamesBecomeLinksAndAnEmptyNameIsSkipped) {
  const std::vector<AgreementEntry> agreements = {{"", "/x"}, {"《A》", "/a"}};
  EXPECT_EQ(LinkAgreementNames("Read 《A》 and 《A》.", agreements),
            R"(Read <a href="/a">《A》</a> and <a href="/a">《A》</a>.)");
}

TEST(PrivacyData, ConsentTextsFallBackToEnglish) {
  EXPECT_EQ(LocalizeManager::TextIn(4, "zh"), "退出");
  EXPECT_EQ(LocalizeManager::TextIn(8, "vi"), "Lỗi giải mã cấu hình trò chơi");
  EXPECT_EQ(LocalizeManager::TextIn(5, "fr"), "Error");
}

class PageFetchTest : public ServiceTest {};

TEST_F(PageFetchTest, TheSessionGoesOnlyToTheAgreementHost) {
  const std::string port = std::to_string(Peer().HttpPort());
  auto client = std::make_shared<engine::HttpClient>("http://127.0.0.1:" + port + "/");
  client->SetDefaultHeader("Authorization", "Bearer secret-session");
  const auto own = PrivacySumWindow::GetHTMLString(client, "http://127.0.0.1:" + port + "/Time/UtcNow");
  ASSERT_TRUE(Finish(own));
  EXPECT_TRUE(own.Result());
  const auto other = PrivacySumWindow::GetHTMLString(client, "http://localhost:" + port + "/Time/UtcNow");
  ASSERT_TRUE(Finish(other));
  EXPECT_TRUE(other.Result());
  const auto requests = Peer().Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("Authorization"), "Bearer secret-session");
  EXPECT_FALSE(requests[1].Header("Authorization"));

  const auto missing = PrivacySumWindow::GetHTMLString(client, "http://127.0.0.1:" + port + "/nothing");
  ASSERT_TRUE(Finish(missing));
  EXPECT_FALSE(missing.Result());
}

}  // namespace
}  // namespace sdk

#include "engine/host/desktop_host.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

class PrivacyRetryTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Host::Install(std::make_unique<engine::DesktopHost>());
    SdkConfigManager::SetGameConfig(std::make_shared<GameConfig>());
    AgentHub::CreateHubOnStart();
  }
  static void Answer(std::vector<std::string> texts) {
    auto left = std::make_shared<std::vector<std::string>>(std::move(texts));
    engine::DesktopHost::Installed()->ScriptAnswer(
        "callGetProtocolsJson", [left](const engine::HostCall&) -> std::optional<engine::HostValue> {
          std::string text = left->empty() ? "" : left->front();
          if (!left->empty()) left->erase(left->begin());
          return engine::HostValue(text);
        });
  }
  static size_t Asked(std::string_view method) {
    return engine::DesktopHost::Installed()->CallsTo(method).size();
  }
};

TEST_F(PrivacyRetryTest, ANewAgreementSetThatWantsToBeSeenAsksTheHostAgain) {
  Answer({"", R"({"id":"2","modalConfig":{"modalVisible":"true"},"agreements":[]})"});
  PrivacyViewManager& manager = PrivacyViewManager::Instance();
  manager.SaveLocalGrantState(true);
  ExpectError("失败,等待3S后重试");
  const auto run = manager.HandleHasNetWork();
  ASSERT_TRUE(StepUntil([&] { return !run.IsPending(); }, 10));
  EXPECT_EQ(Asked("callGetProtocolsJson"), 2u);
  EXPECT_TRUE(manager.HasReady());
  EXPECT_FALSE(manager.GetLocalGrantState());
  EXPECT_EQ(Asked("callShowPrivacy"), 1u);
  EXPECT_THAT(manager.GetCachePrivacy().value_or(""), testing::HasSubstr(R"("id":"2")"));
}

TEST_F(PrivacyRetryTest, WithoutAnyDataAStoredConsentLetsTheGameGoOn) {
  Answer({});
  PrivacyViewManager& manager = PrivacyViewManager::Instance();
  manager.SaveLocalGrantState(true);
  ExpectError("失败,等待3S后重试");
  const auto run = manager.HandleHasNetWork();
  ASSERT_TRUE(StepUntil([&] { return !run.IsPending(); }, 10));
  EXPECT_EQ(Asked("callGetProtocolsJson"), size_t(PrivacyViewManager::RetryTimes()));
  EXPECT_FALSE(manager.HasReady());
  EXPECT_EQ(Asked("callShowPrivacy"), 0u);
}

}  // namespace
}  // namespace sdk
