#pragma once

#include "game/foundation/types/version.h"
#include "game/prelude.h"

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
struct BugTracingData {
  ENGINE_RECORD(BugTracingData)
  static constexpr Version kDataVersion{0, 1, 0, 5};
  static constexpr int kCompatibleStep = 0;

  Version gameVersion;  // Of the game that made the data.
  int countTotal = 0;
  std::vector<BugTracingItemInfo> messageInfosList;
  std::vector<BugTracingEventInfo> eventInfosList;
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
