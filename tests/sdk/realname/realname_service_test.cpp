// The real-name module against the running peer, on the peer's clock: a mainland minor held to the evening
// hour of allowed days and stopped when it ends, the spending limits with the month taken in China time, an
// adult who plays and pays freely, heartbeats that reach the service; a Vietnamese adult told at 150 minutes
// and stopped at 180, a minor refused, play that a sign-out records and a restart uploads; and the China
// form walked to its end without a name, an identity number or a birth date in any log line.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/net/device.h"
#include "engine/scene/transform.h"
#include "sdk/accounts/real_name_state_manager.h"
#include "sdk/clients/time_client.h"
#include "sdk/kit/ui/common_ui_utils.h"
#include "sdk/realname/account_links.h"
#include "sdk/realname/anti_addiction_client.h"
#include "sdk/realname/anti_addiction_policies.h"
#include "sdk/realname/anti_addiction_poller.h"
#include "sdk/realname/info_sources.h"
#include "sdk/realname/realname_cache_manager.h"
#include "sdk/realname/realname_client.h"
#include "sdk/realname/realname_config_manager.h"
#include "sdk/realname/realname_views.h"
#include "sdk/realname/server_time_poller.h"
#include "sdk/realname/verification_policies.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/sdk_context.h"

namespace sdk::realname {
namespace {

using namespace std::chrono;
using nlohmann::json;

constexpr const char* kUser = "300017";
constexpr const char* kToken = "realname-session-300017";
// How long a wait for an answer may take on a machine under heavy load; it bounds a hang, it times nothing.
constexpr double kPatience = 60;

int64_t UnixOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return engine::DateTime::From(
             {.year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second})
      .UnixSeconds();
}

class RealNameServiceTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), true);
    LogHelper::IsShowLog = true;
    transport = PinnedTransport();
    context = SdkContext::From("distro-rn", "English", "1.0.0", "game-rn");
    context->PrepareHttpClient(transport->InternalClient);
    Peer().Seed("game_session", json{{"token", kToken}, {"userId", kUser}}.dump());
    context->SetToken(kToken);

    AccountLinks& links = Links();
    links.userId = [] { return std::string(kUser); };
    links.userEmail = [] { return std::string("player@example.vn"); };
    links.loginType = [] { return UniversalSdkType::Guest; };
    links.logoutAll = [this] { ++logouts; };
    links.quitApplication = [this] { ++quits; };
    SetMonotonicClock([this] { return monotonic; });
    RealNameConfigManager::UseGameConfig(&config);
    RealNameStateManager::Instance().Reset();
    timeClient = std::make_shared<TimeClient>("", transport->InternalClient);
  }

  void TearDown() override {
    engine::OnLog().Unsubscribe(logListener);
    anti.reset();
    realName.reset();
    AntiAddictionPoller::Reset();
    ServerTimePoller::Reset();
    SetMonotonicClock(nullptr);
    RealNameConfigManager::UseGameConfig(nullptr);
    Peer().SetClockOffset(milliseconds(0));
    ServiceTest::TearDown();
  }

  // The distribution: both features on for guests, with the policies of one region.
  void Region(bool china) {
    config.Distro.Name = china ? "cn-build" : "vn-build";
    config.Distro.RealNameChannelConfig = RealNameChannelConfig{
        .isEnabled = true,
        .cacheTtl = 7,
        .relationConfig = {
            {UniversalSdkType::Guest,
             china ? RealNameSourcePolicy::VelkaroServer : RealNameSourcePolicy::VelkaroServerVietnam,
             china ? RealNameCheckPolicy::VelkaroServerChina : RealNameCheckPolicy::VelkaroServerVietnam}}};
    config.Distro.AntiAddictionChannelConfig = AntiAddictionChannelConfig{
        .isEnabled = true,
        .relationConfig = {{UniversalSdkType::Guest, china ? AntiAddictionCheckPolicy::VelkaroChinaMainland
                                                           : AntiAddictionCheckPolicy::VelkaroVietnam}}};
  }

  // The peer's clock and the server clock at that moment, and the clients as the facade makes them.
  void StartAt(int64_t unix) {
    now = unix;
    Peer().SetClock(system_clock::time_point(seconds(now)));
    ServerTimePoller& clock = ServerTimePoller::Instance();
    clock.Initialize(false, DateTimeOffset::FromUtc(engine::DateTime::FromUnixSeconds(now)), 20, 300);
    ServerTimePoller::SetAutoSyncServerTimeFunc([client = timeClient]() { return PeerTime(client); });
    MakeClients();
  }

  void MakeClients() {
    anti.reset();
    realName = std::make_shared<RealNameClient>(transport->InternalClient, "");
    anti = AntiAddictionClient::Create(realName);
  }

  static engine::Task<std::optional<engine::DateTime>> PeerTime(std::shared_ptr<TimeClient> client) {
    try {
      const UtcNowResponse reply = co_await client->UtcNowAsync();
      co_return engine::DateTime::FromUnixSeconds(std::stoll(reply.Time.value_or("0")) / 1000);
    } catch (...) {
      co_return std::nullopt;
    }
  }

  DateTimeOffset ServerNow() const { return DateTimeOffset::FromUtc(engine::DateTime::FromUnixSeconds(now)); }

  // Plays on: the monotonic clock and the peer's clock move together, a few seconds a frame, and what the
  // duties sent meanwhile gets its answer.
  void Play(int64_t seconds) {
    for (int64_t left = seconds; left > 0; left -= 5) {
      const int64_t step = std::min<int64_t>(left, 5);
      monotonic += static_cast<double>(step);
      now += step;
      Peer().SetClock(system_clock::time_point(std::chrono::seconds(now)));
      Step();
      Settle(2);
    }
  }

  // Runs frames for a few real milliseconds, so that answers on their way arrive.
  static void Settle(int milliseconds = 30) {
    const auto end = steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (steady_clock::now() < end) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  template <class T>
  static T Done(const engine::Task<T>& task) {
    EXPECT_TRUE(Finish(task)) << "still pending";
    return task.Result();
  }

  // Both checks, as the game's account panel runs them after a sign-in.
  CheckAntiAddictionStatus SignIn() {
    const DateTimeOffset serverTime = ServerTimePoller::Instance().GetCurrentTime();
    const CheckRealNameStatus realNameCheck = Done(realName->CheckStatus(serverTime));
    EXPECT_TRUE(realNameCheck.IsOk()) << realNameCheck.Error.RawMessage;
    return Done(anti->CheckStatus(serverTime));
  }

  int Heartbeats() {
    int count = 0;
    for (const auto& request : Peer().Requests())
      if (request.path == "/Idcheck/SessionHeartBeat") ++count;
    return count;
  }
  int RequestsTo(std::string_view path) {
    int count = 0;
    for (const auto& request : Peer().Requests())
      if (request.path == path) ++count;
    return count;
  }

  int64_t ServiceGameTime() {
    idcheck::IdcheckClient client("", transport->InternalClient);
    const idcheck::GetGameTimeRequest request{.Country = "VN"};
    return Done(client.GetGameTimeAsync(&request)).Seconds;
  }

  static bool NoticeShows(bool justNotice) {
    AntiAddictionView* view = AntiAddictionView::Live();
    return view && view->Object().IsActive() && view->_confirmButton->Object().ActiveSelf() == justNotice &&
           view->_quitButton->Object().ActiveSelf() == !justNotice;
  }
  static void CloseNotice() {
    if (AntiAddictionView* view = AntiAddictionView::Live()) view->Destroy();
    Step();
  }

  void SeedChinaIdentity(int64_t birthday) {
    Peer().Seed("idcheck_identity", json{{"userId", kUser},
                                         {"region", "CN"},
                                         {"name", "李小龙"},
                                         {"birthday", birthday},
                                         {"gender", "男"},
                                         {"status", "PASS"}}
                                        .dump());
  }
  void SeedVietnamIdentity(const std::string& idcard, int64_t birthday) {
    Peer().Seed("idcheck_identity", json{{"userId", kUser},
                                         {"region", "VN"},
                                         {"name", "Nguyen Van An"},
                                         {"idcard", idcard},
                                         {"birthday", birthday}}
                                        .dump());
  }

  GameConfig config{};
  std::shared_ptr<HttpRPCTransport> transport;
  std::shared_ptr<SdkContext> context;
  std::shared_ptr<TimeClient> timeClient;
  std::shared_ptr<RealNameClient> realName;
  std::shared_ptr<AntiAddictionClient> anti;
  double monotonic = 1000;
  int64_t now = 0;
  int logouts = 0, quits = 0;
  std::vector<std::string> lines;
  engine::ListenerId logListener{};
};

