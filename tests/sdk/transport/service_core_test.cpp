// The small services of the core against the peer: each stream ends with one value, whatever the peer
// does, and each failure is the kind its callers tell apart.
#include "sdk/transport/core/service_core.h"

#include <gmock/gmock.h>

#include "engine/host/desktop_host.h"
#include "engine/net/device.h"
#include "engine/reflect/type.h"
#include "sdk/clients/agreement_client.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/velkaro_service.h"

namespace sdk {
namespace {

using service_peer::Chain;
using std::chrono::milliseconds;

// An announcement as the game service's client reads it; only the window matters to the core.
struct TestAnnouncement {
  std::string Id;
  engine::DateTime AvailableSince;
  // No value means that the announcement has no end.
  std::optional<engine::DateTime> AvailableUntil;
};

// The announcement endpoint as the game service's client calls it, for the time-out alone.
class AnnouncementProbe final : public ServiceClient {
 public:
  using ServiceClient::ServiceClient;
  // The coroutine is a lambda without captures that gets the object as a parameter. A parameter is
  // kept in the coroutine's frame, while a capture would be gone with the temporary lambda at the
  // end of the statement. The probe itself must outlive the task.
  Task<std::vector<TestAnnouncement>> AnnouncementsAsync() {
    return [](AnnouncementProbe* self) -> Task<std::vector<TestAnnouncement>> {
      // The reply's type does not matter and its value is dropped, since the request is made to be
      // cut off.
      co_await self->Call<ConfigurationInfo>({.method = "GET", .path = "/Announcement/Announcements"});
      co_return std::vector<TestAnnouncement>{};
    }(this);
  }
};

struct Settings {
  ENGINE_RECORD(Settings)
  int lives = 0;
};
// The name given here is the member's name in the JSON of the configuration, as in {"lives":3}.
ENGINE_DESCRIBE(Settings) { type.Field("lives", &Settings::lives); }

class ServiceCoreTest : public ServiceTest {
 protected:
  // The chain that the maker's host answers with.
  virtual Chain Served() const { return Chain::Pinned; }

  void SetUp() override {
    ServiceTest::SetUp();
    const std::string api = "api." + Peer().MakerDomain();
    // The redirect sends the api host to this machine, at the port that serves the chain chosen by
    // Served(). It is installed before the core is made.
    TransportSettings::Install(
        {.TrustedRootCertHashes = {Peer().RootThumbprint()},
         .makerDomain = Peer().MakerDomain(),
         .connectRedirects = {{.host = api, .toHost = "127.0.0.1", .toPort = PortOf(Served())}}});
    GameConfig config;
    config.Id = "game-1";
    config.Distro.Id = "distro-1";
    // Puts an empty set of rules in place, so the optional has a value.
    config.Distro.AdditionalRules.emplace();
    core = std::make_unique<VelkaroServiceCore>("https://" + api, "English", config);
    core->Context->PrepareHttpClient(core->HttpClient());
  }

  // Subscribes, waits at most the given seconds and returns the one value. It suits streams that
  // yield a value; one that ends without any has to be subscribed to directly, as the
  // questionnaire test does. Calling it twice on a stream subscribes twice.
  template <class T>
  T Value(const Observable<T>& stream, double seconds = 15) {
    const auto task = stream.Subscribe();
    EXPECT_TRUE(Finish(task, seconds));
    return task.Result();
  }

