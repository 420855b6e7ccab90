// Loads the distribution and project configurations once, on first use, and hands the same objects to every
// reader. Both files are the kit's encrypted JSON form (util/json_util.h) in the distribution's folder, the
// streaming assets (`--streaming-assets`).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/files.h"
#include "sdk/kit/config/game_config.h"

namespace sdk {

class SdkConfigManager {
 public:
  static constexpr std::string_view kGameConfigFile = "distroConfig.bytes";
  static constexpr std::string_view kProjectConfigFile = "project.bytes";

  // The distribution's configuration, loaded on first use. Throws std::invalid_argument when the folder has
  // no distribution file. An unreadable file is logged and gives null, and is read again on the next call.
  static GameConfig* gameConfig();
  // The same, but none for a build without a distribution, which lists no SDK.
  static const GameConfig* BuildsGameConfig();
  // Whether the distribution lists an SDK of this type; never for a build without one.
  static bool BuildListsSdk(EngineSdkType type);
  static void SetGameConfig(std::shared_ptr<GameConfig> config);
  // The project's configuration; an empty one when the folder has none.
  static ProjectConfig* projectConfig();
  static void SetProjectConfig(std::shared_ptr<ProjectConfig> config);

  static std::shared_ptr<GameConfig> LoadGameConfig();
  static std::shared_ptr<ProjectConfig> LoadProjectConfig();

  // The distribution's folder followed by "/distroConfig.bytes".
  static std::string GameConfigPath();
  static engine::Path ProjectConfigPath();
  // Whether this build has a distribution at all. Without one nothing of the online services starts.
  static bool HasDistribution();

  // Writes a record in the encrypted JSON form under the distribution key. Answers false, having logged
  // why, when it could not be written.
  template <class T>
  static bool SaveConfig(const T& config, const engine::Path& filePath);
  // The same under the project password, for "project.bytes".
  template <class T>
  static bool SaveProjectConfig(const T& config, const engine::Path& filePath);
  // Reads a file that SaveConfig wrote; none, logged, when it is missing, damaged or of another key.
  template <class T>
  static std::optional<T> LoadConfig(const engine::Path& filePath);

  // Forgets what was loaded; for tests.
  static void Reset();
};

}  // namespace sdk

#include "sdk/kit/config/kit_settings.h"
#include "sdk/kit/util/json_util.h"

namespace sdk {

template <class T>
bool SdkConfigManager::SaveConfig(const T& config, const engine::Path& filePath) {
  return JsonUtil::SaveJsonWithCrypt(config, filePath, KitSettings::Get().distributionKey);
}

template <class T>
bool SdkConfigManager::SaveProjectConfig(const T& config, const engine::Path& filePath) {
  return JsonUtil::SaveJsonWithCrypt(config, filePath, KitSettings::Get().projectPassword);
}

template <class T>
std::optional<T> SdkConfigManager::LoadConfig(const engine::Path& filePath) {
  T config{};
  if (!JsonUtil::LoadJsonWithCrypt(filePath, &config, engine::kValueOf<T>,
                                   KitSettings::Get().distributionKey)) {
    return std::nullopt;
  }
  return config;
}

}  // namespace sdk
