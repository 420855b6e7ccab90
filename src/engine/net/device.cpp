/*
 * Keeps one process-wide record of the locale and of a forced network state, and answers from it.
 * The locale is parsed from the system's when first asked for, then kept under a lock until a
 * caller replaces or empties it. The network state is an atomic read without that lock, and the
 * window is measured afresh on each call.
 */
#include "engine/net/device.h"

#include <atomic>
#include <mutex>

#include "engine/core/strings.h"
#include "engine/platform/window.h"

namespace engine {
namespace {

constexpr std::string_view kDefaultLanguage = "en";
constexpr std::string_view kDefaultRegion = "US";

struct Facts {
  std::atomic<int> reachable = -1;  // -1: as the system says.
  std::mutex lock;
  std::string language;
  std::string region;
};

Facts& TheFacts() {
  static Facts facts;
  return facts;
}

bool IsLetters(std::string_view text) {
  return text.size() == 2 && std::ranges::all_of(text, [](char c) { return std::isalpha(uint8_t(c)); });
}

std::pair<std::string, std::string> LanguageAndRegion() {
  Facts& facts = TheFacts();
  const std::scoped_lock locked(facts.lock);
  // An empty language marks the locale as unread. ParseCulture never returns one, so the system is
  // asked again only after SetLocale has emptied it.
  if (facts.language.empty()) std::tie(facts.language, facts.region) = ParseCulture(SystemLocale());
  return {facts.language, facts.region};
}

}  // namespace

std::pair<std::string, std::string> ParseCulture(std::string_view locale) {
  // "zh_CN@pinyin" is cut to "zh_CN", then split into "zh" and "CN". "C" has no separator and
  // fails the two-letter test, so both defaults come back.
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  const size_t separator = name.find_first_of("_-");
  const std::string_view language = name.substr(0, separator);
  const std::string_view region = separator == name.npos ? "" : name.substr(separator + 1);
  if (!IsLetters(language)) return {std::string(kDefaultLanguage), std::string(kDefaultRegion)};
  return {ToLower(language), IsLetters(region) ? ToUpper(region) : std::string(kDefaultRegion)};
}

// Both -1 and 1 count as reachable; only a forced false gives 0.
bool DeviceFacts::IsNetworkReachable() { return TheFacts().reachable != 0; }

void DeviceFacts::SetNetworkReachable(std::optional<bool> forced) {
  TheFacts().reachable = forced ? int(*forced) : -1;
}

std::string DeviceFacts::Language() { return LanguageAndRegion().first; }
std::string DeviceFacts::Region() { return LanguageAndRegion().second; }

std::string DeviceFacts::LocaleTag() {
  const auto [language, region] = LanguageAndRegion();
  return language + "-" + region;
}

void DeviceFacts::SetLocale(std::string language, std::string region) {
  Facts& facts = TheFacts();
  const std::scoped_lock locked(facts.lock);
  // With the language emptied, the next read replaces the region as well.
  facts.language = IsLetters(language) ? ToLower(language) : "";
  facts.region = IsLetters(region) ? ToUpper(region) : std::string(kDefaultRegion);
}

ScreenOrientation DeviceFacts::Orientation() {
  const Vec2i size = Window::Size();
  return size.y > size.x ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

}  // namespace engine
