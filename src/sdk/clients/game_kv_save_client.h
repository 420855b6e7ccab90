// The game service's own key-value save and its staged items. Nothing in the game calls them yet (its save
// files go through the shared key-value save), but both are whole for a caller that gives them a base URL
// and the shared HTTP client. Game-side clients, failing with the shared save's exceptions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/clients/date_time_offset.h"
#include "sdk/clients/game_service_records.h"
#include "sdk/clients/kv_save_client.h"
#include "sdk/clients/service_client.h"

namespace sdk::duskmere {

// The game service's own key-value save speaks the shared save's endpoints and records, on the same client.
using tamsett::BooleanSaveValue;
using tamsett::KVSaveClient;
using tamsett::QueryStringArgs;
using tamsett::SetStringArgs;
using tamsett::StringSaveValue;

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
