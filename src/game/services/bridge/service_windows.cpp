// The menu's service entries and the windows they open.
#include "engine/core/unwritten.h"
#include "game/services/bridge/qvsdk_platform.h"

namespace game {

bool QVSDKPlatform::OffersPage(Page) const { engine::Unwritten("the service entries"); }
void QVSDKPlatform::OpenPage(Page) { engine::Unwritten("the service entries"); }
void QVSDKPlatform::OpenAccountWindow() { engine::Unwritten("the account window"); }
void QVSDKPlatform::OpenPrivacyPage() { engine::Unwritten("the agreement list"); }

}  // namespace game
