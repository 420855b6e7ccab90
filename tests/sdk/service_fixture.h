#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/task.h"
#include "sdk/transport/rpc/rpc_client.h"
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
    return std::make_shared<HttpRPCTransport>("https://" + Peer().MakerDomain() + "/", false,
                                              CertificateValidationPolicy::ValidateVelkaroHosts);
  }

  // Runs frames, as the game would, until the task ends or that much real time has passed.
  template <class T>
  static bool Finish(const engine::Task<T>& task, double realSeconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (task.IsPending() && std::chrono::steady_clock::now() < end) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !task.IsPending();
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

}  // namespace sdk
