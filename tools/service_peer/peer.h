#pragma once
// The service peer: a stand-in for the maker's servers that the game's online side talks to over real TLS on
// loopback. It keeps its accounts and seeded data in SQLite under a state folder, so a restarted peer finds
// them again; it makes its own certificate authority there on first start, and offers a set of chains that a
// test can meet on purpose (one listening port each). Tests steer it through control endpoints under
// "/_peer/" or through the same operations on this class: its clock, faults queued on a path, the request
// log and seeded records.
//
// It listens on 127.0.0.1 only and never sends a request anywhere.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace service_peer {

// The chains the peer presents, each on a port of its own. The leaves of all but `ForeignHost` and
// `PublicForeign` name the maker's hosts (the primary domain and every name below it).
enum class Chain {
  Pinned,         // a leaf signed by the peer's own root, the root the distribution pins
  Unpinned,       // a leaf signed by the public-like root: valid by the standard check, but not pinned
  Forged,         // a leaf not signed by the pinned root, presented with the pinned root appended after it
  Expired,        // a leaf under a root whose validity has ended; that root is not among the expired roots
  ForeignHost,    // a leaf for the foreign host, signed by the pinned root
  PublicForeign,  // a leaf for the foreign host under the public-like root, which a test adds as standard
                  // trust
  LeafSigned,     // a leaf signed by another leaf of the peer's root (no authority), then that leaf, then
                  // the root
  ClientOnly,     // a leaf of the peer's root whose only purpose is client authentication
};
inline constexpr Chain kAllChains[] = {Chain::Pinned,     Chain::Unpinned,    Chain::Forged,
                                       Chain::Expired,    Chain::ForeignHost, Chain::PublicForeign,
                                       Chain::LeafSigned, Chain::ClientOnly};

// "pinned", "unpinned", "forged", "expired", "foreignHost", "publicForeign", "leafSigned", "clientOnly":
// the names in peer.json.
std::string_view ChainName(Chain chain);

struct ChainInfo {
  Chain chain;
  int port = 0;                     // 127.0.0.1:port presents this chain
  std::filesystem::path chainFile;  // PEM, leaf first, exactly what the handshake presents
  std::filesystem::path rootFile;   // PEM of the root the chain claims to lead to
  std::string rootThumbprint;       // SHA-1 of that root, 40 upper-case hexadecimal digits
};

struct Options {
  std::filesystem::path stateDir;
  // The maker's primary domain; its leaves name it and "*." + it. Empty: the shared setting.
  std::string makerDomain;
  // Further maker hosts the leaves also name (with their subdomains), such as the test echo host.
  std::vector<std::string> extraMakerHosts;
  // The host of the foreign chains: a host that is none of the maker's.
  std::string foreignHost = "elsewhere.test";
  // The port of the plain HTTP listener, 0 for a free one. It serves the same endpoints without TLS.
  bool plainHttp = true;
  // At most this many requests are served at once; the rest wait for a free worker.
  int workers = 64;
  // Start writes peer.json, which says that the peer is ready. A program that sets up more that its clients
  // read (a distribution folder) says so itself, with Announce, once that is on the disk.
  bool announceOnStart = true;
  // Told each message that the peer mails, as the line it adds to the state folder's mail.txt.
  std::function<void(const std::string&)> onMail;
};

enum class Encoding { Identity, Gzip, Deflate };

// What the peer does to the next request(s) on one path instead of, or on top of, its normal answer. The
// fields combine: a delay, then a status with a body, compressed, for instance.
struct Fault {
  std::chrono::milliseconds delay{0};  // waits this long before it answers
  bool stallAfterHeaders = false;      // sends the headers, then nothing until the client gives up
  // Sends the headers and this many bytes of the body, then closes the connection.
  std::optional<size_t> cutAfterBytes;
  // Closes the connection without an answer. A client whose connection was reused retries such a request
  // once on a fresh connection, as libcurl does; `times = 2` meets the retry too.
  bool drop = false;
  std::optional<int> status;        // answers with this status ...
  std::optional<std::string> body;  // ... and this body, in place of the endpoint's
  std::string contentType = "application/json; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;  // added to the answer, such as "Retry-After"
  Encoding encoding = Encoding::Identity;                    // compresses the body and names the encoding
  // In place of the body, this many zero bytes as the encoding above sends them: a few megabytes of gzip
  // that inflate to gigabytes.
  std::optional<size_t> inflatesTo;
  // Sends the body a byte at a time, this long apart, so that no pause is ever as long as a time-out.
  std::chrono::milliseconds dripEvery{0};
  int times = 1;  // how many requests it hits
};

