/*
 * Holds texts by key in a map and mirrors them to one JSON object on disk. Every lookup or change
 * first goes through Load, which fills the map at the first use; a change then alters the map and
 * hands it whole to Write. `loaded` stops a second read, and `unwritten` keeps Reload from
 * dropping values that the disk may lack.
 */
#include "engine/core/protected_store.h"

#include <sys/stat.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/reflect/outside_json.h"

namespace engine {
namespace {

constexpr std::string_view kFolder = "protected";
constexpr std::string_view kFile = "store.json";

}  // namespace

// Members are initialised in the order they are declared, so `folder` is copied from the parameter
// before the parameter is moved into `file`.
ProtectedStore::ProtectedStore(Path folder) : folder(folder), file(std::move(folder) / kFile) {}

ProtectedStore& ProtectedStore::Main() {
  static std::unique_ptr<ProtectedStore> store;
  const Path folder = Application::Config().dataDir / kFolder;
  // A changed folder destroys the old store, so a reference from an earlier call must not be used
  // after that.
  if (!store || store->folder != folder) store = std::make_unique<ProtectedStore>(folder);
  return *store;
}

void ProtectedStore::Reload() {
  if (unwritten) return;
  loaded = false;
  values.clear();
}

// What the file holds is never quoted: a damaged store is set aside whole, and starts empty.
void ProtectedStore::Load() {
  // Set before the read, so a missing or damaged file is tried once and not at each call, until
  // Reload clears the flag.
  if (std::exchange(loaded, true)) return;
  const std::optional<std::string> text = ReadOwnTextFile(file);
  if (!text) return;
  const nlohmann::ordered_json json = engine::ParseOutsideJson<nlohmann::ordered_json>(*text);
  if (!json.is_object()) {
    LogError("The protected store {} is damaged, and starts empty", file.string());
    return;
  }
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) values.insert_or_assign(key, value.get<std::string>());
  }
}

bool ProtectedStore::Write() {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) json[key] = value;
  std::error_code error = WriteFileAtomically(file, json.dump(), FileAccess::OwnerOnly);
  // A folder that was there before, made by something else, is narrowed too.
  if (!error && chmod(folder.c_str(), 0700) != 0) error = {errno, std::generic_category()};
  if (error) LogError("Could not write the protected store {}: {}", file.string(), error.message());
  unwritten = static_cast<bool>(error);
  return !error;
}

bool ProtectedStore::Has(std::string_view key) {
  Load();
  return values.Find(std::string(key)) != nullptr;
}

std::optional<std::string> ProtectedStore::Get(std::string_view key) {
  Load();
  const std::string* value = values.Find(std::string(key));
  return value ? std::optional(*value) : std::nullopt;
}

bool ProtectedStore::Set(std::string_view key, std::string_view value) {
  Load();
  const std::string* old = values.Find(std::string(key));
  if (old && *old == value) return true;
  values.insert_or_assign(std::string(key), std::string(value));
  return Write();
}

bool ProtectedStore::Remove(std::string_view key) {
  Load();
  if (!values.Find(std::string(key))) return true;
  values.erase(std::string(key));
  return Write();
}

bool ProtectedStore::RemoveAll() {
  // Marks the file as read. Otherwise, after a failed write, the next Get would bring the old
  // values back from the disk.
  Load();
  values.clear();
  return Write();
}

}  // namespace engine
