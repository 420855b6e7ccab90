// The per-player caches of the real-name module on the device: verified identities, and play sessions with
// the month's spending. Each file holds every player who used the device, keyed by user id, as indented JSON
// that is DES-encrypted and Base64-encoded under the cache key of the kit's settings. A save reads the whole
// file, puts the one entry and replaces the file by renaming a finished temporary file over it, so that an
// interrupted write never leaves a file that cannot be read. Loads never fail: every problem reads as none.
#pragma once

#include <optional>
#include <string>

#include "sdk/realname/realname_records.h"

namespace sdk::realname {

class RealNameCacheManager {
 public:
  static constexpr std::string_view Version = "4";

  static RealNameCacheManager& Instance();

  std::optional<RealNameCacheDataDict> LoadRealNameCacheData(const std::string& path);
  std::optional<RealNameCacheDataItem> LoadRealNameCacheDataByUid(const std::string& uid,
                                                                  const std::string& path);
  // Throws when the folder or the file cannot be written.
  void SaveRealNameCacheData(const RealNameCacheDataItem& realNameCacheDataItem, const std::string& path);

  std::optional<AntiAddictionCacheDataDict> LoadAntiAddictionCacheData(const std::string& path);
  std::optional<AntiAddictionCacheDataItem> LoadAntiAddictionCacheDataByUid(const std::string& uid,
                                                                            const std::string& path);
  void SaveAntiAddictionCacheData(const AntiAddictionCacheDataItem& addictionCacheDataItem,
                                  const std::string& path);

  // "<internal folder>/<folder>/<file>".
  static std::string PathBelowInternalFolder(std::string_view folder, std::string_view file);

 private:
  RealNameCacheManager() = default;
  // The DES key text of both kinds of file, from the kit's settings.
  static std::string secretKey();
};

}  // namespace sdk::realname
