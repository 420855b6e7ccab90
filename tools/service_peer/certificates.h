#pragma once
// The peer's certificate authority and the chains it presents, all kept as PEM files in one folder.

#include <filesystem>
#include <string>
#include <vector>

namespace service_peer {

struct CertificateNames {
  std::vector<std::string> makerHosts;  // each named by the maker leaves as itself and "*." + itself
  std::string foreignHost;
};

struct CertificateFiles {
  std::filesystem::path root, publicRoot, retiredRoot;  // PEM, one certificate each
  // Leaf first, then the root it claims; the key of the leaf beside it, with ".key" for ".pem".
  std::filesystem::path pinned, unpinned, forged, expired, foreignHost, publicForeign;
  // A maker leaf signed by another leaf of the root's, presented with that leaf and the root after it; a
  // maker leaf of the root's for client authentication alone.
  std::filesystem::path leafSigned, clientOnly;
  // The account pages' front: the maker's names and "localhost", which a browser on this machine reaches
  // without a connect redirect. Signed by the peer's root.
  std::filesystem::path pages;
};

// Makes the roots that the folder lacks (they are kept, since distributions pin them) and every leaf anew,
// so that leaves follow the names and never run out of date. Throws std::runtime_error.
CertificateFiles MakeCertificates(const std::filesystem::path& folder, const CertificateNames& names);

// The SHA-1 of the first certificate of a PEM file, as 40 upper-case hexadecimal digits.
std::string Thumbprint(const std::filesystem::path& pemFile);

}  // namespace service_peer
