// Reads the distribution's privacy switch straight from its file, without the kit's configuration manager:
// the current "distroConfig.bytes", or the older "abo.bytes" of the same content when that is all there is.
#pragma once

#include <optional>
#include <string>

namespace sdk {

class GameConfigParse {
 public:
  static std::string GameConfigPath();
  static std::string GameConfigPathOld();
  // The decrypted configuration as JSON text; loaded on first use, none when neither file is there.
  static const std::optional<std::string>& gameConfigJObject();
  // "showPrivacyPolicy" of the distribution's additional rules; false when it or the file is missing.
  // Throws std::runtime_error for a value that is not a boolean.
  static bool GetPrivacySwitch();
  static std::string ReadFile(const std::string& path);
  // The kit's encrypted form; throws DecryptError.
  static std::string Decrypt(const std::string& base64);
  static std::string DecryptXor(const std::string& text, const std::string& password);
  static std::string GetDistroId() { return ""; }
  static std::string GetPrivacyGateWay() { return ""; }
  // Forgets what was loaded; for tests.
  static void Reset();
};

}  // namespace sdk
