#pragma once

#include <string>
#include <string_view>

namespace engine {

// Small values that belong to the device and not to a save, kept in "preferences.json" in the data folder.
// A key that holds another kind of value reads as absent.
class Preferences {
 public:
  static bool Has(std::string_view key);
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = {});

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void Remove(std::string_view key);
  static void RemoveAll();

  // Writes the changes, as the end of the program also does. Answers false when it could not.
  static bool Save();

 private:
  friend class Application;
  static void Load();
};

}  // namespace engine
