#include "service_peer/peer.h"

#include <fmt/format.h>
#include <httplib.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "service_peer/certificates.h"
#include "service_peer/page_front.h"
#include "service_peer/router.h"
#include "service_peer/store.h"

namespace service_peer {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::system_clock;

// The maker's primary domain when the options name none. It lies under a name reserved for tests, so that a
// request which slipped past the connect redirect could never reach a real host.
constexpr std::string_view kDefaultMakerDomain = "duskmere.test";

// A stalled answer gives up after this long even when the client never hangs up, so that no test can hang on
// the peer for ever.
constexpr milliseconds kLongestStall{60'000};
// The most that a request's decoded body may hold.
constexpr size_t kMostBodyBytes = size_t{64} << 20;
// The request log is for tests, which read what they sent: the latest requests, each body as far as a test
// reads one, and no more in all.
constexpr size_t kMostLoggedRequests = 20'000;
constexpr size_t kMostLoggedBodyBytes = size_t{1} << 20;
constexpr size_t kMostLoggedBytes = size_t{32} << 20;
// The most that a request's header lines may hold in all, as a web server bounds them: the game's requests
// carry a few kilobytes.
constexpr size_t kMostHeaderBytes = size_t{64} << 10;
constexpr int kOtherWorkers = 4;

// Headers the HTTP library adds to a request on its own; the client never sent them.
bool AddedByLibrary(const std::string& name) {
  for (const char* added : {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"})
    if (strcasecmp(name.c_str(), added) == 0) return true;
  return false;
}

std::string Compress(const std::string& body, Encoding encoding) {
  z_stream stream{};
  // 15 window bits give the zlib wrapping that HTTP calls deflate; 16 more give gzip's.
  int windowBits = encoding == Encoding::Gzip ? 15 + 16 : 15;
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("service peer: cannot compress");
  std::string out(deflateBound(&stream, body.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  stream.avail_in = uInt(body.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("service peer: cannot compress");
  return out;
}

// `size` zero bytes as one gzip or zlib stream, made without compressing them all: a megabyte of zeros
// compressed from a fresh state with a full flush comes out the same each time, and such pieces follow one
// another in any number. Identity sends the zeros as they are.
std::string InflatingBody(size_t size, Encoding encoding) {
  if (encoding == Encoding::Identity) return std::string(size, '\0');
  constexpr size_t kPiece = size_t{1} << 20;
  auto rawPiece = [](size_t length) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("service peer: cannot compress");
    const std::string zeros(length, '\0');
    std::string out(deflateBound(&stream, length) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = uInt(length);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FULL_FLUSH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
  };
  const std::string whole = rawPiece(kPiece);
  const std::string rest = size % kPiece ? rawPiece(size % kPiece) : "";
  std::string out = encoding == Encoding::Gzip ? std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10)
                                               : std::string("\x78\xda", 2);
  out.reserve(out.size() + whole.size() * (size / kPiece) + rest.size() + 10);
  for (size_t i = 0; i < size / kPiece; ++i) out += whole;
  out += rest;
  out += std::string("\x03\0", 2);  // an empty last block
  const std::string piece(kPiece, '\0');
  auto add = [&out](uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) out += char((value >> (bigEndian ? 24 - 8 * i : 8 * i)) & 0xff);
  };
  if (encoding == Encoding::Gzip) {
    const uLong pieceCrc = crc32(0, reinterpret_cast<const Bytef*>(piece.data()), uInt(kPiece));
    uLong crc = crc32(0, nullptr, 0);
    for (size_t i = 0; i < size / kPiece; ++i) crc = crc32_combine(crc, pieceCrc, kPiece);
    crc = crc32_combine(crc, crc32(0, reinterpret_cast<const Bytef*>(piece.data()), uInt(size % kPiece)),
                        z_off_t(size % kPiece));
    add(uint32_t(crc), false);
    add(uint32_t(size), false);
  } else {
    const uLong pieceSum = adler32(1, reinterpret_cast<const Bytef*>(piece.data()), uInt(kPiece));
    uLong sum = adler32(0, nullptr, 0);
    for (size_t i = 0; i < size / kPiece; ++i) sum = adler32_combine(sum, pieceSum, kPiece);
    sum = adler32_combine(sum, adler32(1, reinterpret_cast<const Bytef*>(piece.data()), uInt(size % kPiece)),
                          z_off_t(size % kPiece));
    add(uint32_t(sum), true);
  }
  return out;
}

int LocalPort(int socket, bool peer) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  int result = peer ? getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length)
                    : getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  if (result != 0 || address.ss_family != AF_INET) return -1;
  return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

// The socket a request came on: the TLS session knows it; for plain HTTP it is the one whose two ends are the
// request's ports.
constexpr int kHighestDescriptor = 4096;

int ConnectionSocket(const httplib::Request& request) {
  if (request.ssl) return SSL_get_fd(request.ssl);
  for (int descriptor = 3; descriptor < kHighestDescriptor; ++descriptor)
    if (LocalPort(descriptor, false) == request.local_port &&
        LocalPort(descriptor, true) == request.remote_port)
      return descriptor;
  return -1;
}

// Hangs up every connection that a client holds to one of the ports. Told to stop, the HTTP library still
// lets a connection kept for its client's next request sit idle for the whole keep-alive time, five seconds,
// before its threads end; each test that started a peer waited that long at its end. Only accepted
// connections are ended: a socket whose own end is on one of the ports and that has a far end. Only their
// reading half is shut, so that a reply being written goes out whole and its connection ends after it, as
// an idle one does at once.
void HangUpConnectionsTo(const std::vector<int>& ports) {
  for (int descriptor = 3; descriptor < kHighestDescriptor; ++descriptor) {
    const int local = LocalPort(descriptor, false);
    if (local > 0 && std::ranges::find(ports, local) != ports.end() && LocalPort(descriptor, true) > 0)
      shutdown(descriptor, SHUT_RD);
  }
}

bool ClientHungUp(int socket) {
  if (socket < 0) return false;
  pollfd watch{.fd = socket, .events = POLLRDHUP};
  return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

void Canonicalise(std::string& host) {
  for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (!host.empty() && host.back() == '.') host.pop_back();
}

// Whether nothing listens on the port. The HTTP library binds with SO_REUSEPORT, which would let two peers
// share a port, so the test binds a plain socket that allows only a TIME_WAIT's leftovers.
bool PortIsFree(int port) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return false;
  const int reuse = 1;
  setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool free = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return free;
}

// A port of its own for a listener, below the range from which the system draws the local ports of outgoing
// connections. A port from that range, left for a moment while the peer restarts, is soon a busy machine's
// source port of some connection, and the restarted peer could not come back on it: its clients, sent to the
// port it had, would reach nothing. Nothing when none is free there.
std::optional<int> PortBelowTheLocalRange(httplib::Server& server) {
  int low = 32768;
  if (std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range"); range) range >> low;
  constexpr int kLowest = 10000;
  if (low <= kLowest + 1) return std::nullopt;
  std::mt19937 draw(std::random_device{}());
  std::uniform_int_distribution<int> ports(kLowest, low - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int port = ports(draw);
    if (PortIsFree(port) && server.bind_to_port("127.0.0.1", port)) return port;
  }
  return std::nullopt;
}

struct Listener {
  std::string chain;  // as RecordedRequest::chain names it
  std::unique_ptr<httplib::Server> server;
  int port = 0;
  std::thread thread;
};

}  // namespace

std::string_view ChainName(Chain chain) {
  switch (chain) {
    case Chain::Pinned: return "pinned";
    case Chain::Unpinned: return "unpinned";
    case Chain::Forged: return "forged";
    case Chain::Expired: return "expired";
    case Chain::ForeignHost: return "foreignHost";
    case Chain::PublicForeign: return "publicForeign";
    case Chain::LeafSigned: return "leafSigned";
    case Chain::ClientOnly: return "clientOnly";
  }
  return "unknown";
}

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  return std::nullopt;
}

struct Peer::Impl {
  Peer& self;
  Options options;
  std::unique_ptr<Store> store;
  Router router;
  CertificateFiles certificates;
  std::vector<ChainInfo> chains;  // in the order of Chain
  std::vector<Listener> listeners;
  int httpPort = 0;
  std::unique_ptr<PageFront> pageFront;
  std::string rootThumbprint;
  std::mutex mailMutex;

  std::atomic<bool> running = false;
  std::atomic<std::int64_t> clockOffsetMs = 0;

  mutable std::mutex mutex;  // guards what follows
  std::condition_variable stopped;
  bool stopping = false;
  std::map<std::string, std::deque<Fault>> faults;
  double randomRate = 0;
  std::vector<std::string> randomPrefixes;
  std::vector<Fault> randomKinds;
  std::mt19937_64 randomDraws;
  std::deque<RecordedRequest> log;
  size_t loggedBytes = 0;  // of the bodies, queries and headers in the log

  Impl(Peer& self, Options options) : self(self), options(std::move(options)) {
    if (this->options.makerDomain.empty()) this->options.makerDomain = kDefaultMakerDomain;
    // Host names are written in ASCII lower case without a trailing dot, as clients compare them.
    Canonicalise(this->options.makerDomain);
    for (std::string& host : this->options.extraMakerHosts) Canonicalise(host);
    Canonicalise(this->options.foreignHost);
    AddAreas(router);
  }

  // Waits, unless the peer stops first; answers false then.
  bool Wait(milliseconds time) {
    std::unique_lock lock(mutex);
    return !stopped.wait_for(lock, time, [this] { return stopping; });
  }

  std::optional<Fault> TakeFault(const std::string& path) {
    std::lock_guard lock(mutex);
    auto queued = faults.find(path);
    if (queued == faults.end() || queued->second.empty()) return RandomFault(path);
    Fault fault = queued->second.front();
    if (--queued->second.front().times == 0) queued->second.pop_front();
    return fault;
  }

  // Under the mutex.
  std::optional<Fault> RandomFault(const std::string& path) {
    if (randomRate <= 0 || randomKinds.empty()) return std::nullopt;
    if (std::none_of(randomPrefixes.begin(), randomPrefixes.end(),
                     [&](const std::string& prefix) { return path.starts_with(prefix); }))
      return std::nullopt;
    if (std::uniform_real_distribution<double>(0, 1)(randomDraws) >= randomRate) return std::nullopt;
    return randomKinds[std::uniform_int_distribution<size_t>(0, randomKinds.size() - 1)(randomDraws)];
  }

  Call MakeCall(const httplib::Request& request) {
    Call call{
        .peer = self, .store = *store, .method = request.method, .path = request.path, .body = request.body};
    for (const auto& [name, value] : request.headers)
      if (!AddedByLibrary(name)) call.headers.emplace_back(name, value);
    for (const auto& [name, value] : request.params) call.query.emplace_back(name, value);
    return call;
  }

  void Record(const httplib::Request& request, const Call& call, const std::string& chain) {
    size_t question = request.target.find('?');
    RecordedRequest recorded{
        .method = call.method,
        .path = call.path,
        .query = question == std::string::npos ? "" : request.target.substr(question + 1),
        .headers = call.headers,
        .body = call.body.substr(0, kMostLoggedBodyBytes),
        .chain = chain,
    };
    std::lock_guard lock(mutex);
    loggedBytes += LoggedBytes(recorded);
    log.push_back(std::move(recorded));
    while (log.size() > kMostLoggedRequests || (loggedBytes > kMostLoggedBytes && log.size() > 1)) {
      loggedBytes -= LoggedBytes(log.front());
      log.pop_front();
    }
  }

  static size_t LoggedBytes(const RecordedRequest& recorded) {
    size_t bytes = recorded.body.size() + recorded.query.size();
    for (const auto& [name, value] : recorded.headers) bytes += name.size() + value.size();
    return bytes;
  }

  // Sends the headers, then nothing, until the client hangs up or the peer stops.
  void Stall(int socket) {
    auto until = std::chrono::steady_clock::now() + kLongestStall;
    while (std::chrono::steady_clock::now() < until && !ClientHungUp(socket))
      if (!Wait(milliseconds(20))) return;
  }

  // Answers 431 where the request's header lines are past their bound: such a request is neither served
  // nor logged, so that its headers are gone with it.
  static bool RefusedForItsHeaders(const httplib::Request& request, httplib::Response& response) {
    size_t bytes = 0;
    for (const auto& [name, value] : request.headers) bytes += name.size() + value.size() + 4;
    if (bytes <= kMostHeaderBytes) return false;
    const Reply refused = ErrorReply(431, kInvalidInput, "the header lines are larger than 64 KB");
    response.status = refused.status;
    response.set_header("Connection", "close");
    response.set_content(refused.body, refused.contentType);
    return true;
  }

  void Serve(const httplib::Request& request, httplib::Response& response, const std::string& chain) {
    if (RefusedForItsHeaders(request, response)) return;
    Call call = MakeCall(request);
    if (call.path.starts_with("/_peer/")) return Send(router.Dispatch(call), request, response, nullptr);
    Record(request, call, chain);
    std::optional<Fault> fault = TakeFault(call.path);
    if (!fault) return Send(router.Dispatch(call), request, response, nullptr);

    if (fault->delay.count() > 0 && !Wait(fault->delay)) return;
    if (fault->drop) {
      // Both ways shut, the client reads the end of the stream where its answer should be.
      int socket = ConnectionSocket(request);
      if (socket >= 0) shutdown(socket, SHUT_RDWR);
      response.status = 500;
      return;
    }
    Reply reply;
    if (fault->status || fault->body) {
      reply = {.status = fault->status.value_or(200),
               .body = fault->body.value_or(""),
               .contentType = fault->contentType};
    } else {
      reply = router.Dispatch(call);
    }
    for (const auto& header : fault->headers) reply.headers.push_back(header);
    if (fault->inflatesTo) {
      reply.body = InflatingBody(*fault->inflatesTo, fault->encoding);
      if (fault->encoding != Encoding::Identity)
        reply.headers.emplace_back("Content-Encoding",
                                   fault->encoding == Encoding::Gzip ? "gzip" : "deflate");
    } else if (fault->encoding != Encoding::Identity) {
      reply.body = Compress(reply.body, fault->encoding);
      reply.headers.emplace_back("Content-Encoding", fault->encoding == Encoding::Gzip ? "gzip" : "deflate");
    }
    Send(reply, request, response, &*fault);
  }

  // Answers through a content provider of known length: the HTTP library compresses such answers never, so
  // a body goes out exactly as the endpoint or the fault made it.
  void Send(const Reply& reply, const httplib::Request& request, httplib::Response& response,
            const Fault* fault) {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.headers.emplace(name, value);
    bool stall = fault && fault->stallAfterHeaders;
    std::optional<size_t> cut = fault ? fault->cutAfterBytes : std::nullopt;
    const milliseconds drip = fault ? fault->dripEvery : milliseconds(0);
    if (reply.body.empty() && !stall) return response.set_content("", reply.contentType);
    auto body = std::make_shared<std::string>(reply.body);
    int socket = stall || drip.count() > 0 ? ConnectionSocket(request) : -1;
    response.set_content_provider(
        std::max<size_t>(body->size(), 1), reply.contentType,
        [this, body, stall, socket, cut, drip](size_t offset, size_t length, httplib::DataSink& sink) {
          if (stall) {
            Stall(socket);
            return false;
          }
          if (drip.count() > 0) {
            if (offset > 0 && (!Wait(drip) || ClientHungUp(socket))) return false;
            length = 1;
          }
          size_t end = std::min(offset + length, body->size());
          if (cut) end = std::min(end, *cut);
          if (end > offset) sink.write(body->data() + offset, end - offset);
          return !cut || end < *cut;
        });
  }

  // The ports of the last start on this state folder, by listener, so that a restarted peer comes back where
  // a running game still looks for it.
  Json KeptPorts() const {
    std::ifstream in(options.stateDir / "ports.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json kept = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    return kept.is_object() ? kept : Json::object();
  }

  void KeepPorts() const {
    Json ports = Json::object();
    for (const Listener& listener : listeners) ports[listener.chain] = listener.port;
    if (pageFront) ports["pages"] = pageFront->Port();
    std::ofstream(options.stateDir / "ports.json", std::ios::trunc) << ports.dump() << '\n';
  }

  void Listen(std::string chain, std::unique_ptr<httplib::Server> server, int workers) {
    if (!server->is_valid()) throw std::runtime_error("service peer: cannot set up TLS for " + chain);
    server->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    server->set_keep_alive_max_count(1000);
    // An answer's headers and body go out as two writes; without this the second waits for the client's
    // delayed acknowledgement, some 40 ms, and every request on a kept connection costs that.
    server->set_tcp_nodelay(true);
    server->set_payload_max_length(kMostBodyBytes);
    auto handler = [this, chain](const httplib::Request& request, httplib::Response& response) {
      Serve(request, response, chain);
    };
    server->Get(".*", handler);
    // Every body is read here, as it arrives, and bounded as it is decoded: the HTTP library bounds only a
    // body that gives its length, and neither one sent in chunks nor what a compressed one inflates to. A
    // form is read as it came: the library's own form parser refuses a body that opens with a line break
    // before its first boundary, as the kit's uploads do, and it reads raw bytes only for a request that
    // does not call itself a form, so the type is hidden from it while the body is read.
    auto reading = [this, chain](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
      if (RefusedForItsHeaders(request, response)) return;
      httplib::Request whole = request;
      auto& headers = const_cast<httplib::Request&>(request).headers;
      auto type = headers.find("Content-Type");
      if (type != headers.end()) type->second = "application/octet-stream";
      bool tooLarge = false;
      const bool read = reader([&whole, &tooLarge](const char* data, size_t length) {
        if (length > kMostBodyBytes - whole.body.size()) {
          tooLarge = true;
          return false;
        }
        whole.body.append(data, length);
        return true;
      });
      if (!read) {
        const Reply refused = tooLarge ? ErrorReply(413, kInvalidInput, "the body is larger than 64 MB")
                                       : ErrorReply(400, kInvalidInput, "the body could not be read");
        response.status = refused.status;
        response.set_header("Connection", "close");
        return response.set_content(refused.body, refused.contentType);
      }
      Serve(whole, response, chain);
    };
    server->Post(".*", reading);
    server->Put(".*", reading);
    server->Patch(".*", reading);
    server->Delete(".*", reading);
    server->Options(".*", handler);
    server->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
          Reply reply = ErrorReply(500, kInternalError, "the peer failed");
          response.status = reply.status;
          response.set_content(reply.body, reply.contentType);
        });
    const Json kept = KeptPorts();
    int port = 0;
    if (kept.contains(chain) && kept[chain].is_number_integer() && PortIsFree(kept[chain].get<int>()) &&
        server->bind_to_port("127.0.0.1", kept[chain].get<int>()))
      port = kept[chain].get<int>();
    if (port <= 0) port = PortBelowTheLocalRange(*server).value_or(0);
    if (port <= 0) port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("service peer: cannot listen on 127.0.0.1");
    Listener& listener =
        listeners.emplace_back(Listener{.chain = std::move(chain), .server = std::move(server)});
    listener.port = port;
    listener.thread = std::thread([server = listener.server.get()] { server->listen_after_bind(); });
  }

  static std::unique_ptr<httplib::Server> TlsServer(const fs::path& chainFile) {
    fs::path keyFile = fs::path(chainFile).replace_extension(".key");
    return std::make_unique<httplib::SSLServer>([chainFile, keyFile](SSL_CTX& context) {
      SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION);
      return SSL_CTX_use_certificate_chain_file(&context, chainFile.c_str()) == 1 &&
             SSL_CTX_use_PrivateKey_file(&context, keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
             SSL_CTX_check_private_key(&context) == 1;
    });
  }

  const fs::path& ChainFile(Chain chain) const {
    switch (chain) {
      case Chain::Pinned: return certificates.pinned;
      case Chain::Unpinned: return certificates.unpinned;
      case Chain::Forged: return certificates.forged;
      case Chain::Expired: return certificates.expired;
      case Chain::ForeignHost: return certificates.foreignHost;
      case Chain::PublicForeign: return certificates.publicForeign;
      case Chain::LeafSigned: return certificates.leafSigned;
      case Chain::ClientOnly: return certificates.clientOnly;
    }
    throw std::logic_error("unknown chain");
  }

  const fs::path& RootFile(Chain chain) const {
    switch (chain) {
      case Chain::Unpinned:
      case Chain::PublicForeign: return certificates.publicRoot;
      case Chain::Expired: return certificates.retiredRoot;
      default: return certificates.root;
    }
  }

  void WritePeerJson() const {
    Json chainsJson = Json::object();
    for (const ChainInfo& info : chains) {
      chainsJson[std::string(ChainName(info.chain))] = {{"port", info.port},
                                                        {"chainFile", info.chainFile.string()},
                                                        {"rootFile", info.rootFile.string()},
                                                        {"rootThumbprint", info.rootThumbprint}};
    }
    Json hosts = Json::array({options.makerDomain});
    for (const std::string& extra : options.extraMakerHosts) hosts.push_back(extra);
    Json json = {
        {"port", chains.front().port},
        {"thumbprint", rootThumbprint},
        {"caFile", certificates.root.string()},
        {"httpPort", httpPort},
        {"pagesPort", pageFront ? pageFront->Port() : 0},
        {"makerHosts", hosts},
        {"foreignHost", options.foreignHost},
        {"publicCaFile", certificates.publicRoot.string()},
        {"chains", chainsJson},
    };
    fs::path file = options.stateDir / "peer.json";
    fs::path temporary = options.stateDir / "peer.json.new";
    {
      std::ofstream out(temporary, std::ios::trunc);
      out << json.dump(2) << '\n';
      if (!out.flush()) throw std::runtime_error("service peer: cannot write " + file.string());
    }
    fs::rename(temporary, file);
  }

  void Start() {
    if (running) return;
    if (options.stateDir.empty()) throw std::runtime_error("service peer: no state folder");
    fs::create_directories(options.stateDir);
    std::vector<std::string> makerHosts = {options.makerDomain};
    makerHosts.insert(makerHosts.end(), options.extraMakerHosts.begin(), options.extraMakerHosts.end());
    certificates = MakeCertificates(options.stateDir / "ca",
                                    {.makerHosts = makerHosts, .foreignHost = options.foreignHost});
    rootThumbprint = Thumbprint(certificates.root);
    store = std::make_unique<Store>(options.stateDir / "peer.sqlite");
    for (const std::string& schema : router.Schemas()) store->ExecuteScript(schema);
    {
      std::lock_guard lock(mutex);
      stopping = false;
    }
    try {
      chains.clear();
      for (Chain chain : kAllChains) {
        Listen(std::string(ChainName(chain)), TlsServer(ChainFile(chain)),
               chain == Chain::Pinned ? options.workers : kOtherWorkers);
        chains.push_back({.chain = chain,
                          .port = listeners.back().port,
                          .chainFile = ChainFile(chain),
                          .rootFile = RootFile(chain),
                          .rootThumbprint = Thumbprint(RootFile(chain))});
      }
      if (options.plainHttp) {
        Listen("http", std::make_unique<httplib::Server>(), kOtherWorkers);
        httpPort = listeners.back().port;
        const Json kept = KeptPorts();
        pageFront = std::make_unique<PageFront>(
            certificates.pages, fs::path(certificates.pages).replace_extension(".key"), httpPort,
            kept.contains("pages") && kept["pages"].is_number_integer() ? kept["pages"].get<int>() : 0);
      }
      for (Listener& listener : listeners) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!listener.server->is_running() && std::chrono::steady_clock::now() < deadline)
          std::this_thread::sleep_for(milliseconds(1));
        if (!listener.server->is_running())
          throw std::runtime_error("service peer: a listener did not start");
      }
      running = true;
      KeepPorts();
      if (options.announceOnStart) WritePeerJson();
    } catch (...) {
      Stop();
      throw;
    }
  }

