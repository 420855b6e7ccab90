#pragma once

#include "game/prelude.h"

namespace game {

// The game's own log, whose entries carry a tag and the place that wrote them. An entry passes the
// switch and the tag filter, reaches the subscribers, and is then printed to the engine's log.
class QuarnLog {
 public:
  enum class LogType { Log, Warning, Error, Assert, Exception, HighlightInfo, DebugInfo };
  using Place = std::source_location;

  struct Entry {
    LogType type;
    std::string_view tag;
    std::string_view message;  // without the tag
    Place place;
  };

  static void Info(std::string_view tag, std::string_view message, Place place = Place::current());
  static void Warning(std::string_view tag, std::string_view message, Place place = Place::current());
  static void Error(std::string_view tag, std::string_view message, Place place = Place::current());
  static void Highlight(std::string_view tag, std::string_view message, Place place = Place::current());
  static void DebugInfo(std::string_view tag, std::string_view message, Place place = Place::current());
  // A failed condition reaches the subscribers, but is never printed.
  static void Assert(std::string_view tag, bool condition, std::string_view message,
                     Place place = Place::current());
  static void Exception(std::string_view tag, const std::exception& exception,
                        Place place = Place::current());
  static Place GetCallingInfo(Place place = Place::current()) { return place; }

  // Shows or hides the tags. Without any, it shows every tag or hides all those seen so far.
  static void SetFilters(bool enable, const std::vector<std::string>& tags = {});
  static const std::set<std::string, std::less<>>& GetCurrentAllTags() { return allTags; }

  static inline Event<const Entry&> callback;
  static inline bool Enabled = true;
  static inline bool PrintToPlayerLog = true;
  static inline bool HideTag = false;

 private:
  static void Write(const Entry& entry);

  static inline std::set<std::string, std::less<>> allTags;
  static inline std::set<std::string, std::less<>> filteredTags;
};

}  // namespace game
