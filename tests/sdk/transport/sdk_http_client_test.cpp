// Server functions by name: every outcome is an HttpResult with a code, never an error.
#include "sdk/transport/core/sdk_http_client.h"

#include <gmock/gmock.h>

#include "engine/net/device.h"
#include "engine/reflect/type.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk {

// Sent as the argument and read back as the reply, so one type checks both directions of the call.
struct EchoArgs {
  ENGINE_RECORD(EchoArgs)
  std::string word;
  int count = 0;
};
// Both fields must be listed here for the echo test to get them back.
ENGINE_DESCRIBE(EchoArgs) { ENGINE_FIELDS(word, count); }

namespace {

// Refused is the code that the seeded functions answer with. Unexpected, NoNetwork and Unavailable
// are what the client puts in itself, so their numbers must agree with the client's.
ENGINE_ENUM(FunctionCode, None = 0, Unexpected = 10003, NoNetwork = 10005, TimedOut = 10006,
            Unavailable = 10007, Refused = 20001);

class SdkHttpClientTest : public ServiceTest {
 protected:
  // The base class goes first, because the settings and the address below are built from its peer.
  // The settings are installed before the client is made.
  void SetUp() override {
    ServiceTest::SetUp();
    LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), true);
    LogHelper::IsShowLog = true;
    TransportSettings::Install(PinnedSettings());
    // The port and the path of the endpoint are not used: the redirect above is what reaches the peer.
    client = std::make_unique<VelkaroSdkHttpClient>("https://" + Peer().MakerDomain() + ":8443/api", false,
                                                    CertificateValidationPolicy::ValidateVelkaroHosts);
  }

  // The result may be read only after Finish has seen the task end. The name is put behind
  // /functions/, which is also the path under which faults are queued.
  HttpResult<EchoArgs, FunctionCode> Call(std::string name,
                                          std::chrono::milliseconds ttl = std::chrono::seconds(15)) {
    const auto result = client->Post<EchoArgs, FunctionCode>("/functions/" + name, EchoArgs{"hi", 2}, ttl);
    EXPECT_TRUE(Finish(result));
    return result.Result();
  }

  std::unique_ptr<VelkaroSdkHttpClient> client;
};

TEST_F(SdkHttpClientTest, CallsAFunctionOnTheHostAlone) {
  // The client was made with port 8443 and the path /api, and both are dropped: the base address
  // is the scheme and the host alone.
  EXPECT_EQ(client->Client.AsHttpClient()->BaseAddress(), "https://" + Peer().MakerDomain() + "/");
  const auto result = Call("echo");
  EXPECT_TRUE(result.Ok);
  EXPECT_EQ(result.Data.word, "hi");
  EXPECT_EQ(result.Data.count, 2);
  const auto sent = Peer().Requests().at(0);
  EXPECT_EQ(sent.path, "/functions/echo");
  EXPECT_EQ(sent.Header("Content-Type"), "application/json");
}

TEST_F(SdkHttpClientTest, FailuresBecomeCodes) {
  // A 503 becomes Unavailable even though its body carries 20001. With status 400 the code in the
  // body counts, be it a number or a member's name.
  Peer().Seed("function", R"({"name":"busy","status":503,"reply":{"errorCode":20001}})");
  Peer().Seed("function", R"({"name":"refuses","status":400,"reply":{"errorCode":20001,"message":"no"}})");
  Peer().Seed("function", R"({"name":"named","status":400,"reply":{"errorCode":"Refused"}})");
  Peer().Seed("function", R"({"name":"empty","status":400,"reply":""})");
  EXPECT_EQ(Call("busy").ErrorCode, FunctionCode::Unavailable);
  EXPECT_EQ(Call("refuses").ErrorCode, FunctionCode::Refused);
  EXPECT_EQ(Call("named").ErrorCode, FunctionCode::Refused);
  // The error is announced before the call that logs it. The three calls above are made without
  // such an announcement.
  ExpectError("HandleWebException");
  // The empty reply holds no code to read, so the result is the made-up Unexpected.
  const auto empty = Call("empty");
  EXPECT_FALSE(empty.Ok);
  EXPECT_EQ(empty.ErrorCode, FunctionCode::Unexpected);
}

