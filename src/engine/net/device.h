// What the online services ask of the device they run on. A desktop has no carrier and no tilt sensor, so
// these answer from the system's locale and the window's shape.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/reflect/described.h"

namespace engine {

ENGINE_ENUM(ScreenOrientation, Landscape, Portrait);

// The two-letter language (lower case) and region (upper case) of a system locale such as "en_US.UTF-8",
// "vi-VN" or "zh_CN@pinyin". A locale that names no two-letter language (C, POSIX, none) reads as "en" and
// "US", and one without a region takes "US".
std::pair<std::string, std::string> ParseCulture(std::string_view locale);

class DeviceFacts {
 public:
  // A desktop is taken as online: the requests themselves say when it is not. Tests switch it.
  static bool IsNetworkReachable();
  static void SetNetworkReachable(std::optional<bool> forced);

  // From the system's locale; "en" and "US" when it names none, as the C locale does.
  static std::string Language();   // Two letters, lower case.
  static std::string Region();     // Two letters, upper case.
  static std::string LocaleTag();  // Such as "en-US".
  // Empty texts go back to the system's.
  static void SetLocale(std::string language, std::string region);

  // Portrait when the window is taller than it is wide.
  static ScreenOrientation Orientation();
};

}  // namespace engine
