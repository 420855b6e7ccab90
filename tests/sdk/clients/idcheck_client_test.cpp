// The identity-check client against the peer: what it sends (bodies, enumerations by name, the Accept header
// only where a reply is read, nothing for a body of none), this service's own words for its statuses, the
// identity queries' 404 with its record, and the replies that must hold every required member.
#include "sdk/clients/idcheck_client.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "sdk/service_fixture.h"
#include "sdk/transport/core/sdk_context.h"

namespace sdk::idcheck {
namespace {

using nlohmann::json;

// Builds its own transport and context for the identity service, signed in as one seeded player.
// Tests then either let the peer answer by its own rules or queue a reply with Answer.
class IdcheckClientTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    transport = PinnedTransport();
    context = SdkContext::From("distro-id", "English", "1.0.0", "game-id");
    // The context is tied to the HTTP client here, and the token set afterwards still reaches the
    // requests sent through it. The token must match the seeded session.
    context->PrepareHttpClient(transport->InternalClient);
    Peer().Seed("game_session", R"({"token": "idcheck-token", "userId": "400001"})");
    context->SetToken("idcheck-token");
    client = std::make_unique<IdcheckClient>("", transport->InternalClient);
  }

  template <class T>
  static T Done(const engine::Task<T>& task) {
    EXPECT_TRUE(Finish(task));
    return task.Result();
  }

  // Scripts the next reply on one path, so a test can check how the client reads it whatever the
  // peer itself would have said.
  void Answer(const std::string& path, int status, std::string body) {
    Peer().QueueFault(path, {.status = status, .body = std::move(body)});
  }

  std::shared_ptr<HttpRPCTransport> transport;
  std::shared_ptr<SdkContext> context;
  std::unique_ptr<IdcheckClient> client;
};

TEST_F(IdcheckClientTest, RequestsCarryTheirBodiesAndHeaders) {
  const ValidateRequest validate{.Name = "王芳", .Waitms = 0};
  const auto refused = FailureOf<ApiException>(client->ValidateAsync(&validate));  // the peer wants a number
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->StatusCode, 400);
  EXPECT_THAT(refused->what(), testing::StartsWith("参数错误"));
  // A copy, taken before further calls put other requests at the end of the list.
  const auto sent = Peer().Requests().back();
  EXPECT_EQ(json::parse(sent.body), json::parse(R"({"name": "王芳", "waitms": 0})"));  // no "idcard"
  EXPECT_EQ(sent.Header("Accept").value_or(""), "application/json");

  const SessionHeartBeatRequest beat{.Sessionid = "400001", .Deviceid = "device-1"};
  // This call has no reply to read, so it sends no Accept header, unlike the validation above.
  Done(client->SessionHeartBeatAsync(&beat));
  EXPECT_FALSE(Peer().Requests().back().Header("Accept"));
  EXPECT_EQ(Peer().Requests().back().Header("Content-Type").value_or(""), "application/json");

  const NotifyUserSessionRequest notify{.Sessionid = "400001", .Type = EventType::SessionBegin};
  Done(client->NotifyUserSessionAsync(&notify));
  EXPECT_EQ(json::parse(Peer().Requests().back().body).at("type"), "SessionBegin");

  const size_t before = Peer().Requests().size();
  // A null request does not throw from the call itself. The task comes back faulted, and the
  // exception appears when its result is asked for.
  const auto none = client->ValidateAsync(nullptr);
  ASSERT_TRUE(Finish(none));
  EXPECT_THROW(none.Result(), std::invalid_argument);
  EXPECT_EQ(Peer().Requests().size(), before);  // nothing sent

  Done(client->GetPurchasedAmountAsync());
  // With no body to send, the header still goes out, and with a charset that the calls with a JSON
  // body do not add.
  EXPECT_EQ(Peer().Requests().back().Header("Content-Type").value_or(""), "application/json; charset=utf-8");
}

