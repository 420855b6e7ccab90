/*
 * Sends gift-code redemptions and stock refreshes, with the JSON names of the exchange records.
 */
#include "sdk/clients/gift_code_client.h"

#include "engine/reflect/type.h"

namespace sdk::giftcode {

ENGINE_DESCRIBE(ExchangeRequest) {
  type.Field("code", &ExchangeRequest::Code);
  // The client makes up no id; the caller sets it and keeps it for a repeat.
  type.Field("requestId", &ExchangeRequest::RequestId);
}
ENGINE_DESCRIBE(ExchangeReply) {
  type.Field("id", &ExchangeReply::Id);
  type.Field("content", &ExchangeReply::Content);
}

Task<ExchangeReply> GiftCodeClient::ExchangeAsync(ExchangeRequest body, engine::CancellationToken token) {
  return CallWith<ExchangeReply>({.method = "POST", .path = "/v1/GiftCode/Exchange", .sendWhenOffline = true},
                                 body, token);
}

// Same path as the GET form below; only the verb differs. Neither sets sendWhenOffline, unlike the
// exchange.
Task<void> ScheduleClient::RefreshStockInfoPostAsync(engine::CancellationToken token) {
  return Call<void>({.method = "POST", .path = "/v1/Schedule/RefreshStockInfo", .hasReply = false}, token);
}

Task<void> ScheduleClient::RefreshStockInfoGetAsync(engine::CancellationToken token) {
  return Call<void>({.method = "GET", .path = "/v1/Schedule/RefreshStockInfo", .hasReply = false}, token);
}

}  // namespace sdk::giftcode
