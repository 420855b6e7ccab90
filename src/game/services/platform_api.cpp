#include "game/services/platform_api.h"

#include "game/services/bridge/qvsdk_platform.h"

namespace game {

// A build without a distribution configuration plays offline, as the game always has.
std::unique_ptr<IPlatformAPI> IPlatformAPI::Create() {
  if (QVSDKPlatform::HasDistribution()) return std::make_unique<QVSDKPlatform>();
  return std::make_unique<PCPlatform>();
}

}  // namespace game
