#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/task.h"
#include "sdk/transport/core/sdk_context.h"
#include "sdk/transport/rpc/rpc_client.h"
#include "service_peer/distribution.h"
#include "support/engine_test.h"
#include "support/service_peer.h"

namespace sdk {

// The engine headless, and one service peer shared by the suite's tests.
class ServiceTest : public engine::EngineTest {
 protected:
  static void SetUpTestSuite() { peer = std::make_unique<service_peer::ScopedPeer>(); }
  // A peer whose leaves name more hosts as the maker's.
  static void StartPeer(service_peer::Options options) {
    peer = std::make_unique<service_peer::ScopedPeer>(std::filesystem::path(), std::move(options));
  }
  static void TearDownTestSuite() { peer.reset(); }
  void SetUp() override {
    EngineTest::SetUp();
    Peer().ClearFaults();
    Peer().ClearRequests();
  }

  static service_peer::Peer& Peer() { return **peer; }
  static int PortOf(service_peer::Chain chain) { return Peer().ChainFor(chain).port; }

  // What a distribution that the peer wrote gives the game: the peer's root pinned, and the maker's domain
  // sent to the peer's pinned chain.
  static TransportSettings PinnedSettings() {
    return {.TrustedRootCertHashes = {Peer().RootThumbprint()},
            .makerDomain = Peer().MakerDomain(),
            .connectRedirects = {{.host = Peer().MakerDomain(),
                                  .toHost = "127.0.0.1",
                                  .toPort = PortOf(service_peer::Chain::Pinned)}}};
  }
  // Installs those settings and opens a transport to the maker's domain under them.
  static std::shared_ptr<HttpRPCTransport> PinnedTransport() {
    TransportSettings::Install(PinnedSettings());
    return std::make_shared<HttpRPCTransport>("https://" + Peer().MakerDomain() + "/", std::nullopt, false,
                                              CertificateValidationPolicy::ValidateVelkaroHosts);
  }

  // Until the task ends.
  template <class T>
  static bool Finish(const engine::Task<T>& task, double realSeconds = 15) {
    return WaitFor([&] { return !task.IsPending(); }, realSeconds);
  }

  // A folder of its own for the game's streaming assets, under the system's temporary folder.
  static engine::Path StreamingAssetsFolder(std::string_view name) {
    return std::filesystem::temp_directory_path() /
           fmt::format("duskmere-{}-{}", name, static_cast<long>(::getpid()));
  }
  // Writes the peer's distribution into the streaming assets. They are read-only to the game, so the files
  // are written beside its data and copied.
  static void StageDistribution(const engine::Path& streamingAssets, std::string_view buildConfig = {},
                                const service_peer::DistributionOptions& options = {}) {
    const engine::Path staged = DataDir() / "staged";
    service_peer::WriteDistribution(Peer(), staged, buildConfig, options);
    std::filesystem::create_directories(streamingAssets);
    std::filesystem::copy(
        staged, streamingAssets,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(staged);
  }

  // The failure that the task ended with, as E; fails the test when it ended otherwise.
  template <class E, class T>
  static std::optional<E> FailureOf(const engine::Task<T>& task) {
    EXPECT_TRUE(Finish(task)) << "still pending";
    try {
      task.Result();
      ADD_FAILURE() << "it succeeded";
    } catch (const E& error) {
      return error;
    } catch (const std::exception& other) {
      ADD_FAILURE() << "another failure: " << other.what();
    }
    return std::nullopt;
  }

  static inline std::unique_ptr<service_peer::ScopedPeer> peer;
};

// For the tests of the clients that ride on a game's transport: one to the peer under the pinned settings,
// and the game's context on it (distribution 7, English, game 3), signed in as nobody.
class PinnedClientTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    transport = PinnedTransport();
    context = SdkContext::From("distro-7", "English", "1.0.0", "game-3");
    context->PrepareHttpClient(transport->InternalClient);
  }

  std::shared_ptr<HttpRPCTransport> transport;
  std::unique_ptr<SdkContext> context;
};

}  // namespace sdk
