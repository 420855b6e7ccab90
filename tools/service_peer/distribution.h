#pragma once
// A distribution folder whose game reaches a running peer: the encrypted distribution configuration with the
// least content a game needs to start online, and the settings that point the maker's hosts at the peer.

#include <filesystem>

namespace service_peer {

class Peer;

// Writes into `folder` (made when missing). Throws std::runtime_error.
void WriteDistribution(const Peer& peer, const std::filesystem::path& folder);

}  // namespace service_peer