TEST_F(RealNameServiceTest, AMainlandMinorPlaysOnlyInTheEveningHourAndTheHeartbeatsReachTheService) {
  Region(true);
  SeedChinaIdentity(UnixOf(2012, 1, 1) - 8 * 3600);
  StartAt(UnixOf(2024, 3, 1, 11, 59));  // Friday 19:59 in China

  const CheckAntiAddictionStatus early = SignIn();
  ASSERT_FALSE(early.IsOk());
  EXPECT_EQ(early.Error.StatusCode, 505);
  EXPECT_TRUE(NoticeShows(false));  // no way on but quitting or another account
  ASSERT_TRUE(AntiAddictionPoller::Instance().IsPolling());
  ASSERT_TRUE(WaitFor([&] { return Heartbeats() == 1; }));  // at once, with the first frame of polling
  // Other requests of the sign-in may have come after it.
  std::string beatBody;
  for (const auto& request : Peer().Requests())
    if (request.path == "/Idcheck/SessionHeartBeat") beatBody = request.body;
  const json beat = json::parse(beatBody);
  EXPECT_EQ(beat.at("sessionid"), kUser);

  Play(120);  // 20:01
  CloseNotice();
  Play(1200);  // the checks every 30 s pass through 20:21
  EXPECT_FALSE(AntiAddictionView::Live());
  EXPECT_TRUE(Done(anti->CheckStatus(ServerTimePoller::Instance().GetCurrentTime())).IsOk());

  Play(38 * 60);  // 20:59: the hour runs out without a word before its end
  EXPECT_FALSE(AntiAddictionView::Live());
  EXPECT_TRUE(Done(anti->CheckStatus(ServerTimePoller::Instance().GetCurrentTime())).IsOk());
  Play(2 * 60);  // 21:01: the hour is over
  EXPECT_TRUE(NoticeShows(false));
  EXPECT_TRUE(WaitFor([&] { return Heartbeats() >= 13; }));  // one every 300 s over an hour
  AntiAddictionView::Live()->_changeAccountButton->Click();
  Step(2);
  EXPECT_EQ(logouts, 1);
  EXPECT_FALSE(AntiAddictionView::Live());
}

