// The account's save files as a test reaches them: the device's file of a save, the copy of it that the peer
// keeps for the player, and another device's.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/crypto.h"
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

// What another device of the account sends for a file: the same request over the account's session, which
// leaves this device's marks of its own copies as they were.
inline Task<> SendAsAnotherDevice(sdk::VelkaroService& services, const std::string& key, const Bytes& bytes) {
  return services.Save->SetStringAsync(key, Base64Encode(bytes));
}

}  // namespace game
