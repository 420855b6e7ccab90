// Every reply a service client can meet, from the running peer over TLS: the typed error of each and the
// fixed texts the callers rely on.
#include <gmock/gmock.h>

#include <fstream>

#include "engine/core/crypto.h"
#include "engine/net/device.h"
#include "sdk/clients/time_client.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk {
namespace {

using service_peer::Encoding;
using service_peer::Fault;
using testing::HasSubstr;

class ServiceClientTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    transport = PinnedTransport();
    time = std::make_unique<TimeClient>("", transport->InternalClient);
  }

  std::shared_ptr<HttpRPCTransport> transport;
  std::unique_ptr<TimeClient> time;
};

// The HTTP client's own failure inside the service's "Error making api request", which a failure of the
// body's reading becomes as well as one of the send.
std::optional<engine::HttpError> WrappedHttpError(const std::optional<ApiException>& error) {
  if (!error) return std::nullopt;
  EXPECT_EQ(error->StatusCode, -1);
  EXPECT_THAT(error->what(), HasSubstr("Error making api request"));
  if (!error->InnerException) return std::nullopt;
  try {
    std::rethrow_exception(error->InnerException);
  } catch (const engine::HttpError& inner) {
    return inner;
  } catch (...) {
  }
  return std::nullopt;
}

TEST_F(ServiceClientTest, ReadsTheServerTime) {
  Peer().SetClock(std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'123)));
  const auto reply = time->UtcNowAsync();
  ASSERT_TRUE(Finish(reply));
  // The peer's clock runs on from where it was set.
  EXPECT_THAT(reply.Result().Time.value_or(""), testing::StartsWith("17000000"));
  const auto requests = Peer().Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& sent = requests[0];
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.path, "/Time/UtcNow");
  EXPECT_EQ(sent.Header("Accept"), "application/json");
}

// The HTTP client decodes the body and drops its encoding, so the frame never decodes a second time.
TEST_F(ServiceClientTest, CompressedRepliesDecodeOnce) {
  for (const Encoding encoding : {Encoding::Gzip, Encoding::Deflate}) {
    Peer().QueueFault("/Time/UtcNow", {.body = R"({"time":"42"})", .encoding = encoding});
    const auto reply = time->UtcNowAsync();
    ASSERT_TRUE(Finish(reply));
    EXPECT_EQ(reply.Result().Time, "42") << int(encoding);
  }
}

TEST_F(ServiceClientTest, AGzipHeaderReadsOnlyWhenItIsTheLastAndInLowerCase) {
  EXPECT_TRUE(ServiceClient::ContentIsGzipEncoded({{"Content-Encoding", {"br", "gzip"}}}));
  EXPECT_TRUE(ServiceClient::ContentIsGzipEncoded({{"content-encoding", {"gzip"}}}));
  EXPECT_FALSE(ServiceClient::ContentIsGzipEncoded({{"Content-Encoding", {"gzip", "br"}}}));
  EXPECT_FALSE(ServiceClient::ContentIsGzipEncoded({{"Content-Encoding", {"GZIP"}}}));
  EXPECT_FALSE(ServiceClient::ContentIsGzipEncoded({{"Content-Encoding", {}}}));
  EXPECT_FALSE(ServiceClient::ContentIsGzipEncoded({}));
}