TEST_F(RealNameServiceTest, AMinorsSpendingIsHeldToTheBandWithTheMonthInChinaTime) {
  Region(true);
  SeedChinaIdentity(UnixOf(2012, 1, 1) - 8 * 3600);  // 12: at most 50 yuan once and 200 a month
  Peer().Seed("idcheck_spending",
              json{{"userId", kUser}, {"amount", 180.0}, {"atMs", UnixOf(2024, 3, 31, 10) * 1000}}.dump());
  StartAt(UnixOf(2024, 3, 31, 15));  // 23:00 on 31 March in China
  SignIn();
  RealNameStateManager& purchases = RealNameStateManager::Instance();

  const CheckCanPurchase once = Done(purchases.CanPurchase(5001));
  ASSERT_FALSE(once.IsOk());
  EXPECT_EQ(once.Error.StatusCode, 1004);
  EXPECT_TRUE(NoticeShows(true));  // a refused purchase is told, play goes on
  CloseNotice();

  const CheckCanPurchase month = Done(purchases.CanPurchase(3000));
  ASSERT_FALSE(month.IsOk());
  EXPECT_EQ(month.Error.StatusCode, 1005);
  CloseNotice();
  const int asked = RequestsTo("/Idcheck/GetPurchasedAmount");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Done(purchases.CanPurchase(3000)).Error.StatusCode, 1005);  // from the month's figure, unasked
  EXPECT_EQ(RequestsTo("/Idcheck/GetPurchasedAmount"), asked);
  CloseNotice();
  const CheckCanPurchase throttled = Done(purchases.CanPurchase(2000));
  EXPECT_TRUE(throttled.IsOk());
  EXPECT_EQ(throttled.Data.StatusCode, 1010);  // one query in ten seconds
  Play(11);
  const CheckCanPurchase asksAgain = Done(purchases.CanPurchase(2000));
  ASSERT_TRUE(asksAgain.IsOk());
  EXPECT_EQ(asksAgain.Data.StatusCode, 0);
  EXPECT_DOUBLE_EQ(asksAgain.Data.RemainingAmount, 20);

  // 01:00 on 1 April in China, still 31 March in UTC: the new month allows it.
  Play(2 * 3600);
  ServerTimePoller::Instance().SetServerTime(ServerNow());
  const CheckCanPurchase april = Done(purchases.CanPurchase(3000));
  ASSERT_TRUE(april.IsOk()) << april.Error.RawMessage;
  EXPECT_EQ(april.Data.StatusCode, 0);
  EXPECT_DOUBLE_EQ(april.Data.RemainingAmount, 200);
  EXPECT_GT(RequestsTo("/Idcheck/GetPurchasedAmount"), asked);
}

