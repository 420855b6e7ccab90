/*
 * Builds the lookup from asset GUIDs to keys, and turns the list of updates into the change log's
 * text. ChangeLogData::Init parses each update's version and date, and MakeGroups and GetText read
 * the parsed values, so it has to run before them. GetText has MakeGroups gather neighbouring
 * updates, then WriteEntry and WriteItems append each entry to one string. Updates are stored
 * oldest first, while the text runs from the newest down.
 */
#include "engine/reflect/type.h"
#include "game/data/settings/asset_reference_keys.h"
#include "game/data/settings/change_log.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/localisation/dates.h"
#include "game/foundation/types/language.h"

namespace game {

ENGINE_DESCRIBE(AssetReferenceKeys::Bind) { ENGINE_FIELDS(assetGuid, key); }

ENGINE_DESCRIBE(AssetReferenceKeys) {
  type.Base<Asset>();
  ENGINE_FIELD(list);
}

// Rebuilds the lookup from scratch, so it can be repeated after the list changes. A pair lacking
// either part is skipped, and for a repeated GUID the last key stays.
void AssetReferenceKeys::Init() {
  dict.clear();
  for (const Bind& bind : list)
    if (!bind.assetGuid.empty() && !bind.key.empty()) dict[bind.assetGuid] = bind.key;
}

ENGINE_DESCRIBE(ChangeLogData::LocString) { ENGINE_FIELDS(platform, sc, en); }

ENGINE_DESCRIBE(ChangeLogData::UpdateInfo) {
  ENGINE_FIELDS(version, date, isMajorVersion, simpleFix, changes, fixes);
}

ENGINE_DESCRIBE(ChangeLogData) {
  type.Base<Asset>();
  ENGINE_FIELDS(versionFormat, majorVersionFormat, newUpdateSuffix, dateFormat, updateFormat, fixFormat,
                itemFormat, updateFormatCopy, fixFormatCopy, itemFormatCopy, platformPC, platformMobile,
                simpleFixString, othersFixString, visibleOldestVersion, visibleOldestDateTime, updates);
}

namespace {

constexpr int kChinaUtcOffsetHours = 8;
constexpr size_t kRoomPerUpdate = 256;
constexpr std::string_view kFolded = "......\n\n";

}  // namespace

const std::string& ChangeLogData::LocString::Value(const Language& language) const {
  // English falls back to `sc` when it was left empty, so an untranslated item still shows text.
  return language.IsZhongDistrict() || en.empty() ? sc : en;
}

// One change or fix for this platform is enough. The simple-fix flag carries no platform, so an
// update that has it applies everywhere.
bool ChangeLogData::UpdateInfo::AppliesToPlatform() const {
  const auto applies = [](const LocString& item) {
    return ChangeLogDataPlatformExtension::IsIncludeCurrentPlatform(item.platform);
  };
  return std::ranges::any_of(changes, applies) || std::ranges::any_of(fixes, applies) || simpleFix;
}

void ChangeLogData::Init() {
  // The exchange sets the flag and returns its old value, so parsing happens on the first call
  // alone. Updates altered later keep their earlier parsed values.
  if (std::exchange(inited, true)) return;
  for (UpdateInfo& update : updates) {
    update.tVersion = ConvertVersion(update.version);
    update.tDate = ConvertDateTime(update.date);
  }
}

Version ChangeLogData::ConvertVersion(std::string_view text) { return Version(text); }

// Reads the numbers as a time in China and converts it to local time. Without a valid year, month
// and day there is no value, and WriteEntry then shows the raw text instead.
std::optional<DateTime> ChangeLogData::ConvertDateTime(std::string_view text) {
  // Year, month and day, then optionally hours, minutes and seconds, between any separators.
  std::vector<int> parts;
  std::string digits;
  // The added space ends the last number, which would otherwise never reach `parts`.
  for (char c : std::string(text) + ' ') {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (!digits.empty()) {
      parts.push_back(std::stoi(digits));
      digits.clear();
    }
  }
  if (parts.size() < 3 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) return std::nullopt;
  // Fills a missing time with zeros and drops numbers past the sixth, so 9:30 becomes 9:30:00.
  parts.resize(6);
  const DateTime china = DateTime::From({parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]});
  // China is eight hours ahead of UTC, so they come off first: 9:30 there is 1:30 UTC.
  return Clock::ToLocal(china.AddSeconds(-kChinaUtcOffsetHours * 3600.0));
}

