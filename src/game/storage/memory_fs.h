#pragma once

#include "engine/core/files.h"

// Files that exist only in memory, such as a downloaded copy of a save before the player chooses it.
namespace game::MemoryFS {

std::optional<engine::Bytes> GetBytes(const std::string& key);
void WriteBytes(const std::string& key, engine::Bytes bytes);
// Answers whether it existed.
bool RemoveBytes(const std::string& key);

}  // namespace game::MemoryFS
