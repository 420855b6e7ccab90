#include "game/services/bridge/service_links.h"

#include "engine/core/unwritten.h"

namespace game::links {

Task<> Login(sdk::VelkaroService&, std::optional<int>) { engine::Unwritten("signing in"); }
bool HasSession(sdk::VelkaroService&) { engine::Unwritten("the accounts' session"); }
std::optional<SignedInUser> User(sdk::VelkaroService&) { engine::Unwritten("the signed-in user"); }
void Logout(sdk::VelkaroService&) { engine::Unwritten("signing out"); }
void ShowUiView(sdk::VelkaroService&, bool) { engine::Unwritten("the accounts' window"); }
void ShowCornerButtons(sdk::VelkaroService&, bool) { engine::Unwritten("the accounts' corner buttons"); }
void ShowAccountData(sdk::VelkaroService&) { engine::Unwritten("the account information"); }

std::shared_ptr<void> OnLoginResult(sdk::VelkaroService&, std::function<void(std::optional<int>)>) {
  engine::Unwritten("the accounts' login results");
}
std::shared_ptr<void> OnLogout(sdk::VelkaroService&, std::function<void(bool)>) {
  engine::Unwritten("the accounts' sign-out event");
}

Task<std::optional<std::string>> CheckRealName(sdk::VelkaroService&, sdk::DateTimeOffset) {
  engine::Unwritten("the real-name check");
}
Task<std::optional<std::string>> CheckAntiAddiction(sdk::VelkaroService&, sdk::DateTimeOffset) {
  engine::Unwritten("the play-time check");
}

void StartTimePoller(sdk::DateTimeOffset, double, double) { engine::Unwritten("the server-time poller"); }
std::optional<sdk::DateTimeOffset> PolledTime() { return std::nullopt; }

}  // namespace game::links
