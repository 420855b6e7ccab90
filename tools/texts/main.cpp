// Turns the table of texts into the MLKey header and the packaged language files. It stands apart from the
// packager because the game cannot be compiled before it has run.

#include <fstream>
#include <iostream>
#include <sstream>

#include "text_table.h"

namespace {

namespace fs = std::filesystem;

// Leaves an unchanged file alone, so that nothing that depends on it is rebuilt.
void WriteIfChanged(const fs::path& path, const std::string& bytes) {
  std::ostringstream old;
  old << std::ifstream(path, std::ios::binary).rdbuf();
  if (old.str() == bytes) return;
  fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  if (!(file << bytes).flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: duskmere_texts TEXTS_DIR KEY_HEADER LANGUAGE_DIR\n";
    return 2;
  }
  try {
    const auto table = texts::TextTable::Read(argv[1]);
    const fs::path languageDir = argv[3];
    WriteIfChanged(argv[2], texts::KeyHeader(table));
    WriteIfChanged(languageDir / "define.bytes", texts::DefineFile(table));
    for (const std::string& language : table.languages) {
      WriteIfChanged(languageDir / (language + ".bytes"), texts::LanguageFile(table, language));
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
