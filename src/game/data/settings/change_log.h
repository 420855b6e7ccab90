#pragma once

#include "game/foundation/types/version.h"

namespace game {

class Language;

// What changed in each update of the game, in two languages.
struct ChangeLogData : Asset {
  ENGINE_CLASS(ChangeLogData)
  ENGINE_NESTED_ENUM(Platform, All = 0, Mobile = 1, PC = 2);

  struct LocString {
    ENGINE_RECORD(LocString)
    ChangeLogData::Platform platform = ChangeLogData::Platform::All;
    std::string sc;
    std::string en;  // Empty for the Chinese text in every language.

    const std::string& Value(const Language& language) const;
  };

  struct UpdateInfo {
    ENGINE_RECORD(UpdateInfo)
    std::string version;
    std::string date;
    bool isMajorVersion = false;
    bool simpleFix = false;  // It also has minor fixes that are not listed.
    std::vector<LocString> changes;
    std::vector<LocString> fixes;

    // Derived by Init.
    Version tVersion;
    std::optional<DateTime> tDate;  // None for a date that cannot be read.

    bool AppliesToPlatform() const;
  };

  LocString versionFormat{.sc = "<size=+6>{0}</size>"};
  LocString majorVersionFormat{.sc = "<size=+6>{0}</size>"};
  LocString newUpdateSuffix{.sc = "<color=#FF3333>*</color>"};
  LocString dateFormat{.sc = "{0}"};
  LocString updateFormat{.sc = "更新：", .en = "Updated:"};
  LocString fixFormat{.sc = "修复：", .en = "Fixed:"};
  LocString itemFormat{.sc = "▪ {0}"};
  LocString updateFormatCopy{.sc = "更新", .en = "Updates"};
  LocString fixFormatCopy{.sc = "修复", .en = "Fixes"};
  LocString itemFormatCopy{.sc = "{0}"};
  LocString platformPC{.sc = "[PC] ", .en = "[PC] "};
  LocString platformMobile{.sc = "[手机] ", .en = "[Mobile] "};
  LocString simpleFixString;
  LocString othersFixString;
  std::string visibleOldestVersion;  // Older updates are never shown; empty for no limit.
  std::string visibleOldestDateTime;
  std::vector<UpdateInfo> updates;  // Oldest first.

  // Reads the versions and dates, once.
  void Init();

  static Version ConvertVersion(std::string_view text);
  // A date as written in China, in the device's local time.
  static std::optional<DateTime> ConvertDateTime(std::string_view text);
  // `lastVisitedVersion` is the newest version that the player has seen; zero for none. The brief text folds
  // what has been seen and joins runs of minor updates.
  std::string GetText(const Language& language, Version lastVisitedVersion, bool isBrief) const;
  // The game's own version without updates.
  Version GetLatestVersion() const;
  // The latest possible date without updates.
  DateTime GetLatestUpdateTime() const;
  // None without updates.
  std::optional<std::string> GetLatestVersionText(const Language& language);

 private:
  struct UpdateGroupInfo {
    int highUpdateIndex = 0;
    int lowUpdateIndex = 0;
    int count = 0;
    bool visited = false;
    bool isMajor = false;
  };

  std::vector<UpdateGroupInfo> MakeGroups(Version lastVisitedVersion) const;
  void WriteEntry(std::string& text, const Language& language, const std::vector<const UpdateInfo*>& members,
                  bool isMajor, bool isNew, bool isFolded) const;
  void WriteItems(std::string& text, const Language& language, const std::vector<const LocString*>& items,
                  const LocString& format) const;

  bool inited = false;
};

namespace ChangeLogDataPlatformExtension {
// Whether an entry for that platform is shown on this device.
bool IsIncludeCurrentPlatform(ChangeLogData::Platform platform);
}  // namespace ChangeLogDataPlatformExtension

}  // namespace game
