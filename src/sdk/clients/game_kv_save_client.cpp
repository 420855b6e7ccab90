#include "sdk/clients/game_kv_save_client.h"

#include "engine/reflect/type.h"

namespace sdk::duskmere {

ENGINE_DESCRIBE(GetStagedItemsReply) {
  type.Field("mailStaged", &GetStagedItemsReply::MailStaged);
  type.Field("giftCodeStaged", &GetStagedItemsReply::GiftCodeStaged);
  type.Field("recoveryItems", &GetStagedItemsReply::RecoveryItems);
}

Task<GetStagedItemsReply> PlatformNotifyClient::GetStagedItemsAsync(
    engine::CancellationToken cancellationToken) {
  return Call<GetStagedItemsReply>({.method = "POST", .path = "/PlatformNotify/GetStagedItems"},
                                   cancellationToken);
}

}  // namespace sdk::duskmere
