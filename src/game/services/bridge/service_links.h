// The bridge's few calls into the accounts, real-name and time features of the service side, in one place,
// so that the rest of the bridge reads as the game's own steps.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/prelude.h"
#include "sdk/clients/date_time_offset.h"

namespace sdk {
class VelkaroService;
}  // namespace sdk

namespace game::links {

struct SignedInUser {
  std::string accountName;
  int64_t id = 0;
  int64_t playerId = 0;
  bool isRealGuest = true;  // no e-mail, phone or other provider linked
};

// Starts a sign-in of that type (none: the distribution's default); its outcome comes as a login result.
Task<> Login(sdk::VelkaroService& service, std::optional<int> sdkType);
bool HasSession(sdk::VelkaroService& service);
std::optional<SignedInUser> User(sdk::VelkaroService& service);
// Signs out at once, without the accounts' own question.
void Logout(sdk::VelkaroService& service);
// Asks first, in the dialog that the account window's sign-out asks in too.
void ConfirmLogout(sdk::VelkaroService& service);
void ShowUiView(sdk::VelkaroService& service, bool show);
void ShowCornerButtons(sdk::VelkaroService& service, bool show);
// The screen's part that the corner buttons take while they show.
std::optional<Bounds> CornerButtonsOnScreen();
// Dims the corner buttons and keeps input from them while a question stands over the screen beside them.
void CoverCornerButtons(bool covered);
void ShowAccountData(sdk::VelkaroService& service);
// The account web pages: binding an e-mail address, deleting the account.
void BindEmail(sdk::VelkaroService& service);
void LogOff(sdk::VelkaroService& service);

// The subscription lasts while the answer is held. A login result is the sign-in type, or none for a failure.
std::shared_ptr<void> OnLoginResult(sdk::VelkaroService& service,
                                    std::function<void(std::optional<int>)> handler);
std::shared_ptr<void> OnLogout(sdk::VelkaroService& service, std::function<void(bool)> handler);

// Empty when the player may play now; else why not, in the player's language.
Task<std::optional<std::string>> CheckRealName(sdk::VelkaroService& service, sdk::DateTimeOffset serverTime);
Task<std::optional<std::string>> CheckAntiAddiction(sdk::VelkaroService& service,
                                                    sdk::DateTimeOffset serverTime);

// The server clock: set once, then kept in step by the real-name feature's time source.
void StartTimePoller(sdk::DateTimeOffset serverTime, double recalculateSeconds, double resyncSeconds);
std::optional<sdk::DateTimeOffset> PolledTime();

}  // namespace game::links
