// The strict certificate check over real TLS: each of the peer's chains offered for a maker host, or for a
// foreign one, and whether the connection is made. A refusal is a trust error, never a hang.
#include <gmock/gmock.h>

#include "engine/core/strings.h"
#include "engine/host/desktop_host.h"
#include "sdk/clients/time_client.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/rpc/rpc_client.h"
#include "sdk/transport/rpc/safe_dns.h"

namespace sdk {
namespace {

using service_peer::Chain;

struct PinCase {
  const char* name;
  Chain chain;
  std::string host;
  bool accepted;
  bool expiredRootListed = false;  // The expired chain's root is among the known expired roots.
};

class PinningTest : public ServiceTest {
 protected:
  // Connects to `host` where the chain is presented and asks the time.
  Task<UtcNowResponse> AskThrough(const PinCase& row) {
    TransportSettings settings{
        .TrustedRootCertHashes = {Peer().RootThumbprint(), Peer().ChainFor(Chain::Expired).rootThumbprint},
        .makerDomain = Peer().MakerDomain(),
        .connectRedirects = {{.host = row.host, .toHost = "127.0.0.1", .toPort = PortOf(row.chain)}}};
    if (row.expiredRootListed)
      settings.ExpiredTrustedRootCertX3Hashes = {Peer().ChainFor(Chain::Expired).rootThumbprint};
    TransportSettings::Install(std::move(settings));
    transport = std::make_shared<HttpRPCTransport>("https://" + row.host + "/", false,
                                                   CertificateValidationPolicy::ValidateVelkaroHosts);
    // The public-like root stands for the system's store, so that a foreign host can pass the standard check.
    transport->InternalClient->SetExtraRoots(Peer().PublicCaFile());
    client = std::make_unique<TimeClient>("", transport->InternalClient);
    return client->UtcNowAsync();
  }

  std::shared_ptr<HttpRPCTransport> transport;
  std::unique_ptr<TimeClient> client;
};

TEST_F(PinningTest, OnlyAMakerHostsPinnedChainPasses) {
  const std::string maker = Peer().MakerDomain();
  const std::string foreign = Peer().Settings().foreignHost;
  const PinCase cases[] = {
      {"pinned", Chain::Pinned, maker, true},
      {"pinned, below the domain", Chain::Pinned, "api." + maker, true},
      {"pinned, in capitals", Chain::Pinned, "API." + engine::ToUpper(maker), true},
      {"pinned, with a trailing dot", Chain::Pinned, maker + ".", true},
      {"unpinned", Chain::Unpinned, maker, false},
      {"unpinned, in capitals", Chain::Unpinned, engine::ToUpper(maker), false},
      {"unpinned, with a trailing dot", Chain::Unpinned, maker + ".", false},
      {"forged leaf with the pinned root appended", Chain::Forged, maker, false},
      {"expired root not among the expired ones", Chain::Expired, maker, false},
      {"expired root among the expired ones", Chain::Expired, maker, true, true},
      {"a foreign host's chain", Chain::ForeignHost, maker, false},
      {"foreign host, standard trust", Chain::PublicForeign, foreign, true},
      {"foreign host, untrusted by the standard check", Chain::ForeignHost, foreign, false},
  };
  for (const PinCase& row : cases) {
    SCOPED_TRACE(row.name);
    const auto reply = AskThrough(row);
    ASSERT_TRUE(Finish(reply, 12)) << "a hang";
    if (row.accepted) {
      EXPECT_FALSE(reply.IsFaulted());
      if (reply.IsFaulted()) {
        try {
          reply.Result();
        } catch (const ApiException& error) {
          ADD_FAILURE() << error.what() << "\n" << detail::ErrorText(error.InnerException);
        }
      }
      continue;
    }
    const auto error = FailureOf<ApiException>(reply);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Result.Error, int(CommonErrorCodes::NETWORK_UNTRUSTED));
  }
}

// On a host too old for name resolution over HTTP the transport takes the plain handler, and the strict
// check still guards it; only the connect step is left out.
TEST_F(PinningTest, AHostWithoutNameResolutionStillPins) {
  engine::Host::Install(std::make_unique<engine::DesktopHost>(engine::DesktopHostSettings{.sdkInt = 25}));
  ASSERT_FALSE(SafeDNSResolver::IsOSSupported());
  const std::string maker = Peer().MakerDomain();
  for (const Chain chain : {Chain::Pinned, Chain::Unpinned}) {
    TransportSettings::Install(
        {.TrustedRootCertHashes = {Peer().RootThumbprint()},
         .makerDomain = maker,
         .connectRedirects = {{.host = maker, .toHost = "127.0.0.1", .toPort = PortOf(chain)}}});
    transport = std::make_shared<HttpRPCTransport>("https://" + maker + "/", true,
                                                   CertificateValidationPolicy::ValidateVelkaroHosts);
    transport->InternalClient->SetExtraRoots(Peer().PublicCaFile());
    client = std::make_unique<TimeClient>("", transport->InternalClient);
    const auto reply = client->UtcNowAsync();
    ASSERT_TRUE(Finish(reply));
    EXPECT_EQ(reply.IsFaulted(), chain == Chain::Unpinned);
    if (reply.IsFaulted())
      EXPECT_EQ(FailureOf<ApiException>(reply)->Result.Error, int(CommonErrorCodes::NETWORK_UNTRUSTED));
  }
  EXPECT_TRUE(engine::DesktopHost::Installed()->CallsTo("getIPsV4ByHost").empty());
}

TEST(MakerHosts, CompareInLowerCaseWithoutOneTrailingDot) {
  const TransportSettings settings{.makerDomain = "duskmere.test", .echoHost = "echo.example"};
  for (const char* host :
       {"duskmere.test", "DUSKMERE.TEST", "api.Duskmere.Test.", "echo.example", "a.echo.example"})
    EXPECT_TRUE(IsMakerHost(settings, host)) << host;
  for (const char* host : {"duskmere.test..", "notduskmere.test", "duskmere.test.evil", "", "example"})
    EXPECT_FALSE(IsMakerHost(settings, host)) << host;
}

}  // namespace
}  // namespace sdk
