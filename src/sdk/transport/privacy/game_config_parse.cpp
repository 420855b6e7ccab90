/*
 * Loads the distribution's configuration once, keeps it as JSON text and answers the privacy
 * switch from that. gameConfigJObject finds, decrypts and caches the text, and GetPrivacySwitch
 * parses the cached text on each call. The cache and its flag are statics without a lock, so calls
 * belong on one thread at a time.
 */
#include "sdk/transport/privacy/game_config_parse.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/reflect/outside_json.h"
#include "sdk/kit/config/kit_settings.h"
#include "sdk/kit/util/crypt_util.h"
#include "sdk/kit/util/file_util.h"

namespace sdk {
namespace {

std::optional<std::string>& Loaded() {
  static std::optional<std::string> json;
  return json;
}
// Tells "looked and found nothing" from "not looked yet", which an empty Loaded cannot.
bool& Tried() {
  static bool tried = false;
  return tried;
}

}  // namespace

std::string GameConfigParse::GameConfigPath() {
  return FileUtil::StreamingAssetsPath().string() + "/distroConfig.bytes";
}
std::string GameConfigParse::GameConfigPathOld() {
  return FileUtil::StreamingAssetsPath().string() + "/abo.bytes";
}

// A missing, unreadable or empty file gives the same empty text, which gameConfigJObject takes as
// the cue to go on.
std::string GameConfigParse::ReadFile(const std::string& path) {
  try {
    return FileUtil::Exists(path) ? FileUtil::ReadFile(path) : std::string();
  } catch (const std::exception& error) {
    engine::LogError("读取：streamingAssetsPath路径下的文件错误，path:{} {}", path, error.what());
  }
  return "";
}

std::string GameConfigParse::Decrypt(const std::string& base64) {
  return EncryptHandler::Decrypt(base64, KitSettings::Get().distributionKey);
}

std::string GameConfigParse::DecryptXor(const std::string& text, const std::string& password) {
  return XorCrypt::Decrypt(text, password);
}

const std::optional<std::string>& GameConfigParse::gameConfigJObject() {
  // The flag is set before any work, so the files are tried once. If decryption throws, later
  // calls return none instead of throwing again.
  if (std::exchange(Tried(), true)) return Loaded();
  std::string text = ReadFile(GameConfigPath());
  // The older file stands in only for absent text; a current file that fails to decrypt is an
  // error.
  if (text.empty()) text = ReadFile(GameConfigPathOld());
  if (text.empty()) {
    engine::LogWarning("在V2和V1的配置路径下都未读取到配置,请确认项目组是否接入varnix");
    return Loaded();
  }
  const auto json = engine::ParseOutsideJson<nlohmann::ordered_json>(Decrypt(text));
  // Valid JSON that is no object, such as a list, also counts as a failed decryption.
  if (!json.is_object()) throw DecryptError();
  Loaded() = json.dump();
  return Loaded();
}

bool GameConfigParse::GetPrivacySwitch() {
  const std::optional<std::string>& text = gameConfigJObject();
  if (!text) {
    engine::LogWarning("V2和V1的配置不存在");
    return false;
  }
  const auto json = engine::ReadOutsideJson<nlohmann::ordered_json>(*text);
  const auto pointer = nlohmann::ordered_json::json_pointer("/distro/additionalRules/showPrivacyPolicy");
  // False when any step of the path is missing, where at() would throw.
  if (!json.contains(pointer)) return false;
  const auto& value = json.at(pointer);
  if (value.is_boolean()) return value.get<bool>();
  // A boolean's text reads in any case, around blanks.
  std::string word = value.is_string() ? value.get<std::string>() : std::string();
  // " True " becomes "true". In an all-blank text the search gives npos and everything is erased.
  word.erase(0, word.find_first_not_of(" \t\r\n"));
  word.erase(word.find_last_not_of(" \t\r\n") + 1);
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word == "true") return true;
  if (word == "false") return false;
  // Numbers, null and objects end here too, since they left word empty.
  throw std::runtime_error("showPrivacyPolicy is not a boolean");
}

// Both must be cleared: with the flag still set, the next call would return none without reading.
void GameConfigParse::Reset() {
  Loaded().reset();
  Tried() = false;
}

}  // namespace sdk
