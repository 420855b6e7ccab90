// The publisher's announcements: fetched at most every ten minutes for each language, newest first. Their
// read marks live in the player's save, so they last across starts and follow the cloud save.
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/preferences.h"
#include "engine/host/host_screens.h"
#include "engine/reflect/outside_json.h"
#include "game/flow/game.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/rewards/service_items.h"
#include "game/storage/user_data_manager.h"
#include "sdk/clients/announcement_client.h"
#include "sdk/realname/realname_views.h"
#include "sdk/transport/core/service_core.h"
#include "sdk/transport/core/velkaro_service.h"
#include "sdk/transport/privacy/privacy_windows.h"

namespace game {
namespace {

constexpr double kRefreshMinutes = 10;

// Throws for a notice that cannot be read: the load fails, keeping the notices read before it.
AnnouncementInfo ToAnnouncement(const sdk::AnnouncementOpenAPIModel& row) {
  AnnouncementInfo info;
  info.guid = row.Id;
  for (char& c : info.guid) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  info.id = AnnouncementInfo::HashGuid(info.guid);
  info.title = row.Title.value_or("");
  info.content = row.Payload.value_or("");
  info.timeStart = row.AvailableSince.Utc();
  info.timeEnd = row.AvailableUntil ? row.AvailableUntil->Utc() : kLatestDateTime;
  if (!row.MinimumGameVersion) throw std::invalid_argument("an announcement names no lowest game version");
  info.versionStart = Version(*row.MinimumGameVersion);
  if (row.AnnouncementMultiLangKind == sdk::AnnouncementMultiLangKind::Html) {
    const nlohmann::json payload = engine::ReadOutsideJson(info.content);
    if (!payload.is_object()) throw std::invalid_argument("an announcement's page is not an object");
    if (const auto shown = payload.find("meshPro"); shown != payload.end())
      info.content = shown->is_string() ? shown->get<std::string>() : shown->dump();
  }
  return info;
}

}  // namespace

Task<Result<AffairFailure>> QVSDKPlatform::LoadAnnouncements() {
  engine::LogInfo("拉取公告中...");
  std::exception_ptr failure;
  try {
    if (!QVSDK || !QVSDK->Core) throw std::runtime_error("the service core is not connected");
    const auto fetched = co_await QVSDK->Core->FetchAnnouncements(ServerTime().Utc()).Subscribe();
    if (!fetched.IsOk()) {
      engine::LogError("拉取公告失败 {}", EnumText(fetched.Error.Error));
      co_return AffairFailure::Combine(AffairErrorCode::Announcements, fetched.Error);
    }
    engine::LogInfo("拉取公告: {}", fetched.Data.size());
    // The list is the bridge's at once: a fault halfway leaves the rows read so far, and no stamps.
    announcements = std::make_shared<std::vector<AnnouncementInfo>>();
    announcements->reserve(fetched.Data.size());
    for (const sdk::AnnouncementOpenAPIModel& row : fetched.Data) {
      announcements->push_back(ToAnnouncement(row));
      engine::LogInfo("Announcement: {}", announcements->back().title);
    }
    std::stable_sort(announcements->begin(), announcements->end(), &QVSDKPlatform::AnouncementsCompare);
    announcementsLanguage = MultiLanguage::Instance()->CurrentLanguage();
    announcementsLoadTime = engine::Clock::LocalNow();
    co_return Result<AffairFailure>::Ok();
  } catch (...) {
    failure = std::current_exception();
  }
  engine::LogException("拉取公告失败", failure);
  co_return AffairFailure(AffairErrorCode::Announcements, "拉取公告失败", failure);
}

bool QVSDKPlatform::ShouldUpdateAnnouncements() const {
  if (!announcementsLanguage) return true;
  if (announcementsLanguage != MultiLanguage::Instance()->CurrentLanguage()) return true;
  return engine::Clock::LocalNow().SecondsSince(announcementsLoadTime) / 60 >= kRefreshMinutes;
}

std::shared_ptr<std::vector<AnnouncementInfo>> QVSDKPlatform::GetAnnouncements() const {
  return announcements ? announcements : std::make_shared<std::vector<AnnouncementInfo>>();
}

bool QVSDKPlatform::HaveAnyAnnouncements() const { return announcements && !announcements->empty(); }

bool QVSDKPlatform::HaveUnreadAnnouncement() const {
  if (!announcements || !UserDataManager::IsAccountLoaded()) return false;
  return std::ranges::any_of(*announcements,
                             [this](const AnnouncementInfo& each) { return !IsAnnouncementRead(each.id); });
}

bool QVSDKPlatform::IsAnnouncementRead(int id) const {
  return UserDataManager::IsAccountLoaded() && UserDataManager::UserData().IsAnnouncementRead(id);
}

// Saved at once, so that a read mark outlasts a crash and goes up with the next cloud save.
void QVSDKPlatform::SetAnnouncementRead(int id) {
  if (!UserDataManager::IsAccountLoaded() || UserDataManager::UserData().IsAnnouncementRead(id)) return;
  UserDataManager::UserData().SetAnnouncementRead(id);
  UserDataManager::SaveUserData();
}

namespace {

// A question that the notices must never cover, nor come before.
bool AnyQuestionUp() {
  return engine::HostScreen::AnyOpen() || sdk::PrivacySumWindow::Showing() ||
         sdk::PrivacyPopWindow::Showing() || sdk::realname::AnyWindowTakesInput();
}

}  // namespace

bool QVSDKPlatform::MayShowAnnouncementsNow() const { return Game::HasAgreedPolicy() && !AnyQuestionUp(); }

bool QVSDKPlatform::ShouldAutoShowAnnouncements() const {
  return !haveAutoShowedNotices && HaveAnyAnnouncements();
}

void QVSDKPlatform::SetAnnouncementsAutoShown() { haveAutoShowedNotices = true; }

bool QVSDKPlatform::AnouncementsCompare(const AnnouncementInfo& a, const AnnouncementInfo& b) {
  return b.timeStart < a.timeStart;
}

}  // namespace game