TEST_F(IdcheckClientTest, StatusesReadInThisServicesWords) {
  // Nothing is queued, so this is the peer's own answer for a player who has no identity on
  // record.
  const auto notFound = FailureOf<ApiException>(client->GetIdentityAsync());
  ASSERT_TRUE(notFound);
  EXPECT_EQ(notFound->StatusCode, 404);
  EXPECT_THAT(notFound->what(), testing::StartsWith("用户不存在或用户身份证号为空"));
  EXPECT_EQ(notFound->Result.Error, 2);  // the peer's own record

  Answer("/Idcheck/Validate", 404, R"({"error": 2, "msg": "gone"})");
  const ValidateRequest validate{.Idcard = "1", .Name = "a"};
  // The wording for 404 belongs to the identity queries. ValidateAsync has none for it and falls
  // back to the general message that quotes the status.
  const auto elsewhere = FailureOf<ApiException>(client->ValidateAsync(&validate));
  ASSERT_TRUE(elsewhere);
  EXPECT_THAT(elsewhere->what(), testing::HasSubstr("was not expected (404)"));

  Answer("/Idcheck/GetPurchasedAmount", 400, R"({"error": 1, "msg": "bad"})");
  EXPECT_THAT(FailureOf<ApiException>(client->GetPurchasedAmountAsync())->what(),
              testing::StartsWith("参数错误"));
  Answer("/Idcheck/GetPurchasedAmount", 500, R"({"error": 100, "msg": "down"})");
  const auto server = FailureOf<ApiException>(client->GetPurchasedAmountAsync());
  EXPECT_THAT(server->what(), testing::StartsWith("服务器内部错误"));
  // The raw body is kept beside the message.
  EXPECT_EQ(server->Response.value_or(""), R"({"error": 100, "msg": "down"})");

  // A success with an empty body counts as null where a result is due.
  Answer("/Idcheck/GetPurchasedAmount", 200, "");
  EXPECT_THAT(FailureOf<ApiException>(client->GetPurchasedAmountAsync())->what(),
              testing::StartsWith("Response was null which was not expected."));
  Answer("/Idcheck/GameTimeReport", 200, "");
  const GameTimeReportRequest report{.Seconds = 5, .Country = "VN"};
  EXPECT_TRUE(Finish(client->GameTimeReportAsync(&report)));
}

// The error-record rows keep the frame's failures for a record that reads as nothing or not at all: this
// service's words are for a record that was read.
TEST_F(IdcheckClientTest, AnErrorRecordThatReadsAsNothingOrNotAtAllFailsInTheFramesWords) {
  // A status and body to queue, and the start of the message they must lead to.
  struct Row {
    int status;
    std::string body;
    std::string message;
  };
  const std::string null = "Response was null which was not expected.";
  const std::string unreadable = "Could not deserialize the response body stream as ";
  // Empty and null bodies were readable but held nothing, while <html> is not JSON at all. The two
  // groups have different messages, and the status plays no part in the choice.
  const std::vector<Row> rows = {
      {400, "", null},     {400, "null", null},         {400, "<html>", unreadable},
      {401, "", null},     {401, "<html>", unreadable}, {404, "", null},
      {404, "null", null}, {404, "<html>", unreadable},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.status) + " " + row.body);
    Answer("/Idcheck/GetIdentity", row.status, row.body);
    const auto failure = FailureOf<ApiException>(client->GetIdentityAsync());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->StatusCode, row.status);
    EXPECT_THAT(failure->what(), testing::StartsWith(row.message));
    if (row.message == unreadable) EXPECT_THAT(failure->what(), testing::HasSubstr("ErrorResponse."));
    EXPECT_EQ(failure->Response.value_or("-"), "");
  }
  // A record that reads is said in this service's words.
  for (const auto& [status, words] : {std::pair{400, "参数错误"}, std::pair{401, "Unauthorized"},
                                      std::pair{404, "用户不存在或用户身份证号为空"}}) {
    // Sent to the Vietnamese query, which has to use the same words as GetIdentity for these three
    // statuses.
    Answer("/Idcheck/GetIdentityVN", status, R"({"error": 7, "msg": "no"})");
    const auto failure = FailureOf<ApiException>(client->GetIdentityVNAsync());
    ASSERT_TRUE(failure);
    EXPECT_THAT(failure->what(), testing::StartsWith(words));
    EXPECT_EQ(failure->Result.Error, 7);
  }
}

