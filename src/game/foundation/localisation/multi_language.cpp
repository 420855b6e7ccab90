/*
 * Builds one table of text keys from the packaged definitions and fills it with the texts of one
 * language at a time. A reload reads the definitions first, which replaces the slots, and then the
 * language file writes its texts into those slots by position. Lookups lower-case and hash a key,
 * search the slots for the hash and then compare the key itself, so they depend on slots in
 * ascending hash order.
 */
#include "game/foundation/localisation/multi_language.h"

#include "engine/net/device.h"
#include "engine/platform/window.h"
#include "engine/reflect/type.h"
#include "engine/text/unicode.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/foundation/game_state.h"
#include "game/foundation/localisation/key_hash.h"
#include "game/foundation/quarn_log.h"
#include "game/foundation/types/saved_options.h"
#include "game/storage/game_file.h"

namespace game {
namespace {

constexpr std::string_view kLogTag = "ML";

// Each negative step cuts one part off the key before: after "game/difficulty/1", offset -1 with
// "2" gives "game/difficulty/2", and -2 with "equip" gives "game/equip". When no slash is left the
// key becomes empty, and the item starts a new root.
std::string NextKey(std::string previous, const LanguageDefineData::Item& item) {
  for (int up = item.hierarchyOffset; up < 0; ++up) {
    const size_t slash = previous.rfind('/');
    previous.resize(slash == previous.npos ? 0 : slash);
  }
  return previous.empty() ? item.leastKey : previous + '/' + item.leastKey;
}

}  // namespace

const GameFilePath MultiLanguage::DefineFilePath =
    GameFilePath::FromResources("MultiLanguage/define", ".bytes");

GameFilePath MultiLanguage::GetDataFilePath(const std::string& languageKey) {
  return GameFilePath::FromResources("MultiLanguage/" + languageKey, ".bytes");
}

ENGINE_DESCRIBE(LanguageDefineData) { ENGINE_FIELD(items).Key(0); }

ENGINE_DESCRIBE(LanguageDefineData::Item) {
  type.ValueRecord();
  ENGINE_FIELD(hierarchyOffset).Key(0);
  ENGINE_FIELD(index).Key(1);
  ENGINE_FIELD(leastKey).Key(2);
}

ENGINE_DESCRIBE(LanguageData) {
  ENGINE_FIELD(language).Key(0);
  ENGINE_FIELD(values).Key(1);
}

MultiLanguage::MultiLanguage() {
  // This list must be filled before Reload, which picks the language from it.
  for (const Language* language : Language::GetAllSupportLanguages()) {
    if (GameFile::CheckFileExist(GetDataFilePath(language->shortKey))) supportLanguages.push_back(language);
  }
  Reload(/*invokeEvent=*/false);
}

// The version's switch outranks the saved option, which outranks the system's locale. The answer
// may have no text file, so callers pass it through ConvertToAvailableLanguage.
LanguageCode MultiLanguage::GetPreferLanguage() {
  if (const auto* version = GameState::VersionConfigure(); version && version->disableMultiLanguage) {
    return LanguageCode::ChineseSimplified;
  }
  if (const OptionsData& options = SavedOptions::Options(); options.HasValue(Options::Item::Language)) {
    return options.GetEnum<LanguageCode>(Options::Item::Language);
  }
  return Language::OfLocale(LanguageTag(SystemLocale()));
}

const Language* MultiLanguage::ConvertToAvailableLanguage(LanguageCode code) const {
  const auto found = std::ranges::find(supportLanguages, code, &Language::enumValue);
  return found == supportLanguages.end() ? FallbackLanguage() : *found;
}

bool MultiLanguage::Reload(bool invokeEvent) {
  return Load(ConvertToAvailableLanguage(GetPreferLanguage()), /*rebuildDefine=*/true, invokeEvent);
}

bool MultiLanguage::SetPreferLanguage(LanguageCode preferLanguage, bool /*invokeEvent*/) {
  return Load(ConvertToAvailableLanguage(preferLanguage), /*rebuildDefine=*/false,
              /*invokeLanguageChanged=*/true);
}

// Takes the language as given, without looking in supportLanguages; it must not be null.
bool MultiLanguage::SetLanguage(const Language* language, bool /*invokeEvent*/) {
  return Load(language, /*rebuildDefine=*/false, /*invokeLanguageChanged=*/true);
}

bool MultiLanguage::Load(const Language* language, bool rebuildDefine, bool invokeLanguageChanged) {
  if (rebuildDefine && !LoadDefine()) {
    QuarnLog::Error(kLogTag, "Failed to load Multi-Language Define file.");
    return false;
  }
  // Needs the slots in place, because the texts are matched to them by position.
  if (!LoadData(*language)) {
    QuarnLog::Error(kLogTag, "Failed to load Multi-Language Data file.");
    return false;
  }
  // Language and culture are set before the event, so listeners already read the new state. A
  // failed load returns earlier and leaves both as they were.
  currentLanguage = language;
  SetLanguageCultureInfo(*language);
  if (invokeLanguageChanged) onLanguageChanged();
  return true;
}

bool MultiLanguage::LoadDefine() {
  LanguageDefineData data;
  return GameFile::TryLoadMessagePackClass(DefineFilePath, data) && BuildTree(data);
}

bool MultiLanguage::BuildTree(const LanguageDefineData& data) {
  std::vector<Item> built(data.items.size());
  std::string key;
  for (const LanguageDefineData::Item& item : data.items) {
    // With as many slots as items, refusing an index out of range or already taken leaves no gaps.
    // The ascending hash order is not checked here; it has to come from the indices in the file.
    if (item.index >= built.size() || !built[item.index].key.empty()) return false;
    key = NextKey(std::move(key), item);
    // The key is copied, not moved, because the next item builds on it. The text stays empty until
    // LoadData.
    built[item.index] = {CalculateKeyHashCode(key), key, {}};
  }
  items = std::move(built);
  return true;
}

bool MultiLanguage::LoadData(const Language& language) {
  LanguageData data;
  if (!GameFile::TryLoadMessagePackClass(GetDataFilePath(language.shortKey), data)) return false;
  // Checked before the first write, so a file that is too short leaves the texts untouched.
  // Surplus texts are ignored.
  if (data.values.size() < items.size()) return false;
  for (size_t slot = 0; slot < items.size(); ++slot) items[slot].value = std::move(data.values[slot]);
  return true;
}

void MultiLanguage::SetLanguageCultureInfo(const Language& language) {
  QuarnLog::Info(kLogTag, "CurrentRegion 1 " + engine::DeviceFacts::Region());
  const std::string proper = language.GetProperCultureInfo();
  if (std::exchange(culture, proper) != proper) QuarnLog::Highlight(kLogTag, "Set CultureInfo: " + proper);
  QuarnLog::Info(kLogTag, "CurrentRegion 2 " + engine::DeviceFacts::Region());
}

// The bounds are clamped, so a start past the end hashes nothing and gives 0. For "#AB" with start
// 1 the units are "ab": 0x61, then 0x610 + 0x62 = 0x672.
std::uint32_t MultiLanguage::CalculateKeyHashCode(std::string_view key, int start, int end) {
  const std::u16string units = LowerCaseUnits(key);
  const int length = static_cast<int>(units.size());
  if (end < 0 || end > length) end = length;
  start = std::clamp(start, 0, end);
  return HashKeyUnits(std::u16string_view(units).substr(start, end - start));
}

int MultiLanguage::FindItemIndexByKeyHashCode(std::uint32_t hashcode) const {
  // Finds the first slot whose hash is not smaller, which may belong to another key, hence the
  // test for equality.
  const auto found = std::ranges::lower_bound(items, hashcode, {}, &Item::hashcode);
  return found != items.end() && found->hashcode == hashcode ? static_cast<int>(found - items.begin()) : -1;
}

int MultiLanguage::FindItemIndexByKey(std::string_view key) const {
  if (key.size() < 2) return -1;
  const int start = key.starts_with('#') ? 1 : 0;
  const int slot = FindItemIndexByKeyHashCode(CalculateKeyHashCode(key, start));
  // The hash keeps only 28 bits, so different keys can share one; comparing the text keeps an
  // unknown key from getting another key's slot.
  return slot >= 0 && EqualsIgnoringCase(items[slot].key, key.substr(start)) ? slot : -1;
}

std::string MultiLanguage::GetKey(int itemIndex, bool includePrefix) const {
  // The bounds check of at() also catches the -1 of a failed lookup, which turns into a huge
  // index.
  return (includePrefix ? "#" : "") + items.at(itemIndex).key;
}

const std::string& MultiLanguage::GetValue(int itemIndex) const { return items.at(itemIndex).value; }

std::optional<std::string> MultiLanguage::Query(std::string_view key) const {
  const int slot = FindItemIndexByKey(key);
  return slot < 0 ? std::nullopt : std::optional(items[slot].value);
}

std::string MultiLanguage::Query(std::string_view key, const std::string& defaultValue,
                                 bool notNullOrEmpty) const {
  const int slot = FindItemIndexByKey(key);
  // A key that exists with an empty text gives the default only when notNullOrEmpty is set.
  return slot < 0 || (notNullOrEmpty && items[slot].value.empty()) ? defaultValue : items[slot].value;
}

bool MultiLanguage::TryQuery(std::string_view key, std::string& value) const {
  const std::optional<std::string> text = Query(key);
  // The output is overwritten even on failure, so a caller's earlier value does not survive.
  value = text.value_or("");
  return text.has_value();
}

}  // namespace game
