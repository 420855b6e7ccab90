// The transport's proxy: its own, else the program's default, and every request goes through it. A proxy
// where nothing listens shows which one a request took: the peer never hears of it.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "sdk/clients/time_client.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk {
namespace {

// A local address that refuses connections: a port just let go of.
std::string ClosedProxy() {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{
      .sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
  socklen_t length = sizeof address;
  bind(listener, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  close(listener);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

class TransportProxyTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    TransportSettings::Install(PinnedSettings());
  }
  void TearDown() override {
    RPCClient::GlobalProxy.reset();
    ServiceTest::TearDown();
  }

  // Whether the time request reached the peer; one that did not never left for it.
  bool Reaches(const HttpRPCTransport& transport) {
    Peer().ClearRequests();
    TimeClient time("", transport.InternalClient);
    const auto reply = time.UtcNowAsync();
    EXPECT_TRUE(Finish(reply)) << "a hang";
    if (!reply.IsFaulted()) return true;
    const auto failure = FailureOf<ApiException>(reply);
    EXPECT_TRUE(failure && failure->StatusCode == ApiException::kLocalFailure);
    EXPECT_TRUE(Peer().Requests().empty());
    return false;
  }

  std::shared_ptr<HttpRPCTransport> Transport(std::optional<std::string> proxy) {
    return std::make_shared<HttpRPCTransport>("https://" + Peer().MakerDomain() + "/", std::move(proxy),
                                              false, CertificateValidationPolicy::ValidateVelkaroHosts);
  }
};

TEST_F(TransportProxyTest, ATransportGoesThroughItsOwnProxyElseTheProgramsDefault) {
  const std::string closed = ClosedProxy();
  EXPECT_TRUE(Reaches(*Transport(std::nullopt)));
  EXPECT_FALSE(Reaches(*Transport(closed)));

  RPCClient::GlobalProxy = closed;
  const auto byDefault = Transport(std::nullopt);
  EXPECT_EQ(byDefault->InternalClient->Proxy(), closed);
  EXPECT_FALSE(Reaches(*byDefault));
  RPCClient::GlobalProxy.reset();

  // The builder hands its proxy to the transport it makes.
  RPCClient::Builder builder;
  builder.WithServerOverride(Peer().MakerDomain()).WithHttpsTransport();
  builder.proxy = closed;
  const RPCClient client = builder.Build();
  ASSERT_TRUE(Finish(client.PendingTransport()));
  EXPECT_EQ(client.AsHttpClient()->Proxy(), closed);
}

}  // namespace
}  // namespace sdk
