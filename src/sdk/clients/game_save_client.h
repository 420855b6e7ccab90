// The game service's save endpoints: device binding, the player's server-held status, the platform
// notifications through which mails and gift codes deliver, purchases paid in premium diamonds or shards
// held on the server, the run-end report with its rewards, and the server-verified rewarded ad.
// A game-side client; the service refuses with 400 or 401 and an error body whose code is a
// VerifyErrorCode.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/clients/game_service_records.h"
#include "sdk/clients/service_client.h"

namespace sdk::duskmere {

class GameSaveClient final : public ServiceClient {
 public:
  GameSaveClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::GameSide) {}

  Task<BindDeviceOutput> TryAutoBindDeviceAsync(BindDeviceInput body, engine::CancellationToken token = {});
  // The reply is a bare JSON bool; anything else, null included, is unreadable.
  Task<bool> TryManuallyBindDeviceAsync(BindDeviceInput body, engine::CancellationToken token = {});
  Task<PlayerSaveStatusResult> FetchPlayerStatusV2Async(FetchGameSaveArgs body,
                                                        engine::CancellationToken token = {});
  Task<PlayerSaveStatusResult> FetchPlayerStatusAsync(FetchGameSaveArgs body,
                                                      engine::CancellationToken token = {});
  Task<PlatformGeneralNotifyCheckResult> CheckPlatformGeneralNotifyAsync(
      std::optional<std::string> id, engine::CancellationToken token = {});
  Task<PlatformGeneralNotifyCheckResult> ClaimPlatformGeneralNotifyAsync(
      std::optional<std::string> id, engine::CancellationToken token = {});
  Task<std::vector<PlatformGeneralNotifyCheckResult>> ClaimPlatformGeneralNotifyBatchAsync(
      std::vector<std::string> body, engine::CancellationToken token = {});
  Task<std::vector<PlatformGeneralNotifyCheckResult>> CheckUnclaimedPlatformGeneralNotifiesAsync(
      std::optional<int> input, engine::CancellationToken token = {});
  // The same purchase id sent again is the same purchase: answered as before, charged once.
  Task<PlayerSaveStatusResult> PurchaseIapItemAsync(std::optional<int> id, std::optional<int> count,
                                                    std::optional<std::string> purchaseId = std::nullopt,
                                                    engine::CancellationToken token = {});
  Task<GameEndResult> GameEndAsync(GameEndInfo body, engine::CancellationToken token = {});
  Task<AdResult> RequireAdAsync(AdRequest body, engine::CancellationToken token = {});
  Task<DebugFunctionData> DebugFunction1Async(DebugFunctionData body, engine::CancellationToken token = {});
  Task<DebugFunctionData> DebugFunction2Async(DebugFunctionData body, engine::CancellationToken token = {});

 protected:
  // 64-bit integers go out as digit strings.
  void UpdateJsonSerializerSettings(engine::JsonOptions& read, engine::JsonWriteOptions& write) override;

 private:
  static Task<bool> ReadBool(Task<bool> sent);
};

}  // namespace sdk::duskmere
