/*
 * Fills a format string with the user, session, version and tag, and writes it to a label, at
 * start and again whenever UpdateText is called.
 */
#include "game/services/show_app_version.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/types/version.h"
#include "game/services/bridge/analytics_helper.h"
#include "game/storage/account_manager.h"

namespace game {
namespace {

constexpr size_t kShownDigits = 4;

}  // namespace

ENGINE_DESCRIBE(ShowAppVersion) {
  type.Base<Component>();
  ENGINE_FIELDS(format, text);
}

void ShowAppVersion::OnCreate() {
  if (!text) text = GetComponent<Label>();
}

void ShowAppVersion::UpdateText() {
  Label* label = text.Get();
  // Only the text is emptied here, so a later call can still fill it in.
  if (!Game::HaveInit1 || DebugSettings::Instance().hideBottomRightInfo) {
    if (label) label->SetText("");
    return;
  }
  const VersionSettings* settings = Game::VersionConfigure();
  // Switches off the whole object, and nothing in this class switches it on again.
  if (settings && settings->hideAppVersion) return Object().SetActive(false);
  if (!label) return;
  std::string text = ReplaceAll(format, "{UID}", GetUserIdStr());
  text = ReplaceAll(text, "{SID}", GetSessionIdStr());
  text = ReplaceAll(text, "{VER}", Version::applicationVersion().ToAppString(true));
  label->SetText(ReplaceAll(text, "{TAG}", settings ? settings->versionTag : ""));
}

std::string ShowAppVersion::GetUserIdStr() {
  const AccountManager::User& user = Game::Account().user;
  switch (user.channel) {
    case AccountManager::AccountChannel::Velkaro: return fmt::format("PID {}", user.id);
    // The last four digits, padded with zeros: id 1230042 gives S0042.
    case AccountManager::AccountChannel::Steam: return fmt::format("S{:04}", user.id % 10000);
    default: {
      // Offline, and before the analytics service knows the player, there is no such id.
      const std::string& id = AnalyticsHelper::DistinctId();
      // The minimum keeps the start of the cut inside a short id: "abcdef" gives "Acdef", while
      // "ab" gives "Aab".
      return id.empty() ? "A0000" : "A" + id.substr(id.size() - std::min(id.size(), kShownDigits));
    }
  }
}

std::string ShowAppVersion::GetSessionIdStr() {
  const std::string& id = Game::Session().sessionUniqueId;
  // Cut as in GetUserIdStr. An empty result leaves the spaces around {SID} in the format as they
  // are.
  return id.empty() ? "" : "SID " + id.substr(id.size() - std::min(id.size(), kShownDigits));
}

}  // namespace game