// A refused heartbeat is only logged, with the exception's message as its reason (the service's "Response"
// detail says it better when there is one), and the device id, which signs a guest in, never reaches the
// log. A cache entry of a newer version is ignored and said to be incompatible, and a month figure stored
// into it keeps its version.
TEST_F(RealNameServiceTest, TheMainlandHeartbeatLogsItsFailureAndANewerEntryIsIncompatible) {
  AllowError("HeartBeat Fail");
  Region(true);
  StartAt(UnixOf(2024, 3, 5, 2));
  logListener = engine::OnLog().Subscribe(
      [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  const auto logged = [this](std::string_view text) {
    return std::ranges::any_of(
        lines, [text](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  AntiAddictionPolicy_ChinaMainLand policy;
  const std::string device = "device-7f3a9c-secret";
  struct Beat {
    int status;
    std::string body;
    std::string reason;
  };
  for (const Beat& beat : std::vector<Beat>{
           {400, R"({"error": 3, "msg": "the body's own words"})", "参数错误"},
           {500, "down for the night", "服务器内部错误"},
           {400, R"({"error": 3, "msg": "m", "errordetails": {"Response": "{\"msg\": \"in the detail\"}"}})",
            "in the detail"}}) {
    SCOPED_TRACE(beat.reason);
    lines.clear();
    Peer().QueueFault("/Idcheck/SessionHeartBeat", {.status = beat.status, .body = beat.body});
    policy.HeartBeat(*realName, kUser, device);
    ASSERT_TRUE(WaitFor([&] { return logged("HeartBeat Fail"); }, kPatience));
    EXPECT_TRUE(logged("[AntiAddictionPolicy_ChinaMainLand] HeartBeat Fail " + beat.reason));
    EXPECT_TRUE(logged(",statusCode:" + std::to_string(beat.status)));
    EXPECT_TRUE(logged("[AntiAddictionPolicy_ChinaMainLand] HeartBeat uid:" + std::string(kUser)));
    EXPECT_FALSE(logged("the body's own words"));
    EXPECT_FALSE(logged(device));
  }
  lines.clear();
  policy.HeartBeat(*realName, kUser, device);
  ASSERT_TRUE(
      WaitFor([&] { return logged("[AntiAddictionPolicy_ChinaMainLand] HeartBeat Success"); }, kPatience));

  RealNameCacheManager::Instance().SaveAntiAddictionCacheData({.Version = "5",
                                                               .Tag = "ChinaMainLand",
                                                               .Uid = kUser,
                                                               .MonthPurchaseAmount = 190,
                                                               .PurchaseMonthUnix = UnixOf(2024, 3, 5, 1)},
                                                              policy.AntiAddictionCachePath());
  lines.clear();
  EXPECT_FALSE(policy.GetCacheAntiAddictionCacheDataByUid(kUser));
  EXPECT_TRUE(logged("incompatible"));
  policy.UpdateMonthPurchaseAmount(kUser, 20, UnixOf(2024, 3, 5, 2));
  const auto kept = RealNameCacheManager::Instance().LoadAntiAddictionCacheDataByUid(
      kUser, policy.AntiAddictionCachePath());
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Version, "5");
  EXPECT_DOUBLE_EQ(kept->MonthPurchaseAmount, 20);
  RealNameCacheManager::Instance().SaveAntiAddictionCacheData(
      {.Version = "4", .Tag = "ChinaMainLand", .Uid = kUser, .MonthPurchaseAmount = 30},
      policy.AntiAddictionCachePath());
  EXPECT_TRUE(policy.GetCacheAntiAddictionCacheDataByUid(kUser));
}

TEST_F(RealNameServiceTest, AnAdultPlaysAndPaysFreely) {
  Region(true);
  SeedChinaIdentity(UnixOf(1990, 5, 5));
  StartAt(UnixOf(2024, 3, 5, 2));  // a Tuesday morning
  EXPECT_TRUE(SignIn().IsOk());
  EXPECT_FALSE(AntiAddictionPoller::HasInstance() && AntiAddictionPoller::Instance().IsPolling());
  const CheckCanPurchase answer = Done(RealNameStateManager::Instance().CanPurchase(1'000'000));
  ASSERT_TRUE(answer.IsOk());
  EXPECT_DOUBLE_EQ(answer.Data.RemainingAmount, -100);
  EXPECT_EQ(RequestsTo("/Idcheck/GetPurchasedAmount"), 0);
}

TEST_F(RealNameServiceTest, AVietnameseAdultIsToldAt150MinutesAndStoppedAt180) {
  Region(false);
  SeedVietnamIdentity("001090000123", UnixOf(1990, 1, 1));
  StartAt(UnixOf(2024, 5, 10, 3));  // 10:00 in Vietnam
  Peer().Seed("idcheck_playtime",
              json{{"userId", kUser}, {"seconds", 8900}, {"atMs", (now - 3600) * 1000}}.dump());

  ASSERT_TRUE(SignIn().IsOk());
  EXPECT_EQ(anti->GetGameTimeFromServer, 8900);
  ASSERT_TRUE(AntiAddictionPoller::Instance().IsPolling());
  Play(240);
  EXPECT_TRUE(NoticeShows(true));  // 150 minutes: the notice, and play goes on
  AntiAddictionView::Live()->_confirmButton->Click();
  Step(2);
  EXPECT_FALSE(AntiAddictionView::Live());

  int64_t played = 240;
  while (!AntiAddictionView::Live() && played < 2400) {
    Play(30);
    played += 30;
  }
  EXPECT_TRUE(NoticeShows(false));  // 180 minutes: stopped
  EXPECT_GE(played, 1800);          // not before the day's play reached 180 minutes
  EXPECT_LE(played, 2150);          // nor long after, though the uploads moved play into the service's figure
  EXPECT_GE(ServiceGameTime(), 8900 + 1500);
  EXPECT_EQ(Done(anti->CheckStatus(ServerTimePoller::Instance().GetCurrentTime())).Error.StatusCode,
            1013);  // a new sign-in: the notice again
  EXPECT_FALSE(Done(anti->CheckStatus(ServerTimePoller::Instance().GetCurrentTime())).IsOk());
}

TEST_F(RealNameServiceTest, AVietnameseMinorIsRefused) {
  Region(false);
  SeedVietnamIdentity("001207000123", UnixOf(2006, 1, 1));  // 18 by the birth date, born 2007 by the number
  StartAt(UnixOf(2024, 5, 10, 3));
  const CheckAntiAddictionStatus answer = SignIn();
  ASSERT_FALSE(answer.IsOk());
  EXPECT_EQ(answer.Error.StatusCode, 1012);
  EXPECT_TRUE(NoticeShows(false));
  EXPECT_FALSE(AntiAddictionPoller::HasInstance() && AntiAddictionPoller::Instance().IsPolling());
}

TEST_F(RealNameServiceTest, ASignOutRecordsTheLastStretchAndARestartUploadsIt) {
  Region(false);
  SeedVietnamIdentity("001090000123", UnixOf(1990, 1, 1));
  StartAt(UnixOf(2024, 5, 10, 3));
  ASSERT_TRUE(SignIn().IsOk());
  Play(250);  // uploaded at the start (nothing yet), recorded at 180 s
  EXPECT_EQ(ServiceGameTime(), 0);
  Links().logoutAction(true);
  EXPECT_FALSE(AntiAddictionPoller::Instance().IsPolling());
  AntiAddictionPolicy_Vietnam policy;
  const auto entry = policy.GetCacheAntiAddictionCacheDataByUid(kUser);
  ASSERT_TRUE(entry && entry->PlaytimeRecords.size() == 1);
  const int64_t recorded = entry->PlaytimeRecords[0].Playtime;
  EXPECT_GT(recorded, 180);  // the stretch after the last update is kept, to the clock's last step
  EXPECT_EQ(entry->PlaytimeRecords[0].HasReportedTimes, 0);

  // A new start of the game: new clients and poller; the records stayed on the device.
  AntiAddictionPoller::Reset();
  Step();
  MakeClients();
  Play(60);
  ASSERT_TRUE(SignIn().IsOk());
  EXPECT_TRUE(WaitFor([&] { return ServiceGameTime() == recorded; }));
  const auto after = policy.GetCacheAntiAddictionCacheDataByUid(kUser);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->PlaytimeRecords[0].HasReportedTimes, recorded);
}

TEST_F(RealNameServiceTest, At150MinutesASignInIsToldAndGoesOnIntoTheLastHalfHour) {
  Region(false);
  SeedVietnamIdentity("001090000123", UnixOf(1990, 1, 1));
  StartAt(UnixOf(2024, 5, 10, 3));
  Peer().Seed("idcheck_playtime",
              json{{"userId", kUser}, {"seconds", 9500}, {"atMs", (now - 3600) * 1000}}.dump());
  EXPECT_TRUE(SignIn().IsOk());
  EXPECT_TRUE(NoticeShows(true));
  EXPECT_TRUE(AntiAddictionPoller::Instance().IsPolling());
  CloseNotice();
  Play(60);
  EXPECT_FALSE(AntiAddictionView::Live());  // told once per sign-in
}

TEST_F(RealNameServiceTest, AntiAddictionWithoutRealNameChecksIsAConfigurationError) {
  Region(true);
  config.Distro.RealNameChannelConfig->isEnabled = false;
  StartAt(UnixOf(2024, 3, 5, 2));
  ExpectError("there is no real-name information");
  const CheckAntiAddictionStatus answer = SignIn();
  ASSERT_FALSE(answer.IsOk());
  EXPECT_EQ(answer.Error.StatusCode, 503);
  EXPECT_FALSE(AntiAddictionPoller::HasInstance());  // no record started, no poller
  const CheckCanPurchase purchase = Done(RealNameStateManager::Instance().CanPurchase(100));
  EXPECT_TRUE(purchase.IsOk());
  EXPECT_EQ(purchase.Data.StatusCode, -1);  // no rule known yet: the purchase goes ahead
}

// A synchronisation that finds the record's start wrong moves the record once, and keeps what was reported
// of it, so that later synchronisations agree and nothing is reported twice.
TEST_F(RealNameServiceTest, ARepairedRecordKeepsItsReportedPlayAndIsRepairedOnce) {
  Region(false);
  SeedVietnamIdentity("001090000123", UnixOf(1990, 1, 1));
  StartAt(UnixOf(2024, 5, 10, 3));
  ASSERT_TRUE(SignIn().IsOk());
  Play(320);  // reported at 0 and 300 s, up to the update at 180 s
  ASSERT_TRUE(WaitFor([&] { return RequestsTo("/Idcheck/GameTimeReport") == 2; }));
  Settle(100);
  const int64_t reported = ServiceGameTime();
  EXPECT_GE(reported, 150);
  const int64_t start = anti->StartUnixTime;

  // The server's clock was 500 s behind the device's idea of it.
  now += 500;
  Peer().SetClock(system_clock::time_point(seconds(now)));
  ServerTimePoller::Instance().SetServerTime(ServerNow());
  EXPECT_NEAR(anti->StartUnixTime - start, 500, 10);
  AntiAddictionPolicy_Vietnam policy;
  auto entry = policy.GetCacheAntiAddictionCacheDataByUid(kUser);
  ASSERT_TRUE(entry && entry->PlaytimeRecords.size() == 1);
  EXPECT_EQ(entry->PlaytimeRecords[0].HasReportedTimes, reported);

  const int64_t repairedStart = anti->StartUnixTime;
  Play(700);  // two more synchronisations, which now agree
  EXPECT_EQ(anti->StartUnixTime, repairedStart);
  Settle(100);
  entry = policy.GetCacheAntiAddictionCacheDataByUid(kUser);
  ASSERT_TRUE(entry && entry->PlaytimeRecords.size() == 1);
  // Played once, reported once: the service holds exactly what the record says was reported.
  EXPECT_EQ(ServiceGameTime(), entry->PlaytimeRecords[0].HasReportedTimes);
  EXPECT_GE(ServiceGameTime(), 600);
}

// Play recorded while a report is on its way is kept when the report comes back.
TEST_F(RealNameServiceTest, PlayRecordedWhileAReportTravelsIsKept) {
  Region(false);
  SeedVietnamIdentity("001090000123", UnixOf(1990, 1, 1));
  StartAt(UnixOf(2024, 5, 10, 3));
  ASSERT_TRUE(SignIn().IsOk());
  Play(200);  // recorded at 180 s
  ASSERT_TRUE(WaitFor([&] { return RequestsTo("/Idcheck/GameTimeReport") == 1; }));
  Settle(100);
  AntiAddictionPolicy_Vietnam policy;
  auto entry = policy.GetCacheAntiAddictionCacheDataByUid(kUser);
  ASSERT_TRUE(entry && entry->PlaytimeRecords.size() == 1);
  const int64_t sent = entry->PlaytimeRecords[0].Playtime;
  // By the server's clock, which moves in steps of 20 s at the engine's fixed steps: a frame that has none
  // records before the clock takes the step that was due.
  ASSERT_GE(sent, 160);

  anti->UploadGameTime(*realName);
  // The next update lands before the report's answer does.
  entry->PlaytimeRecords[0].Playtime = sent + 60;
  policy.SetCacheAntiAddictionDataByUid(kUser, *entry);
  ASSERT_TRUE(WaitFor([&] { return RequestsTo("/Idcheck/GameTimeReport") == 2; }));
  Settle(200);

  entry = policy.GetCacheAntiAddictionCacheDataByUid(kUser);
  ASSERT_TRUE(entry && entry->PlaytimeRecords.size() == 1);
  EXPECT_EQ(entry->PlaytimeRecords[0].Playtime, sent + 60);
  EXPECT_EQ(entry->PlaytimeRecords[0].HasReportedTimes, sent);
  EXPECT_EQ(ServiceGameTime(), sent);
}

TEST_F(RealNameServiceTest, YesterdaysFigureStopsNobodyAfterMidnight) {
  Region(false);
  SeedVietnamIdentity("001090000123", UnixOf(1990, 1, 1));
  StartAt(UnixOf(2024, 5, 10, 16, 40));  // 23:40 in Vietnam
  Peer().Seed("idcheck_playtime",
              json{{"userId", kUser}, {"seconds", 9500}, {"atMs", (now - 600) * 1000}}.dump());
  EXPECT_TRUE(SignIn().IsOk());  // 9500 s: told, and on into the last half hour
  CloseNotice();
  Play(30 * 60);  // 00:10 of the next day
  EXPECT_FALSE(AntiAddictionView::Live());
  EXPECT_LT(anti->GetCaculatedDayGameTime(), 15 * 60);  // today's play only
}

TEST_F(RealNameServiceTest, TheVietnameseFormIsRefusedForARefusedNumberAndAcceptedAfterwards) {
  Region(false);
  Peer().Seed("idcheck_person",
              json{{"idcard", "001204000999"}, {"name", "Tran Thi B"}, {"status", "REJECT"}}.dump());
  StartAt(UnixOf(2024, 5, 10, 3));
  ExpectError("[MT] Set ReanName Info Failure,Error:Reject");
  const engine::Task<CheckRealNameStatus> check =
      realName->CheckStatus(ServerTimePoller::Instance().GetCurrentTime());
  ASSERT_TRUE(WaitFor([] { return VerifyRealNameViewVietnam::Live() != nullptr; }));
  VerifyRealNameViewVietnam& form = *VerifyRealNameViewVietnam::Live();
  form._nameInput->SetText("Nguyen Van An");
  form._addressInput->SetText("12 Hang Bai, Ha Noi");
  form._emailInput->SetText("an@example.vn");
  form._phoneInput->SetText("0912345678");
  form._idInput->SetText("001204000999");
  form._birthInputDay->SetText("5");
  form._birthInputMonth->SetText("3");
  form._birthInputYear->SetText("2001");
  form._approvalAuthPlaceInput->SetText("Cuc Canh sat");
  form._approvalDateInputDay->SetText("1");
  form._approvalDateInputMonth->SetText("6");
  form._approvalDateInputYear->SetText("2021");
  // The refusal is awaited by its message, not by a time, which a loaded machine would outlast.
  std::vector<std::string> shown;
  Links().showMessage = [&shown](const std::string& text, float) { shown.push_back(text); };
  form._submitBtn->Click();
  ASSERT_TRUE(WaitFor([&] { return !shown.empty(); }, kPatience));
  EXPECT_EQ(RequestsTo("/Idcheck/ValidateVN"), 1);
  ASSERT_TRUE(VerifyRealNameViewVietnam::Live());  // a refused identity is not taken as verified
  EXPECT_TRUE(check.IsPending());

  form._idInput->SetText("001201000123");
  form._submitBtn->Click();
  ASSERT_TRUE(Finish(check, kPatience));
  EXPECT_TRUE(check.Result().IsOk());
  EXPECT_FALSE(VerifyRealNameViewVietnam::Live());
  // The clock's own sync may come after it, on a connection of its own.
  const std::vector<service_peer::RecordedRequest> requests = Peer().Requests();
  const auto validated = std::find_if(requests.rbegin(), requests.rend(), [](const auto& request) {
    return request.path == "/Idcheck/ValidateVN";
  });
  ASSERT_NE(validated, requests.rend());
  const json sent = json::parse(validated->body);
  EXPECT_EQ(sent.at("userName"), "player@example.vn");
  EXPECT_FALSE(sent.contains("approvalAuthPlace"));  // checked here, never sent
  ASSERT_TRUE(realName->GetCurrentRealNameInfo());
  EXPECT_EQ(realName->GetCurrentRealNameInfo()->IdCardNumber, "001201000123");
  EXPECT_TRUE(Done(anti->CheckStatus(ServerTimePoller::Instance().GetCurrentTime())).IsOk());  // 23 years old
}

// The identity check takes a mainland number only with its right check character and a birth date that
// exists and has come; every number below is of a person the service knows.
TEST_F(RealNameServiceTest, TheServiceRefusesMainlandNumbersWithAWrongCheckCharacterOrAnUnbornBirthDate) {
  Region(true);
  struct Case {
    std::string what, idcard;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"a right check digit", "110105199001010029", true},
      {"a right check character X", "11010519491231002X", true},
      {"born today in China", "110105202403020013", true},
      {"a wrong check digit", "110105199001010021", false},
      {"X where a digit belongs", "11010519900101002X", false},
      {"born tomorrow in China", "110105202403030019", false},
      {"born in 2030", "11010520300101001X", false},
      {"born on 30 February", "11010519900230001X", false},
      {"seventeen characters", "11010519900101002", false},
  };
  for (const Case& c : cases) {
    Peer().Seed("idcheck_person", json{{"idcard", c.idcard}, {"name", "王芳"}, {"birthday", 0}}.dump());
  }
  StartAt(UnixOf(2024, 3, 2, 12, 30));  // 20:30 in China
  RealNameVerificationPolicy_VelkaroServer china;
  for (const Case& c : cases) {
    const SetRealName answer = Done(china.VerifyRealNameInfo(*realName, "王芳", c.idcard, "0", ""));
    EXPECT_EQ(answer.IsOk(), c.accepted) << c.what;
    if (!c.accepted) EXPECT_EQ(answer.Error.StatusCode, 300) << c.what;
  }
  // A pass that names nobody is no verification.
  Peer().QueueFault("/Idcheck/Validate", {.status = 200, .body = R"({"status": "PASS"})"});
  const SetRealName unnamed = Done(china.VerifyRealNameInfo(*realName, "王芳", cases[0].idcard, "0", ""));
  ASSERT_FALSE(unnamed.IsOk());
  EXPECT_EQ(unnamed.Error.StatusCode, 502);
}

// How a failed identity query reaches the player: each kind of failure as its code and text, without a
// failed task. The real-name check itself offers the retry dialog for them and asks again when pressed.
TEST_F(RealNameServiceTest, FailedIdentityQueriesBecomeTheirErrorRecords) {
  Region(true);
  StartAt(UnixOf(2024, 3, 5, 2));
  RealNameInfoSourcePolicy_VelkaroServer source;
  struct Case {
    std::string what;
    std::function<void()> arrange;
    int code;
    std::string text;
    std::string raw = {};  // checked when given
  };
  ExpectError("GetRealNameInfoError Fail");
  const std::vector<Case> cases = {
      {"a stall", [&] { Peer().QueueFault("/Idcheck/GetIdentity", {.delay = milliseconds(4000)}); }, 31,
       "网络超时"},
      {"a dropped connection", [&] { Peer().QueueFault("/Idcheck/GetIdentity", {.drop = true, .times = 2}); },
       100, "网络连接异常"},
      {"no network",
       [&] {
         engine::DeviceFacts::SetNetworkReachable(false);
         Peer().QueueFault("/Idcheck/GetIdentity", {.drop = true, .times = 2});
       },
       30, "网络连接不可达，请检查是否开启网络连接"},
      {"a service error",
       [&] {
         Peer().QueueFault("/Idcheck/GetIdentity",
                           {.status = 401, .body = R"({"error": 40101, "msg": "session expired"})"});
       },
       401, "session expired"},
      {"an answer without its user",
       [&] { Peer().QueueFault("/Idcheck/GetIdentity", {.status = 200, .body = "{}"}); }, 502,
       "获取实名信息失败，未知错误", "the identity query answered without its user"},
      {"a forged certificate",
       [&] {
         TransportSettings::Install({.TrustedRootCertHashes = {Peer().RootThumbprint()},
                                     .makerDomain = Peer().MakerDomain(),
                                     .connectRedirects = {{.host = Peer().MakerDomain(),
                                                           .toHost = "127.0.0.1",
                                                           .toPort = PortOf(service_peer::Chain::Forged)}}});
         transport =
             std::make_shared<HttpRPCTransport>("https://" + Peer().MakerDomain() + "/", std::nullopt, false,
                                                CertificateValidationPolicy::ValidateVelkaroHosts);
         context->PrepareHttpClient(transport->InternalClient);
         MakeClients();
       },
       501, "证书校验失败，请检查系统时钟是否设置正确"},
  };
  for (const Case& c : cases) {
    Peer().ClearFaults();
    c.arrange();
    const engine::Task<GetRealNameInfoResult> answer = source.GetRealNameInfo(*realName);
    ASSERT_TRUE(WaitFor([&] { return !answer.IsPending(); }, 30)) << c.what;
    ASSERT_FALSE(answer.Result().IsOk()) << c.what;
    EXPECT_EQ(answer.Result().Error.StatusCode, c.code) << c.what;
    EXPECT_EQ(answer.Result().Error.LocalizationMessage, c.text) << c.what;
    if (!c.raw.empty()) EXPECT_EQ(answer.Result().Error.RawMessage, c.raw) << c.what;
    engine::DeviceFacts::SetNetworkReachable(std::nullopt);
  }
}

TEST_F(RealNameServiceTest, AFailingServiceIsAskedAgainEachTimeTheRetryButtonIsPressed) {
  Region(true);
  config.Distro.RealNameChannelConfig->cacheTtl = 0;
  SeedChinaIdentity(UnixOf(1990, 5, 5));
  StartAt(UnixOf(2024, 3, 5, 2));
  ExpectError("[MT] Get RealNameInfo From Velkaro Server Failed");
  Peer().QueueFault("/Idcheck/GetIdentity", {.status = 500, .body = "down", .times = 2});
  auto retryDialog = []() -> QVPopWindowView* {
    engine::Transform& canvas = CommonUIUtils::GetSDKCanvas()->GetTransform();
    for (int i = 0; i < canvas.ChildCount(); ++i) {
      if (auto* popup = canvas.Child(i)->Object().GetComponent<QVPopWindowView>()) return popup;
    }
    return nullptr;
  };
  std::vector<float> loading;
  const std::shared_ptr<void> restore(
      nullptr, [before = Links().showLoadingWindow](void*) { Links().showLoadingWindow = before; });
  Links().showLoadingWindow = [&loading](float seconds) { loading.push_back(seconds); };
  const engine::Task<CheckRealNameStatus> check =
      realName->CheckStatus(ServerTimePoller::Instance().GetCurrentTime());
  for (int attempt = 1; attempt <= 2; ++attempt) {
    ASSERT_TRUE(WaitFor([&] { return retryDialog() != nullptr; })) << attempt;
    EXPECT_EQ(retryDialog()->m_titletext->Text(), "错误");
    EXPECT_EQ(retryDialog()->m_confirmText->Text(), "重试");
    EXPECT_TRUE(check.IsPending());
    retryDialog()->Confirm();
    Step(2);
  }
  ASSERT_TRUE(Finish(check));
  EXPECT_TRUE(check.Result().IsOk());
  EXPECT_EQ(RequestsTo("/Idcheck/GetIdentity"), 3);
  // Shown for 30 s at every attempt, and again at every press of the retry button before its pause.
  EXPECT_EQ(loading, std::vector<float>(5, 30.f));
  EXPECT_EQ(realName->GetCurrentRealNameInfo()->Name, "李小龙");
}

TEST_F(RealNameServiceTest, TheChinaFormIsWalkedToItsEndAndNoLogLineNamesThePlayer) {
  Region(true);
  config.Distro.RealNameChannelConfig->cacheTtl = 0;
  Peer().Seed("idcheck_person", json{{"idcard", "110105201201010023"},
                                     {"name", "李小龙"},
                                     {"birthday", UnixOf(2011, 12, 31, 16)},
                                     {"gender", "男"},
                                     {"province", "北京"},
                                     {"city", "北京"}}
                                    .dump());
  StartAt(UnixOf(2024, 3, 2, 12, 30));  // Saturday 20:30 in China
  logListener = engine::OnLog().Subscribe(
      [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  ExpectError("[MT] Set ReanName Info Failure,Error:Reject");

  const engine::Task<CheckRealNameStatus> check = realName->CheckStatus(ServerNow());
  ASSERT_TRUE(WaitFor([] { return VerifyRealNameView::Live() != nullptr; }));
  VerifyRealNameView& form = *VerifyRealNameView::Live();
  form._nameInput->SetText("李小虎");  // a name that the number does not belong to
  form._idInput->SetText("110105201201010023");
  form._confirmButton->Click();
  ASSERT_TRUE(WaitFor([&] { return RequestsTo("/Idcheck/Validate") == 1; }));
  Settle(200);
  ASSERT_TRUE(VerifyRealNameView::Live());  // refused: the form stays
  Play(2);
  form._nameInput->SetText("李小龙");
  form._confirmButton->Click();
  form._confirmButton->Click();  // within a second: not counted
  ASSERT_TRUE(Finish(check));
  EXPECT_TRUE(check.Result().IsOk());
  EXPECT_EQ(RequestsTo("/Idcheck/Validate"), 2);
  EXPECT_FALSE(VerifyRealNameView::Live());
  ASSERT_TRUE(realName->GetCurrentRealNameInfo());
  EXPECT_EQ(realName->GetCurrentRealNameInfo()->Name, "李小龙");

  const CheckAntiAddictionStatus play =
      Done(anti->CheckStatus(ServerTimePoller::Instance().GetCurrentTime()));
  EXPECT_TRUE(play.IsOk());  // a minor, on a Saturday evening
  engine::OnLog().Unsubscribe(logListener);
  ASSERT_FALSE(lines.empty());
  // The China flow hides its loading window without a line of its own; only the Vietnamese one says so.
  EXPECT_NE(std::ranges::find(lines, "[MT] Set RealName Info Success"), lines.end());
  EXPECT_EQ(std::ranges::find(lines, "[MT] Hide Loading Window"), lines.end());
  // The policies in force are named by their classes' own names.
  EXPECT_NE(std::ranges::find(lines,
                              "[MT] Set RealNameInfoSourcePolicy RealNameInfoSourcePolicy_VelkaroServer, "
                              "isForce:False"),
            lines.end());
  EXPECT_NE(std::ranges::find(lines,
                              "[MT] Set SetRealNameVerificationPolicy "
                              "RealNameVerificationPolicy_VelkaroServer, isForce:False"),
            lines.end());
  const std::string birth = std::to_string(UnixOf(2011, 12, 31, 16));
  for (const std::string& line : lines) {
    for (const std::string& secret :
         {std::string("李小龙"), std::string("李小虎"), std::string("110105201201010023"), birth,
          std::string("2012-01-01"), std::string("2011-12-31")}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace sdk::realname