  void Stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    stopped.notify_all();
    std::vector<int> ports;
    for (Listener& listener : listeners) {
      listener.server->stop();
      ports.push_back(listener.port);
    }
    if (pageFront) ports.push_back(pageFront->Port());
    HangUpConnectionsTo(ports);
    pageFront.reset();
    for (Listener& listener : listeners)
      if (listener.thread.joinable()) listener.thread.join();
    listeners.clear();
    store.reset();
    running = false;
  }
};

Peer::Peer(Options options) : impl(std::make_unique<Impl>(*this, std::move(options))) {}

Peer::~Peer() { Stop(); }

void Peer::Start() { impl->Start(); }
void Peer::Stop() { impl->Stop(); }
void Peer::Announce() {
  if (!impl->running) throw std::logic_error("the service peer has not started");
  impl->WritePeerJson();
}
bool Peer::Running() const { return impl->running; }

int Peer::Port() const { return ChainFor(Chain::Pinned).port; }
int Peer::HttpPort() const { return impl->httpPort; }
int Peer::PagesPort() const { return impl->pageFront ? impl->pageFront->Port() : 0; }

const ChainInfo& Peer::ChainFor(Chain chain) const {
  for (const ChainInfo& info : impl->chains)
    if (info.chain == chain) return info;
  throw std::logic_error("the service peer has not started");
}