// Walks from the newest update to the oldest and joins neighbours that are alike in being visited
// or not. A major update closes its group: with updates 1 to 4, of which 2 is major, and all
// visited, the groups are 4 to 2, then 1.
std::vector<ChangeLogData::UpdateGroupInfo> ChangeLogData::MakeGroups(Version lastVisitedVersion) const {
  const std::optional<Version> versionLimit =
      visibleOldestVersion.empty() ? std::nullopt : std::optional(ConvertVersion(visibleOldestVersion));
  const std::optional<DateTime> dateLimit =
      visibleOldestDateTime.empty() ? std::nullopt : ConvertDateTime(visibleOldestDateTime);
  std::vector<UpdateGroupInfo> groups;
  for (int i = static_cast<int>(updates.size()) - 1; i >= 0; --i) {
    const UpdateInfo& update = updates[i];
    // Stopping here, instead of skipping, relies on the stored order: everything further down is
    // older still. An update without a parsed date is not held to the date limit.
    if (versionLimit && update.tVersion < *versionLimit) break;
    if (dateLimit && update.tDate && *update.tDate < *dateLimit) break;
    if (!update.AppliesToPlatform()) continue;
    // A default version stands for no earlier visit; everything then counts as visited and nothing
    // is marked as new.
    const bool visited = lastVisitedVersion == Version() || update.tVersion <= lastVisitedVersion;
    const bool newerIsMajor = i + 1 < std::ssize(updates) && updates[i + 1].isMajorVersion;
    if (!groups.empty() && groups.back().visited == visited && !newerIsMajor) {
      // The range can span updates skipped for their platform, so `count` may be smaller than its
      // width, and GetText has to filter again.
      groups.back().lowUpdateIndex = i;
      ++groups.back().count;
    } else {
      groups.push_back({i, i, 1, visited, update.isMajorVersion});
    }
  }
  return groups;
}

void ChangeLogData::WriteItems(std::string& text, const Language& language,
                               const std::vector<const LocString*>& items, const LocString& format) const {
  for (const LocString* item : items) {
    if (!ChangeLogDataPlatformExtension::IsIncludeCurrentPlatform(item->platform)) continue;
    // An item for a single platform gets that platform's label in front; one for all platforms
    // gets none.
    const LocString* tag = item->platform == Platform::Mobile ? &platformMobile
                           : item->platform == Platform::PC   ? &platformPC
                                                              : nullptr;
    const std::string line = (tag ? tag->Value(language) : std::string()) + item->Value(language);
    text += FormatText(format.Value(language), line) + "\n";
  }
}

// Writes one heading, then the changes and fixes of all members together. The members must be
// oldest first and not empty, since the first and last supply the ends of the version and date
// ranges.
void ChangeLogData::WriteEntry(std::string& text, const Language& language,
                               const std::vector<const UpdateInfo*>& members, bool isMajor, bool isNew,
                               bool isFolded) const {
  const auto versionOf = [](const UpdateInfo* update) { return update->tVersion.ToAppString(true); };
  const auto dateOf = [&language](const UpdateInfo* update) {
    return update->tDate ? ShortDateText(*update->tDate, &language) : update->date;
  };
  const UpdateInfo* oldest = members.front();
  const UpdateInfo* newest = members.back();
  const bool joined = members.size() > 1;
  const std::string version = joined ? versionOf(oldest) + " - " + versionOf(newest) : versionOf(newest);
  const std::string date = joined ? dateOf(oldest) + " - " + dateOf(newest) : dateOf(newest);
  text += FormatText((isMajor ? majorVersionFormat : versionFormat).Value(language), version);
  if (isNew) text += newUpdateSuffix.Value(language);
  text += "\n" + FormatText(dateFormat.Value(language), date) + "\n";
  // A folded entry keeps its version and date, and dots take the place of its items.
  if (isFolded) {
    text += kFolded;
    return;
  }
  std::vector<const LocString*> changes, fixes;
  bool simple = false;
  for (const UpdateInfo* member : members) {
    for (const LocString& change : member->changes) changes.push_back(&change);
    for (const LocString& fix : member->fixes) fixes.push_back(&fix);
    simple = simple || member->simpleFix;
  }
  if (!changes.empty()) {
    text += updateFormat.Value(language) + "\n";
    WriteItems(text, language, changes, itemFormat);
  }
  if (!fixes.empty()) {
    text += fixFormat.Value(language) + "\n";
    WriteItems(text, language, fixes, itemFormat);
    // Beside listed fixes, the simple-fix flag becomes one more item at the end; without any, it
    // is a line of its own, below.
    if (simple) text += FormatText(itemFormat.Value(language), othersFixString.Value(language)) + "\n";
  } else if (simple) {
    text += simpleFixString.Value(language) + "\n";
  }
  text += "\n";
}

