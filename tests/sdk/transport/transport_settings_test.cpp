// The settings that a distribution folder holds for the transport: the endpoint, the pins and where the
// maker's hosts connect. Read from the folder that the peer writes, they reach the peer.
#include <gmock/gmock.h>

#include "sdk/clients/time_client.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/rpc/rpc_client.h"
#include "service_peer/distribution.h"

namespace sdk {
namespace {

TEST_F(ServiceTest, TheDistributionsSettingsReachThePeer) {
  const engine::Path folder = DataDir() / "distro";
  service_peer::WriteDistribution(Peer(), folder);
  const auto settings = TransportSettings::ReadFrom(folder / TransportSettings::kFile);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->TrustedRootCertHashes, std::vector<std::string>{Peer().RootThumbprint()});
  ASSERT_FALSE(settings->connectRedirects.empty());
  EXPECT_EQ(settings->connectRedirects[0].toPort, Peer().Port());

  TransportSettings::Install(*settings);
  HttpRPCTransport transport(settings->endpoint + "/", std::nullopt, false,
                             CertificateValidationPolicy::ValidateVelkaroHosts);
  TimeClient time("", transport.InternalClient);
  const auto reply = time.UtcNowAsync();
  ASSERT_TRUE(Finish(reply));
  EXPECT_TRUE(reply.Result().Time);
}

TEST_F(ServiceTest, SettingsThatDoNotReadGiveNone) {
  const engine::Path file = DataDir() / TransportSettings::kFile;
  EXPECT_FALSE(TransportSettings::ReadFrom(file));
  ASSERT_FALSE(engine::WriteFileAtomically(file, std::string_view(R"({"connectRedirects": ["nonsense"]})")));
  ExpectError("The service settings do not read");
  EXPECT_FALSE(TransportSettings::ReadFrom(file));
}

}  // namespace
}  // namespace sdk
