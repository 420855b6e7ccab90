#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace texts {

using KeyPath = std::vector<std::string>;

// One key of the table. Every prefix of a key is an entry too, without texts.
struct Entry {
  std::string key;  // lower case, parts joined by "/"
  std::uint32_t hash = 0;
  std::uint16_t slot = 0;                    // place in the order of hashes
  std::string file;                          // where it is written, for messages
  std::map<std::string, std::string> texts;  // by language
};

// All the game's texts, merged from the JSON files of one folder. Reading throws std::runtime_error, naming
// file and key, for anything that the game could not load or show.
struct TextTable {
  static TextTable Read(const std::filesystem::path& folder);

  std::map<KeyPath, Entry> entries;  // parents come before their children
  std::set<std::string> languages;
};

// The header that declares the members of MLKey.
std::string KeyHeader(const TextTable& table);
// The packaged key definitions, and the packaged texts of one language.
std::string DefineFile(const TextTable& table);
std::string LanguageFile(const TextTable& table, const std::string& language);

}  // namespace texts
