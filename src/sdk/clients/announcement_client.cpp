#include "sdk/clients/announcement_client.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/reflect/type.h"

namespace sdk {
namespace {

// An announcement's id as the reply gives it: its text, or a whole number, which is the same id written
// without quotes. A number stands for the identifier that ends in its digits, so that it keeps one read mark
// from start to start.
struct AnnouncementIdValue {
  ENGINE_RECORD(AnnouncementIdValue)

  std::string text{kEmptyGuid};
};

ENGINE_DESCRIBE(AnnouncementIdValue) {
  type.ValueRecord()
      .FromJson([](AnnouncementIdValue& id, const engine::Json& json) {
        if (json.is_string()) {
          id.text = json.get<std::string>();
          return true;
        }
        if (!json.is_number_integer()) return false;  // null and anything else are not an id
        const uint64_t number =
            json.is_number_unsigned() ? json.get<uint64_t>() : static_cast<uint64_t>(json.get<int64_t>());
        id.text = fmt::format("00000000-0000-0000-{:04x}-{:012x}", number >> 48, number & 0xffff'ffff'ffffu);
        return true;
      })
      .ToJson([](const AnnouncementIdValue& id, engine::Json& json) { json = id.text; });
  ENGINE_FIELD(text);
}

}  // namespace

ENGINE_DESCRIBE(AnnouncementOpenAPIModel) {
  type.Property(
      "id", [](const AnnouncementOpenAPIModel& model) { return AnnouncementIdValue{model.Id}; },
      [](AnnouncementOpenAPIModel& model, AnnouncementIdValue id) { model.Id = std::move(id.text); });
  type.Field("announcementKind", &AnnouncementOpenAPIModel::AnnouncementKind);
  type.Field("availableSince", &AnnouncementOpenAPIModel::AvailableSince);
  type.Field("availableUntil", &AnnouncementOpenAPIModel::AvailableUntil);
  type.Field("minimumGameVersion", &AnnouncementOpenAPIModel::MinimumGameVersion);
  type.Field("announcementMultiLangKind", &AnnouncementOpenAPIModel::AnnouncementMultiLangKind);
  type.Field("title", &AnnouncementOpenAPIModel::Title);
  type.Field("payload", &AnnouncementOpenAPIModel::Payload);
}

bool AnnouncementOpenAPIModel::IsAvailableAt(const DateTimeOffset& now) const {
  return AvailableSince <= now && (!AvailableUntil || *AvailableUntil >= now);
}

Task<std::vector<AnnouncementOpenAPIModel>> AnnouncementClient::AnnouncementsAsync(
    engine::CancellationToken cancellationToken) {
  return Call<std::vector<AnnouncementOpenAPIModel>>({.method = "GET", .path = "/Announcement/Announcements"},
                                                     cancellationToken);
}

}  // namespace sdk
