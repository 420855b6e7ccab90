// What this device knows of the cloud's copies of an account's mirrored files: for each file, the digest of
// the copy that the cloud and this device last held alike, and of the copies sent since whose answer has not
// come. A cloud copy among them, or one whose header names this device as its writer, is this device's own,
// which it may replace without asking; any other was written elsewhere since, and replacing it is the
// player's choice.
//
// The marks lie in a file of their own beside the account's saves. A folder without it (older than the
// marks, or with the file lost) knows by the marks of no copy as its own, so differing copies that name no
// writer, or another, are asked about once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace game::CloudSyncMarks {

// This device among the account's devices: a name drawn at its first save and kept in a file of its own,
// written once and never again, so that a disk that later refuses every write leaves it as it was. Each save
// carries it (StorageFileHeader::writer). Where it cannot be kept, this program's run has a name of its own.
std::string ThisDevice();

// Stands for a copy: the SHA-256 of its bytes in hexadecimal, or "none" for no copy at all.
std::string Digest(std::optional<std::span<const uint8_t>> bytes);

// Whether the cloud copy of that digest is the one this device last synced, or one it sent since.
bool IsOwn(uint64_t account, const std::string& key, const std::string& digest);
// Whether that copy is the one that the cloud and this device last held alike.
bool IsSynced(uint64_t account, const std::string& key, const std::string& digest);
// Before a copy is sent.
void MarkSent(uint64_t account, const std::string& key, const std::string& digest);
// Once the cloud and this device hold the same copy: it answered a send, or the two were found alike.
void MarkSynced(uint64_t account, const std::string& key, const std::string& digest);

}  // namespace game::CloudSyncMarks
