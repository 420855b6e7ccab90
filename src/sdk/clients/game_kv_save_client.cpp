/*
 * Ties the JSON names of the key-value and staged-item records to their members, then sends those
 * records as POST calls through the shared service client. The client methods name a path and hand
 * the record to CallWith, whose template argument picks the type that the reply is read into. The
 * methods here keep nothing of their own between calls, so they need no set order.
 */
#include "sdk/clients/game_kv_save_client.h"

#include "engine/reflect/type.h"

namespace sdk::duskmere {

ENGINE_DESCRIBE(SetStringArgs) {
  type.Field("key", &SetStringArgs::Key);
  type.Field("value", &SetStringArgs::Value);
}

ENGINE_DESCRIBE(QueryStringArgs) { type.Field("key", &QueryStringArgs::Key); }

ENGINE_DESCRIBE(StringSaveValue) {
  type.Field("value", &StringSaveValue::Value);
  type.Field("updateTime", &StringSaveValue::UpdateTime);
}

ENGINE_DESCRIBE(BooleanSaveValue) {
  type.Field("value", &BooleanSaveValue::Value);
  type.Field("updateTime", &BooleanSaveValue::UpdateTime);
}

// hasReply stays false as long as the result is void: there is no record to read a body into.
Task<void> KVSaveClient::SetStringAsync(SetStringArgs body, engine::CancellationToken cancellationToken) {
  return CallWith<void>({.method = "POST", .path = "/KVSave/SetString", .hasReply = false}, body,
                        cancellationToken);
}

Task<StringSaveValue> KVSaveClient::GetStringAsync(QueryStringArgs body,
                                                   engine::CancellationToken cancellationToken) {
  return CallWith<StringSaveValue>({.method = "POST", .path = "/KVSave/GetString"}, body, cancellationToken);
}

// Sends the same record as GetStringAsync, but the reply's value is a bool, so the stored text
// does not come back.
Task<BooleanSaveValue> KVSaveClient::HasKeyAsync(QueryStringArgs body,
                                                 engine::CancellationToken cancellationToken) {
  return CallWith<BooleanSaveValue>({.method = "POST", .path = "/KVSave/HasKey"}, body, cancellationToken);
}

ENGINE_DESCRIBE(GetStagedItemsReply) {
  type.Field("mailStaged", &GetStagedItemsReply::MailStaged);
  type.Field("giftCodeStaged", &GetStagedItemsReply::GiftCodeStaged);
  type.Field("recoveryItems", &GetStagedItemsReply::RecoveryItems);
}

Task<GetStagedItemsReply> PlatformNotifyClient::GetStagedItemsAsync(
    engine::CancellationToken cancellationToken) {
  // There is no record to send, hence Call and not CallWith.
  return Call<GetStagedItemsReply>({.method = "POST", .path = "/PlatformNotify/GetStagedItems"},
                                   cancellationToken);
}

}  // namespace sdk::duskmere
