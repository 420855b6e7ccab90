// The menu's service entries and the windows they open.
#include "engine/core/unwritten.h"
#include "game/services/bridge/qvsdk_platform.h"

namespace game {

bool QVSDKPlatform::OffersPage(Page) const { engine::Unwritten("the service entries"); }
void QVSDKPlatform::OpenPage(Page) { engine::Unwritten("the service entries"); }
UIPanel* QVSDKPlatform::OpenAnnouncements() { engine::Unwritten("the service pages"); }
UIPanel* QVSDKPlatform::OpenMails() { engine::Unwritten("the service pages"); }
void QVSDKPlatform::OpenExchangeCode() { engine::Unwritten("the gift-code panel"); }
void QVSDKPlatform::OpenAccountWindow() { engine::Unwritten("the account window"); }
void QVSDKPlatform::OpenPrivacyPage() { engine::Unwritten("the agreement list"); }

}  // namespace game
