/*
 * Gives the game service's records their JSON form by tying a wire name to each described member.
 * The game-save client writes its request records and reads its replies through these
 * descriptions, and the staged-item reply uses the Bonus one. The names are the contract with the
 * service: a C++ member can be renamed alone, but a changed string no longer matches what the
 * service sends or expects.
 */
#include "sdk/clients/game_service_records.h"

#include "engine/reflect/type.h"

namespace sdk::duskmere {

ENGINE_DESCRIBE(GameSaveCreateInput) {
  type.Field("dateTimeUtcOffsetOfMinutes", &GameSaveCreateInput::DateTimeUtcOffsetOfMinutes);
}

// gameSaveCreate nests the record described above; FetchGameSaveArgs carries the same record under
// the name data.
ENGINE_DESCRIBE(BindDeviceInput) {
  type.Field("deviceName", &BindDeviceInput::DeviceName);
  type.Field("slot", &BindDeviceInput::Slot);
  type.Field("gameSaveCreate", &BindDeviceInput::GameSaveCreate);
}

ENGINE_DESCRIBE(DeviceBinding) {
  type.Field("deviceId", &DeviceBinding::DeviceId);
  type.Field("deviceName", &DeviceBinding::DeviceName);
  type.Field("createdAt", &DeviceBinding::CreatedAt);
  type.Field("updatedAt", &DeviceBinding::UpdatedAt);
}

ENGINE_DESCRIBE(BindDeviceOutput) {
  type.Field("success", &BindDeviceOutput::Success);
  type.Field("deviceBindings", &BindDeviceOutput::DeviceBindings);
}

ENGINE_DESCRIBE(FetchGameSaveArgs) { type.Field("data", &FetchGameSaveArgs::Data); }

ENGINE_DESCRIBE(AdCounter) {
  type.Field("lastLocalTime", &AdCounter::LastLocalTime);
  type.Field("lastCount", &AdCounter::LastCount);
}

ENGINE_DESCRIBE(PlayerSaveStatusResult) {
  type.Field("premiumDiamondAmount", &PlayerSaveStatusResult::PremiumDiamondAmount);
  type.Field("unlockedCharacters", &PlayerSaveStatusResult::UnlockedCharacters);
  // The map is a JSON object whose names are the character ids: {"7": 3} means three shards of
  // character 7.
  type.Field("characterShards", &PlayerSaveStatusResult::CharacterShards);
  type.Field("adCounts", &PlayerSaveStatusResult::AdCounts);
  type.Field("removeAds", &PlayerSaveStatusResult::RemoveAds);
}

ENGINE_DESCRIBE(PlatformGeneralNotifyCheckResult) {
  type.Field("isExisted", &PlatformGeneralNotifyCheckResult::IsExisted);
  type.Field("orderId", &PlatformGeneralNotifyCheckResult::OrderId);
  type.Field("type", &PlatformGeneralNotifyCheckResult::Type);
  type.Field("status", &PlatformGeneralNotifyCheckResult::Status);
  // The wire name has a capital L. The content stays text here; whoever uses it has to parse it
  // according to type.
  type.Field("payLoad", &PlatformGeneralNotifyCheckResult::PayLoad);
}

// Look at type before the two values, since it decides what they mean.
ENGINE_DESCRIBE(GamePropertyItem) {
  type.Field("type", &GamePropertyItem::Type);
  type.Field("value1", &GamePropertyItem::Value1);
  type.Field("value2", &GamePropertyItem::Value2);
}

ENGINE_DESCRIBE(GameEndInfo) {
  type.Field("isWin", &GameEndInfo::IsWin);
  type.Field("levelId", &GameEndInfo::LevelId);
  type.Field("exp", &GameEndInfo::Exp);
  type.Field("difficultyLevel", &GameEndInfo::DifficultyLevel);
  type.Field("totalSeconds", &GameEndInfo::TotalSeconds);
  type.Field("runId", &GameEndInfo::RunId);
}

ENGINE_DESCRIBE(GameEndResult) { type.Field("rewards", &GameEndResult::Rewards); }

ENGINE_DESCRIBE(AdRequest) {
  type.Field("scene", &AdRequest::Scene);
  type.Field("localTime", &AdRequest::LocalTime);
  type.Field("verifyOnly", &AdRequest::VerifyOnly);
  type.Field("watchId", &AdRequest::WatchId);
}

ENGINE_DESCRIBE(AdResult) {
  type.Field("rewardItems", &AdResult::RewardItems);
  // The same record that the status calls return, nested and optional here, so test it before use.
  type.Field("status", &AdResult::Status);
}

// The two values are the only int64_t members among these records, so the client's digit-string
// setting matters for them.
ENGINE_DESCRIBE(DebugFunctionData) {
  type.Field("value1", &DebugFunctionData::Value1);
  type.Field("value2", &DebugFunctionData::Value2);
  type.Field("stringValue", &DebugFunctionData::StringValue);
}

ENGINE_DESCRIBE(Bonus) {}

}  // namespace sdk::duskmere
