// The consent's data as the host hands it over, the agreement list's rows, and the one page fetch that
// must never carry the session to another host.
#include <gmock/gmock.h>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/net/device.h"
#include "engine/reflect/json.h"
#include "sdk/kit/ui/common_ui_utils.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/velkaro_service.h"
#include "sdk/transport/privacy/privacy_config.h"
#include "sdk/transport/privacy/privacy_view_manager.h"
#include "sdk/transport/privacy/privacy_windows.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

// Each entry bends the format in its own way: a flag written as the text "TRUE" counts as consent,
// a missing name reads as empty text, the number 1 does not count, and a real boolean does. No
// entry is dropped, so an index in the result matches the index in the JSON.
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
  // Rows splits the list by the flag. Entries 0 and 3 are granted and become one joined text;
  // entries 1 and 2 stay separate in their order, so the nameless one still takes a place and 《C》
  // is found at index 1.
  const auto [granted, others] = PrivacySumWindow::Rows(read);
  EXPECT_EQ(granted, "《A》和《D》");
  ASSERT_EQ(others.size(), 2u);
  EXPECT_EQ(others[1].name, "《C》");
  // The JSON value holds escaped quotation marks, so the parsed url is still wrapped in quotes
  // until CleanUrl takes them off.
  EXPECT_EQ(PrivacySumWindow::CleanUrl(read[0].url), "/a");

  // The flag is still true from the successful read above, so the first round also proves that a
  // failed read clears it rather than leaving the caller's old value. A well-formed array at the
  // top level fails just as malformed text does.
  for (const char* broken : {"", "null", "{broken", R"({"agreements":null})", "[]"}) {
    EXPECT_TRUE(ReadAgreements(broken, has).empty()) << broken;
    EXPECT_FALSE(has) << broken;
  }
}

using PrivacyConfigTest = engine::EngineTest;

