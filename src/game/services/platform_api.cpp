#include "game/services/platform_api.h"

namespace game {

// A build with a distribution configuration would answer its service bridge here.
std::unique_ptr<IPlatformAPI> IPlatformAPI::Create() { return std::make_unique<PCPlatform>(); }

}  // namespace game