// The peak of the process's resident memory since the last reset, in bytes.
size_t PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Four megabytes of gzip that inflate to four gigabytes stop at the client's bound on the decoded body, and
// the memory of the process never comes near the inflated size.
TEST_F(ServiceClientTest, AGzipBombStopsAtTheBoundOnTheBody) {
  constexpr size_t kInflated = size_t{4} << 30;
  Peer().QueueFault("/Time/UtcNow", {.status = 200, .encoding = Encoding::Gzip, .inflatesTo = kInflated});
  ResetPeakResident();
  const size_t before = PeakResidentBytes();
  const auto reply = time->UtcNowAsync();
  const auto error = WrappedHttpError(FailureOf<ApiException>(reply));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Kind(), engine::HttpErrorKind::Transfer);
  EXPECT_THAT(error->what(), HasSubstr("larger than"));
  EXPECT_LT(PeakResidentBytes() - before, engine::HttpClient::kDefaultMostBodyBytes * 3) << "bytes kept";
  // The bound is the client's: one a little above a small body takes it whole.
  transport->InternalClient->SetMostBodyBytes(100);
  Peer().QueueFault("/Time/UtcNow", {.body = R"({"time":"42"})", .encoding = Encoding::Gzip});
  const auto small = time->UtcNowAsync();
  ASSERT_TRUE(Finish(small));
  EXPECT_EQ(small.Result().Time, "42");
  Peer().QueueFault("/Time/UtcNow",
                    {.body = R"({"time":")" + std::string(200, '4') + R"("})", .encoding = Encoding::Gzip});
  EXPECT_TRUE(WrappedHttpError(FailureOf<ApiException>(time->UtcNowAsync())));
}

// A body that sends a byte before each time-out would hold its request for ever: the client's deadline ends
// the whole exchange. The time-out leaves room for a handshake and for a drip's byte late on a loaded
// machine.
TEST_F(ServiceClientTest, ADripEndsAtTheDeadline) {
  transport->InternalClient->SetTimeout(std::chrono::milliseconds(3000));
  transport->InternalClient->SetDeadline(std::chrono::milliseconds(5000));
  Peer().QueueFault("/Time/UtcNow", {.status = 200,
                                     .body = R"({"time":")" + std::string(100, '4') + R"("})",
                                     .dripEvery = std::chrono::milliseconds(1000)});
  const auto started = std::chrono::steady_clock::now();
  const auto reply = time->UtcNowAsync();
  const auto error = WrappedHttpError(FailureOf<ApiException>(reply));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Kind(), engine::HttpErrorKind::Timeout);
  EXPECT_THAT(error->what(), HasSubstr("deadline"));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4900));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

// A body that stops after the headers fails after the client's time-out, not pending for ever, and as the
// service's "Error making api request" with the time-out's code, as a failure of the send would.
// Once the headers are in, the caller's token no longer counts: a stalled body ends with the time-out.
TEST_F(ServiceClientTest, ABodyThatStallsFailsAfterTheTimeOut) {
  // The cancellation comes well after the headers, even on a loaded machine under the sanitizers, and well
  // before the time-out.
  transport->InternalClient->SetTimeout(std::chrono::milliseconds(4000));
  Peer().QueueFault("/Time/UtcNow", {.stallAfterHeaders = true});
  const auto started = std::chrono::steady_clock::now();
  engine::CancellationSource source;
  const auto reply = time->UtcNowAsync(source.Token());
  source.CancelAfter(std::chrono::milliseconds(1500));
  const auto wrapped = FailureOf<ApiException>(reply);
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(wrapped->Result.Error, int(CommonErrorCodes::NETWORK_TIMEOUT));
  const auto error = WrappedHttpError(wrapped);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Kind(), engine::HttpErrorKind::Timeout);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3900));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
}

// The caller's token stops the wait for the headers only.
TEST_F(ServiceClientTest, CancellingBeforeTheHeadersWrapsTheCancellation) {
  Peer().QueueFault("/Time/UtcNow", {.delay = std::chrono::milliseconds(3000)});
  engine::CancellationSource source;
  const auto reply = time->UtcNowAsync(source.Token());
  source.CancelAfter(std::chrono::milliseconds(100));
  const auto error = FailureOf<ApiException>(reply);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->StatusCode, -1);
  EXPECT_THAT(error->what(), HasSubstr("Error making api request"));
  EXPECT_EQ(error->Result.Error, int(CommonErrorCodes::NETWORK_TIMEOUT));
}

struct ReplyCase {
  const char* name;
  Fault fault;
  int status;
  const char* message;
  int code;
  std::optional<std::string> response;
};

