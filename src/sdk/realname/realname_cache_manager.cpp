#include "sdk/realname/realname_cache_manager.h"

#include <filesystem>
#include <stdexcept>

#include "engine/reflect/value_of.h"
#include "sdk/kit/config/kit_settings.h"
#include "sdk/kit/util/crypt_util.h"
#include "sdk/kit/util/file_util.h"
#include "sdk/kit/util/json_util.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::realname {
namespace {

constexpr size_t kKeyLength = 6;

void Log(const std::string& text) { LogHelper::Instance().Log(text); }
void LogErr(const std::string& text) { LogHelper::Instance().LogError(text); }

// Never throws: a missing key in the settings fails the load like an unreadable file.
template <class Dict>
std::optional<Dict> LoadWhole(const std::string& path, std::string (*key)(), const char* missingText,
                              const char* errorText) {
  try {
    if (!FileUtil::Exists(path)) {
      Log(missingText);
      return std::nullopt;
    }
    return JsonUtil::LoadJsonWithCrypt<Dict>(path, key());
  } catch (const std::exception& error) {
    LogErr(std::string(errorText) + error.what());
    return std::nullopt;
  }
}

template <class Dict, class Item>
std::optional<Item> LoadOne(const std::optional<Dict>& dict, const std::string& uid, const char* nullText) {
  if (!dict) return std::nullopt;
  const auto found = dict->Datas.find(uid);
  if (found == dict->Datas.end()) return std::nullopt;
  if (!found->second) {
    LogErr(nullText);
    return std::nullopt;
  }
  return *found->second;
}

// The whole file, written beside the old one and renamed over it: an interrupted save leaves the old file.
template <class Dict>
void SaveWhole(const Dict& dict, const std::string& path, const std::string& key) {
  const std::string json = JsonUtil::ToJson(dict);
  if (json.empty()) throw std::runtime_error("the cache cannot be written as JSON");
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::string cipher = CryptUtil::EncryptDES(json, key);
  if (const std::error_code error =
          engine::WriteFileAtomically(path, cipher, engine::FileAccess::OwnerOnly)) {
    throw std::system_error(error, path);
  }
}

}  // namespace

RealNameCacheManager& RealNameCacheManager::Instance() {
  static RealNameCacheManager instance;
  return instance;
}

std::string RealNameCacheManager::secretKey() {
  const std::string& key = KitSettings::Get().realNameCacheKey;
  if (key.empty()) throw std::runtime_error("the kit's settings have no real-name cache key");
  return key.substr(0, kKeyLength);
}

std::string RealNameCacheManager::PathBelowInternalFolder(std::string_view folder, std::string_view file) {
  return (engine::Path(FileUtil::InternalPersistentPath()) / folder / file).string();
}

std::optional<RealNameCacheDataDict> RealNameCacheManager::LoadRealNameCacheData(const std::string& path) {
  return LoadWhole<RealNameCacheDataDict>(path, &secretKey, "RealNameCacheData file not exist",
                                          "LoadRealNameCacheData error: ");
}

std::optional<RealNameCacheDataItem> RealNameCacheManager::LoadRealNameCacheDataByUid(
    const std::string& uid, const std::string& path) {
  try {
    return LoadOne<RealNameCacheDataDict, RealNameCacheDataItem>(
        LoadRealNameCacheData(path), uid, "RealNameCacheDataItem is null, but uid key exist in cache data");
  } catch (const std::exception& error) {
    LogErr(std::string("LoadRealNameCacheDataByUid error: ") + error.what());
    return std::nullopt;
  }
}

void RealNameCacheManager::SaveRealNameCacheData(const RealNameCacheDataItem& realNameCacheDataItem,
                                                 const std::string& path) {
  RealNameCacheDataDict dict = LoadRealNameCacheData(path).value_or(RealNameCacheDataDict{});
  dict.Datas[realNameCacheDataItem.Uid] = realNameCacheDataItem;
  SaveWhole(dict, path, secretKey());
  Log("SaveRealNameCacheData success");
}

std::optional<AntiAddictionCacheDataDict> RealNameCacheManager::LoadAntiAddictionCacheData(
    const std::string& path) {
  return LoadWhole<AntiAddictionCacheDataDict>(path, &secretKey, "AntiAddictionCacheData file not exist",
                                               "LoadAntiAddictionCacheData error: ");
}

std::optional<AntiAddictionCacheDataItem> RealNameCacheManager::LoadAntiAddictionCacheDataByUid(
    const std::string& uid, const std::string& path) {
  try {
    return LoadOne<AntiAddictionCacheDataDict, AntiAddictionCacheDataItem>(
        LoadAntiAddictionCacheData(path), uid,
        "AntiAddictionCacheDataItem is null, but uid key exist in cache data");
  } catch (const std::exception& error) {
    LogErr(std::string("LoadAntiAddictionCacheDataByUid error: ") + error.what());
    return std::nullopt;
  }
}

void RealNameCacheManager::SaveAntiAddictionCacheData(
    const AntiAddictionCacheDataItem& addictionCacheDataItem, const std::string& path) {
  AntiAddictionCacheDataDict dict = LoadAntiAddictionCacheData(path).value_or(AntiAddictionCacheDataDict{});
  dict.Datas[addictionCacheDataItem.Uid] = addictionCacheDataItem;
  SaveWhole(dict, path, secretKey());
  Log("SaveAntiAddictionCacheData success");
}

}  // namespace sdk::realname
