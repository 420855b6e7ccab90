// Name resolution over HTTP: a new connection asks the host for the service host's addresses, which the
// host finds through the peer's resolver; a lookup that fails falls back on the system's resolution, and
// one that never answers ends with the client's time-out.
#include <gmock/gmock.h>

#include <future>

#include "engine/host/desktop_host.h"
#include "sdk/clients/time_client.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/rpc/rpc_client.h"
#include "sdk/transport/rpc/safe_dns.h"

namespace sdk {
namespace {

using service_peer::Chain;

// "localhost" is a maker host here as well: the one name that the system itself can resolve.
class NameResolutionTest : public ServiceTest {
 protected:
  static void SetUpTestSuite() { StartPeer({.extraMakerHosts = {"localhost"}}); }

  void SetUp() override {
    ServiceTest::SetUp();
    host = engine::DesktopHost::Installed();
    ASSERT_TRUE(host);
  }

  // The host asks the peer's resolver over plain HTTP, on the lookup's worker, as a phone's host would.
  void ResolveThroughThePeer() {
    resolver =
        std::make_shared<engine::HttpClient>("http://127.0.0.1:" + std::to_string(Peer().HttpPort()) + "/");
    host->ScriptAnswer("getIPsV4ByHost", [resolver = resolver](const engine::HostCall& call) {
      std::promise<std::string> answer;
      resolver->SendFromAnyThread({.url = "/resolve?host=" + engine::HostText(call.args.at(0))},
                                  [&answer](engine::HttpOutcome outcome) {
                                    answer.set_value(outcome.response ? outcome.response->body : "");
                                  });
      return std::optional<engine::HostValue>(answer.get_future().get());
    });
  }

  // The service host has no address of its own: the redirect names the peer's port, and only the lookup
  // finds its address, unless the redirect names that too. A short time-out only for a lookup that never
  // answers: a handshake on a loaded machine under the sanitizers can outlast it.
  Task<UtcNowResponse> AskTime(std::string toHost,
                               std::chrono::milliseconds timeout = engine::HttpClient::kDefaultTimeout) {
    TransportSettings::Install(
        {.TrustedRootCertHashes = {Peer().RootThumbprint()},
         .makerDomain = Peer().MakerDomain(),
         .connectRedirects = {
             {.host = Peer().MakerDomain(), .toHost = toHost, .toPort = PortOf(Chain::Pinned)}}});
    transport = std::make_shared<HttpRPCTransport>("https://" + Peer().MakerDomain() + "/", std::nullopt,
                                                   true, CertificateValidationPolicy::ValidateVelkaroHosts);
    transport->InternalClient->SetTimeout(timeout);
    client = std::make_unique<TimeClient>("", transport->InternalClient);
    return client->UtcNowAsync();
  }

  engine::DesktopHost* host = nullptr;
  std::shared_ptr<engine::HttpClient> resolver;
  std::shared_ptr<HttpRPCTransport> transport;
  std::unique_ptr<TimeClient> client;
};

// The maker's domain has no address but the one that the peer's resolver gives.
TEST_F(NameResolutionTest, ANewConnectionResolvesThroughThePeer) {
  ResolveThroughThePeer();
  const auto reply = AskTime(Peer().MakerDomain());
  ASSERT_TRUE(Finish(reply));
  EXPECT_FALSE(reply.IsFaulted());
  const auto requests = Peer().Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/resolve");
  EXPECT_EQ(requests[0].query, "host=" + Peer().MakerDomain());
  EXPECT_EQ(requests[1].path, "/Time/UtcNow");
  EXPECT_EQ(host->CallsTo("getIPsV4ByHost").size(), 1u);
}

TEST_F(NameResolutionTest, AFailedLookupFallsBackOnTheSystemsResolution) {
  Peer().Seed("resolve", R"({"host":"localhost","answer":"not-an-address;"})");
  ResolveThroughThePeer();
  const auto reply = AskTime("localhost");
  ASSERT_TRUE(Finish(reply));
  EXPECT_FALSE(reply.IsFaulted());
  const auto requests = Peer().Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].query, "host=localhost");
  EXPECT_EQ(requests[1].path, "/Time/UtcNow");
}

