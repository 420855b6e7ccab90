// The strict certificate check over real TLS: each of the peer's chains offered for a maker host, or for a
// foreign one, and whether the connection is made. A refusal is a trust error, never a hang.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>

#include "engine/core/strings.h"
#include "engine/host/desktop_host.h"
#include "sdk/clients/time_client.h"
#include "sdk/kit/util/file_sync.h"
#include "sdk/kit/util/kit_http.h"
#include "sdk/kit/util/log_collector.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/privacy/privacy_windows.h"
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
      // Each signature holds up to the pinned root, but the certificate that signed the leaf is no
      // authority, or the leaf is not one for a server.
      {"a leaf for client authentication alone", Chain::ClientOnly, maker, false},
      {"a leaf signed by another leaf of the pinned root", Chain::LeafSigned, maker, false},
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

// Once the strict check is the program's, every client that reaches a maker host passes it: the kit's own
// transfers, the agreement pages and a transport whose policy asked for none. Each meets the pinned chain,
// which it takes, and the unpinned and the forged ones, which it refuses.
TEST_F(PinningTest, EveryClientOfTheProgramPinsTheMakersHosts) {
  const std::string maker = Peer().MakerDomain();
  const std::string base = "https://" + maker;
  Peer().QueueFault("/page",
                    {.status = 200, .body = "<p>terms</p>", .contentType = "text/html", .times = 1000});
  Peer().QueueFault("/logs", {.status = 200, .body = R"({"err":0})", .times = 1000});
  // The public-like root stands for the system's store wherever a client can take it, so that only the pins
  // can refuse the unpinned chain there.
  KitHttpClient().SetExtraRoots(Peer().PublicCaFile());
  const engine::Path upload = DataDir() / "report.log";
  std::filesystem::create_directories(DataDir());
  std::ofstream(upload) << "crash report";
  for (const Chain chain : {Chain::Pinned, Chain::Unpinned, Chain::Forged, Chain::LeafSigned}) {
    const bool pinned = chain == Chain::Pinned;
    SCOPED_TRACE(service_peer::ChainName(chain));
    TransportSettings::Install(
        {.TrustedRootCertHashes = {Peer().RootThumbprint()},
         .makerDomain = maker,
         .connectRedirects = {{.host = maker, .toHost = "127.0.0.1", .toPort = PortOf(chain)}}});
    RPCClient::InstallGlobalStrictVelkaroCertificateValidation();
    Peer().ClearRequests();

    // The kit's transfers wait on threads of their own.
    const engine::HttpOutcome sent =
        std::async(std::launch::async, [&] { return SendAndWait({.url = base + "/page"}); }).get();
    EXPECT_EQ(sent.response.has_value(), pinned);
    if (!pinned) EXPECT_TRUE(sent.error && sent.error->Kind() == engine::HttpErrorKind::Trust);
    const engine::Path local = DataDir() / "sync" / "page.html";
    EXPECT_EQ(
        std::async(std::launch::async, [&] { return HttpDownload::Download(base + "/page", local, false); })
            .get(),
        pinned);
    const bool uploaded = std::async(std::launch::async, [&] {
                            try {
                              HttpUpload::Upload(base + "/upload", upload.string());
                              return true;
                            } catch (const std::exception&) {
                              return false;
                            }
                          }).get();
    EXPECT_EQ(uploaded, pinned);
    {
      LogCollector collector;
      collector.Start(base + "/logs", "pinning");
      collector.Label("a line for the log server");
      collector.Stop();
      collector.WaitForFlush();
    }

    // An agreement page on a host of its own, and one through a client that has no check of its own.
    const auto page = PrivacySumWindow::GetHTMLString(nullptr, base + "/page");
    ASSERT_TRUE(Finish(page));
    EXPECT_EQ(page.Result().has_value(), pinned);
    auto agreements = std::make_shared<engine::HttpClient>(base + "/");
    agreements->SetExtraRoots(Peer().PublicCaFile());
    const auto own = PrivacySumWindow::GetHTMLString(agreements, base + "/page");
    ASSERT_TRUE(Finish(own));
    EXPECT_EQ(own.Result().has_value(), pinned);

    auto loose = std::make_shared<HttpRPCTransport>(base + "/", false, CertificateValidationPolicy::Loose);
    loose->InternalClient->SetExtraRoots(Peer().PublicCaFile());
    TimeClient time("", loose->InternalClient);
    const auto now = time.UtcNowAsync();
    ASSERT_TRUE(Finish(now));
    EXPECT_EQ(now.IsFaulted(), !pinned);
    if (now.IsFaulted())
      EXPECT_EQ(FailureOf<ApiException>(now)->Result.Error, int(CommonErrorCodes::NETWORK_UNTRUSTED));

    // What reached the peer: everything over the pinned chain, nothing over the others.
    std::set<std::string> paths;
    for (const auto& request : Peer().Requests()) paths.insert(request.path);
    if (pinned) {
      EXPECT_EQ(paths, (std::set<std::string>{"/page", "/upload", "/logs", "/Time/UtcNow"}));
    } else {
      EXPECT_TRUE(paths.empty()) << *paths.begin();
    }
  }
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
