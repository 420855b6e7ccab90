#include "service_peer/distribution.h"

#include "engine/core/unwritten.h"
#include "service_peer/peer.h"

namespace service_peer {

void WriteDistribution(const Peer&, const std::filesystem::path&) {
  engine::Unwritten("the distribution folder waits for the kit's configuration writer");
}

}  // namespace service_peer
