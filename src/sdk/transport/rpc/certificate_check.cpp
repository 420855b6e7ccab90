// The strict certificate check. The standard verdict of a maker host's chain says little, since the pinned
// certificates need not be in the system's store. What decides is OpenSSL's own verification with the
// pinned certificates that the chain carries as the only trust anchors (so that every certificate above the
// leaf must be an authority allowed to sign, and the leaf one for a server), and then the path from the
// leaf to a pinned certificate, signature by signature, each certificate on it in date or one of the known
// expired roots.
#include <algorithm>

#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk {

namespace {

bool Contains(const std::vector<std::string>& set, const std::string& thumbprint) {
  return std::find(set.begin(), set.end(), thumbprint) != set.end();
}

// ASCII lower case with one trailing dot removed: "Game.Example." is "game.example".
std::string CanonicalHost(std::string_view host) {
  std::string canonical(host);
  if (canonical.ends_with('.')) canonical.pop_back();
  for (char& c : canonical)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return canonical;
}

bool IsOrIsUnder(const std::string& host, const std::string& domain) {
  if (domain.empty()) return false;
  const std::string canonical = CanonicalHost(domain);
  return host == canonical || host.ends_with("." + canonical);
}

bool InDateOrKnownExpired(const TransportSettings& pins, const engine::Certificate& certificate,
                          std::chrono::system_clock::time_point when) {
  return certificate.IsValidAt(when) ||
         Contains(pins.ExpiredTrustedRootCertX3Hashes, certificate.sha1Thumbprint);
}

// The leaf, and each certificate after it up to `pinned`, is signed by the next one.
bool VerifiesUpTo(const TransportSettings& pins, const engine::PresentedChain& presented, size_t pinned) {
  const auto& chain = presented.chain;
  for (size_t i = 0; i <= pinned; ++i) {
    if (!InDateOrKnownExpired(pins, chain[i], presented.checkedAt)) return false;
    if (i < pinned && !engine::IsSignedBy(chain[i], chain[i + 1])) return false;
  }
  // A pinned root signs itself; an intermediate is trusted as it stands.
  return true;
}

// The presented certificates above the leaf that a pin names: any pinned root, and the intermediate next to
// the root where that one is pinned.
std::vector<const engine::Certificate*> PinnedAnchors(const TransportSettings& pins,
                                                      const engine::PresentedChain& presented) {
  const auto& chain = presented.chain;
  std::vector<const engine::Certificate*> anchors;
  for (size_t i = 1; i < chain.size(); ++i) {
    if (Contains(pins.TrustedRootCertHashes, chain[i].sha1Thumbprint)) anchors.push_back(&chain[i]);
  }
  if (chain.size() >= 3 &&
      Contains(pins.TrustedIntermediateCertCertHashes, chain[chain.size() - 2].sha1Thumbprint))
    anchors.push_back(&chain[chain.size() - 2]);
  return anchors;
}

}  // namespace

bool IsMakerHost(const TransportSettings& pins, std::string_view host) {
  const std::string canonical = CanonicalHost(host);
  return IsOrIsUnder(canonical, pins.makerDomain) || IsOrIsUnder(canonical, pins.echoHost);
}

bool CheckErrorCodes(const TransportSettings& pins, const engine::PresentedChain& presented) {
  if (presented.chain.empty() || !presented.hostMatches) return false;
  if (presented.verifyResult == 0) return true;
  const auto& errors = presented.verifyErrors;
  const bool onlyOutOfDate = errors.size() == 1 && engine::IsValidityError(errors.front());
  if (onlyOutOfDate) {
    return std::all_of(presented.chain.begin(), presented.chain.end(),
                       [&](const engine::Certificate& certificate) {
                         return InDateOrKnownExpired(pins, certificate, presented.checkedAt);
                       });
  }
  if (!IsMakerHost(pins, presented.host)) return false;
  // For the maker's hosts the pins stand for the system's roots, and the chain must verify up to one of
  // them as it would up to a root of the system's.
  const int verdict = engine::VerifyServerChain(presented, PinnedAnchors(pins, presented),
                                                pins.ExpiredTrustedRootCertX3Hashes);
  if (verdict != 0) {
    LogHelper::Instance().Log(fmt::format("Certificate chain refused for {0}: {1}", presented.host,
                                          engine::VerifyErrorText(verdict)));
  }
  return verdict == 0;
}

bool CheckCertHashTrusted(const TransportSettings& pins, const engine::PresentedChain& presented) {
  const std::string& host = presented.host;
  if (!IsMakerHost(pins, host)) return true;
  const auto& chain = presented.chain;
  if (chain.size() < 2) {
    LogHelper::Instance().Log(
        fmt::format("Root Cert:false, ChainElements.Count:{0} host: {1}", chain.size(), host));
    return false;
  }
  for (size_t i = chain.size(); i-- > 0;) {
    if (Contains(pins.TrustedRootCertHashes, chain[i].sha1Thumbprint))
      return VerifiesUpTo(pins, presented, i);
  }
  const size_t nextToRoot = chain.size() - 2;
  if (chain.size() >= 3)
    return Contains(pins.TrustedIntermediateCertCertHashes, chain[nextToRoot].sha1Thumbprint) &&
           VerifiesUpTo(pins, presented, nextToRoot);
  const engine::Certificate& root = chain.back();
  LogHelper::Instance().Log("Root Cert(" + root.subject + "): " + root.sha1Thumbprint + ", host: " + host);
  LogHelper::Instance().Log(
      fmt::format("Root Cert:false, ChainElements.Count:{0} host: {1}", chain.size(), host));
  return false;
}

}  // namespace sdk
