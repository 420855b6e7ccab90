/*
 * Terminates TLS for browsers and relays each request as plain HTTP to a port on loopback. The
 * constructor loads the certificate, binds the listener and starts the acceptor thread; Accept
 * then gives each connection a thread of its own running Serve. Serve reads the head and body, has
 * MendHead rewrite the head, and streams the answer back until the upstream closes. The connection
 * threads share the TLS context, so the destructor joins the acceptor first, then the connections,
 * and frees the context last.
 */
#include "service_peer/page_front.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace service_peer {
namespace {

constexpr size_t kMaxHead = 64 * 1024;
constexpr size_t kMaxBody = 4 * 1024 * 1024;

// The limit holds for each blocking call, not for the whole exchange: a side that stays silent for
// 10 seconds makes the call fail, which ends Serve's loops and lets the destructor's joins return.
void SetTimeouts(int socket) {
  timeval timeout{.tv_sec = 10, .tv_usec = 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

// The request line's target with every "?" after the first escaped, and every "=" after the first of its
// parameter, so that the library reads a parameter's value whole.
std::string MendHead(const std::string& head) {
  // The head must hold at least one line break; Serve passes it up to and including the blank
  // line.
  const size_t lineEnd = head.find("\r\n");
  std::string line = head.substr(0, lineEnd);
  // The target lies between the first and the last space. With a single space both searches give
  // the same position, and the line passes unchanged.
  const size_t targetStart = line.find(' ');
  const size_t targetEnd = line.rfind(' ');
  if (targetStart != std::string::npos && targetEnd > targetStart) {
    std::string target = line.substr(targetStart + 1, targetEnd - targetStart - 1);
    const size_t query = target.find('?');
    if (query != std::string::npos) {
      std::string mended = target.substr(0, query + 1);
      // True once the current parameter has had its "=", and cleared by "&". So
      // "/a?to=/b?id=7&x=1" becomes "/a?to=/b%3Fid%3D7&x=1": the "=" after "id" belongs to the
      // value of "to", while the one after "x" opens a new value.
      bool valueStarted = false;
      for (const char c : target.substr(query + 1)) {
        if (c == '&') valueStarted = false;
        if (c == '?') {
          mended += "%3F";
        } else if (c == '=' && valueStarted) {
          mended += "%3D";
        } else {
          mended += c;
          valueStarted = valueStarted || c == '=';
        }
      }
      target = mended;
    }
    line = line.substr(0, targetStart + 1) + target + line.substr(targetEnd);
  }
  // One request per connection: the answer ends with the connection.
  std::string rest;
  size_t at = lineEnd + 2;
  while (at < head.size()) {
    const size_t end = head.find("\r\n", at);
    const std::string header = head.substr(at, end - at);
    at = end + 2;
    if (header.empty()) break;
    // The browser's own wish, often keep-alive, is dropped so that it can't contradict the "close"
    // added below.
    if (strncasecmp(header.c_str(), "connection:", 11) == 0) continue;
    rest += header + "\r\n";
  }
  return line + "\r\n" + rest + "Connection: close\r\n\r\n";
}

// The search starts at the first line break, so the request line is never taken for a header.
// Without the header the result is 0, and Serve waits for no body.
size_t ContentLength(const std::string& head) {
  size_t at = 0;
  while ((at = head.find("\r\n", at)) != std::string::npos) {
    at += 2;
    if (strncasecmp(head.c_str() + at, "content-length:", 15) == 0) {
      return std::strtoull(head.c_str() + at + 15, nullptr, 10);
    }
  }
  return 0;
}

bool SendAll(int socket, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
    // connection into an error return; otherwise SIGPIPE would end the whole process.
    const ssize_t n = send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Runs on the connection's own thread and owns the client socket. A failed handshake or an
// incomplete head ends the connection without an answer.
void Serve(SSL_CTX* context, int client, int upstreamPort) {
  SetTimeouts(client);
  SSL* ssl = SSL_new(context);
  SSL_set_fd(ssl, client);
  std::string request;
  if (SSL_accept(ssl) == 1) {
    char buffer[16384];
    size_t headEnd = std::string::npos;
    // The size is checked before each read, so the head may pass the limit by up to one buffer.
    // The whole text is searched each time because the blank line may be split between two reads.
    while (headEnd == std::string::npos && request.size() < kMaxHead) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
      headEnd = request.find("\r\n\r\n");
    }
    if (headEnd != std::string::npos) {
      const std::string head = request.substr(0, headEnd + 4);
      const size_t length = std::min(ContentLength(head), kMaxBody);
      // The last read may have brought the start of the body along with the head.
      std::string body = request.substr(headEnd + 4);
      while (body.size() < length) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) break;
        body.append(buffer, static_cast<size_t>(n));
      }
      const int upstream = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(upstreamPort))};
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      SetTimeouts(upstream);
      if (connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          SendAll(upstream, MendHead(head) + body)) {
        ssize_t n = 0;
        // Ends when the upstream closes, which the "Connection: close" from MendHead asks for; on
        // a connection kept open, it would wait for the time-out.
        while ((n = recv(upstream, buffer, sizeof buffer, 0)) > 0) {
          if (SSL_write(ssl, buffer, static_cast<int>(n)) <= 0) break;
        }
      }
      close(upstream);
    }
    SSL_shutdown(ssl);
  }
  SSL_free(ssl);
  // SSL_free leaves a descriptor set by SSL_set_fd open, so it is closed here.
  close(client);
}

}  // namespace

