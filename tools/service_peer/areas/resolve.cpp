// Name resolution over HTTP: GET /resolve?host=NAME answers the host's IPv4 addresses as one text, separated
// by ";", the form the phone host hands back to the game. The maker's hosts resolve to this machine; any
// other host has no answer (an empty text), unless a test seeded one: {"host": NAME, "answer": TEXT}.

#include <algorithm>
#include <cctype>

#include "service_peer/peer.h"
#include "service_peer/router.h"
#include "service_peer/store.h"

namespace service_peer {
namespace {

// Host names compare in ASCII lower case, without one trailing dot.
std::string Canonical(std::string host) {
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!host.empty() && host.back() == '.') host.pop_back();
  return host;
}

bool Within(const std::string& host, const std::string& domain) {
  return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                            host[host.size() - domain.size() - 1] == '.');
}

bool IsMakerHost(Peer& peer, const std::string& host) {
  if (Within(host, Canonical(peer.MakerDomain()))) return true;
  return std::ranges::any_of(peer.Settings().extraMakerHosts,
                             [&](const std::string& extra) { return Within(host, Canonical(extra)); });
}

}  // namespace

void AddResolveArea(Router& router) {
  router.Get("/resolve", [](Call& call) {
    std::optional<std::string> asked = call.Param("host");
    if (!asked || asked->empty()) throw ServiceError(400, kInvalidInput, "no host to resolve");
    std::string host = Canonical(*asked);
    if (auto seeded = call.store.Record("resolve", host))
      return TextReply(Json::parse(*seeded).at("answer").get<std::string>());
    return TextReply(IsMakerHost(call.peer, host) ? "127.0.0.1" : "");
  });
  router.Seeds("resolve", [](Store& store, const Json& record) {
    std::string host = Canonical(record.at("host").get<std::string>());
    if (host.empty()) throw std::invalid_argument("a resolve record names its host");
    store.PutRecord("resolve", host, Json{{"answer", record.at("answer").get<std::string>()}}.dump());
  });
}

}  // namespace service_peer