TEST_F(NameResolutionTest, ALookupThatNeverAnswersEndsWithTheTimeOut) {
  std::promise<void> released;
  std::shared_future<void> release = released.get_future().share();
  host->ScriptAnswer("getIPsV4ByHost", [release](const engine::HostCall&) {
    release.wait();  // A host call that hangs.
    return std::optional<engine::HostValue>(std::string());
  });
  const auto started = std::chrono::steady_clock::now();
  const auto error = FailureOf<ApiException>(AskTime("localhost", std::chrono::milliseconds(1500)));
  released.set_value();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->StatusCode, -1);
  EXPECT_EQ(error->Result.Error, int(CommonErrorCodes::NETWORK_TIMEOUT));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6));
}

// The host's answer is every address in its order; one piece that is no address of either family, or no
// piece at all, gives nothing.
TEST_F(NameResolutionTest, TheHostsAnswerIsItsAddressesOrNothing) {
  struct Case {
    std::string answer;
    std::optional<std::vector<std::string>> addresses;
  };
  const Case cases[] = {
      {"1.2.3.4;;5.6.7.8;", std::vector<std::string>{"1.2.3.4", "5.6.7.8"}},
      {"10.0.0.1;::1", std::vector<std::string>{"10.0.0.1", "::1"}},
      {";", std::nullopt},
      {"1.2.3.4;host.test", std::nullopt},
  };
  for (const Case& each : cases) {
    host->ScriptAnswer("getIPsV4ByHost", [answer = each.answer](const engine::HostCall&) {
      return std::optional<engine::HostValue>(answer);
    });
    std::promise<std::optional<std::vector<std::string>>> resolved;
    SafeDNSResolver::Resolve("service.test", [&resolved](auto addresses) { resolved.set_value(addresses); });
    EXPECT_EQ(resolved.get_future().get(), each.addresses) << each.answer;
  }
}

TEST(SafeDNSResolver, SplitsTheHostsAnswer) {
  EXPECT_EQ(SafeDNSResolver::SplitAnswer("1.2.3.4;;5.6.7.8;"),
            (std::vector<std::string>{"1.2.3.4", "5.6.7.8"}));
  EXPECT_TRUE(SafeDNSResolver::SplitAnswer("").empty());
  EXPECT_TRUE(SafeDNSResolver::IsIPv4Address("10.0.0.1"));
  EXPECT_FALSE(SafeDNSResolver::IsIPv4Address("10.0.0"));
  EXPECT_FALSE(SafeDNSResolver::IsIPv4Address("host.test"));
}

// Two first lookups from two threads at once start one worker, and each gets its own answer.
TEST(NoMainThreadRunner, TwoFirstLookupsShareOneWorker) {
  std::promise<std::string> first, second;
  std::thread a([&] {
    NoMainThreadRunner::Instance().Init();
    NoMainThreadRunner::Instance().RunAsync([] { return std::optional<std::vector<std::string>>({"a"}); },
                                            [&](auto answer) { first.set_value(answer->at(0)); });
  });
  std::thread b([&] {
    NoMainThreadRunner::Instance().Init();
    NoMainThreadRunner::Instance().RunAsync([] { return std::optional<std::vector<std::string>>({"b"}); },
                                            [&](auto answer) { second.set_value(answer->at(0)); });
  });
  a.join();
  b.join();
  EXPECT_EQ(first.get_future().get(), "a");
  EXPECT_EQ(second.get_future().get(), "b");
  EXPECT_TRUE(NoMainThreadRunner::Instance().IsInit());
}

// Disposing of the runner lets the work in hand finish and waits for it; a second time changes nothing.
TEST(NoMainThreadRunner, DisposingWaitsForTheWorkInHand) {
  NoMainThreadRunner& runner = NoMainThreadRunner::Instance();
  runner.Init();
  std::atomic<bool> started = false, finished = false;
  runner.RunAsync(
      [&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        finished = true;
        return std::optional<std::vector<std::string>>();
      },
      [](auto) {});
  while (!started) std::this_thread::yield();
  runner.Dispose();
  EXPECT_TRUE(finished);
  runner.Dispose();
}

}  // namespace
}  // namespace sdk