// The asset as content writes it; the packaged content carries none.
TEST_F(PrivacyConfigTest, ReadsItsThreeTextsAndLoadsByItsName) {
  PrivacyConfig config;
  engine::FromJson(R"({"PrivacyDistroId":"d-7","PrivacyGateWay":"https://gw","GameId":"g-2"})", config);
  EXPECT_EQ(config.PrivacyDistroId, "d-7");
  EXPECT_EQ(config.PrivacyGateWay, "https://gw");
  EXPECT_EQ(config.GameId, "g-2");
  // This has to come before the asset is added, since afterwards the same call finds it.
  EXPECT_EQ(PrivacyConfig::Load(), nullptr);
  auto added = std::make_unique<PrivacyConfig>(config);
  // The raw pointer is taken before the move, because the unique_ptr is null afterwards. Comparing
  // addresses shows that Load hands out the registered object itself and not an equal copy.
  const PrivacyConfig* packaged = added.get();
  engine::Assets::Add("PrivacyConfig.asset", std::move(added));
  EXPECT_EQ(PrivacyConfig::Load(), packaged);
}

// A single name stands alone. With three, the first two run together and 以及 stands before the
// last, whereas the two granted names in the agreements test are joined by 和.
TEST(PrivacyData, TheGrantedRowJoinsItsNames) {
  EXPECT_EQ(PrivacySumWindow::GrantedRowText({}), "");
  EXPECT_EQ(PrivacySumWindow::GrantedRowText({"《A》"}), "《A》");
  EXPECT_EQ(PrivacySumWindow::GrantedRowText({"《A》", "《B》", "《C》"}), "《A》《B》以及《C》");
}

// Both occurrences of the name are linked. The inserted link contains the name again as its text,
// so a replacement has to go on behind what it inserted or it would find the same name without
// end. An empty name matches at any position, which is why it must be skipped.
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

// The error dialogs speak the device's language by its two-letter code; any language but these three reads
// English, and says so in the log.
TEST(PrivacyData, ConsentTextsFollowTheDevicesLanguage) {
  // The listener writes into this local vector by reference, so it has to be unsubscribed before
  // the test returns.
  std::vector<std::string> logged;
  const engine::ListenerId listening = engine::OnLog().Subscribe(
      [&logged](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  struct Case {
    const char* language;
    const char* text;
  };
  for (const Case& each : {Case{"zh", "错误"}, Case{"en", "Error"}, Case{"vi", "Lỗi"}, Case{"fr", "Error"}}) {
    engine::DeviceFacts::SetLocale(each.language, "US");
    EXPECT_EQ(LocalizeManager::Instance().GetLocalTextById(5), each.text) << each.language;
  }
  engine::OnLog().Unsubscribe(listening);
  // The locale is static state that outlives this test, so it must not stay at the last language
  // of the loop.
  engine::DeviceFacts::SetLocale("", "");
  EXPECT_THAT(logged,
              testing::Contains(testing::HasSubstr("字体 ID:5language:fr版本不存在！已使用默认语言en")));
  // Vietnamese has texts of its own, so the fallback must not be reported for it; this tells a
  // real translation from a fallback that happens to succeed.
  EXPECT_THAT(logged, testing::Not(testing::Contains(testing::HasSubstr("language:vi"))));
}

class NetworkCheckTest : public engine::EngineTest {};

// The check looks every half second, says each time that its probe is not back, and ends as soon as the
// device reaches a network.
TEST_F(NetworkCheckTest, LooksEveryHalfSecondAndEndsWhenTheNetworkIsThere) {
  int pings = 0;
  const engine::ListenerId listening =
      engine::OnLog().Subscribe([&pings](engine::LogLevel, std::string_view line) {
        if (line == "ping:False") ++pings;
      });
  engine::DeviceFacts::SetNetworkReachable(false);
  const Task<bool> check = PrivacyViewManager::Instance().NetworkCheck();
  // The looks fall at 0.5 and 1.0 seconds, so 1.2 seconds hold two of them, with no look at the
  // very start. The third is due at 1.5, about 0.3 seconds after the network comes back and well
  // within the one second allowed below.
  StepSeconds(1.2f);
  EXPECT_TRUE(check.IsPending());
  EXPECT_EQ(pings, 2);
  engine::DeviceFacts::SetNetworkReachable(true);
  ASSERT_TRUE(StepUntil([&] { return !check.IsPending(); }, 1));
  EXPECT_TRUE(check.Result());
  // The look that ends the check still logs its line first, which makes the count three and not
  // two.
  EXPECT_EQ(pings, 3);
  engine::OnLog().Unsubscribe(listening);
  engine::DeviceFacts::SetNetworkReachable(std::nullopt);
}

class PageFetchTest : public ServiceTest {};

// Both addresses lead to the same peer and differ in the host name alone, so a header that is
// missing from the second request can be missing only because of the host. The client's base
// address decides which host is the agreement's own.
TEST_F(PageFetchTest, TheSessionGoesOnlyToTheAgreementHost) {
  const std::string port = std::to_string(Peer().HttpPort());
  auto client = std::make_shared<engine::HttpClient>("http://127.0.0.1:" + port + "/");
  // A default header belongs to the client and not to one request, so the fetch from another host
  // has to take care not to send it along.
  client->SetDefaultHeader("Authorization", "Bearer secret-session");
  const auto own = PrivacySumWindow::GetHTMLString(client, "http://127.0.0.1:" + port + "/Time/UtcNow");
  ASSERT_TRUE(Finish(own));
  EXPECT_TRUE(own.Result());
  const auto other = PrivacySumWindow::GetHTMLString(client, "http://localhost:" + port + "/Time/UtcNow");
  ASSERT_TRUE(Finish(other));
  EXPECT_TRUE(other.Result());
  // The list is copied here, before the fetch of the missing page, so it holds the two requests in
  // the order they were made.
  const auto requests = Peer().Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("Authorization"), "Bearer secret-session");
  EXPECT_FALSE(requests[1].Header("Authorization"));

  // A page the peer does not serve ends the task with an empty result instead of a fault: Result
  // would throw on a faulted task.
  const auto missing = PrivacySumWindow::GetHTMLString(client, "http://127.0.0.1:" + port + "/nothing");
  ASSERT_TRUE(Finish(missing));
  EXPECT_FALSE(missing.Result());
}
}  // namespace
}  // namespace sdk

