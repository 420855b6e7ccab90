/*
 * Keeps byte files in one map for the life of the process; a write replaces the whole file.
 */
#include "game/storage/memory_fs.h"

#include "engine/core/log.h"

namespace game::MemoryFS {
namespace {

std::map<std::string, engine::Bytes> files;

}  // namespace

// A missing key is logged and gives nullopt, which differs from a file stored with no bytes.
std::optional<engine::Bytes> GetBytes(const std::string& key) {
  if (const auto found = files.find(key); found != files.end()) return found->second;
  engine::LogInfo("MemoryFS.Read('{}'): Not Exist", key);
  return std::nullopt;
}

void WriteBytes(const std::string& key, engine::Bytes bytes) { files[key] = std::move(bytes); }
bool RemoveBytes(const std::string& key) { return files.erase(key) > 0; }

}  // namespace game::MemoryFS
