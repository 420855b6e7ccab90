#pragma once

#include "game/storage/version.h"

namespace game {

// What changed in each update of the game, in two languages.
struct ChangeLogData : Asset {
  ENGINE_CLASS(ChangeLogData)
  ENGINE_NESTED_ENUM(Platform, All = 0, Mobile = 1, PC = 2);

  struct LocString {
    ENGINE_RECORD(LocString)
    ChangeLogData::Platform platform = ChangeLogData::Platform::All;
    std::string sc;
    std::string en;  // Empty for the Chinese text in every language.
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

  // Reads the versions, once.
  void Init();

 private:
  bool inited = false;
};

}  // namespace game