// Each way a reply can fail, with its status, the headline that starts the message, the code of the body
// and the response text kept.
TEST_F(ServiceClientTest, EachFailedReplyGivesItsTypedError) {
  const std::string typeName = "sdk::UtcNowResponse";
  const ReplyCase cases[] = {
      {"dropped", {.drop = true}, -1, "Error making api request", 30, std::nullopt},
      {"500 with a body",
       {.status = 500, .body = R"({"error":4,"msg":"busy"})"},
       500,
       "Server Error",
       100,
       R"({"error":4,"msg":"busy"})"},
      {"500 without one", {.status = 500, .body = ""}, 500, "Server Error", 100, ""},
      {"400 with a body", {.status = 400, .body = R"({"error":1,"msg":"bad"})"}, 400, "Bad Request", 1, ""},
      {"401 without a body",
       {.status = 401, .body = ""},
       401,
       "Response was null which was not expected.",
       100,
       ""},
      {"400 unreadable",
       {.status = 400, .body = "<html>"},
       400,
       "Could not deserialize the response body stream as sdk::ErrorResponse.",
       100,
       ""},
      {"malformed",
       {.body = R"({"time":)"},
       200,
       "Could not deserialize the response body stream as ",
       100,
       ""},
      {"wrong type",
       {.body = R"({"time":[1]})"},
       200,
       "Could not deserialize the response body stream as ",
       100,
       ""},
      {"null", {.body = "null"}, 200, "Response was null which was not expected.", 100, ""},
      {"empty", {.body = ""}, 200, "Response was null which was not expected.", 100, ""},
      {"204",
       {.status = 204, .body = ""},
       204,
       "The HTTP status code of the response was not expected (204).",
       100,
       std::nullopt},
      {"404",
       {.status = 404, .body = "{}"},
       404,
       "The HTTP status code of the response was not expected (404).",
       100,
       "{}"},
      {"429",
       {.status = 429, .body = ""},
       429,
       "The HTTP status code of the response was not expected (429).",
       33,
       std::nullopt},
  };
  for (const ReplyCase& reply : cases) {
    SCOPED_TRACE(reply.name);
    Peer().QueueFault("/Time/UtcNow", reply.fault);
    const auto error = FailureOf<ApiException>(time->UtcNowAsync());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->StatusCode, reply.status);
    EXPECT_THAT(error->what(), testing::StartsWith(reply.message));
    EXPECT_EQ(error->Result.Error, reply.code);
    EXPECT_EQ(error->Response, reply.response);
    if (std::string(reply.name) == "malformed") EXPECT_THAT(error->what(), HasSubstr(typeName + "."));
  }
}

TEST_F(ServiceClientTest, ReadsRetryAfterAndTheTraceId) {
  Peer().QueueFault("/Time/UtcNow",
                    {.status = 429, .body = "", .headers = {{"Retry-After", "30"}, {"x-trace-id", "t-1"}}});
  auto error = FailureOf<ApiException>(time->UtcNowAsync());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Result.Error, int(CommonErrorCodes::RATE_LIMITED));
  EXPECT_EQ(error->Result.Errordetails->at("Retry-After"), "30");
  EXPECT_EQ(error->Result.Errordetails->at("TraceId"), "t-1");

  Peer().QueueFault(
      "/Time/UtcNow",
      {.status = 429, .body = "", .headers = {{"Retry-After", "Wed, 21 Oct 2015 07:28:00 GMT"}}});
  error = FailureOf<ApiException>(time->UtcNowAsync());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Result.Errordetails->at("Retry-After"), "0");

  Peer().QueueFault("/Time/UtcNow",
                    {.status = 400, .body = R"({"error":3})", .headers = {{"x-trace-id", "t-2"}}});
  error = FailureOf<ApiException>(time->UtcNowAsync());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Result.Error, 3);
  EXPECT_EQ(error->Result.Errordetails->at("TraceId"), "t-2");
}

TEST_F(ServiceClientTest, OfflineNothingIsSent) {
  engine::DeviceFacts::SetNetworkReachable(false);
  const auto error = FailureOf<ApiException>(time->UtcNowAsync());
  engine::DeviceFacts::SetNetworkReachable(std::nullopt);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->StatusCode, -100);
  EXPECT_THAT(error->what(), testing::StartsWith("Network Unreachable"));
  EXPECT_EQ(error->Result.Error, int(CommonErrorCodes::NETWORK_UNREACHABLE));
  EXPECT_TRUE(Peer().Requests().empty());
}

