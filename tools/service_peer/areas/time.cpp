// The server's clock, as the peer's own clock (which tests set) tells it.

#include <chrono>

#include "service_peer/peer.h"
#include "service_peer/router.h"

namespace service_peer {

void AddTimeArea(Router& router) {
  router.Get("/Time/UtcNow", [](Call& call) {
    auto since = call.peer.Now().time_since_epoch();
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return JsonReply({{"time", std::to_string(milliseconds)}});
  });
}

}  // namespace service_peer