std::string ChangeLogData::GetText(const Language& language, Version lastVisitedVersion, bool isBrief) const {
  std::string text;
  // Reserves a rough size to save regrowth; longer text still fits.
  text.reserve(kRoomPerUpdate * updates.size());
  bool folding = false;
  for (const UpdateGroupInfo& group : MakeGroups(lastVisitedVersion)) {
    std::vector<const UpdateInfo*> members;  // Oldest first.
    for (int i = group.lowUpdateIndex; i <= group.highUpdateIndex; ++i)
      if (updates[i].AppliesToPlatform()) members.push_back(&updates[i]);
    // The brief form merges a group into one entry with a range of versions. Otherwise each member
    // gets its own entry, taken in reverse to put the newest first.
    if (isBrief && members.size() > 1) {
      WriteEntry(text, language, members, group.isMajor, !group.visited, folding);
    } else {
      for (auto member = members.rbegin(); member != members.rend(); ++member)
        WriteEntry(text, language, {*member}, group.isMajor, !group.visited, folding);
    }
    // Set after writing, so the first visited group still appears in full and the older ones after
    // it are folded.
    if (isBrief && group.visited) folding = true;
  }
  return text;
}

Version ChangeLogData::GetLatestVersion() const {
  return updates.empty() ? Version::applicationVersion() : updates.back().tVersion;
}

DateTime ChangeLogData::GetLatestUpdateTime() const {
  // With no known date the largest possible time is returned, which compares as later than any
  // real one.
  if (updates.empty() || !updates.back().tDate) return {std::numeric_limits<int64_t>::max()};
  return *updates.back().tDate;
}

std::optional<std::string> ChangeLogData::GetLatestVersionText(const Language& language) {
  // Parses here if that has not happened yet, which is why this method, unlike GetText, is not
  // const.
  Init();
  if (updates.empty()) return std::nullopt;
  const UpdateInfo& latest = updates.back();
  std::string text = latest.tVersion.ToAppString(true) + "\n";
  // WriteItems takes pointers because WriteEntry gathers items from several updates. These point
  // into `updates`, which must stay unchanged until the text is written.
  const auto pointers = [](const std::vector<LocString>& list) {
    std::vector<const LocString*> items;
    for (const LocString& item : list) items.push_back(&item);
    return items;
  };
  if (!latest.changes.empty()) {
    text += updateFormatCopy.Value(language) + "\n";
    WriteItems(text, language, pointers(latest.changes), itemFormatCopy);
  }
  if (!latest.fixes.empty()) {
    text += fixFormatCopy.Value(language) + "\n";
    WriteItems(text, language, pointers(latest.fixes), itemFormatCopy);
  }
  if (latest.simpleFix) text += simpleFixString.Value(language) + "\n";
  return text;
}

namespace ChangeLogDataPlatformExtension {

bool IsIncludeCurrentPlatform(ChangeLogData::Platform platform) {
  switch (platform) {
    case ChangeLogData::Platform::All: return true;
    case ChangeLogData::Platform::Mobile: return CommonFunctions::IsIOSorAndroid();
    case ChangeLogData::Platform::PC: return !CommonFunctions::IsIOSorAndroid();
  }
  // Reached by a value outside the enumeration, whose item is then shown on every platform.
  return true;
}

}  // namespace ChangeLogDataPlatformExtension

}  // namespace game
