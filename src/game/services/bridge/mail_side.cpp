// What the mail, grant, gift-code and announcement work of the bridge answers until it is written.
#include "engine/core/unwritten.h"
#include "game/services/bridge/qvsdk_platform.h"

namespace game {

Task<bool> QVSDKPlatform::LoadMails() { engine::Unwritten("loading mails"); }
void QVSDKPlatform::PerformMailsUpdate(int) { engine::Unwritten("asking for more mail loads"); }
Task<> QVSDKPlatform::CheckUnclaimedGeneralNofified() { engine::Unwritten("unclaimed grants"); }
Task<AffairResult> QVSDKPlatform::LoadAnnouncements() { engine::Unwritten("loading announcements"); }
bool QVSDKPlatform::HaveAnyAnnouncements() const { return false; }

}  // namespace game
