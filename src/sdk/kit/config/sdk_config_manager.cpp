/*
 * Keeps one process-wide set of loaded configurations and fills each on demand from encrypted
 * files. A load runs in fixed stages: read, decrypt, parse; failure at any stage gives null, and
 * null is not remembered, so a later call tries again. The getters return raw pointers into the
 * shared state, which the setters and Reset replace. EngineStates works apart from that state:
 * each read or save goes to its own file.
 */
#include "sdk/kit/config/sdk_config_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "sdk/kit/util/crypt_util.h"
#include "sdk/kit/util/file_util.h"

namespace sdk {
namespace {

// The two project fields are filled separately from the same file, so SetProjectConfig changes
// what projectConfig() returns but not what ProjectConfig::config() returns.
struct Held {
  std::shared_ptr<GameConfig> gameConfig;
  std::shared_ptr<ProjectConfig> projectConfig;
  std::shared_ptr<ProjectConfig> cachedProject;  // ProjectConfig::config's own.
};

Held& TheHeld() {
  static Held held;
  return held;
}

// Reads one of the distribution's encrypted files, logging why when it yields nothing.
template <class T>
std::shared_ptr<T> LoadEncrypted(const engine::Path& path, std::string_view password) {
  std::string content;
  try {
    content = FileUtil::ReadFile(path);
  } catch (const std::exception& error) {
    engine::LogError("{}", error.what());
    return nullptr;
  }
  if (content.empty()) {
    engine::LogError("File content is empty:{}", path.string());
    return nullptr;
  }
  std::string plain;
  try {
    plain = EncryptHandler::Decrypt(content, password);
  } catch (const std::exception& error) {
    engine::LogError("{}: {}", path.string(), error.what());
    return nullptr;
  }
  if (plain.empty()) {
    engine::LogError("File content is empty:{}", path.string());
    return nullptr;
  }
  // Parsing fills a fresh object that is dropped on failure, so callers get a fully parsed
  // configuration or null, never a half-filled one.
  auto config = std::make_shared<T>();
  try {
    if (!JsonUtil::ParseJson(plain, config.get(), engine::kValueOf<T>)) return nullptr;
  } catch (const std::exception& error) {
    engine::LogError("{}: {}", path.string(), error.what());
    return nullptr;
  }
  return config;
}

}  // namespace

std::string SdkConfigManager::GameConfigPath() {
  return FileUtil::StreamingAssetsPath().string() + "/" + std::string(kGameConfigFile);
}

engine::Path SdkConfigManager::ProjectConfigPath() {
  return FileUtil::StreamingAssetsPath() / kProjectConfigFile;
}

// The folder is tested first because an empty one would turn the path into "/distroConfig.bytes",
// a file at the root.
bool SdkConfigManager::HasDistribution() {
  return !FileUtil::StreamingAssetsPath().empty() && FileUtil::Exists(GameConfigPath());
}

std::shared_ptr<GameConfig> SdkConfigManager::LoadGameConfig() {
  if (!FileUtil::Exists(GameConfigPath())) {
    throw std::invalid_argument("没有配置游戏配置，请勾选配置完的渠道并点击同步Editor配置按钮");
  }
  return LoadEncrypted<GameConfig>(GameConfigPath(), KitSettings::Get().distributionKey);
}

// A missing file gives a default object, but one that fails to load gives null, so callers still
// need a null check.
std::shared_ptr<ProjectConfig> SdkConfigManager::LoadProjectConfig() {
  if (!FileUtil::Exists(ProjectConfigPath())) return std::make_shared<ProjectConfig>();
  return LoadEncrypted<ProjectConfig>(ProjectConfigPath(), KitSettings::Get().projectPassword);
}

// The pointer is borrowed: after SetGameConfig or Reset it may dangle unless someone else shares
// the object.
GameConfig* SdkConfigManager::gameConfig() {
  Held& held = TheHeld();
  if (!held.gameConfig) held.gameConfig = LoadGameConfig();
  return held.gameConfig.get();
}

// Null covers two cases: no distribution file, caught here, and an unreadable one, for which
// gameConfig() already returns null.
const GameConfig* SdkConfigManager::BuildsGameConfig() {
  try {
    return gameConfig();
  } catch (const std::invalid_argument&) {
    return nullptr;
  }
}

// Matches on the type alone; the listed version plays no part.
bool SdkConfigManager::BuildListsSdk(EngineSdkType type) {
  const GameConfig* config = BuildsGameConfig();
  return config && std::ranges::any_of(config->Distro.BuildConfig.engineSdks,
                                       [type](const EngineSdkInfo& each) { return each.sdkType == type; });
}

void SdkConfigManager::SetGameConfig(std::shared_ptr<GameConfig> config) {
  TheHeld().gameConfig = std::move(config);
}

ProjectConfig* SdkConfigManager::projectConfig() {
  Held& held = TheHeld();
  if (!held.projectConfig) held.projectConfig = LoadProjectConfig();
  return held.projectConfig.get();
}

void SdkConfigManager::SetProjectConfig(std::shared_ptr<ProjectConfig> config) {
  TheHeld().projectConfig = std::move(config);
}

void SdkConfigManager::Reset() { TheHeld() = {}; }

// Unlike projectConfig(), this gives null rather than an empty configuration when the file is
// missing, and looks for the file again on the next call.
const ProjectConfig* ProjectConfig::config() {
  Held& held = TheHeld();
  if (!held.cachedProject && FileUtil::Exists(SdkConfigManager::ProjectConfigPath())) {
    held.cachedProject = LoadEncrypted<ProjectConfig>(SdkConfigManager::ProjectConfigPath(),
                                                      KitSettings::Get().projectPassword);
  }
  return held.cachedProject.get();
}

namespace {

engine::Path EngineStatesPath() { return engine::Path(FileUtil::InternalPersistentPath()) / "engine_state"; }

}  // namespace

// When nothing can be loaded, the fresh states are also saved through ClearStates, so a first read
// writes the file.
EngineStates EngineStates::GetStates() {
  std::optional<EngineStates> stored =
      JsonUtil::LoadJsonWithCrypt<EngineStates>(EngineStatesPath(), KitSettings::Get().distributionKey);
  if (stored) return std::move(*stored);
  EngineStates fresh;
  fresh.ClearStates();
  return fresh;
}

void EngineStates::SaveStates() const {
  JsonUtil::SaveJsonWithCrypt(*this, EngineStatesPath(), KitSettings::Get().distributionKey);
}

// Clearing reaches the disk at once; no separate SaveStates call is needed.
void EngineStates::ClearStates() {
  States.clear();
  SaveStates();
}

}  // namespace sdk
