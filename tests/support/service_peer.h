#pragma once
// A service peer for tests: started in this process on a fresh state folder, on threads of its own, and
// stopped (its folder removed) when the fixture ends. A suite that shares one peer holds a ScopedPeer in
// SetUpTestSuite; a test that wants its own derives from ServicePeerTest.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "service_peer/peer.h"

namespace service_peer {

class ScopedPeer {
 public:
  // `folder`, when given, is kept (a restart test starts a second peer on it); otherwise a new temporary one.
  explicit ScopedPeer(std::filesystem::path folder = {}, Options options = {}) {
    if (folder.empty()) {
      std::string name = (std::filesystem::temp_directory_path() / "duskmere-peer-XXXXXX").string();
      if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a folder for the service peer");
      folder = name;
      owned = true;
    }
    options.stateDir = folder;
    peer = std::make_unique<Peer>(std::move(options));
    peer->Start();
  }
  ~ScopedPeer() {
    std::filesystem::path folder = Folder();
    peer.reset();
    std::error_code ignored;
    if (owned) std::filesystem::remove_all(folder, ignored);
  }
  ScopedPeer(const ScopedPeer&) = delete;
  ScopedPeer& operator=(const ScopedPeer&) = delete;

  Peer& operator*() { return *peer; }
  Peer* operator->() { return peer.get(); }
  std::filesystem::path Folder() const { return peer->Settings().stateDir; }
  // "https://127.0.0.1:PORT" of one chain.
  std::string Url(Chain chain = Chain::Pinned) const {
    return "https://127.0.0.1:" + std::to_string(peer->ChainFor(chain).port);
  }

 private:
  std::unique_ptr<Peer> peer;
  bool owned = false;
};

class ServicePeerTest : public ::testing::Test {
 protected:
  void SetUp() override { scoped = std::make_unique<ScopedPeer>(); }
  void TearDown() override { scoped.reset(); }
  Peer& ThePeer() { return **scoped; }
  ScopedPeer& Scoped() { return *scoped; }

 private:
  std::unique_ptr<ScopedPeer> scoped;
};

}  // namespace service_peer