fs::path Peer::CaFile() const { return impl->certificates.root; }
std::string Peer::RootThumbprint() const { return impl->rootThumbprint; }
fs::path Peer::PublicCaFile() const { return impl->certificates.publicRoot; }
const std::string& Peer::MakerDomain() const { return impl->options.makerDomain; }
const Options& Peer::Settings() const { return impl->options; }
fs::path Peer::PeerJsonFile() const { return impl->options.stateDir / "peer.json"; }
fs::path Peer::MailFile() const { return impl->options.stateDir / "mail.txt"; }

void Peer::Mail(const std::string& to, const std::string& subject, const std::string& link) {
  const std::string line = fmt::format("to {}: {}: http://127.0.0.1:{}{}", to, subject, impl->httpPort, link);
  {
    const std::lock_guard lock(impl->mailMutex);
    std::ofstream(MailFile(), std::ios::app) << line << '\n';
  }
  if (impl->options.onMail) impl->options.onMail(line);
}

system_clock::time_point Peer::Now() const {
  return system_clock::now() + milliseconds(impl->clockOffsetMs.load());
}

void Peer::SetClock(system_clock::time_point now) {
  SetClockOffset(std::chrono::duration_cast<milliseconds>(now - system_clock::now()));
}

void Peer::SetClockOffset(milliseconds offset) { impl->clockOffsetMs = offset.count(); }

