// build/release/service_peer --state DIR [--distro DIR [--privacy] [--real-name] [--play-time-limit]]
// [--maker-domain NAME] [--content DIR]: runs the service peer until it is interrupted. The distribution is
// written with the kit's keys from the packaged content, by default the one beside the program, whose shop
// table the peer sells.

#include <fmt/format.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdio>

#include "sdk/kit/config/kit_settings.h"
#include "service_peer/distribution.h"
#include "service_peer/peer.h"

int main(int argc, char** argv) {
  CLI::App app("The service peer: the maker's servers on loopback, for the game's online side");
  std::string state;
  std::string distro;
  std::string content = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "content").string();
  app.add_option("--state", state, "the folder of its state, certificates and peer.json")->required();
  app.add_option("--distro", distro, "writes a distribution folder that reaches this peer");
  std::string makerDomain;
  app.add_option("--maker-domain", makerDomain,
                 "the maker's primary domain; by default one reserved for tests");
  app.add_option("--content", content, "the packaged content whose kit settings the distribution uses");
  service_peer::DistributionOptions asks;
  app.add_flag("--privacy", asks.privacy, "the distribution's host asks for consent to its agreements");
  app.add_flag("--real-name", asks.realName,
               "the distribution checks real names by the China mainland rules");
  app.add_flag("--play-time-limit", asks.playTimeLimit, "and limits a minor's play time by the same rules");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  }

  // Blocked before any thread starts, so that every thread leaves the two signals to the wait below.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    // Announced once everything that a game reads is on the disk: a game started on peer.json finds its
    // distribution whole.
    // What it mails goes to the terminal too, where a person trying an e-mail account finds the link.
    service_peer::Peer peer({.stateDir = state,
                             .makerDomain = makerDomain,
                             .announceOnStart = false,
                             .onMail = [](const std::string& line) {
                               fmt::print("service peer mailed {}\n", line);
                               std::fflush(stdout);
                             }});
    peer.Start();
    const std::filesystem::path shopTable = std::filesystem::path(content) / "L_Pre/Excel/IAPs.json";
    if (std::filesystem::exists(shopTable)) service_peer::SeedShopTable(peer, shopTable);
    if (!distro.empty()) {
      sdk::KitSettings::Use(sdk::KitSettings::ReadFrom(content));
      service_peer::WriteDistribution(peer, distro, {}, asks);
    }
    peer.Announce();
    fmt::print("service peer listening on https://127.0.0.1:{} (state in {})\n", peer.Port(), state);
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    peer.Stop();
  } catch (const std::exception& error) {
    fmt::print(stderr, "service_peer: {}\n", error.what());
    return 2;
  }
  return 0;
}
