// The announcement service: every notice the service holds for the game, with its time window and the lowest
// game version it is meant for. The client filters nothing; the service core keeps those whose window
// holds the server time, and the game checks the version.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/clients/date_time_offset.h"
#include "sdk/clients/service_client.h"

namespace sdk {

// How an announcement's payload is read. Values without a name are kept as they came.
ENGINE_ENUM(AnnouncementMultiLangKind, Text = 0, Link = 1, Html = 2);

inline constexpr std::string_view kEmptyGuid = "00000000-0000-0000-0000-000000000000";

struct AnnouncementOpenAPIModel {
  ENGINE_RECORD(AnnouncementOpenAPIModel)

  std::string Id{kEmptyGuid};  // Missing reads as the all-zero identifier; null fails the read.
  int AnnouncementKind = 0;    // The service's own numbering; nothing here reads it.
  DateTimeOffset AvailableSince;
  std::optional<DateTimeOffset> AvailableUntil;  // None: the window never ends.
  std::optional<std::string> MinimumGameVersion;
  AnnouncementMultiLangKind AnnouncementMultiLangKind = AnnouncementMultiLangKind::Text;
  std::optional<std::string> Title;
  // For Html, a JSON object in text form whose "meshPro" is the rich text shown.
  std::optional<std::string> Payload;

  // Whether the window holds `now`: both ends count as inside.
  bool IsAvailableAt(const DateTimeOffset& now) const;
};

class AnnouncementClient final : public ServiceClient {
 public:
  AnnouncementClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::Core) {}

  // In the order of the reply.
  Task<std::vector<AnnouncementOpenAPIModel>> AnnouncementsAsync(
      engine::CancellationToken cancellationToken = {});
};

}  // namespace sdk