  std::unique_ptr<VelkaroServiceCore> core;
};

TEST_F(ServiceCoreTest, TheServerTimeReadsOrEndsWithAnError) {
  // 1,700,000,000,000 milliseconds after the epoch fall in November 2023, hence the year below.
  Peer().SetClock(std::chrono::system_clock::time_point(milliseconds(1'700'000'000'000)));
  const GetUtcDateTimeResult time = Value(core->GetUtcDateTimeFromRemoteServerV2());
  ASSERT_TRUE(time.IsOk());
  EXPECT_EQ(time.Data.ToCalendar().year, 2023);
  // The older call tells success from failure and no more; the V2 call also says what went wrong.
  EXPECT_TRUE(Value(core->GetUtcDateTimeFromRemoteServer()));

  // A time that is absent or no whole number ends the stream too.
  ExpectError("The server's time is not a whole number of milliseconds");
  for (const char* body : {R"({})", R"({"time":"12.5"})", R"({"time":"soon"})"}) {
    // The fault is queued twice because the body is read by two requests, one from V2 and one from
    // the older call.
    Peer().QueueFault("/Time/UtcNow", {.status = 200, .body = body, .times = 2});
    const GetUtcDateTimeResult bad = Value(core->GetUtcDateTimeFromRemoteServerV2());
    ASSERT_FALSE(bad.IsOk()) << body;
    // A reply that arrives but holds no usable time is an UnknownError; the failing status further
    // down is an InternalError and brings its exception along.
    EXPECT_EQ(bad.Error.Error, GetUtcDateTimeErrorKind::UnknownError) << body;
    EXPECT_FALSE(Value(core->GetUtcDateTimeFromRemoteServer())) << body;
  }
  Peer().QueueFault("/Time/UtcNow", {.status = 500, .body = "down"});
  const GetUtcDateTimeResult failed = Value(core->GetUtcDateTimeFromRemoteServerV2());
  ASSERT_FALSE(failed.IsOk());
  EXPECT_EQ(failed.Error.Error, GetUtcDateTimeErrorKind::InternalError);
  EXPECT_TRUE(failed.Error.Exception);
}

// A request cut off by the time-out is a cancelled one: its status is an error of the log, and the stream
// still ends.
TEST_F(ServiceCoreTest, AnnouncementsAndTheServerTimeThatNeverAnswerLogTheCancelAndEnd) {
  // The client gives up after 800 ms while the peer holds its replies for 5000 ms, so the time-out
  // decides.
  core->HttpClient()->SetTimeout(milliseconds(800));
  Peer().QueueFault("/Announcement/Announcements", {.delay = milliseconds(5000), .times = 2});
  AnnouncementProbe probe("", core->HttpClient(), ClientFamily::Core);
  ExpectError("Canceled");
  std::vector<std::string> errorsLogged;
  const engine::ListenerId listener =
      engine::OnLog().Subscribe([&errorsLogged](engine::LogLevel level, std::string_view message) {
        // Only lines of the error level are kept, so the comparisons below demand exactly one
        // error, the cancel, and allow lines of other levels.
        if (level == engine::LogLevel::Error) errorsLogged.emplace_back(message);
      });
  // The probe is captured by reference, which holds because Value waits for the stream before the
  // probe goes out of scope.
  const auto result = Value(core->FetchAnnouncements<TestAnnouncement>(
      engine::Clock::UtcNow(), [&probe] { return probe.AnnouncementsAsync(); }));
  ASSERT_FALSE(result.IsOk());
  EXPECT_EQ(result.Error.Error, FetchAnnouncementsErrorKind::UnknownError);
  EXPECT_EQ(errorsLogged, std::vector<std::string>{"Canceled"});

  // The second half starts from an empty list, or the first "Canceled" would be counted again.
  errorsLogged.clear();
  Peer().QueueFault("/Time/UtcNow", {.delay = milliseconds(5000), .times = 2});
  const GetUtcDateTimeResult time = Value(core->GetUtcDateTimeFromRemoteServerV2());
  ASSERT_FALSE(time.IsOk());
  EXPECT_EQ(time.Error.Error, GetUtcDateTimeErrorKind::UnknownError);
  EXPECT_EQ(errorsLogged, std::vector<std::string>{"Canceled"});
  engine::OnLog().Unsubscribe(listener);
}

TEST_F(ServiceCoreTest, AnnouncementsKeepTheirWindowBothBoundsIncluded) {
  // A fixed moment makes the bounds exact to the second. What starts or ends right now is kept;
  // what starts one second later or ended one second ago is dropped.
  const engine::DateTime now = engine::DateTime::FromUnixSeconds(1'700'000'000);
  const std::vector<TestAnnouncement> all = {
      {"since-now", now, std::nullopt},
      {"later", now.AddSeconds(1), std::nullopt},
      {"until-now", now.AddSeconds(-60), now},
      {"over", now.AddSeconds(-60), now.AddSeconds(-1)},
      {"open", now.AddSeconds(-60), now.AddSeconds(60)},
  };
  // The list is handed to the inner coroutine as a parameter, so the task has a copy of its own
  // that does not depend on either lambda.
  const auto result = Value(core->FetchAnnouncements<TestAnnouncement>(now, [all] {
    return [](std::vector<TestAnnouncement> list) -> Task<std::vector<TestAnnouncement>> {
      co_return list;
    }(all);
  }));
  ASSERT_TRUE(result.IsOk());
  std::vector<std::string> kept;
  for (const TestAnnouncement& announcement : result.Data) kept.push_back(announcement.Id);
  // ElementsAre also checks the order: the filter leaves the remaining announcements in the order
  // of the list.
  EXPECT_THAT(kept, testing::ElementsAre("since-now", "until-now", "open"));
}

TEST_F(ServiceCoreTest, TheCoresOwnAnnouncementClientListsWhatIsInForce) {
  // The second announcement has no end and starts on the first of February, so on the date asked
  // for below the first one alone is in force.
  Peer().Seed("announcement", R"([
    {"id":"0a1b2c3d-0000-4000-8000-000000000001","availableSince":"2030-01-01T00:00:00Z",
     "availableUntil":"2030-01-31T00:00:00Z","announcementMultiLangKind":0,"payload":"January"},
    {"id":"0a1b2c3d-0000-4000-8000-000000000002","availableSince":"2030-02-01T00:00:00Z",
     "announcementMultiLangKind":0,"payload":"February"}])");
  AnnouncementClient& client = core->GetAnnouncementClient();
  // The same address twice: the core keeps one announcement client and does not make one per call.
  EXPECT_EQ(&client, &core->GetAnnouncementClient());
  EXPECT_FALSE(client.EnableRequestCompression);
  const auto result = Value(core->FetchAnnouncements(engine::DateTime::FromUnixSeconds(1'895'443'200)));
  ASSERT_TRUE(result.IsOk());  // 2030-01-24
  ASSERT_EQ(result.Data.size(), 1u);
  EXPECT_EQ(result.Data[0].Payload, "January");
}

// An announcement without an id reads with the all-zero one; an id that is not text (null, a number, a flag)
// makes the whole reply unreadable.
TEST_F(ServiceCoreTest, AnAnnouncementsIdIsTextOrTheReplyCannotBeRead) {
  // The second entry leaves out the kind and writes its id in capitals. It still reads, and the id
  // is kept as sent, not turned to lower case.
  Peer().QueueFault("/Announcement/Announcements", {.status = 200, .body = R"([
    {"availableSince":"2020-01-01T00:00:00Z","announcementMultiLangKind":0,"title":"no id"},
    {"id":"0A1B2C3D-0000-4000-8000-000000000001","availableSince":"2020-01-01T00:00:00Z"}])"});
  const auto read = Value(core->FetchAnnouncements(engine::Clock::UtcNow()));
  ASSERT_TRUE(read.IsOk()) << read.Error.ToString();
  std::vector<std::string> ids;
  for (const AnnouncementOpenAPIModel& announcement : read.Data) ids.push_back(announcement.Id);
  EXPECT_THAT(ids,
              testing::UnorderedElementsAre(std::string(kEmptyGuid), "0A1B2C3D-0000-4000-8000-000000000001"));

  // One case for each sort of JSON value that is not text: null, a small number, the largest
  // unsigned 64-bit number, a fraction and a flag.
  for (const char* id : {"null", "7", "18446744073709551615", "7.5", "true"}) {
    // The doubled braces are how fmt writes a single one, so the first body starts with
    // [{"id":null.
    Peer().QueueFault(
        "/Announcement/Announcements",
        {.status = 200, .body = fmt::format(R"([{{"id":{},"availableSince":"2020-01-01T00:00:00Z"}}])", id)});
    const auto unread = Value(core->FetchAnnouncements(engine::Clock::UtcNow()));
    ASSERT_FALSE(unread.IsOk()) << id;
    EXPECT_THAT(unread.Error.ToString(),
                testing::HasSubstr("Could not deserialize the response body stream as"))
        << id;
  }
}

TEST_F(ServiceCoreTest, TheRemoteConfigurationReadsAsTheCallersType) {
  // The configuration is text that itself holds JSON, so it is read twice: first the reply, then
  // the text inside it as the caller's type.
  Peer().Seed("configurations", R"({"gameVersion":"1.0","configurations":"{\"lives\":3}"})");
  const auto read = Value(core->FetchServerDynamicConfig<Settings>());
  ASSERT_TRUE(read.IsOk());
  EXPECT_EQ(read.Data.lives, 3);

  // Empty text and the text null both mean that nothing is stored. The result is still a success,
  // with lives at its default of 0.
  for (const char* nothing : {R"({"configurations":""})", R"({"configurations":"null"})"}) {
    Peer().Seed("configurations", nothing);
    const auto none = Value(core->FetchServerDynamicConfig<Settings>());
    ASSERT_TRUE(none.IsOk()) << nothing;
    EXPECT_EQ(none.Data.lives, Settings{}.lives) << "no record yet reads as the defaults";
  }

  // The reply reads and the text inside it is valid JSON, but "many" is no int. A failure of this
  // second reading has its own kind, JsonSerializationError.
  Peer().Seed("configurations", R"({"configurations":"{\"lives\":\"many\"}"})");
  const auto unfit = Value(core->FetchServerDynamicConfig<Settings>());
  ASSERT_FALSE(unfit.IsOk());
  EXPECT_EQ(unfit.Error.Error, FetchConfigurationsErrorKind::JsonSerializationError);

  // A member that is an object, not text, fails to read at all.
  Peer().Seed("configurations", R"({"configurations":{"lives":3}})");
  const auto object = Value(core->FetchServerDynamicConfig<Settings>());
  ASSERT_FALSE(object.IsOk());
  // Here the outer reply fails to read, before there is any inner text, and so the kind is
  // UnknownError.
  EXPECT_EQ(object.Error.Error, FetchConfigurationsErrorKind::UnknownError);
  EXPECT_THAT(
      object.Error.ToString(),
      testing::HasSubstr("Could not deserialize the response body stream as sdk::ConfigurationInfo."));

  // Offline the request fails in its task, as any failed request does.
  engine::DeviceFacts::SetNetworkReachable(false);
  const auto offline = Value(core->FetchServerDynamicConfig<Settings>());
  // Reset before the checks, because the ASSERT below may leave the test early and the setting is
  // shared by the whole process.
  engine::DeviceFacts::SetNetworkReachable(std::nullopt);
  ASSERT_FALSE(offline.IsOk());
  EXPECT_EQ(offline.Error.Error, FetchConfigurationsErrorKind::UnknownError);
}

// A code is redeemed by a signed-in player, once a second at most.
void SignInForGiftCodes(service_peer::Peer& peer, engine::HttpClient& client) {
  // The token seeded at the peer and the one in the client's header must be the same, or the peer
  // would not know the player.
  peer.Seed("game_session", R"({"token": "token-gifts", "userId": "31"})");
  client.SetDefaultHeader("Authorization", "Bearer token-gifts");
}

TEST_F(ServiceCoreTest, AGiftCodeRedeemsOnceAndEachRefusalKeepsItsCode) {
  SignInForGiftCodes(Peer(), *core->HttpClient());
  // FEAST is a complete gift, EMPTY has an id but no content, and GONE brings its own refusal.
  // NOPE, used below, is left out on purpose of the seed.
  Peer().Seed("giftcode",
              R"([{"code":"FEAST","id":"6f9619ff-8b86-d011-b42d-00cf4fc964ff","content":"{\"gold\":5}"},
                              {"code":"EMPTY","id":"6f9619ff-8b86-d011-b42d-00cf4fc964fe"},
                              {"code":"GONE","error":20003,"msg":"none left"}])");
  // This redemption is also the preparation for the first refusal below, where the same code is
  // used again.
  const ExchangeGiftCodeResult gift = Value(core->ExchangeAsync("FEAST"));
  ASSERT_TRUE(gift.IsOk());
  EXPECT_EQ(gift.Data.Guid, "6f9619ff-8b86-d011-b42d-00cf4fc964ff");
  EXPECT_EQ(gift.Data.PayLoad, R"({"gold":5})");
  // The request carries the code alone; the player is known from the header.
  EXPECT_EQ(Peer().Requests().back().body, R"({"code":"FEAST"})");

  struct Case {
    std::string code;
    int status;
    std::string message;
  };
  int second = 0;
  for (const Case& refused :
       {Case{"FEAST", 20000, "This code has been redeemed already."}, Case{"GONE", 20003, "none left"},
        Case{"EMPTY", 300, "Unknown Error"}, Case{"NOPE", 20006, "There is no such gift code."}}) {
    // The peer's clock moves on by two seconds per round, to 2, 4, 6 and 8, so that the limit of
    // one code a second does not answer in place of the refusal under test.
    Peer().SetClockOffset(std::chrono::seconds(2 * ++second));
    const ExchangeGiftCodeResult result = Value(core->ExchangeAsync(refused.code));
    ASSERT_FALSE(result.IsOk()) << refused.code;
    // The status and message of a refusal reach the caller unchanged, as with 20003 and "none
    // left". The gift without content ends as 300, "Unknown Error".
    EXPECT_EQ(result.Error.StatusCode, refused.status) << refused.code;
    EXPECT_EQ(result.Error.Message, refused.message) << refused.code;
  }

  // One request, whoever subscribes.
  Peer().ClearRequests();
  // The stream is kept in a variable because both subscriptions must be to the same one; a second
  // ExchangeAsync would be a second redemption.
  const auto once = core->ExchangeAsync("NOPE");
  Value(once);
  Value(once);
  EXPECT_EQ(Peer().Requests().size(), 1u);
}

TEST_F(ServiceCoreTest, AGiftCodeGoesOutOfflineAndAFailedSendIsTheMissingNetwork) {
  SignInForGiftCodes(Peer(), *core->HttpClient());
  Peer().Seed("giftcode", R"({"code":"FEAST","id":"6f9619ff-8b86-d011-b42d-00cf4fc964ff","content":"x"})");
  engine::DeviceFacts::SetNetworkReachable(false);
  // Unlike the configuration, a gift code is sent even when the device says it is offline, and
  // succeeds if the peer can be reached.
  EXPECT_TRUE(Value(core->ExchangeAsync("FEAST")).IsOk());
  // Offline, a send that fails is the missing network's fault.
  core->HttpClient()->SetTimeout(milliseconds(500));
  // The reply is delayed by 3000 ms against a time-out of 500 ms, so the send fails while the
  // device counts as offline.
  Peer().QueueFault("/v1/GiftCode/Exchange", {.delay = milliseconds(3000), .times = 2});
  // The client is called directly, because the exception itself is to be checked and not the error
  // that the core's stream makes of it.
  giftcode::GiftCodeClient client("", core->HttpClient());
  const auto error = FailureOf<ApiException>(client.ExchangeAsync({.Code = "FEAST"}));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->StatusCode, ApiException::kNoNetwork);
  EXPECT_THAT(error->what(), testing::StartsWith("Network Unreachable"));
  // The exception says that the network is missing and does not carry the time-out that ended the
  // send.
  EXPECT_FALSE(error->InnerException);
  engine::DeviceFacts::SetNetworkReachable(std::nullopt);
}

// A certificate that the pins refuse is the one failure that names itself, whatever the service said.
class ServiceCoreOverAnUntrustedChain : public ServiceCoreTest {
 protected:
  // This is called from SetUp, when the object is complete, so the override takes effect; in the
  // base class's constructor it would not.
  Chain Served() const override { return Chain::Unpinned; }
};

TEST_F(ServiceCoreOverAnUntrustedChain, AGiftCodeIsTheCertificateFailure) {
  // The gift is valid, so a redemption would succeed if the connection were accepted. The refusal
  // below can therefore come from the certificate alone.
  Peer().Seed("giftcode", R"({"code":"FEAST","id":"6f9619ff-8b86-d011-b42d-00cf4fc964ff","content":"x"})");
  const ExchangeGiftCodeResult result = Value(core->ExchangeAsync("FEAST"));
  ASSERT_FALSE(result.IsOk());
  EXPECT_EQ(result.Error.StatusCode, 510);
  EXPECT_EQ(result.Error.Message, "Certificate AuthenticationException");
}

TEST_F(ServiceCoreTest, AQuestionnaireAnsweredIsRememberedPerSession) {
  Peer().Seed("questionnaire", R"({"url":"https://survey/1","answered":true})");
  // An empty address is answered with false at once, without asking the service.
  EXPECT_FALSE(Value(core->IsAnswered("")));
  EXPECT_TRUE(Peer().Requests().empty());
  EXPECT_TRUE(Value(core->IsAnswered("https://survey/1")));
  // The second question is answered from memory, which is why the count below stays at one.
  EXPECT_TRUE(Value(core->IsAnswered("https://survey/1")));
  EXPECT_EQ(Peer().Requests().size(), 1u);
  // The remembered answer belongs to the session's token. With a new token the service is asked
  // again, and the count rises to two.
  core->Context->SetToken("another-session");
  EXPECT_TRUE(Value(core->IsAnswered("https://survey/1")));
  EXPECT_EQ(Peer().Requests().size(), 2u);
  EXPECT_FALSE(Value(core->IsAnswered("https://survey/2")));

  // A questionnaire that is still unanswered yields its own address.
  EXPECT_EQ(Value(core->GetQuestionnaire("https://survey/2")), "https://survey/2");
  // A failed query yields nothing, not even none: its subscriber is never answered.
  Peer().QueueFault("/Questionnaire/GetByUrl", {.status = 500, .body = "down"});
  // Subscribed to directly, since Value would read a result that is not there. Finish returning
  // true with IsCompleted false means that the stream has ended without a value.
  const auto failed = core->GetQuestionnaire("https://survey/2").Subscribe();
  ASSERT_TRUE(Finish(failed));
  EXPECT_FALSE(failed.IsCompleted());
  // A reply without a url passes its null on.
  Peer().QueueFault("/Questionnaire/GetByUrl", {.status = 200, .body = "{}"});
  EXPECT_EQ(Value(core->GetQuestionnaire("https://survey/2")), std::nullopt);
}

// Logging in stays allowed unless a readable reply says otherwise: a missing setting, an empty
// one, null and broken JSON all fall back to the defaults.
TEST_F(ServiceCoreTest, TheDistributionsSettingNeverFails) {
  struct Case {
    std::optional<int> status;
    std::optional<std::string> body;
    bool allowLogin;
  };
  for (const Case& reply : {Case{404, "{}", true}, Case{200, "", true}, Case{200, "null", true},
                            Case{200, R"({"allowLogin":false})", false}, Case{200, "{broken", true}}) {
    Peer().QueueFault("/Distro/Setting", {.status = reply.status, .body = reply.body});
    // Of the five replies the broken JSON alone is reported as an error, so the expectation is set
    // for that case only.
    if (reply.body == "{broken") ExpectError("the distribution's setting");
    const auto setting = core->SyncDistroSetting();
    ASSERT_TRUE(Finish(setting));
    EXPECT_EQ(setting.Result().AllowLogin, reply.allowLogin) << reply.body.value_or("");
    // No reply mentions this member, so it keeps its default even where allowLogin is false.
    EXPECT_TRUE(setting.Result().AllowNewPlayer);
  }
}

TEST_F(ServiceCoreTest, TheDistributionsSettingLogsTheStatusByName) {
  std::vector<std::string> lines;
  const auto listener = engine::OnLog().Subscribe([&lines](engine::LogLevel, std::string_view message) {
    // Other parts log during these calls too; the filter keeps the two lines whose order and
    // number are checked below.
    if (message.find("SyncDistroSetting") != std::string_view::npos) lines.emplace_back(message);
  });
  Peer().QueueFault("/Distro/Setting", {.status = 404, .body = "{}"});
  ASSERT_TRUE(Finish(core->SyncDistroSetting()));
  Peer().QueueFault("/Distro/Setting", {.status = 200, .body = "{}"});
  ASSERT_TRUE(Finish(core->SyncDistroSetting()));
  engine::OnLog().Unsubscribe(listener);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], testing::HasSubstr("SyncDistroSetting failed: NotFound"));
  EXPECT_THAT(lines[1], testing::HasSubstr("SyncDistroSetting completed: OK"));
}

// A host that names no channel, or one the table lacks, leaves the distribution as it is.
TEST_F(ServiceCoreTest, ABlendedDistributionTakesTheSubDistributionTheHostNames) {
  // The desktop host is used because its answer to callGetChannelId can be scripted.
  engine::Host::Install(std::make_unique<engine::DesktopHost>());
  SdkConfigManager::SetGameConfig(std::make_shared<GameConfig>());
  AgentHub::CreateHubOnStart();
  GameConfig config;
  config.Id = "game-1";
  config.Distro.Id = "distro-1";
  // The key is the channel id that the host may name, and the entry holds the distribution that
  // takes over for it.
  config.Distro.SubDistroInfos.emplace()["11"] = SubDistroInfo{.Id = "oppo", .Name = "OPPO"};
  // The program makes one core; a second one here finds the shared log and data fronts already set.
  ExpectError("请勿重复设置log代理");
  ExpectError("请勿重复设置数据代理");
  VelkaroServiceCore blended(core->Endpoint, "English", config);
  // Scripts the host's answer if there is one, initializes the core and returns the distribution
  // it settled on. The same core is used each time, so a change made by one call is still there in
  // the next.
  const auto settle = [&blended](std::optional<std::string> answer) {
    if (answer) {
      engine::DesktopHost::Installed()->ScriptAnswer(
          "callGetChannelId", [answer](const engine::HostCall&) -> std::optional<engine::HostValue> {
            // The handler holds a copy of the answer, because it stays installed after this call
            // has returned.
            return engine::HostValue(*answer);
          });
    }
    const auto initialized = blended.EnsureInitialized();
    EXPECT_TRUE(Finish(initialized, 20));
    return blended.Context->DistroId();
  };
  // The two cases that change nothing come first, since the matching channel replaces the
  // distribution for good.
  EXPECT_EQ(settle(std::nullopt), "distro-1");
  EXPECT_EQ(settle("12"), "distro-1");
  EXPECT_EQ(settle("11"), "oppo");
  // The new distribution is taken over in the core's configuration as well as in its context.
  EXPECT_EQ(blended.GameConfig.Distro.Id, "oppo");
}

TEST(ServiceCoreRules, OnlyTheThreePoliciesByNameOrNumberCount) {
  using enum CertificateValidationPolicy;
  // Names must match in case, so "loose" is refused, and numbers must be whole and belong to a
  // policy, so "7", "-1" and "1.0" are refused as well.
  EXPECT_EQ(VelkaroServiceCore::ParseCAPolicy("Loose"), Loose);
  EXPECT_EQ(VelkaroServiceCore::ParseCAPolicy("0"), TrustAll);
  EXPECT_EQ(VelkaroServiceCore::ParseCAPolicy("2"), ValidateVelkaroHosts);
  for (const char* other : {"7", "-1", "loose", "", "1.0", "TrustNone"})
    EXPECT_FALSE(VelkaroServiceCore::ParseCAPolicy(other)) << other;
}

TEST(ServiceCoreRules, DayHelpers) {
  // Builds a time in January 2024 from the day, hour and minute, so that the cases below differ in
  // those alone.
  const auto at = [](int day, int hour, int minute) {
    return engine::DateTime::From({.year = 2024, .month = 1, .day = day, .hour = hour, .minute = minute});
  };
  // A day has passed after 24 full hours, that bound included: 23 hours and 59 minutes are too
  // few, and a second time before the first does not count.
  EXPECT_TRUE(VelkaroServiceCore::HasPassedOneDay(at(1, 10, 0), at(2, 10, 0)));
  EXPECT_FALSE(VelkaroServiceCore::HasPassedOneDay(at(1, 10, 0), at(2, 9, 59)));
  EXPECT_FALSE(VelkaroServiceCore::HasPassedOneDay(at(2, 10, 0), at(1, 10, 0)));
  // The first time must be strictly later than the second and on the same date. Equal times fail,
  // and so does a later time on the next day.
  EXPECT_TRUE(VelkaroServiceCore::IsAfterAndSameDay(at(3, 10, 0), at(3, 9, 0)));
  EXPECT_FALSE(VelkaroServiceCore::IsAfterAndSameDay(at(3, 10, 0), at(3, 10, 0)));
  EXPECT_FALSE(VelkaroServiceCore::IsAfterAndSameDay(at(4, 10, 0), at(3, 9, 0)));
  // 2024-01-07 is a Sunday, 2024-01-01 a Monday.
  EXPECT_FALSE(VelkaroServiceCore::IsInSameWeek(at(7, 12, 0), at(8, 12, 0)));
  // The week runs from Monday 00:00 to the end of Sunday, so the first and the seventh share one,
  // while the seventh and the eighth do not.
  EXPECT_TRUE(VelkaroServiceCore::IsInSameWeek(at(1, 0, 0), at(7, 23, 59)));
}

TEST(ServiceCoreRules, TheComplexPasswordRuleJoinsTheUserAgent) {
  GameConfig config;
  // The leading space belongs to the value and sets it off from text in front of it. The
  // configuration has no additional rules yet, which counts as the rule being off.
  EXPECT_EQ(VelkaroServiceCore::WebViewUserAgent(config), " Qvwv/1.0.1");
  config.Distro.AdditionalRules.emplace().UseComplexPasswordCheck = true;
  EXPECT_EQ(VelkaroServiceCore::WebViewUserAgent(config), " Qvwv/1.0.1 ComplexPassword");
}

}  // namespace
}  // namespace sdk
