// The game service's own key-value save and its staged items. Nothing in the game calls them yet (its save
// files go through the shared key-value save), but both are whole for a caller that gives them a base URL
// and the shared HTTP client. Game-side clients, failing with the shared save's exceptions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/clients/date_time_offset.h"
#include "sdk/clients/game_service_records.h"
#include "sdk/clients/service_client.h"

namespace sdk::duskmere {

// The game service's own key-value save: the shared save's endpoints and records, on types of its own, and
// only the operations that take a record.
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

  // A 200 completes it without reading the body.
  Task<void> SetStringAsync(SetStringArgs body, engine::CancellationToken cancellationToken = {});
  Task<StringSaveValue> GetStringAsync(QueryStringArgs body,
                                       engine::CancellationToken cancellationToken = {});
  Task<BooleanSaveValue> HasKeyAsync(QueryStringArgs body, engine::CancellationToken cancellationToken = {});
};

struct GetStagedItemsReply {
  ENGINE_RECORD(GetStagedItemsReply)
  std::optional<std::vector<Bonus>> MailStaged;
  std::optional<std::vector<Bonus>> GiftCodeStaged;
  std::optional<std::vector<Bonus>> RecoveryItems;
};

class PlatformNotifyClient final : public ServiceClient {
 public:
  PlatformNotifyClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::GameSide) {}

  Task<GetStagedItemsReply> GetStagedItemsAsync(engine::CancellationToken cancellationToken = {});
};

}  // namespace sdk::duskmere