// The body as the function wrote it; one that does not read stands in as an unexpected error.
TEST_F(SdkHttpClientTest, AnErrorBodyThatDoesNotReadIsMadeUp) {
  // The body spells the member ErrorCode while the field is errorCode: member names match in any
  // case.
  const auto read =
      VelkaroSdkHttpClient::HandleWebException({400, R"({"ErrorCode":20001,"message":"no","ok":false})"});
  EXPECT_EQ(read.errorCode, 20001);
  EXPECT_EQ(read.message, "no");
  // The code may be the name of a member of the caller's enumeration, in any case; a body without one keeps
  // the enumeration's default.
  EXPECT_EQ(
      VelkaroSdkHttpClient::HandleWebException<FunctionCode>({400, R"({"errorCode":"refused"})"}).errorCode,
      FunctionCode::Refused);
  EXPECT_EQ(VelkaroSdkHttpClient::HandleWebException<FunctionCode>({400, R"({"message":"no"})"}).errorCode,
            FunctionCode::None);
  ExpectError("HandleWebException");
  // The last body is valid JSON, but its code names no member, so it ends like the two that are
  // not JSON at all.
  for (const std::string body : {"", "not json", R"({"errorCode":"NoSuchCode"})"}) {
    const auto madeUp = VelkaroSdkHttpClient::HandleWebException({400, body});
    EXPECT_EQ(madeUp.errorCode, 10003) << body;
    EXPECT_EQ(madeUp.message, "unexpected error") << body;
    EXPECT_FALSE(madeUp.ok);
  }
}

TEST_F(SdkHttpClientTest, TheDeadlineEndsACallThatTakesTooLong) {
  // The peer waits 2000 ms and the call below allows 300 ms, so the deadline comes long before the
  // reply.
  Peer().QueueFault("/functions/echo", {.delay = std::chrono::milliseconds(2000)});
  ExpectError("RPC timeout");
  const auto result = Call("echo", std::chrono::milliseconds(300));
  EXPECT_FALSE(result.Ok);
  // A passed deadline is reported as Unexpected, not as TimedOut.
  EXPECT_EQ(result.ErrorCode, FunctionCode::Unexpected);
}

TEST_F(SdkHttpClientTest, OfflineNothingIsSent) {
  // The override is global to the process, so it is taken back right after the call, before
  // anything is checked.
  engine::DeviceFacts::SetNetworkReachable(false);
  const auto result = Call("echo");
  engine::DeviceFacts::SetNetworkReachable(std::nullopt);
  EXPECT_EQ(result.ErrorCode, FunctionCode::NoNetwork);
  // No request at the peer shows that the reachability is looked at before sending, and that
  // NoNetwork is not the result of a failed attempt.
  EXPECT_TRUE(Peer().Requests().empty());
}

TEST(RPCClient, DeadlinesAndAddresses) {
  // The deadline is one millisecond less than the time allowed: 15000 gives 14999 and 0 gives -1.
  // A duration too large for an int is held at 2147483647.
  EXPECT_EQ(RPCClient::DeadlineOf(std::chrono::seconds(15)), 14999);
  EXPECT_EQ(RPCClient::DeadlineOf(std::chrono::milliseconds(0)), -1);
  EXPECT_EQ(RPCClient::DeadlineOf(std::chrono::milliseconds::max()), 2147483647);
  EXPECT_TRUE(RPCClient::Builder::IsValidIPv4Endpoint("10.1.2.3:443"));
  EXPECT_TRUE(RPCClient::Builder::IsValidIPv4Endpoint("10.1.2.3"));
  // The port is optional but has to fit 16 bits, and the host must be four numbers, not a name.
  EXPECT_FALSE(RPCClient::Builder::IsValidIPv4Endpoint("10.1.2.3:70000"));
  EXPECT_FALSE(RPCClient::Builder::IsValidIPv4Endpoint("host.test:443"));
  EXPECT_FALSE(RPCClient::Builder::IsValidIPv4Endpoint("1:2:3"));
  // For Https the port moves up by 10000, so 7000 becomes 17000. The sum is kept in 16 bits: 60000
  // gives 70000, which wraps to 70000 - 65536 = 4464.
  EXPECT_EQ(RPCClient::Builder::ParseResolvedAddress("10.0.0.1:7000", TransportType::Https),
            "10.0.0.1:17000");
  EXPECT_EQ(RPCClient::Builder::ParseResolvedAddress("10.0.0.1:60000", TransportType::Https),
            "10.0.0.1:4464");
  // Without a port there is nothing to derive the Https port from, so there is no address. Http
  // takes the same text unchanged.
  EXPECT_EQ(RPCClient::Builder::ParseResolvedAddress("10.0.0.1", TransportType::Https), std::nullopt);
  EXPECT_EQ(RPCClient::Builder::ParseResolvedAddress("10.0.0.1", TransportType::Http), "10.0.0.1");
}

}  // namespace
}  // namespace sdk
