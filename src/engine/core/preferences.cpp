/*
 * Holds the preferences as one JSON object in memory, which the getters read and the setters edit.
 * Only Load and Save touch the disk. Load replaces the whole object and clears the changed flag,
 * so values set before it are lost.
 */
#include "engine/core/preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/reflect/outside_json.h"

namespace engine {
namespace {

using Values = nlohmann::json;

// Must stay a JSON object, since lookup and erasure by key throw on any other kind.
Values values = Values::object();
bool changed = false;

Path FilePath() { return Application::Config().dataDir / "preferences.json"; }

// An absent key gives null, so a stored null counts as absent too.
Values Get(std::string_view key) { return values.value(std::string(key), Values()); }

void Set(std::string_view key, Values value) {
  values[std::string(key)] = std::move(value);
  changed = true;
}

}  // namespace

bool Preferences::Has(std::string_view key) { return !Get(key).is_null(); }

int Preferences::GetInt(std::string_view key, int fallback) {
  const Values value = Get(key);
  // Going through double lets TruncateToInt saturate: a stored 3000000000 reads as 2147483647.
  return value.is_number_integer() ? TruncateToInt(value.get<double>()) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
  const Values value = Get(key);
  return value.is_number_float() ? value.get<float>() : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  const Values value = Get(key);
  return value.is_string() ? value.get<std::string>() : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, value); }
// Or-ing keeps earlier unsaved changes marked when the key was absent.
void Preferences::Remove(std::string_view key) { changed |= values.erase(std::string(key)) > 0; }

void Preferences::RemoveAll() {
  values = Values::object();
  changed = true;
}

bool Preferences::Save() {
  if (!changed) return true;
  // Invalid UTF-8 in a string is replaced; the default handler would throw.
  const std::string text = values.dump(2, ' ', false, Values::error_handler_t::replace);
  if (const std::error_code error = WriteFileAtomically(FilePath(), text, FileAccess::OwnerOnly)) {
    LogError("cannot write {}: {}", FilePath().string(), error.message());
    // The flag stays set, so a later Save tries again.
    return false;
  }
  changed = false;
  return true;
}

void Preferences::Load() {
  changed = false;
  // With no text to read, it starts from an empty object and logs no warning.
  values = ParseOutsideJson(ReadOwnTextFile(FilePath()).value_or("{}"));
  if (values.is_object()) return;
  LogWarning("{} is damaged and was ignored", FilePath().string());
  values = Values::object();
}

}  // namespace engine
