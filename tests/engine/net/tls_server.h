// A real HTTPS server on loopback for the network tests, with certificates made for the run: a root that
// the client is told to trust, and a stranger's root that it is not.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/files.h"

namespace httplib {
class Server;
}

namespace engine::nettest {

// A leaf for localhost, 127.0.0.1 and the hosts of `names`, signed by a root made for it.
struct TestChain {
  std::string rootPem;
  std::string leafPem;
  std::string keyPem;
  Bytes rootDer;
  Bytes leafDer;
  std::chrono::system_clock::time_point leafNotBefore;
  std::chrono::system_clock::time_point leafNotAfter;
};

TestChain MakeTestChain(std::string_view rootName, const std::vector<std::string>& names);

struct SeenRequest {
  std::string method;
  std::string path;
  std::string host;    // The Host header.
  int clientPort = 0;  // The client's end of the connection it came over.
  std::vector<std::pair<std::string, std::string>> headers;

  // The first value, ignoring case; empty when absent.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
};

class TestServer {
 public:
  // Plain HTTP when `chain` is null.
  explicit TestServer(const TestChain* chain);
  ~TestServer();

  httplib::Server& Routes() { return *server; }
  // Starts listening on a free port of 127.0.0.1.
  void Start();
  int Port() const { return port; }
  std::vector<SeenRequest> Seen() const;

  // True once the test is over: handlers that wait check it, so that the server stops at once.
  const std::atomic<bool>& Stopping() const { return stopping; }

 private:
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  std::atomic<bool> stopping = false;
  mutable std::mutex lock;
  std::vector<SeenRequest> seen;
};

// Answers every connection on a free port of 127.0.0.1 with the same bytes, whatever was asked, and hangs up:
// for servers that break HTTP.
class RawServer {
 public:
  explicit RawServer(std::string reply);
  ~RawServer();
  int Port() const { return port; }

 private:
  int listening = -1;
  int port = 0;
  std::thread thread;
};

}  // namespace engine::nettest
