/*
 * Describes the trace records under numbered keys and, after a load, either resets the data or
 * rebuilds its message lookup.
 */
#include "game/foundation/diagnostics/bug_tracing_data.h"

#include "engine/reflect/type.h"

namespace game::BugTracing {

ENGINE_DESCRIBE(BugTracingItemInfo) {
  ENGINE_FIELD(message).Key(0);
  ENGINE_FIELD(stackTrace).Key(1);
  ENGINE_FIELD(countPersistent).Key(2);
}

ENGINE_DESCRIBE(BugTracingEventInfo) {
  ENGINE_FIELD(itemInfoIndex).Key(0);
  ENGINE_FIELD(time).Key(1);
}

ENGINE_DESCRIBE(BugTracingData) {
  ENGINE_FIELD(gameVersion).Key(0);
  ENGINE_FIELD(countTotal).Key(1);
  ENGINE_FIELD(messageInfosList).Key(2);
  ENGINE_FIELD(eventInfosList).Key(3);
}

void BugTracingData::InitAfterLoad() {
  if (gameVersion != Version::applicationVersion()) {
    LogInfo("Reset BugTracing Data");
    *this = BugTracingData();
    // The reset blanks the version too, so it is stamped afterwards; otherwise the next call would
    // discard the data again.
    gameVersion = Version::applicationVersion();
    return;
  }
  messageInfos.clear();
  // The map points into messageInfosList, so growing that vector can leave the pointers dangling.
  // Of duplicate entries the last one wins.
  for (BugTracingItemInfo& info : messageInfosList) messageInfos[{info.message, info.stackTrace}] = &info;
}

ENGINE_DESCRIBE(BugTracingMessageStruct) { ENGINE_FIELDS(time, screenshotPath, message, stackTrace); }

ENGINE_DESCRIBE(BugTracingUniqueMessageStruct) { ENGINE_FIELDS(message, stackTrace, count); }

}  // namespace game::BugTracing