// One request as it arrived. Control requests under "/_peer/" are left out of the log.
struct RecordedRequest {
  std::string method;
  std::string path;                                          // without the query
  std::string query;                                         // without the "?"
  std::vector<std::pair<std::string, std::string>> headers;  // in arrival order, names as sent
  std::string body;                                          // decoded when it came compressed
  std::string chain;  // the name of the chain its port presents, or "http"

  // The first value of a header, matching its name without regard to case (as HTTP does), or nothing.
  std::optional<std::string> Header(std::string_view name) const;
};

class Store;
class Router;

class Peer {
 public:
  explicit Peer(Options options);
  ~Peer();  // stops
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // Makes the certificate authority and chains when the state folder has none, opens the state, listens on
  // every port and writes peer.json (unless told to wait for Announce). Throws std::runtime_error, saying
  // what, when any of it fails.
  void Start();
  // Writes peer.json whole, under its own name only once it is complete.
  void Announce();
  // Closes every listener and waits for the requests in progress, a stalled or delayed one included.
  void Stop();
  bool Running() const;

  // The port of the pinned chain, the one the distribution's connect redirect names.
  int Port() const;
  int HttpPort() const;  // 0 without a plain listener
  // The account pages over TLS, whose addresses the plain library cannot take; 0 without a plain listener.
  int PagesPort() const;
  const ChainInfo& ChainFor(Chain chain) const;
  std::filesystem::path CaFile() const;  // the pinned root, PEM
  std::string RootThumbprint() const;    // its SHA-1, 40 upper-case hexadecimal digits
  std::filesystem::path PublicCaFile() const;
  const std::string& MakerDomain() const;
  const Options& Settings() const;
  std::filesystem::path PeerJsonFile() const;  // written on Start or Announce
  // The peer's outbox: mail.txt in the state folder, one line per message it mailed, oldest first.
  std::filesystem::path MailFile() const;
  // Mails `link` (a path with its query, on this peer) to `to`: the link is written, reachable over the
  // plain listener, to the outbox and to onMail. Safe from any worker.
  void Mail(const std::string& to, const std::string& subject, const std::string& link);

  // The peer's clock, which every decision of its services reads (expiry, time answers). It runs on from
  // what it is set to.
  std::chrono::system_clock::time_point Now() const;
  void SetClock(std::chrono::system_clock::time_point now);
  void SetClockOffset(std::chrono::milliseconds offset);  // from the machine's clock

  // Faults queue per path (without the query) and are used up in order.
  void QueueFault(std::string path, Fault fault);
  // Besides those queued, each request to a path under one of the prefixes meets, at the given rate, one of
  // `kinds` chosen at random from the seed; a rate of 0 ends it. For soaks.
  void SetRandomFaults(double rate, std::vector<std::string> prefixes, std::vector<Fault> kinds,
                       uint64_t seed);
  void ClearFaults();

  std::vector<RecordedRequest> Requests() const;
  void ClearRequests();

  // Seeds records of a kind that a service area declared ("resolve", "function", and those later areas add),
  // from JSON text: one object or an array of them. Throws std::invalid_argument for an unknown kind or a
  // record the area refuses.
  void Seed(std::string_view kind, std::string_view json);

  // The state, for service areas and for tests that look at it.
  Store& State();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// Sells what the game's shop table holds, at its prices and stock: the table's file as the game packages it.
void SeedShopTable(Peer& peer, const std::filesystem::path& table);

}  // namespace service_peer
