// The chains the peer presents, met in a real handshake with libcurl's standard check, and the file that
// tells a client where the peer is.

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <openssl/x509_vfy.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "fetch.h"
#include "support/service_peer.h"

namespace service_peer {
namespace {

class ChainsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { peer = new ScopedPeer(); }
  static void TearDownTestSuite() { delete peer; }
  static ScopedPeer* peer;
};
ScopedPeer* ChainsTest::peer = nullptr;

enum class Trust { PeerRoot, PublicRoot, RetiredRoot };

// Each row meets a chain twice: in a handshake, which libcurl must refuse exactly when the row expects an
// error, and in OpenSSL's check of the chain the handshake presented, which must name that error.
TEST_F(ChainsTest, EachChainPassesOrFailsTheStandardCheckAsItShould) {
  struct Case {
    Chain chain;
    std::string host;
    Trust trust;
    int error;  // X509_V_ERR_...
  } cases[] = {
      {Chain::Pinned, "api.duskmere.test", Trust::PeerRoot, X509_V_OK},
      {Chain::Pinned, "duskmere.test", Trust::PeerRoot, X509_V_OK},
      {Chain::Pinned, "deep.api.duskmere.test", Trust::PeerRoot, X509_V_ERR_HOSTNAME_MISMATCH},
      {Chain::Pinned, "api.duskmere.test", Trust::PublicRoot, X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN},
      {Chain::Unpinned, "api.duskmere.test", Trust::PublicRoot, X509_V_OK},
      {Chain::Unpinned, "api.duskmere.test", Trust::PeerRoot, X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN},
      // The pinned root rides along, but the leaf's signature is not its own.
      {Chain::Forged, "api.duskmere.test", Trust::PeerRoot, X509_V_ERR_CERT_SIGNATURE_FAILURE},
      {Chain::Expired, "api.duskmere.test", Trust::RetiredRoot, X509_V_ERR_CERT_HAS_EXPIRED},
      {Chain::ForeignHost, "api.duskmere.test", Trust::PeerRoot, X509_V_ERR_HOSTNAME_MISMATCH},
      {Chain::ForeignHost, "elsewhere.test", Trust::PeerRoot, X509_V_OK},
      {Chain::PublicForeign, "elsewhere.test", Trust::PublicRoot, X509_V_OK},
      {Chain::PublicForeign, "api.duskmere.test", Trust::PublicRoot, X509_V_ERR_HOSTNAME_MISMATCH},
      // Every signature holds up to the pinned root, but the one that signed the leaf is no authority.
      {Chain::LeafSigned, "api.duskmere.test", Trust::PeerRoot, X509_V_ERR_INVALID_CA},
      {Chain::ClientOnly, "api.duskmere.test", Trust::PeerRoot, X509_V_ERR_INVALID_PURPOSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} for {}", ChainName(c.chain), c.host));
    std::string trust = c.trust == Trust::PeerRoot     ? (*peer)->CaFile()
                        : c.trust == Trust::PublicRoot ? (*peer)->PublicCaFile()
                                                       : (*peer)->ChainFor(Chain::Expired).rootFile;
    std::string url = "https://" + c.host + "/Time/UtcNow";
    int port = (*peer)->ChainFor(c.chain).port;
    FetchAnswer checked = Fetch({.url = url, .caFile = trust, .port = port});
    if (c.error == X509_V_OK) {
      EXPECT_EQ(checked.code, CURLE_OK) << curl_easy_strerror(CURLcode(checked.code));
      EXPECT_EQ(checked.status, 200);
    } else {
      EXPECT_THAT(checked.code, ::testing::AnyOf(CURLE_PEER_FAILED_VERIFICATION, CURLE_SSL_CONNECT_ERROR));
      EXPECT_EQ(checked.status, 0);
    }
    FetchAnswer presented = Fetch({.url = url, .port = port, .chainInfo = true});
    EXPECT_EQ(VerifyChain(presented.chain, trust, c.host), c.error)
        << X509_verify_cert_error_string(VerifyChain(presented.chain, trust, c.host));
  }
}

TEST_F(ChainsTest, EveryChainPresentsItsLeafThenTheRootItClaims) {
  for (Chain chain : kAllChains) {
    SCOPED_TRACE(ChainName(chain));
    const ChainInfo& info = (*peer)->ChainFor(chain);
    FetchAnswer answer =
        Fetch({.url = "https://api.duskmere.test/Time/UtcNow", .port = info.port, .chainInfo = true});
    ASSERT_EQ(answer.code, CURLE_OK);
    // The leaf-signed chain has the leaf that signed between.
    ASSERT_EQ(answer.chain.size(), chain == Chain::LeafSigned ? 3u : 2u);
    EXPECT_EQ(PemThumbprint(answer.chain.back()), info.rootThumbprint);
    EXPECT_NE(PemThumbprint(answer.chain[0]), info.rootThumbprint);
  }
  EXPECT_EQ((*peer)->ChainFor(Chain::Forged).rootThumbprint, (*peer)->RootThumbprint());
  EXPECT_NE((*peer)->ChainFor(Chain::Expired).rootThumbprint, (*peer)->RootThumbprint());
  EXPECT_NE((*peer)->ChainFor(Chain::Unpinned).rootThumbprint, (*peer)->RootThumbprint());
}

TEST_F(ChainsTest, PeerJsonSaysWhereThePeerListensAndWhatItsRootIs) {
  std::ifstream file((*peer)->PeerJsonFile());
  nlohmann::json json = nlohmann::json::parse(file);
  EXPECT_EQ(json.at("port"), (*peer)->Port());
  std::string thumbprint = json.at("thumbprint");
  EXPECT_TRUE(std::regex_match(thumbprint, std::regex("[0-9A-F]{40}"))) << thumbprint;
  std::ifstream root(json.at("caFile").get<std::string>());
  std::string pem((std::istreambuf_iterator<char>(root)), std::istreambuf_iterator<char>());
  EXPECT_EQ(PemThumbprint(pem), thumbprint);
  for (Chain chain : kAllChains) {
    const nlohmann::json& entry = json.at("chains").at(std::string(ChainName(chain)));
    EXPECT_EQ(entry.at("port"), (*peer)->ChainFor(chain).port);
    EXPECT_TRUE(std::filesystem::exists(entry.at("chainFile").get<std::string>()));
  }
  // The port it names answers with the pinned chain.
  FetchAnswer answer = Fetch(
      {.url = "https://api.duskmere.test/Time/UtcNow", .caFile = json.at("caFile"), .port = json.at("port")});
  EXPECT_EQ(answer.code, CURLE_OK);
  EXPECT_EQ(answer.status, 200);
}

}  // namespace
}  // namespace service_peer
