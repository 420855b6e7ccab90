#pragma once

#include <fstream>
#include <span>

#include "engine/core/files.h"
#include "game/foundation/types/record_types.h"

namespace game {

// Writes a file of entries for a test runner to read. An entry is some "@name: value" lines and an empty one.
class EasyLogWriter {
 public:
  // Replaces the file. Throws when it cannot.
  explicit EasyLogWriter(const Path& path);

  void WritePropertyRaw(std::string_view name, std::string_view text);
  // A list becomes "name[0]" and so on, and a dictionary "name.key".
  void WriteProperty(std::string_view name, const ReportValue& value);
  void WriteProperty(std::string_view name, const ReportProperties& dictionary);
  // An entry starts with its first property, and its names are given with each; both are here for writers
  // that lay entries out otherwise.
  void WriteElementStart() {}
  void SetProperties(std::span<const std::string> /*names*/) {}
  // Also flushes, so that a crash loses nothing.
  void WriteElementEnd();
  void Flush();
  // One whole entry.
  void WriteData(const ReportProperties& properties);

 private:
  std::ofstream file;
};

}  // namespace game
