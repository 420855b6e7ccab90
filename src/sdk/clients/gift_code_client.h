// Gift codes, which the exchange-code screen redeems through the service core, and the stock refresh of
// the gift service. A code is sent even when the device says it is offline: the exchange is worth a try.
#pragma once

#include "sdk/clients/service_client.h"

namespace sdk::giftcode {

// The gift service's own codes, carried in ErrorResponse::Error. The client attaches no meaning to them.
ENGINE_ENUM(ErrorCode, DuplicateExchange = 20000, VersionInvalid = 20001, ChannelInvalid = 20002,
            UnderStock = 20003, OutOfDate = 20004, Offline = 20005, CodeInvalid = 20006, BusyStatus = 20007,
            ErrorUnknown = 20008, GiftIdLimit = 20009);
ENGINE_ENUM(CommonErrorCodes, SUCCESS = 0, INVALID_INPUT = 1, NOT_FOUND = 2, ALREADY_EXISTS = 3,
            TEMPORARY_UNAVAILABLE = 4, INTERNAL_ERROR = 100);

struct ExchangeRequest {
  ENGINE_RECORD(ExchangeRequest)

  std::string Code;  // As the player typed it; an empty code is sent as it is.
  // Names the redemption, so that the same one sent again after a lost answer is answered as the first.
  std::optional<std::string> RequestId;
};

struct ExchangeReply {
  ENGINE_RECORD(ExchangeReply)

  static constexpr std::string_view kNoId = "00000000-0000-0000-0000-000000000000";

  std::string Id{kNoId};  // GUID text; absent means the all-zero id, null fails the read.
  std::optional<std::string> Content;
};

class GiftCodeClient final : public ServiceClient {
 public:
  GiftCodeClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::Core) {}

  Task<ExchangeReply> ExchangeAsync(ExchangeRequest body, engine::CancellationToken token = {});
};

class ScheduleClient final : public ServiceClient {
 public:
  ScheduleClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::Core) {}

  Task<void> RefreshStockInfoPostAsync(engine::CancellationToken token = {});
  Task<void> RefreshStockInfoGetAsync(engine::CancellationToken token = {});
};

}  // namespace sdk::giftcode
