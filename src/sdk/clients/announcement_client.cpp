#include "sdk/clients/announcement_client.h"

#include "engine/reflect/type.h"

namespace sdk {

ENGINE_DESCRIBE(AnnouncementOpenAPIModel) {
  type.Field("id", &AnnouncementOpenAPIModel::Id);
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
