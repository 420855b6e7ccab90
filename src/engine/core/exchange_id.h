#pragma once

#include <string>

namespace engine {

// As Random::NewGuid, and drawn from the same generator so that a seeded run's later draws stay as they were,
// but never the same in two starts of the game, whatever their seed: it names something to the online
// services, which answer a name they have seen before as they answered it then.
std::string NewExchangeId();

}  // namespace engine
