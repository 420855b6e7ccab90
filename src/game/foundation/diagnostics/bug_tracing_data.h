#pragma once

#include "game/foundation/types/version.h"
#include "game/prelude.h"

namespace game {

// A stored record that says which version of its data it is, and how many versions back it can still be read.
struct StorageDataClass {
  virtual ~StorageDataClass() = default;
  virtual Version DataVersion() const = 0;
  virtual int CompatibleStep() const = 0;
};

}  // namespace game

namespace game::BugTracing {

// One distinct message, with how often it was seen over all sessions.
struct BugTracingItemInfo {
  ENGINE_RECORD(BugTracingItemInfo)
  std::string message;
  std::string stackTrace;
  int countPersistent = 0;
  int countApp = 0;  // This session's; not saved.
};

// One occurrence of a message.
struct BugTracingEventInfo {
  ENGINE_RECORD(BugTracingEventInfo)
  int itemInfoIndex = 0;  // Into `messageInfosList`.
  DateTime time;
};

// What the trace store would keep in its file. The store is switched off, so nothing writes or reads one.
struct BugTracingData final : StorageDataClass {
  ENGINE_RECORD(BugTracingData)
  static constexpr Version kDataVersion{0, 1, 0, 5};
  static constexpr int kCompatibleStep = 0;

  Version DataVersion() const override { return kDataVersion; }
  int CompatibleStep() const override { return kCompatibleStep; }

  Version gameVersion;  // Of the game that made the data.
  int countTotal = 0;
  std::vector<BugTracingItemInfo> messageInfosList;
  std::vector<BugTracingEventInfo> eventInfosList;
  // By message and stack trace; not saved.
  std::map<std::pair<std::string, std::string>, BugTracingItemInfo*> messageInfos;

  // Data of another version of the game starts again; otherwise the lookup is made anew.
  void InitAfterLoad();
};

// One recorded message as the store hands it out, with the screenshot taken when it came.
struct BugTracingMessageStruct {
  ENGINE_RECORD(BugTracingMessageStruct)
  DateTime time;
  std::string screenshotPath;
  std::string message;
  std::string stackTrace;
};

// A distinct message and how often it came.
struct BugTracingUniqueMessageStruct {
  ENGINE_RECORD(BugTracingUniqueMessageStruct)
  std::string message;
  std::string stackTrace;
  int count = 0;
};

}  // namespace game::BugTracing
