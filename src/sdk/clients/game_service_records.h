// The records of the game service's save endpoints: device binding, the player's server-held status,
// platform notifications, purchases in server-held currency, the run-end report with its rewards and the
// verified rewarded ad. They travel as JSON with the game-save client's rules: null members left out,
// enumerations as numbers (unnamed values kept), 64-bit integers written as digit strings, and maps keyed by
// numbers or placement names as objects. The game has types of the same short names (its reward item, its
// ad counter and placements); these live apart in sdk::duskmere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/reflect/described.h"
#include "sdk/clients/date_time_offset.h"

namespace sdk::duskmere {

// The numbers match the game's own reward kinds.
ENGINE_ENUM(ItemType, None = 0, Diamond = 10, PremiumDiamond = 16, Rune = 30, Character = 40,
            CharacterShard = 46, RemoveAds = 50);
ENGINE_ENUM(AdScene, None = 0, Menu = 1, PlayerDied = 2, GameShop = 3, IAPShop = 4);
ENGINE_ENUM(NotifyType, Unknown = 0, Mail = 1, GiftCode = 2, Pay = 3);
ENGINE_ENUM(GeneralClaimStatus, Unknown = 0, NotClaimed = 1, Claimed = 2, Staged = 3, Revoked = 4);

// The refusals of the game service, as the error body's code.
ENGINE_ENUM(VerifyErrorCode, InterError = 20001, NetworkError = 20004, IAP_ItemNotFound = 22001,
            IAP_PurchaseDuplicated = 22002, IAP_ItemConfigError = 22004, IAP_DailyLimitation = 22008,
            IAP_InsufficientProperty = 22401, IAP_InsufficientDiamond = 22402,
            IAP_InsufficientPremiumDiamond = 22403, IAP_InsufficientCharacterShards = 22405,
            Ad_InvalidTime = 23001, Ad_NotEnoughCount = 23002, Ad_Failed = 23004,
            GameLogin_DevicesLimited = 24001, Unknown = 99999);

struct GameSaveCreateInput {
  ENGINE_RECORD(GameSaveCreateInput)
  int DateTimeUtcOffsetOfMinutes = 0;
};

struct BindDeviceInput {
  ENGINE_RECORD(BindDeviceInput)
  std::optional<std::string> DeviceName;
  int Slot = 0;  // -1: a free place; otherwise the position of the binding this device replaces.
  std::optional<GameSaveCreateInput> GameSaveCreate;
};

struct DeviceBinding {
  ENGINE_RECORD(DeviceBinding)
  std::optional<std::string> DeviceId;
  std::optional<std::string> DeviceName;
  DateTimeOffset CreatedAt;
  DateTimeOffset UpdatedAt;
};

struct BindDeviceOutput {
  ENGINE_RECORD(BindDeviceOutput)
  bool Success = false;
  std::optional<std::vector<DeviceBinding>> DeviceBindings;
};

struct FetchGameSaveArgs {
  ENGINE_RECORD(FetchGameSaveArgs)
  std::optional<GameSaveCreateInput> Data;
};

struct AdCounter {
  ENGINE_RECORD(AdCounter)
  DateTimeOffset LastLocalTime;
  int LastCount = 0;  // Views left that day; the game reads a negative count as none.
};

struct PlayerSaveStatusResult {
  ENGINE_RECORD(PlayerSaveStatusResult)
  int PremiumDiamondAmount = 0;
  std::optional<std::vector<int>> UnlockedCharacters;
  std::optional<engine::OrderedMap<int, int>> CharacterShards;  // Character id to shards held.
  std::optional<engine::OrderedMap<AdScene, AdCounter>> AdCounts;
  bool RemoveAds = false;
};

struct PlatformGeneralNotifyCheckResult {
  ENGINE_RECORD(PlatformGeneralNotifyCheckResult)
  bool IsExisted = false;
  std::optional<std::string> OrderId;  // The notification this result answers.
  NotifyType Type = NotifyType::Unknown;
  GeneralClaimStatus Status = GeneralClaimStatus::Unknown;
  std::optional<std::string> PayLoad;  // Mail attachments as JSON text, or a gift's content.
};

struct GamePropertyItem {
  ENGINE_RECORD(GamePropertyItem)
  ItemType Type = ItemType::None;
  int Value1 = 0;  // An amount or an id.
  int Value2 = 0;  // A level or a count; 0 where the kind has none.
};

struct GameEndInfo {
  ENGINE_RECORD(GameEndInfo)
  bool IsWin = false;
  int LevelId = 0;
  int Exp = 0;
  int DifficultyLevel = 0;  // From 1, the position in the game's difficulty settings.
  float TotalSeconds = 0;
  // Names the run, so that a report sent again after a lost answer is known for the same one.
  std::optional<std::string> RunId;
};

struct GameEndResult {
  ENGINE_RECORD(GameEndResult)
  std::optional<std::vector<GamePropertyItem>> Rewards;
};

struct AdRequest {
  ENGINE_RECORD(AdRequest)
  AdScene Scene = AdScene::None;
  DateTimeOffset LocalTime;  // The server-synchronised clock as device-local time.
  bool VerifyOnly = false;   // True: only ask whether a view is allowed now.
  // Names the view, so that its verification sent again is answered once.
  std::optional<std::string> WatchId;
};

struct AdResult {
  ENGINE_RECORD(AdResult)
  std::optional<std::vector<GamePropertyItem>> RewardItems;
  std::optional<PlayerSaveStatusResult> Status;
};

struct DebugFunctionData {
  ENGINE_RECORD(DebugFunctionData)
  int64_t Value1 = 0;
  int64_t Value2 = 0;
  std::optional<std::string> StringValue;
};

// Reads from any object and writes as {}: only how many there are says anything.
struct Bonus {
  ENGINE_RECORD(Bonus)
};

}  // namespace sdk::duskmere