// A client of the game-side family on the same peer: no offline refusal, no wrapping, no made-up body.
class GameSideProbe final : public ServiceClient {
 public:
  using ServiceClient::ServiceClient;
  Task<UtcNowResponse> Get() { return Call<UtcNowResponse>({.method = "GET", .path = "/Time/UtcNow"}); }
  Task<void> Post(const UtcNowResponse& body) {
    return CallWith<void>({.method = "POST", .path = "/functions/echo", .hasReply = false}, body);
  }
};

TEST_F(ServiceClientTest, TheGameSideFamilyLetsTransportFailuresThrough) {
  GameSideProbe client("", transport->InternalClient, ClientFamily::GameSide);
  Peer().QueueFault("/Time/UtcNow", {.drop = true});
  EXPECT_TRUE(FailureOf<engine::HttpError>(client.Get()));

  Peer().QueueFault("/Time/UtcNow", {.status = 401, .body = R"({"error":30001})"});
  auto error = FailureOf<tamsett::ApiException>(client.Get());
  ASSERT_TRUE(error && error->Result);
  EXPECT_EQ(error->Result->Error, int(tamsett::KvSaveErrorCodes::KEY_NOT_EXIST));
  EXPECT_FALSE(error->Result->Errordetails);  // Nothing added.

  Peer().QueueFault("/Time/UtcNow", {.status = 500, .body = R"({"error":30001})"});
  error = FailureOf<tamsett::ApiException>(client.Get());
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->Result);
  EXPECT_EQ(error->Response, R"({"error":30001})");
}

TEST_F(ServiceClientTest, LongBodiesGoCompressedWhenTheClientAsks) {
  GameSideProbe client("", transport->InternalClient, ClientFamily::GameSide);
  client.EnableRequestCompression = true;
  const std::string frame = R"({"time":""})";
  for (const size_t length : {size_t{799}, size_t{800}}) {
    Peer().ClearRequests();
    UtcNowResponse body{.Time = std::string(length - frame.size(), 'x')};
    ASSERT_TRUE(Finish(client.Post(body)));
    const auto sent = Peer().Requests().at(0);
    EXPECT_EQ(sent.Header("Content-Type"), "application/json");
    EXPECT_EQ(sent.Header("Content-Encoding").has_value(), length == 800) << length;
    EXPECT_EQ(sent.body.size(), length);  // The peer decodes what came compressed.
    EXPECT_FALSE(sent.Header("Accept"));
    EXPECT_EQ(sent.Header("Accept-Encoding"), "gzip");
  }
}

TEST(ServiceClientUrl, JoinsTheBaseAndTheQueryValues) {
  const ServiceClient client("https://x.test//", nullptr, ClientFamily::Core);
  EXPECT_EQ(client.BuildUrl({.path = "/a"}), "https://x.test/a");
  EXPECT_EQ(client.BuildUrl({.path = "/a?", .query = {{"p", "1 2"}, {"q", "x,y"}}}),
            "https://x.test/a?p=1%202&q=x%2Cy");
  EXPECT_EQ(client.BuildUrl({.path = "/a?", .query = {{"p", std::nullopt}, {"q", "2"}}}),
            "https://x.test/a?q=2");
  EXPECT_EQ(client.BuildUrl({.path = "/a?", .query = {{"p", std::nullopt}}}), "https://x.test/a");
  EXPECT_EQ(ServiceClient("", nullptr, ClientFamily::Core).BuildUrl({.path = "/Time/UtcNow"}),
            "/Time/UtcNow");
  EXPECT_EQ(ServiceClient::ConvertToString(std::vector<int64_t>{1, 2, 3}), "1,2,3");
  EXPECT_EQ(ServiceClient::ConvertToString(true), "true");
  EXPECT_EQ(ServiceClient::ConvertToString(std::nullopt), "");
  EXPECT_EQ(ServiceClient::ConvertToString(std::optional<int64_t>()), "");
  EXPECT_EQ(ServiceClient::ConvertToString(std::optional<int64_t>(7)), "7");
}

}  // namespace
}  // namespace sdk