#include "engine/core/files.h"
#include "engine/host/desktop_host.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/util/file_util.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

// Runs the consent's start-up against a scripted host that records its calls, so the tests can
// judge the flow by how often the host was asked for data or told to show the consent.
class PrivacyRetryTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Host::Install(std::make_unique<engine::DesktopHost>());
    SdkConfigManager::SetGameConfig(std::make_shared<GameConfig>());
    AgentHub::CreateHubOnStart();
  }
  // Scripts the host's replies in order. The list is shared with the lambda because it is used
  // long after this function returns. Once the list is used up, further calls get empty text,
  // which the flow takes as a failed fetch: {"", X} fails once, then gives X, and {} fails each
  // time. A later Answer replaces the script.
  static void Answer(std::vector<std::string> texts) {
    auto left = std::make_shared<std::vector<std::string>>(std::move(texts));
    engine::DesktopHost::Installed()->ScriptAnswer(
        "callGetProtocolsJson", [left](const engine::HostCall&) -> std::optional<engine::HostValue> {
          std::string text = left->empty() ? "" : left->front();
          if (!left->empty()) left->erase(left->begin());
          return engine::HostValue(text);
        });
  }
  // Counts from the installation of the host in SetUp, so a test interested in one step alone has
  // to compare with an earlier count.
  static size_t Asked(std::string_view method) {
    return engine::DesktopHost::Installed()->CallsTo(method).size();
  }
};

