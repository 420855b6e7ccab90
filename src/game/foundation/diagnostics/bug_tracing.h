#pragma once

#include "game/foundation/diagnostics/bug_tracing_data.h"

namespace game {

// Remembers who is playing and where, and writes that to the log when an exception ends the program.
// Nothing is sent anywhere.
namespace CrashReportHelper {
void Init();
void SetUserId(std::string userId);
void SetScene(int scene);
}  // namespace CrashReportHelper

// The local store of bug traces. It is switched off, so only clearing a store left behind has an effect.
namespace BugTracing {
using SendHandler = std::function<void(const std::string& message, const std::string& stackTrace)>;

inline constexpr std::string_view LogTag = "BugTracing";
inline bool EnableScreenshot = false;

inline void Init() {}
inline void EnableReport(const SendHandler&, bool /*reportCached*/) {}
inline void DisableReport() {}
inline void LoadStorage() {}
inline void SaveStorage() {}
inline bool CanRecord() { return false; }
// None while no trace data is loaded, which is always.
inline std::optional<std::vector<BugTracingMessageStruct>> GetAllMessages() { return std::nullopt; }
inline std::optional<std::vector<BugTracingUniqueMessageStruct>> GetAllUniqueMessages() {
  return std::nullopt;
}
void ClearStorage();
}  // namespace BugTracing

}  // namespace game
