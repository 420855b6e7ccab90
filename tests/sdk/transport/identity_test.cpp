// The identity headers and the session token ride on every request to the service's own host, and on none
// to another; a value that could start a header of its own is refused, and its text never logged.
#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "engine/net/device.h"
#include "sdk/clients/time_client.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/sdk_context.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk {
namespace {

using service_peer::Chain;

// Gives one client two reachable hosts, the maker's and a foreign one, both redirected to the peer
// on this machine but to different chains. The tests change the context's values and read what the
// peer recorded, so they judge the headers that were really sent. The context is not attached to
// the client in SetUp; a test does that itself with PrepareHttpClient.
class IdentityTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // Fixes the device's locale, which x-locale and Accept-Language are built from, so that the
    // expected values hold on every machine.
    engine::DeviceFacts::SetLocale("en", "US");
    foreign = Peer().Settings().foreignHost;
    TransportSettings::Install(
        {.TrustedRootCertHashes = {Peer().RootThumbprint()},
         .makerDomain = Peer().MakerDomain(),
         .connectRedirects = {
             {.host = Peer().MakerDomain(), .toHost = "127.0.0.1", .toPort = PortOf(Chain::Pinned)},
             {.host = foreign, .toHost = "127.0.0.1", .toPort = PortOf(Chain::PublicForeign)}}});
    transport = std::make_shared<HttpRPCTransport>("https://" + Peer().MakerDomain() + "/", std::nullopt,
                                                   false, CertificateValidationPolicy::ValidateVelkaroHosts);
    // The foreign host's chain comes from the peer's public CA, which the system does not know;
    // without this root the request to that host would not get through.
    transport->InternalClient->SetExtraRoots(Peer().PublicCaFile());
    context = SdkContext::From("distro-7", "ChineseSimplified", "1.0.0", "game-3");
  }

  // Sends one request and returns what the peer saw of it. An empty baseUrl means the transport's
  // own host, and a full address goes elsewhere through the same client. Clearing first keeps
  // earlier requests out of the count.
  std::vector<service_peer::RecordedRequest> AskTime(const std::string& baseUrl) {
    Peer().ClearRequests();
    TimeClient client(baseUrl, transport->InternalClient);
    const auto reply = client.UtcNowAsync();
    EXPECT_TRUE(Finish(reply));
    return Peer().Requests();
  }

  std::string foreign;
  std::shared_ptr<HttpRPCTransport> transport;
  std::unique_ptr<SdkContext> context;
};

// The headers whose presence is checked as a group; Authorization is checked apart, since it
// depends on the token.
constexpr const char* kIdentityHeaders[] = {"x-distro-id", "x-unique-id", "x-locale",     "x-game-version",
                                            "x-game-lang", "x-game-id",   "x-sdk-version"};

TEST_F(IdentityTest, TheBaseHostGetsTheIdentityAndTheTokenAndNoOtherHostDoes) {
  context->SetToken("detached-token");  // Only the field, while no client is attached.
  EXPECT_FALSE(transport->InternalClient->DefaultHeaders().Has("Authorization"));
  // From here on the context writes its values through to the client's default headers.
  context->PrepareHttpClient(transport->InternalClient);
  context->SetToken("session-token-1");

  auto sent = AskTime("");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Header("x-distro-id"), "distro-7");
  EXPECT_EQ(sent[0].Header("x-game-id"), "game-3");
  EXPECT_EQ(sent[0].Header("x-game-lang"), "ChineseSimplified");
  EXPECT_EQ(sent[0].Header("x-locale"), "en-US");
  EXPECT_EQ(sent[0].Header("x-sdk-version"), "1.19.20.0");
  // The script comes from the game's language and the region from the device, and the device's own
  // locale follows.
  EXPECT_EQ(sent[0].Header("Accept-Language"), "zh-Hans-US, en-US");
  EXPECT_EQ(sent[0].Header("Authorization"), "Bearer session-token-1");
  for (const char* name : kIdentityHeaders) EXPECT_TRUE(sent[0].Header(name)) << name;

  sent = AskTime("https://" + foreign);
  ASSERT_EQ(sent.size(), 1u);
  // Shows that the request did reach the foreign host, so the missing headers below were left out
  // of a real request.
  EXPECT_EQ(sent[0].chain, "publicForeign");
  EXPECT_FALSE(sent[0].Header("Authorization"));
  for (const char* name : kIdentityHeaders) EXPECT_FALSE(sent[0].Header(name)) << name;

  // An empty token takes the header away, rather than leaving "Bearer" with nothing after it.
  context->SetToken("");
  sent = AskTime("");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(sent[0].Header("Authorization"));
}

TEST_F(IdentityTest, AChangedValueReplacesItsHeader) {
  context->PrepareHttpClient(transport->InternalClient);
  context->SetDistroId("first");
  context->SetDistroId("second");
  // Two settings leave one value; an added header would list both "first" and "second".
  EXPECT_EQ(transport->InternalClient->DefaultHeaders().Values("x-distro-id"),
            std::vector<std::string>{"second"});
  const struct {
    const char* language;
    const char* accepted;
  } languages[] = {{"FarsiIran", "fa-IR, en-US"}, {"Italian", "en-US"}, {"English", "en-US, en-US"}};
  for (const auto& [language, accepted] : languages) {
    context->SetGameLang(language);
    const auto sent = AskTime("");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("Accept-Language"), accepted) << language;
    EXPECT_EQ(sent[0].Header("x-game-lang"), language);
  }
}

TEST_F(IdentityTest, AValueWithALineBreakOrANulIsRefusedAndNeverLogged) {
  context->PrepareHttpClient(transport->InternalClient);
  context->SetToken("good-token");
  std::vector<std::string> logged;
  // Subscribed after the good token is set, and unsubscribed before the lines are read; the
  // listener holds a reference to the local list.
  const auto listener =
      engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  // Each refusal is reported under its header's name, which tells a maintainer what was refused
  // without showing the value.
  ExpectError("Authorization");
  ExpectError("x-distro-id");
  ExpectError("x-game-version");
  context->SetToken(std::string("evil\r\nX-Injected: 1"));
  // The length is needed: without it the string would end at the NUL and become a plain "bad",
  // which nothing would refuse.
  context->SetDistroId(std::string("bad\0value", 9));
  // A line feed alone is enough for a refusal, without the carriage return.
  context->SetGameVersion("1.0\n2");
  engine::OnLog().Unsubscribe(listener);
  for (const std::string& line : logged) {
    EXPECT_THAT(line, testing::Not(testing::HasSubstr("evil")));
    EXPECT_THAT(line, testing::Not(testing::HasSubstr("X-Injected")));
    EXPECT_THAT(line, testing::Not(testing::HasSubstr("bad")));
  }
  const auto sent = AskTime("");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Header("Authorization"), "Bearer good-token");  // The refused value changed nothing.
  EXPECT_FALSE(sent[0].Header("X-Injected"));
  EXPECT_EQ(sent[0].Header("x-distro-id"), "distro-7");
}

}  // namespace
}  // namespace sdk
