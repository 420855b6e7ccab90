#pragma once
// Bare libcurl requests to the peer, so that its tests see the wire as any client would.

#include <string>
#include <utility>
#include <vector>

namespace service_peer {

struct FetchRequest {
  std::string url;  // such as "https://api.duskmere.test/Time/UtcNow"
  std::string method = "GET";
  std::string body;
  std::vector<std::string> headers;  // "Name: value"
  std::string caFile;                // trust for the check; empty checks nothing
  int port = 0;                      // the connection goes to 127.0.0.1:port whatever the URL's host
  bool decode = false;               // asks for gzip and deflate and decodes the answer
  long timeoutMs = 5000;
  bool chainInfo = false;  // collects the chain the server presented
};

struct FetchAnswer {
  int code = 0;  // CURLcode
  long status = 0;
  long verifyResult = 0;  // OpenSSL's X509_V_ERR_... of the check, 0 when it passed or never ran
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::string> chain;  // PEM of each certificate presented, leaf first (with chainInfo)
  double seconds = 0;

  const std::string* Header(std::string_view name) const;
};

FetchAnswer Fetch(const FetchRequest& request);

// OpenSSL's standard check of a presented chain (leaf first) for `host` against the roots in `trustFile`:
// X509_V_OK, or the X509_V_ERR_... that refuses it.
int VerifyChain(const std::vector<std::string>& chain, const std::string& trustFile, const std::string& host);

// SHA-1 of a PEM certificate, 40 upper-case hexadecimal digits.
std::string PemThumbprint(const std::string& pem);

}  // namespace service_peer