TEST_F(IdcheckClientTest, IdentitiesMustHoldEveryRequiredMember) {
  // A complete record with one member the type does not know. The cases below copy it and spoil a
  // single member each, so a failure can be laid to that member.
  const json user = {{"name", "王芳"},     {"gender", "女"}, {"birthday", 631123200},
                     {"province", "北京"}, {"city", "北京"}, {"status", "PERMISSIVE"},
                     {"changes", 0},       {"extra", {1, 2}}};
  Answer("/Idcheck/GetIdentity", 200, json{{"user", user}}.dump());
  const GetIdentityResponse read = Done(client->GetIdentityAsync());
  ASSERT_TRUE(read.User);
  EXPECT_EQ(read.User->Status, ValidateStatus::PERMISSIVE);
  // An unknown member does not fail the read. It is kept as its JSON text, without spaces.
  EXPECT_EQ(read.User->AdditionalProperties.at("extra"), "[1,2]");

  json noProvince = user;
  noProvince.erase("province");
  Answer("/Idcheck/Validate", 200, json{{"status", "PASS"}, {"user", noProvince}}.dump());
  const ValidateRequest validate{.Idcard = "1", .Name = "a"};
  const auto missing = FailureOf<ApiException>(client->ValidateAsync(&validate));
  ASSERT_TRUE(missing);
  // The status is still 200: the request succeeded and it was the reading that failed. The message
  // names the outer type, though the gap is in the user inside it.
  EXPECT_EQ(missing->StatusCode, 200);
  EXPECT_THAT(missing->what(), testing::HasSubstr("ValidateResponse"));

  json nullCity = user;
  // A required member that is present but null fails just as an absent one does.
  nullCity["city"] = nullptr;
  Answer("/Idcheck/GetIdentity", 200, json{{"user", nullCity}}.dump());
  EXPECT_TRUE(FailureOf<ApiException>(client->GetIdentityAsync()));

  Answer("/Idcheck/Validate", 200, R"({"user": null})");
  // Leaving the status out and sending it as null are different things: the first gives UNKNOWN,
  // the second makes the reply unreadable. A null user is accepted.
  EXPECT_EQ(Done(client->ValidateAsync(&validate)).Status, ValidateStatus::UNKNOWN);  // no status: UNKNOWN
  Answer("/Idcheck/Validate", 200, R"({"status": null})");
  EXPECT_TRUE(FailureOf<ApiException>(client->ValidateAsync(&validate)));

  const json vietnamese = {
      {"userName", "u"},       {"fullName", "Nguyen Van An"}, {"address", "a"},
      {"email", "e"},          {"phoneNumber", "0912345678"}, {"identifyNumber", "001201000123"},
      {"birthday", 978307200}, {"deviceRegister", "d"},       {"registrationTime", 1},
      {"ip", "127.0.0.1"}};
  Answer("/Idcheck/GetIdentityVN", 200, json{{"user", vietnamese}}.dump());
  EXPECT_EQ(Done(client->GetIdentityVNAsync()).User->FullName, "Nguyen Van An");  // no agreeTermTime: fine
  // registrationTime is required, unlike agreeTermTime, whose absence passed just above.
  json noRegistration = vietnamese;
  noRegistration.erase("registrationTime");
  Answer("/Idcheck/GetIdentityVN", 200, json{{"user", noRegistration}}.dump());
  EXPECT_TRUE(FailureOf<ApiException>(client->GetIdentityVNAsync()));
}

}  // namespace
}  // namespace sdk::idcheck
