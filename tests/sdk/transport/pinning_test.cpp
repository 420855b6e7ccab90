// The strict certificate check over real TLS: each of the peer's chains offered for a maker host, or for a
// foreign one, and whether the connection is made. A refusal is a trust error, never a hang.
#include <gmock/gmock.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>

#include "engine/core/crypto.h"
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
    transport = std::make_shared<HttpRPCTransport>("https://" + row.host + "/", std::nullopt, false,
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
    transport = std::make_shared<HttpRPCTransport>("https://" + maker + "/", std::nullopt, true,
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

    auto loose = std::make_shared<HttpRPCTransport>(base + "/", std::nullopt, false,
                                                    CertificateValidationPolicy::Loose);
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

// Chains that a holder of some certificate under the pinned root could make, each tried on the check
// itself: only an authority allowed to sign, within the path lengths above it, in date (or a root known to
// be expired) carries a maker host's leaf.
class MintedChains : public testing::Test {
 protected:
  struct Minted {
    std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, X509_free};
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
  };
  struct Made {
    const char* constraints = "critical,CA:TRUE";  // null: a leaf for the maker host
    const char* usage = "critical,keyCertSign,cRLSign";
    int fromDays = -1, toDays = 365;
  };

  static Minted Mint(const Made& made, const Minted* issuer, const char* name) {
    Minted minted;
    minted.key.reset(EVP_EC_gen("P-256"));
    minted.certificate.reset(X509_new());
    X509* c = minted.certificate.get();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), ++serial);
    X509_gmtime_adj(X509_getm_notBefore(c), long(made.fromDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(c), long(made.toDays) * 86400);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
    X509* signer = issuer ? issuer->certificate.get() : c;
    X509_set_issuer_name(c, X509_get_subject_name(signer));
    X509_set_pubkey(c, minted.key.get());
    const auto add = [&](int nid, const char* value) {
      X509V3_CTX context;
      X509V3_set_ctx(&context, signer, c, nullptr, nullptr, 0);
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
      X509_add_ext(c, extension, -1);
      X509_EXTENSION_free(extension);
    };
    add(NID_basic_constraints, made.constraints ? made.constraints : "critical,CA:FALSE");
    add(NID_key_usage, made.constraints ? made.usage : "critical,digitalSignature");
    if (!made.constraints) {
      add(NID_ext_key_usage, "serverAuth");
      add(NID_subject_alt_name, "DNS:api.duskmere.test");
    }
    X509_sign(c, issuer ? issuer->key.get() : minted.key.get(), EVP_sha256());
    return minted;
  }

  static engine::Certificate Described(const Minted& minted) {
    engine::Certificate certificate;
    const int size = i2d_X509(minted.certificate.get(), nullptr);
    certificate.der.resize(size);
    unsigned char* into = certificate.der.data();
    i2d_X509(minted.certificate.get(), &into);
    certificate.sha1Thumbprint = engine::ToHex(engine::Sha1(certificate.der), /*upperCase=*/true);
    const auto at = [](const ASN1_TIME* time) {
      struct tm parts{};
      ASN1_TIME_to_tm(time, &parts);
      return std::chrono::system_clock::from_time_t(timegm(&parts));
    };
    certificate.notBefore = at(X509_get0_notBefore(minted.certificate.get()));
    certificate.notAfter = at(X509_get0_notAfter(minted.certificate.get()));
    return certificate;
  }

  // The leaf first, the root last, as a server presents them; the standard check found no issuer of its own.
  static bool Trusted(const std::vector<const Minted*>& chain, bool rootKnownExpired = false) {
    engine::PresentedChain presented{.host = "api.duskmere.test",
                                     .verifyResult = X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY,
                                     .verifyErrors = {X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY},
                                     .hostMatches = true,
                                     .checkedAt = std::chrono::system_clock::now()};
    for (const Minted* minted : chain) presented.chain.push_back(Described(*minted));
    const std::string root = presented.chain.back().sha1Thumbprint;
    TransportSettings pins{.TrustedRootCertHashes = {root}, .makerDomain = "duskmere.test"};
    if (rootKnownExpired) pins.ExpiredTrustedRootCertX3Hashes = {root};
    return CheckErrorCodes(pins, presented) && CheckCertHashTrusted(pins, presented);
  }

  static inline long serial = 0;
};

TEST_F(MintedChains, OnlyAuthoritiesWithinTheirPathLengthsSign) {
  const Minted root = Mint({}, nullptr, "Root");
  const Minted authority = Mint({}, &root, "Authority");
  const Minted leaf = Mint({.constraints = nullptr}, &authority, "api.duskmere.test");
  EXPECT_TRUE(Trusted({&leaf, &authority, &root})) << "the sound chain";

  // An authority by its constraints whose key usage does not let it sign certificates.
  const Minted signsNoCertificates =
      Mint({.usage = "critical,digitalSignature,cRLSign"}, &root, "Signs no certificates");
  const Minted underIt = Mint({.constraints = nullptr}, &signsNoCertificates, "api.duskmere.test");
  EXPECT_FALSE(Trusted({&underIt, &signsNoCertificates, &root})) << "no keyCertSign";

  // A root that allows no authority below it, and an authority that allows none below itself.
  const Minted shortRoot = Mint({.constraints = "critical,CA:TRUE,pathlen:0"}, nullptr, "Short Root");
  const Minted belowShortRoot = Mint({}, &shortRoot, "Below the short root");
  const Minted leafTwoDown = Mint({.constraints = nullptr}, &belowShortRoot, "api.duskmere.test");
  EXPECT_FALSE(Trusted({&leafTwoDown, &belowShortRoot, &shortRoot})) << "the root's path length";
  const Minted last = Mint({.constraints = "critical,CA:TRUE,pathlen:0"}, &root, "Last authority");
  const Minted beyond = Mint({}, &last, "Beyond the last");
  const Minted leafBeyond = Mint({.constraints = nullptr}, &beyond, "api.duskmere.test");
  EXPECT_FALSE(Trusted({&leafBeyond, &beyond, &last, &root})) << "an authority's path length";
  const Minted leafOfLast = Mint({.constraints = nullptr}, &last, "api.duskmere.test");
  EXPECT_TRUE(Trusted({&leafOfLast, &last, &root})) << "within the path length";
}

TEST_F(MintedChains, AnExpiredRootPassesOnlyWhenKnownAndOnlyItself) {
  const Minted retired = Mint({.fromDays = -3000, .toDays = -10}, nullptr, "Retired Root");
  const Minted authority = Mint({}, &retired, "Authority");
  const Minted leaf = Mint({.constraints = nullptr}, &authority, "api.duskmere.test");
  EXPECT_FALSE(Trusted({&leaf, &authority, &retired})) << "not among the known expired roots";
  EXPECT_TRUE(Trusted({&leaf, &authority, &retired}, /*rootKnownExpired=*/true));
  const Minted lapsed = Mint({.fromDays = -300, .toDays = -1}, &retired, "Lapsed authority");
  const Minted leafOfLapsed = Mint({.constraints = nullptr}, &lapsed, "api.duskmere.test");
  EXPECT_FALSE(Trusted({&leafOfLapsed, &lapsed, &retired}, true)) << "an expired authority below it";
  const Minted lapsedLeaf =
      Mint({.constraints = nullptr, .fromDays = -30, .toDays = -1}, &authority, "api.duskmere.test");
  EXPECT_FALSE(Trusted({&lapsedLeaf, &authority, &retired}, true)) << "an expired leaf";
}

}  // namespace
}  // namespace sdk
