#pragma once
// A distribution folder whose game reaches a running peer: "distroConfig.bytes", the distribution
// configuration with the least a game needs to start online, encrypted under the kit's settings as every
// distribution is; and "serviceSettings.json", what the transport needs to reach this peer and trust it:
//
//   {"endpoint": "https://api.duskmere.test",
//    "makerDomain": "duskmere.test", "echoHost": "",
//    "TrustedRootCertHashes": [the peer's root], "TrustedIntermediateCertCertHashes": [],
//    "ExpiredTrustedRootCertX3Hashes": [],
//    "connectRedirects": ["duskmere.test::127.0.0.1:PORT", "api.duskmere.test::127.0.0.1:PORT"],
//    "webPages": {"accountPagesBase": "https://localhost:PAGES_PORT", "authorityFile": the root's PEM,
//                 "authorityHosts": ["localhost"]}}
//
// A connect redirect reads "host:port:toHost:toPort", an empty port meaning any.

#include <filesystem>
#include <string_view>

namespace service_peer {

class Peer;

inline constexpr std::string_view kServiceSettingsFile = "serviceSettings.json";

// What a distribution may ask of the player beyond the least one, each switched on by itself.
struct DistributionOptions {
  // The host asks for consent to its agreements (written beside, in "protocols.json") before the game goes
  // on, once, and again when they change.
  bool privacy = false;
  // Guests and e-mail accounts give their real name and identity number, checked by the peer's service, by
  // the China mainland rules.
  bool realName = false;
  // The same rules' limit of a minor's play time and spending. A minor is one whose identity number says so.
  bool playTimeLimit = false;
};

// Writes into `folder` (made when missing), with the keys of sdk::KitSettings as they are in use. A build
// configuration (the JSON of sdk::SdkConfigBuild) lists the agents that a channel's build would have; the
// least distribution has none. Throws std::runtime_error.
void WriteDistribution(const Peer& peer, const std::filesystem::path& folder,
                       std::string_view buildConfig = {}, const DistributionOptions& options = {});

}  // namespace service_peer
