/*
 * Funnels the log calls into one Write, which decides whether an entry is dropped, handed to the
 * subscribers or also printed. The public calls differ in the type they stamp on the entry, and
 * that type later picks the print level and colour. The tag sets are shared static state: Write
 * fills the set of seen tags, and SetFilters draws on it to hide them all.
 */
#include "game/foundation/quarn_log.h"

namespace game {
namespace {

constexpr std::string_view MsgFormat = "[{0}] {1}";
constexpr std::string_view ImportantInfoColorStr = "#10FF10";
constexpr std::string_view DebugInfoColorStr = "#F0F010";

// The colour wraps the whole printed text, so a highlighted "open" under the tag "UI" colours all
// of "[UI] open".
std::string Coloured(std::string_view colour, std::string_view text) {
  return fmt::format("<color={}>{}</color>", colour, text);
}

}  // namespace

void QuarnLog::Info(std::string_view tag, std::string_view message, Place place) {
  Write({LogType::Log, tag, message, place});
}
void QuarnLog::Warning(std::string_view tag, std::string_view message, Place place) {
  Write({LogType::Warning, tag, message, place});
}
void QuarnLog::Error(std::string_view tag, std::string_view message, Place place) {
  Write({LogType::Error, tag, message, place});
}
void QuarnLog::Highlight(std::string_view tag, std::string_view message, Place place) {
  Write({LogType::HighlightInfo, tag, message, place});
}
void QuarnLog::DebugInfo(std::string_view tag, std::string_view message, Place place) {
  Write({LogType::DebugInfo, tag, message, place});
}

void QuarnLog::Assert(std::string_view tag, bool condition, std::string_view message, Place place) {
  if (!condition) Write({LogType::Assert, tag, message, place});
}

void QuarnLog::Exception(std::string_view tag, const std::exception& exception, Place place) {
  // C++ exceptions carry no stack trace, so the message stands alone.
  Write({LogType::Exception, tag, exception.what(), place});
}

void QuarnLog::SetFilters(bool enable, const std::vector<std::string>& tags) {
  if (tags.empty()) {
    filteredTags.clear();
    // Hides the tags seen up to now; one first used afterwards is not in the set and still passes.
    if (!enable) filteredTags.insert(allTags.begin(), allTags.end());
    return;
  }
  for (const std::string& tag : tags) {
    if (enable)
      filteredTags.erase(tag);
    else
      filteredTags.insert(tag);
  }
}

void QuarnLog::Write(const Entry& entry) {
  if (!Enabled) return;
  if (filteredTags.contains(entry.tag)) return;
  // The set can be searched by view, so a string is made just for a tag's first entry.
  if (!allTags.contains(entry.tag)) allTags.emplace(entry.tag);
  // The entry holds views of the caller's text, so a subscriber that keeps it must copy the
  // strings.
  callback(entry);
  const std::string text =
      HideTag ? std::string(entry.message) : FormatText(MsgFormat, entry.tag, entry.message);
  if (!PrintToPlayerLog) return;
  switch (entry.type) {
    case LogType::Log: return WriteLog(LogLevel::Info, text);
    case LogType::Warning: return WriteLog(LogLevel::Warning, text);
    case LogType::Error:
    case LogType::Exception: return WriteLog(LogLevel::Error, text);
    case LogType::HighlightInfo: return WriteLog(LogLevel::Info, Coloured(ImportantInfoColorStr, text));
    case LogType::DebugInfo: return WriteLog(LogLevel::Info, Coloured(DebugInfoColorStr, text));
    case LogType::Assert: return;
  }
}

}  // namespace game
