// The account's save files as a test reaches them: the device's file of a save, the copy of it that the peer
// keeps for the player, and another device's.
#pragma once

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/crypto.h"
#include "engine/reflect/record.h"
#include "game/storage/game_file.h"
#include "game/storage/storage_file.h"
#include "game/storage/user_data_manager.h"
#include "sdk/clients/kv_save_client.h"
#include "sdk/transport/core/velkaro_service.h"
#include "service_peer/peer.h"
#include "service_peer/store.h"

namespace game {

inline Path FileOf(const std::string& name) {
  for (StorageFile* file : UserDataManager::StorageInfos())
    if (file->Name() == name) return file->FilePath().GetPath();
  throw std::runtime_error("no file " + name);
}

inline std::optional<Bytes> CloudCopy(service_peer::Peer& peer, const std::string& playerId,
                                      const std::string& key) {
  const std::optional<std::string> stored = peer.State().Record("kv", playerId + "\n" + key);
  if (!stored) return std::nullopt;
  return Base64Decode(nlohmann::json::parse(*stored)["value"].get<std::string>());
}

// The same save as another device of the account writes it: its header names that device as the writer (or
// none, as a version of the game before the writers wrote it).
inline Bytes WrittenElsewhere(const Bytes& bytes, const std::string& writer = "another device") {
  constexpr size_t kContainer = 20;  // the digest and the data version
  if (bytes.size() < kContainer) throw std::runtime_error("not a save");
  RecordReader in(std::span(bytes).subspan(kContainer));
  StorageFileHeader header = in.Read<StorageFileHeader>();
  const Bytes written = EncodeRecord(header);
  if (!std::equal(written.begin(), written.end(), bytes.begin() + kContainer))
    throw std::runtime_error("the save's header is not as this game writes it");
  header.writer = writer;
  Bytes payload = EncodeRecord(header);
  payload.insert(payload.end(), bytes.begin() + kContainer + written.size(), bytes.end());
  return GameFile::Seal(payload);
}

// What another device of the account sends for a file: the same request over the account's session, which
// leaves this device's marks of its own copies as they were. The save is this device's as that device would
// have written it, and becomes the copy sent.
inline Task<> SendAsAnotherDevice(sdk::VelkaroService& services, const std::string& key, Bytes& bytes,
                                  const std::string& writer = "another device") {
  bytes = WrittenElsewhere(bytes, writer);
  return services.Save->SetStringAsync(key, Base64Encode(bytes));
}

}  // namespace game
