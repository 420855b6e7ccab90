#include "sdk/clients/game_kv_save_client.h"

#include "engine/reflect/type.h"

namespace sdk::duskmere {

ENGINE_DESCRIBE(GetStagedItemsReply) {
  type.Field("mailStaged", &GetStagedItemsReply::MailStaged);
  type.Field("giftCodeStaged", &GetStagedItemsReply::GiftCodeStaged);
  type.Field("recoveryItems", &GetStagedItemsReply::RecoveryItems);
}

Task<void> KVSaveClient::SetStringAsync(SetStringArgs body, engine::CancellationToken cancellationToken) {
  return CallWith<void>({.method = "POST", .path = "/KVSave/SetString", .hasReply = false}, body,
                        cancellationToken);
}

Task<StringSaveValue> KVSaveClient::GetStringAsync(QueryStringArgs body,
                                                   engine::CancellationToken cancellationToken) {
  return CallWith<StringSaveValue>({.method = "POST", .path = "/KVSave/GetString"}, body, cancellationToken);
}

Task<BooleanSaveValue> KVSaveClient::HasKeyAsync(QueryStringArgs body,
                                                 engine::CancellationToken cancellationToken) {
  return CallWith<BooleanSaveValue>({.method = "POST", .path = "/KVSave/HasKey"}, body, cancellationToken);
}

Task<GetStagedItemsReply> PlatformNotifyClient::GetStagedItemsAsync(
    engine::CancellationToken cancellationToken) {
  return Call<GetStagedItemsReply>({.method = "POST", .path = "/PlatformNotify/GetStagedItems"},
                                   cancellationToken);
}

}  // namespace sdk::duskmere
