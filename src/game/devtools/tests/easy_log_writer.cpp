/*
 * Writes entries as text to a stream that stays open for the writer's life. Both WriteProperty
 * forms break a value down until WritePropertyRaw can put out single lines, and WriteElementEnd
 * closes the entry.
 */
#include "game/devtools/tests/easy_log_writer.h"

namespace game {

EasyLogWriter::EasyLogWriter(const Path& path) : file(path, std::ios::binary) {
  constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
  // A file that failed to open fails this first write as well, so one check covers both.
  if (!(file << kByteOrderMark)) throw std::runtime_error("cannot write " + path.string());
}

// The text goes out as it is, so a line break inside it would split the property.
void EasyLogWriter::WritePropertyRaw(std::string_view name, std::string_view text) {
  file << '@' << name << ": " << text << '\n';
}

void EasyLogWriter::WriteProperty(std::string_view name, const ReportValue& value) {
  const auto write = [&]<class T>(const T& held) {
    if constexpr (std::is_same_v<T, std::vector<std::string>>) {
      // An empty list writes no line at all.
      for (size_t i = 0; i < held.size(); ++i) WritePropertyRaw(fmt::format("{0}[{1}]", name, i), held[i]);
    } else if constexpr (std::is_same_v<T, bool>) {
      WritePropertyRaw(name, held ? "True" : "False");
    } else {
      WritePropertyRaw(name, FormatValue(held));
    }
  };
  std::visit(write, value);
}

void EasyLogWriter::WriteProperty(std::string_view name, const ReportProperties& dictionary) {
  for (const auto& [key, value] : dictionary) WriteProperty(fmt::format("{0}.{1}", name, key), value);
}

void EasyLogWriter::WriteElementEnd() {
  file << '\n';
  Flush();
}

void EasyLogWriter::Flush() { file.flush(); }

void EasyLogWriter::WriteData(const ReportProperties& properties) {
  for (const auto& [name, value] : properties) WriteProperty(name, value);
  WriteElementEnd();
}

}  // namespace game
