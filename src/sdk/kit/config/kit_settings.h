// The kit's keys and passwords, in one place: the content file "Sdk/KitSettings". The game's
// loader, the distribution configuration tool and the service peer all read them from there, so that what
// one writes the others can read. None of them is ever logged.
#pragma once

#include <string>

#include "engine/core/files.h"
#include "engine/reflect/described.h"

namespace sdk {

struct KitSettings {
  ENGINE_RECORD(KitSettings)

  static constexpr std::string_view kAddress = "Sdk/KitSettings";
  // Where the asset lies in a packaged content folder.
  static constexpr std::string_view kPackagedFile = "L_Pre/Sdk/KitSettings.json";

  // The distribution key of the encrypted configuration files; its first 8 characters count.
  std::string distributionKey;
  // The 6 characters of the DES initialisation vector; 2 zero bytes follow them.
  std::string initVector;
  // The password of "project.bytes": 14 characters, lower-case words joined by an underscore.
  std::string projectPassword;
  // The HTTPDNS service account that the configuration tool fills in when a build turns name resolution
  // over HTTP on. Empty unless a deployment sets them.
  std::string httpDnsAccountId;
  std::string httpDnsAccessKeyId;
  std::string httpDnsAccessKeySecret;
  // The 16 characters with which the service pages encrypt the custom data that they send the web view.
  std::string webviewCustomDataKey;
  // The key of the real-name caches, which hold names and birth dates: at most 6 characters, zero bytes
  // after them.
  std::string realNameCacheKey;

  // The settings of the open content. Throws engine::DataError when the file is missing or broken.
  static const KitSettings& Get();
  // For programs that do not open the content: reads the file from a packaged content folder.
  static KitSettings ReadFrom(const engine::Path& contentDir);
  // Takes the place of the file, for the programs above and for tests.
  static void Use(KitSettings settings);
};

}  // namespace sdk
