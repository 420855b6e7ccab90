#include "game/services/platform_api.h"

#include "game/services/bridge/qvsdk_platform.h"
#include "game/storage/game_file.h"

namespace game {

// A build without a distribution configuration plays offline, as the game always has.
std::unique_ptr<IPlatformAPI> IPlatformAPI::Create() {
  if (QVSDKPlatform::HasDistribution()) return std::make_unique<QVSDKPlatform>();
  return std::make_unique<PCPlatform>();
}

bool IPlatformAPI::TryWriteKVSaveBytes(const GameFilePath& path, const std::string&,
                                       std::span<const uint8_t> bytes) {
  return GameFile::TryWriteBytes(path, bytes);
}

}  // namespace game