void Peer::SetRandomFaults(double rate, std::vector<std::string> prefixes, std::vector<Fault> kinds,
                           uint64_t seed) {
  std::lock_guard lock(impl->mutex);
  impl->randomRate = rate;
  impl->randomPrefixes = std::move(prefixes);
  impl->randomKinds = std::move(kinds);
  impl->randomDraws.seed(seed);
}

void Peer::QueueFault(std::string path, Fault fault) {
  if (fault.times < 1) return;
  std::lock_guard lock(impl->mutex);
  impl->faults[std::move(path)].push_back(std::move(fault));
}

void Peer::ClearFaults() {
  std::lock_guard lock(impl->mutex);
  impl->faults.clear();
}

std::vector<RecordedRequest> Peer::Requests() const {
  std::lock_guard lock(impl->mutex);
  return {impl->log.begin(), impl->log.end()};
}

void Peer::ClearRequests() {
  std::lock_guard lock(impl->mutex);
  impl->log.clear();
  impl->loggedBytes = 0;
}

void Peer::Seed(std::string_view kind, std::string_view json) {
  Json records = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (records.is_discarded()) throw std::invalid_argument("seeded records are not JSON");
  impl->router.Seed(State(), kind, records);
}

Store& Peer::State() {
  if (!impl->store) throw std::logic_error("the service peer has not started");
  return *impl->store;
}

}  // namespace service_peer
