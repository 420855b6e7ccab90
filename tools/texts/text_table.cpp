#include "text_table.h"

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "game/foundation/localisation/key_hash.h"

namespace texts {
namespace {

using Json = nlohmann::json;

const std::string kFallbackLanguage = "en";
const std::set<std::string> kLanguages = {"en", "sc", "tc", "ru", "de", "fr", "ja", "ko", "es", "pt", "vn"};

[[noreturn]] void Fail(const std::string& file, const std::string& key, const std::string& problem) {
  throw std::runtime_error(file + ": \"" + key + "\": " + problem);
}

KeyPath SplitKey(const std::string& key, const std::string& file) {
  KeyPath path(1);
  for (const char c : key) {
    if (c < ' ' || c > '~' || c == '#') Fail(file, key, "a key is printable ASCII, without '#'");
    if (c == '/') {
      path.emplace_back();
    } else {
      path.back() += static_cast<char>(std::tolower(c));
    }
  }
  if (path.size() < 2 || std::ranges::any_of(path, &std::string::empty)) {
    Fail(file, key, "a key is a path such as \"ui/power up/title\"");
  }
  return path;
}

// Answers the entry of `path`, making it and its parents when they are new.
Entry& Reach(TextTable& table, const KeyPath& path, const std::string& file) {
  Entry* entry = nullptr;
  std::string key;
  for (auto end = path.begin(); end != path.end();) {
    key += (key.empty() ? "" : "/") + *end++;
    entry = &table.entries[KeyPath(path.begin(), end)];
    if (!entry->key.empty()) continue;
    entry->key = key;
    entry->hash = game::HashKeyUnits(std::u16string(key.begin(), key.end()));
    entry->file = file;
  }
  return *entry;
}

void ReadRow(TextTable& table, const std::string& file, const std::string& key, const Json& row) {
  Entry& entry = Reach(table, SplitKey(key, file), file);
  if (!entry.texts.empty()) Fail(file, key, "already written in " + entry.file);
  if (!row.is_object() || !row.contains(kFallbackLanguage)) Fail(file, key, "needs an \"en\" text");
  entry.file = file;
  for (const auto& [language, text] : row.items()) {
    if (!kLanguages.contains(language)) Fail(file, key, "unknown language \"" + language + "\"");
    if (!text.is_string()) Fail(file, key, "\"" + language + "\" is not a text");
    entry.texts[language] = text.get<std::string>();
    table.languages.insert(language);
  }
}

void ReadFile(TextTable& table, const std::filesystem::path& path) {
  const std::string file = path.string();
  Json rows;
  try {
    rows = Json::parse(std::ifstream(path), nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::exception& error) {
    throw std::runtime_error(file + ": " + error.what());
  }
  if (!rows.is_object()) throw std::runtime_error(file + ": expected an object of keys");
  for (const auto& [key, row] : rows.items()) ReadRow(table, file, key, row);
}

// The places that code or the game fills in, such as "{0}" or "{DMG}", in the order written.
std::vector<std::string> Placeholders(const std::string& text) {
  std::vector<std::string> found;
  for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    const size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    found.push_back(text.substr(open, close - open + 1));
  }
  std::ranges::sort(found);
  return found;
}

// Every language says something wherever English does, and leaves room for the same numbers: a translation
// that drops a "{DMG}" shows a sentence without its number, one that adds a place shows a brace.
void CheckComplete(const TextTable& table) {
  for (const auto& [path, entry] : table.entries) {
    if (entry.texts.empty()) continue;
    const std::string& english = entry.texts.at(kFallbackLanguage);
    for (const std::string& language : table.languages) {
      const auto text = entry.texts.find(language);
      if (text == entry.texts.end()) Fail(entry.file, entry.key, "has no \"" + language + "\" text");
      if (text->second.empty() && !english.empty())
        Fail(entry.file, entry.key, "\"" + language + "\" is empty");
      if (Placeholders(text->second) != Placeholders(english))
        Fail(entry.file, entry.key, "\"" + language + "\" fills in other places than \"en\"");
    }
  }
}

void AssignSlots(TextTable& table) {
  if (table.entries.size() > std::numeric_limits<std::uint16_t>::max()) {
    throw std::runtime_error("the table of texts has too many keys");
  }
  std::map<std::uint32_t, Entry*> byHash;
  for (auto& [path, entry] : table.entries) {
    const auto [other, isNew] = byHash.emplace(entry.hash, &entry);
    if (!isNew)
      Fail(entry.file, entry.key, "has the same hash as \"" + other->second->key + "\"; rename one");
  }
  std::uint16_t slot = 0;
  for (auto& [hash, entry] : byHash) entry->slot = slot++;
}

// "game/power up/type" gives "game_powerUp_type". Empty for keys that code builds at run time: those with a
// number for a part, or with characters that no name can spell.
std::string MemberName(const std::string& key) {
  std::string name;
  char previous = '/';
  for (const char c : key) {
    if (std::islower(c)) {
      name += previous == ' ' ? static_cast<char>(std::toupper(c)) : c;
    } else if (std::isdigit(c) && std::isalnum(previous)) {
      name += c;
    } else if (c == '/') {
      name += '_';
    } else if (c != ' ') {
      return {};
    }
    previous = c;
  }
  return name;
}

// The game-file container: the MD5 of the rest, a data version, the MessagePack record.
std::string Contain(const Json& record) {
  std::string body(sizeof(std::uint32_t), '\0');
  Json::to_msgpack(record, body);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  if (!EVP_Digest(body.data(), body.size(), digest, &size, EVP_md5(), nullptr)) {
    throw std::runtime_error("MD5 is not available");
  }
  return std::string(digest, digest + size) + body;
}

}  // namespace

TextTable TextTable::Read(const std::filesystem::path& folder) {
  std::set<std::filesystem::path> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (item.path().extension() == ".json") files.insert(item.path());
  }
  TextTable table;
  for (const auto& file : files) ReadFile(table, file);
  CheckComplete(table);
  AssignSlots(table);
  return table;
}

std::string KeyHeader(const TextTable& table) {
  std::ostringstream members;
  std::ostringstream names;
  for (const auto& [path, entry] : table.entries) {
    const std::string name = MemberName(entry.key);
    if (entry.texts.empty() || name.empty()) continue;
    members << "  " << name << " = " << entry.hash << ",\n";
    names << " \\\n  X(" << name << ")";
  }
  return "// Generated from content/texts. Do not edit.\n#pragma once\n\nnamespace game {\n\n"
         "enum class MLKey : int {\n  none = 0,\n" +
         members.str() + "};\n\n}  // namespace game\n\n#define GAME_EACH_ML_KEY(X)" + names.str() + "\n";
}

std::string DefineFile(const TextTable& table) {
  Json items = Json::array();
  int depth = 0;
  for (const auto& [path, entry] : table.entries) {
    const int newDepth = static_cast<int>(path.size());
    items.push_back(Json::array({newDepth - depth - 1, entry.slot, path.back()}));
    depth = newDepth;
  }
  return Contain(Json::array({items}));
}

std::string LanguageFile(const TextTable& table, const std::string& language) {
  std::vector<std::string> values(table.entries.size());
  for (const auto& [path, entry] : table.entries) {
    if (!entry.texts.empty()) values[entry.slot] = entry.texts.at(language);
  }
  return Contain(Json::array({language, values}));
}

}  // namespace texts