TEST_F(PrivacyRetryTest, ANewAgreementSetThatWantsToBeSeenAsksTheHostAgain) {
  // The first reply fails and costs one wait; the second carries a set whose modalVisible is the
  // text "true". That withdraws the stored consent, shows the host's consent once and replaces the
  // cached copy.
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

// The host's agreements and their copy in the data folder come from outside the game: nested far deeper
// than any agreements are, neither reads, and a stored consent lets the game go on; a link in the copy's
// place is not followed.
TEST_F(PrivacyRetryTest, AgreementsNestedTooDeeplyDoNotReadAndAStoredConsentLetsTheGameGoOn) {
  // The brackets balance, so the text is well-formed JSON and its depth alone keeps it from being
  // read. Had it been read, modalVisible would have brought up the consent, which the count of
  // zero callShowPrivacy calls rules out.
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  const std::string agreements = R"({"id":"4","modalConfig":{"modalVisible":"true","x":)" + deep + "}}";
  Answer({agreements, agreements, agreements, agreements, agreements});
  PrivacyViewManager& manager = PrivacyViewManager::Instance();
  manager.SaveLocalGrantState(true);
  const engine::Path cache = FileUtil::PersistentDataPath() / "Privacy" / "cache.txt";
  // The write returns something that is false on success, hence the inverted assertion.
  ASSERT_FALSE(engine::WriteFileAtomically(cache, agreements));
  ExpectError("失败,等待3S后重试");
  const auto run = manager.HandleHasNetWork();
  ASSERT_TRUE(StepUntil([&] { return !run.IsPending(); }, 20));
  EXPECT_TRUE(manager.HasReady());
  EXPECT_EQ(Asked("callShowPrivacy"), 0u);

  const engine::Path outside = FileUtil::PersistentDataPath() / "elsewhere.txt";
  ASSERT_FALSE(engine::WriteFileAtomically(outside, R"({"id":"5"})"));
  // The old copy has to go first, since a symlink cannot be created where a file exists. The
  // link's target is short, valid JSON, so an empty result comes from the link and not from the
  // content.
  std::filesystem::remove(cache);
  std::filesystem::create_symlink(outside, cache);
  EXPECT_EQ(manager.GetCachePrivacy(), std::nullopt);
}

TEST_F(PrivacyRetryTest, WithoutAnyDataAStoredConsentLetsTheGameGoOn) {
  Answer({});
  PrivacyViewManager& manager = PrivacyViewManager::Instance();
  manager.SaveLocalGrantState(true);
  ExpectError("失败,等待3S后重试");
  const auto run = manager.HandleHasNetWork();
  ASSERT_TRUE(StepUntil([&] { return !run.IsPending(); }, 10));
  // All tries are used up before the stored consent is taken as enough. The logged line speaks of
  // three seconds between tries, so the ten-second limit above has room for three waits; a higher
  // retry count needs a longer limit.
  EXPECT_EQ(Asked("callGetProtocolsJson"), size_t(PrivacyViewManager::RetryTimes()));
  // The run finishes although no data is ready: the end of the task and HasReady are separate
  // answers, and a caller must not take one for the other.
  EXPECT_FALSE(manager.HasReady());
  EXPECT_EQ(Asked("callShowPrivacy"), 0u);
}

// A broken distribution shows the kit's one-button popup, which quits only when its button is pressed; a
// failed fetch without stored consent offers a retry, and the kit's spinner turns while the host is asked.
TEST_F(PrivacyRetryTest, TheKitsWindowsCarryTheConsentsErrors) {
  PrivacyViewManager& manager = PrivacyViewManager::Instance();
  ExpectError("隐私V2 游戏配置解析错误");
  // The plain GameConfig from SetUp cannot be resolved to a distribution. The failure arrives as a
  // result with isOK false, not as a fault of the task.
  const auto refused = manager.InitWithCommonHttpClient();
  Step(2);
  ASSERT_FALSE(refused.IsPending());
  EXPECT_FALSE(refused.Result().isOK);
  auto* popup = CommonUIUtils::GetSDKCanvas()->GetComponentInChildren<QVPopWindowView>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_titletext->Text(), LocalizeManager::Instance().GetLocalTextById(5));
  EXPECT_EQ(popup->m_content->Text(), LocalizeManager::Instance().GetLocalTextById(8));
  EXPECT_EQ(popup->m_confirmText->Text(), LocalizeManager::Instance().GetLocalTextById(4));
  EXPECT_FALSE(popup->m_cancelBtn->Object().ActiveSelf());
  EXPECT_FALSE(engine::Application::HasQuit());
  popup->Confirm();
  Step(2);
  EXPECT_TRUE(engine::Application::HasQuit());
}

TEST_F(PrivacyRetryTest, AFailedFetchWithoutConsentOffersARetry) {
  Answer({});
  PrivacyViewManager& manager = PrivacyViewManager::Instance();
  // With the consent stored as false, the same failed fetch that the previous tests pass over now
  // stops at a popup.
  manager.SaveLocalGrantState(false);
  ExpectError("失败,等待3S后重试");
  const auto run = manager.HandleHasNetWork();
  ASSERT_TRUE(StepUntil([&] { return !run.IsPending(); }, 10));
  auto* popup = CommonUIUtils::GetSDKCanvas()->GetComponentInChildren<QVPopWindowView>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_confirmText->Text(), LocalizeManager::Instance().GetLocalTextById(6));
  EXPECT_TRUE(popup->m_cancelBtn->Object().ActiveSelf());
  // The retry reads the host again as the start-up does, and so lets the game go on.
  Answer({R"({"id":"3","modalConfig":{"title":"t"},"agreements":[]})"});
  // Taken after the failed tries, so exactly one more call shows that the retry succeeded at its
  // first attempt.
  const size_t asked = Asked("callGetProtocolsJson");
  popup->Confirm();
  Step(2);
  EXPECT_EQ(Asked("callGetProtocolsJson"), asked + 1);
  EXPECT_FALSE(engine::Application::HasQuit());
  EXPECT_TRUE(manager.HasReady());
  EXPECT_TRUE(manager.GetAssetJObject());

  PrivacyViewManager::ShowSpinner(true);
  Step(1);
  ASSERT_NE(LoadingManager::Instance(), nullptr);
  EXPECT_TRUE(LoadingManager::Instance()->Object().ActiveSelf());
  PrivacyViewManager::ShowSpinner(false);
  // Hiding switches the spinner's object off but keeps the instance, so it can be shown again.
  EXPECT_FALSE(LoadingManager::Instance()->Object().ActiveSelf());
}

