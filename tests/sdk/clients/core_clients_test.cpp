// The agreement, configuration, access-token and schedule clients against the peer: their records as the
// service writes them, and the endpoints that send an empty body or read no reply.
#include <gmock/gmock.h>

#include "engine/net/device.h"
#include "sdk/clients/agreement_client.h"
#include "sdk/clients/configurator_client.h"
#include "sdk/clients/gift_code_client.h"
#include "sdk/clients/questionnaire_client.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk {
namespace {

using testing::HasSubstr;

class CoreClientsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    transport = PinnedTransport();
  }

  template <class T>
  static T Value(const Task<T>& task) {
    EXPECT_TRUE(Finish(task));
    return task.Result();
  }

  std::shared_ptr<HttpRPCTransport> transport;
};

TEST_F(CoreClientsTest, AgreementsReadWithTheirDialogTextsAsAnyJson) {
  AgreementClient client("", transport->InternalClient);
  const AgreementInfo info = Value(client.AgreementsGetAsync());
  ASSERT_TRUE(info.Agreements);
  ASSERT_EQ(info.Agreements->size(), 2u);
  EXPECT_EQ((*info.Agreements)[0].Name, "Privacy Policy");
  EXPECT_TRUE((*info.Agreements)[0].IsAuthorized);

  for (const std::string modal : {R"({"title":"Hi"})", R"([1,2])", "7"}) {
    Peer().Seed("agreements", R"({"agreements":[{"name":"A"}],"modalConfig":)" + modal + "}");
    const AgreementInfo seeded = Value(client.AgreementsPostAsync());
    ASSERT_TRUE(seeded.ModalConfig) << modal;
    EXPECT_EQ(seeded.ModalConfig->text, modal);
    EXPECT_FALSE((*seeded.Agreements)[0].IsAuthorized);
  }
  const auto posted = Peer().Requests().back();
  EXPECT_EQ(posted.method, "POST");
  EXPECT_EQ(posted.body, "");
  EXPECT_EQ(posted.Header("Content-Type"), "application/json; charset=utf-8");

  Peer().Seed("agreements", R"({"agreements":[{"name":"A","isAuthorized":null}]})");
  const auto error = FailureOf<ApiException>(client.AgreementsGetAsync());
  ASSERT_TRUE(error);
  EXPECT_THAT(error->what(),
              HasSubstr("Could not deserialize the response body stream as sdk::AgreementInfo."));
}

// The configuration is a JSON document carried as text: a nested object does not read, a missing one is none.
TEST_F(CoreClientsTest, TheConfigurationIsTextAndItsPostSendsAnEmptyBody) {
  ConfiguratorClient client("", transport->InternalClient);
  Peer().QueueFault("/Configurator/Configurations",
                    {.status = 200, .body = R"({"gameVersion":"1.2.0","configurations":"{\"a\":1}"})"});
  const ConfigurationInfo info = Value(client.ConfigurationsGetAsync());
  EXPECT_EQ(info.GameVersion, "1.2.0");
  EXPECT_EQ(info.Configurations, R"({"a":1})");
  EXPECT_EQ(Peer().Requests().back().method, "GET");

  Peer().QueueFault("/Configurator/Configurations", {.status = 200, .body = R"({"gameVersion":"1.2.0"})"});
  EXPECT_FALSE(Value(client.ConfigurationsPostAsync()).Configurations);
  const auto posted = Peer().Requests().back();
  EXPECT_EQ(posted.method, "POST");
  EXPECT_EQ(posted.body, "");
  EXPECT_EQ(posted.Header("Content-Type"), "application/json; charset=utf-8");

  Peer().QueueFault("/Configurator/Configurations", {.status = 200, .body = R"({"configurations":{"a":1}})"});
  const auto error = FailureOf<ApiException>(client.ConfigurationsGetAsync());
  ASSERT_TRUE(error);
  EXPECT_THAT(error->what(),
              HasSubstr("Could not deserialize the response body stream as sdk::ConfigurationInfo."));
}

TEST_F(CoreClientsTest, TheAccessTokenReadsAsTextAndItsRefreshReadsNothing) {
  AccessTokenClient client("", transport->InternalClient);
  transport->InternalClient->SetDefaultHeader("Authorization", "Bearer session");
  EXPECT_EQ(Value(client.GetAsync()), "peer-access-token");
  Peer().QueueFault("/AccessToken/Refresh", {.status = 200, .body = "not json at all"});
  const auto refreshed = client.RefreshAsync();
  ASSERT_TRUE(Finish(refreshed));
  refreshed.Result();
  const auto sent = Peer().Requests().back();
  EXPECT_EQ(sent.method, "PUT");
  EXPECT_FALSE(sent.Header("Accept"));
  EXPECT_EQ(sent.Header("Accept-Encoding"), "gzip");
}

TEST_F(CoreClientsTest, TheStockRefreshSendsItsBodyOnlyWithAPostAndNothingOffline) {
  giftcode::ScheduleClient client("", transport->InternalClient);
  ASSERT_TRUE(Finish(client.RefreshStockInfoGetAsync()));
  ASSERT_TRUE(Finish(client.RefreshStockInfoPostAsync()));
  const auto requests = Peer().Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_FALSE(requests[0].Header("Content-Type"));
  EXPECT_EQ(requests[1].Header("Content-Type"), "application/json; charset=utf-8");

  engine::DeviceFacts::SetNetworkReachable(false);
  const auto error = FailureOf<ApiException>(client.RefreshStockInfoGetAsync());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->StatusCode, ApiException::kNoNetwork);
  EXPECT_EQ(Peer().Requests().size(), 2u);
  engine::DeviceFacts::SetNetworkReachable(std::nullopt);
}

TEST_F(CoreClientsTest, AnExchangeReplyWithoutAnIdIsTheEmptyGuidAndANullIdDoesNotRead) {
  giftcode::GiftCodeClient client("", transport->InternalClient);
  Peer().QueueFault("/v1/GiftCode/Exchange", {.status = 200, .body = R"({"content":"x"})"});
  EXPECT_EQ(Value(client.ExchangeAsync({.Code = ""})).Id, giftcode::ExchangeReply::kNoId);
  EXPECT_EQ(Peer().Requests().back().body, R"({"code":""})");
  Peer().QueueFault("/v1/GiftCode/Exchange", {.status = 200, .body = R"({"id":null})"});
  const auto error = FailureOf<ApiException>(client.ExchangeAsync({.Code = "A"}));
  ASSERT_TRUE(error);
  EXPECT_THAT(error->what(), HasSubstr("sdk::giftcode::ExchangeReply"));
  // The device says offline, the service answers anyway: its refusal is what counts. A code is redeemed
  // by a signed-in player.
  Peer().Seed("game_session", R"({"token": "token-gifts", "userId": "32"})");
  transport->InternalClient->SetDefaultHeader("Authorization", "Bearer token-gifts");
  engine::DeviceFacts::SetNetworkReachable(false);
  const auto refused = FailureOf<ApiException>(client.ExchangeAsync({.Code = "A"}));
  ASSERT_TRUE(refused);
  EXPECT_THAT(refused->what(), testing::StartsWith("Bad Request"));
  EXPECT_EQ(refused->Result.Error, 20006);
  engine::DeviceFacts::SetNetworkReachable(std::nullopt);
}

}  // namespace
}  // namespace sdk
