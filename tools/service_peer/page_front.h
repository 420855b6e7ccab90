#pragma once
// The account pages' own listener. Their addresses carry a second "?" inside the query
// ("/loading?redirectTo=/bind-phone?distroId=..."), which browsers send as written and which the HTTP library
// refuses. This front takes one request per connection over TLS with the maker's leaf, writes each "?" after
// the first as "%3F", hands the request to the peer's plain listener and passes the answer back.

#include <filesystem>
#include <memory>

namespace service_peer {

class PageFront {
 public:
  // Listens on 127.0.0.1 on `port` while it is free, else on any free port. Throws std::runtime_error when
  // it cannot listen at all.
  PageFront(const std::filesystem::path& chainFile, const std::filesystem::path& keyFile, int upstreamPort,
            int port = 0);
  ~PageFront();
  PageFront(const PageFront&) = delete;
  PageFront& operator=(const PageFront&) = delete;

  int Port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace service_peer