// The list window: the granted agreements share the first row, which opens the host's consent again; each
// other agreement has its own row; closing tells the caller and drops the window.
TEST_F(PrivacyRetryTest, TheAgreementListShowsItsRowsAndCloses) {
  auto config = std::make_shared<GameConfig>();
  // AdditionalRules is optional: emplace creates it and returns the new value, on which the flag
  // is set.
  config->Distro.AdditionalRules.emplace().ShowPrivacyPolicy = true;
  SdkConfigManager::SetGameConfig(config);
  // The three literals join into one reply, not three. The first two agreements are granted, one
  // by a boolean and one by text; the third has no flag and so counts as not granted.
  Answer(
      {R"({"id":"1","agreements":[{"name":"用户协议","url":"\"https://a.example/u\"","isAuthorized":true},)"
       R"({"name":"隐私政策","url":"https://a.example/p","isAuthorized":"true"},)"
       R"({"name":"儿童隐私","url":"https://a.example/c"}]})"});
  PrivacyViewManager& manager = PrivacyViewManager::Instance();
  const auto granted = manager.InitWithCommonHttpClient();
  Step(1);
  ASSERT_TRUE(manager.HasReady());
  int closed = 0;
  manager.ShowPrivacyPage(7, [&] { ++closed; });
  Step(2);
  PrivacySumWindow* window = PrivacySumWindow::Instance();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Object().ActiveSelf());
  EXPECT_EQ(window->GetTransform().Parent(), &manager.GetTransform());
  EXPECT_EQ(window->m_canvas->sortingOrder, 7);
  std::vector<std::string> texts;
  for (const auto& row : window->rows)
    texts.push_back(
        row->Object().GetTransform().Find("Text")->Object().GetComponent<engine::Label>()->Text());
  EXPECT_THAT(texts, testing::ElementsAre("用户协议和隐私政策", "儿童隐私"));
  EXPECT_TRUE(window->rows[0]->IsSelected());
  window->rows[0]->Click();
  EXPECT_EQ(Asked("callShowPrivacy"), 1u);
  // A copied row opens its own page, never the host's consent.
  window->rows[1]->Click();
  EXPECT_EQ(Asked("callShowPrivacy"), 1u);

  window->m_close->Click();
  // The frames let the close take effect before the callback count and the window's absence are
  // checked.
  Step(2);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(PrivacySumWindow::Exists());
}

// A reply without the agreements field logs an error, yet the window still opens, with no rows. A
// null close callback is accepted when the page is shown.
TEST_F(PrivacyRetryTest, TheAgreementListWithoutDataShowsNoRows) {
  auto config = std::make_shared<GameConfig>();
  config->Distro.AdditionalRules.emplace().ShowPrivacyPolicy = true;
  SdkConfigManager::SetGameConfig(config);
  Answer({R"({"id":"1"})"});
  PrivacyViewManager& manager = PrivacyViewManager::Instance();
  const auto granted = manager.InitWithCommonHttpClient();
  Step(1);
  ExpectError("下发的隐私json中，不存在字段agreements的值");
  manager.ShowPrivacyPage(0, nullptr);
  Step(2);
  ASSERT_TRUE(PrivacySumWindow::Exists());
  EXPECT_TRUE(PrivacySumWindow::Instance()->rows.empty());
}

}  // namespace
}  // namespace sdk