struct PageFront::Impl {
  SSL_CTX* context = nullptr;
  int listener = -1;
  int port = 0;
  int upstreamPort = 0;
  std::atomic<bool> stopping = false;
  std::thread acceptor;
  // Held while Accept appends to the connections. The destructor walks them without it, having
  // joined the acceptor, their only writer.
  std::mutex lock;
  std::vector<std::thread> connections;

  void Accept() {
    while (!stopping) {
      pollfd ready{.fd = listener, .events = POLLIN};
      // Waking every 100 milliseconds lets the loop notice the stop flag when no browser connects.
      if (poll(&ready, 1, 100) <= 0) continue;
      const int client = accept(listener, nullptr, nullptr);
      if (client < 0) continue;
      std::lock_guard locked(lock);
      connections.emplace_back([this, client] { Serve(context, client, upstreamPort); });
    }
  }
};

PageFront::PageFront(const std::filesystem::path& chainFile, const std::filesystem::path& keyFile,
                     int upstreamPort, int port)
    : impl(std::make_unique<Impl>()) {
  impl->upstreamPort = upstreamPort;
  impl->context = SSL_CTX_new(TLS_server_method());
  SSL_CTX_set_min_proto_version(impl->context, TLS1_2_VERSION);
  // The chain file must have the leaf first, as this call takes the first certificate for the
  // server's own.
  if (SSL_CTX_use_certificate_chain_file(impl->context, chainFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(impl->context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
    // A constructor that throws gets no destructor call, so each failure path releases by hand
    // what was made so far.
    SSL_CTX_free(impl->context);
    throw std::runtime_error("service peer: the page front has no certificate");
  }
  impl->listener = socket(AF_INET, SOCK_STREAM, 0);
  const int reuse = 1;
  // Lets a restarted peer take the same port again while old connections still linger in
  // TIME_WAIT.
  setsockopt(impl->listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bool bound = bind(impl->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (!bound && port != 0) {
    // Port 0 has the system choose a free one; getsockname then reads the choice back, so Port()
    // may differ from the port asked for.
    address.sin_port = 0;
    bound = bind(impl->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  if (!bound || listen(impl->listener, 64) != 0 ||
      getsockname(impl->listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(impl->listener);
    SSL_CTX_free(impl->context);
    throw std::runtime_error("service peer: the page front cannot listen");
  }
  impl->port = ntohs(address.sin_port);
  // Started last, since the thread reads the listener, context and upstream port at once. It
  // captures the Impl itself, whose address stays fixed on the heap.
  impl->acceptor = std::thread([impl = impl.get()] { impl->Accept(); });
}

PageFront::~PageFront() {
  // The acceptor is joined before the listener closes, so it never polls a closed descriptor, and
  // no connection can be added during the joins that follow.
  impl->stopping = true;
  impl->acceptor.join();
  close(impl->listener);
  // Each connection ends by itself within its socket time-outs, or at once once the peer has hung it up.
  for (std::thread& connection : impl->connections) connection.join();
  SSL_CTX_free(impl->context);
}

int PageFront::Port() const { return impl->port; }

}  // namespace service_peer
