// The shared key-value save: a text under a text key. The game mirrors each cloud-synced save file through
// it, the key being the file's path and the value the Base64 of its bytes (none for a deleted file).
// A game-side client: it sends without asking about the network and lets a failed send through unchanged.
#pragma once

#include <optional>
#include <string>

#include "sdk/clients/date_time_offset.h"
#include "sdk/clients/service_client.h"

namespace sdk::tamsett {

struct SetStringArgs {
  ENGINE_RECORD(SetStringArgs)
  std::optional<std::string> Key;
  std::optional<std::string> Value;
};

struct QueryStringArgs {
  ENGINE_RECORD(QueryStringArgs)
  std::optional<std::string> Key;
};

struct StringSaveValue {
  ENGINE_RECORD(StringSaveValue)
  std::optional<std::string> Value;
  DateTimeOffset UpdateTime;
};

struct BooleanSaveValue {
  ENGINE_RECORD(BooleanSaveValue)
  bool Value = false;
  DateTimeOffset UpdateTime;
};

class KVSaveClient final : public ServiceClient {
 public:
  KVSaveClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::GameSide) {}

  // A 200 completes it without reading the body; any other status, 204 among them, fails.
  Task<void> SetStringAsync(SetStringArgs body, engine::CancellationToken cancellationToken = {});
  Task<StringSaveValue> GetStringAsync(QueryStringArgs body,
                                       engine::CancellationToken cancellationToken = {});
  Task<BooleanSaveValue> HasKeyAsync(QueryStringArgs body, engine::CancellationToken cancellationToken = {});

  // With an `authorization`, the Authorization line of a session that may have left the client by the time
  // they go out, they speak for that session and not the client's.
  Task<void> SetStringAsync(std::optional<std::string> key, std::optional<std::string> value,
                            std::optional<std::string> authorization = std::nullopt);
  Task<StringSaveValue> GetStringAsync(std::optional<std::string> key,
                                       std::optional<std::string> authorization = std::nullopt);
  Task<BooleanSaveValue> HasKeyAsync(std::optional<std::string> key);

  // A key that was never stored (the service's KEY_NOT_EXIST, whatever the status) yields `defaultValue`
  // with the smallest update time; every other failure passes through unchanged.
  Task<StringSaveValue> GetStringOrDefaultAsync(std::optional<std::string> key,
                                                std::optional<std::string> defaultValue,
                                                std::optional<std::string> authorization = std::nullopt);
};

}  // namespace sdk::tamsett
