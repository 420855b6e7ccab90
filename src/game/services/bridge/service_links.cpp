/*
 * Wraps the account, real-name and server-time parts of the SDK in free functions that mostly take
 * and return plain values. Account actions go through one accessor that throws when the build has
 * no accounts, while the session and user queries answer false or nothing instead. Listeners are
 * handed back as handles, and a subscription lasts as long as its handle is held. The two
 * verification checks return nothing for a pass and a message for a refusal. Events, corner button
 * placement and the time poller are reached statically, not through the service passed around
 * elsewhere.
 */
#include "game/services/bridge/service_links.h"

#include "sdk/accounts/account_sdk.h"
#include "sdk/accounts/account_user.h"
#include "sdk/accounts/sdk_events.h"
#include "sdk/accountui/account_ui_facade.h"
#include "sdk/realname/anti_addiction_client.h"
#include "sdk/realname/realname_client.h"
#include "sdk/realname/server_time_poller.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game::links {
namespace {

// Turns a missing account part into an exception here, so callers can use the reference without a
// null check.
sdk::accounts::AccountSdk& Accounts(sdk::VelkaroService& service) {
  if (!service.Accounts) throw std::runtime_error("this build has no accounts");
  return *service.Accounts;
}

// Ends a subscription when the last holder lets go.
template <class EventType>
std::shared_ptr<void> Holding(EventType& event, ListenerId id) {
  // The pointer is null, yet a shared_ptr built with a deleter still runs it when the last copy
  // goes. The handle therefore tests as false while the subscription is alive; don't use that to
  // ask whether it is active. Dropping the returned handle unsubscribes at once. The event is
  // captured by reference and must outlive the handle.
  return std::shared_ptr<void>(nullptr, [&event, id](void*) { event.Unsubscribe(id); });
}

}  // namespace

Task<> Login(sdk::VelkaroService& service, std::optional<int> sdkType) {
  sdk::accounts::AccountSdk& accounts = Accounts(service);
  // The number is cast without a range check, so it has to be a valid sdk::UniversalSdkType value,
  // such as one received through OnLoginResult.
  auto started = sdkType ? accounts.Login(static_cast<sdk::UniversalSdkType>(*sdkType)) : accounts.Login();
  // What the sign-in produced isn't passed on, so completion alone doesn't say that it succeeded;
  // OnLoginResult gives the outcome.
  co_await started.Subscribe();
}

bool HasSession(sdk::VelkaroService& service) { return service.Accounts && service.Accounts->HasSession(); }

// Empty only when the build has no accounts. The session isn't checked here; HasSession answers
// that.
std::optional<SignedInUser> User(sdk::VelkaroService& service) {
  if (!service.Accounts) return std::nullopt;
  const sdk::accounts::User user = service.Accounts->GetUserInfo();
  const auto given = [](const std::optional<std::string>& identity) {
    return identity && !identity->empty();
  };
  // One non-empty identity is enough. An empty email with a Google Play OpenId of "g1" counts as
  // linked, so isRealGuest is false; an Apple record whose Sub is empty doesn't count.
  const bool linked = given(user.Email) || given(user.Phone) || (user.Apple && given(user.Apple->Sub)) ||
                      (user.GooglePlay && given(user.GooglePlay->OpenId));
  return SignedInUser{.accountName = user.AccountName.value_or(""),
                      .id = user.Id,
                      .playerId = user.PlayerId,
                      .isRealGuest = !linked};
}

void Logout(sdk::VelkaroService& service) { Accounts(service).Logout({}, /*confirm=*/false); }
void ConfirmLogout(sdk::VelkaroService& service) { Accounts(service).Logout({}, /*confirm=*/true); }

void ShowUiView(sdk::VelkaroService& service, bool show) {
  if (show) {
    Accounts(service).ShowUiView();
  } else {
    Accounts(service).HideUiView();
  }
}

std::optional<Bounds> CornerButtonsOnScreen() {
  return sdk::accountui::AccountSdkUIFacade::CornerButtonsOnScreen();
}

void CoverCornerButtons(bool covered) { sdk::accountui::AccountSdkUIFacade::CoverCornerButtons(covered); }

void ShowCornerButtons(sdk::VelkaroService& service, bool show) {
  sdk::accounts::AccountSdk& accounts = Accounts(service);
  if (show) {
    accounts.ShowUIRightBottom();
    accounts.ShowAccountInformationBtn();
  } else {
    accounts.HideUIRightBottom();
    accounts.HideAccountInformationBtn();
  }
}

void ShowAccountData(sdk::VelkaroService& service) { Accounts(service).ShowAccountData(); }
void BindEmail(sdk::VelkaroService& service) { Accounts(service).BindEmail(); }
void LogOff(sdk::VelkaroService& service) { Accounts(service).LogOff(); }

std::shared_ptr<void> OnLoginResult(sdk::VelkaroService&, std::function<void(std::optional<int>)> handler) {
  auto& event = sdk::accounts::SdkEvents::LoginResultAction;
  const ListenerId id = event.Subscribe([handler](const sdk::accounts::AccountResult& result) {
    // Data is read only on success; a failed login reaches the handler as nullopt, not as a
    // number.
    handler(result.IsOk() ? std::optional<int>(static_cast<int>(result.Data.SdkType)) : std::nullopt);
  });
  return Holding(event, id);
}

std::shared_ptr<void> OnLogout(sdk::VelkaroService&, std::function<void(bool)> handler) {
  auto& event = sdk::accounts::SdkEvents::LogoutAction;
  return Holding(event, event.Subscribe(std::move(handler)));
}

// Without the real-name feature in the build there is nothing to verify, as for a distribution that asks
// for no verification.
Task<std::optional<std::string>> CheckRealName(sdk::VelkaroService& service, sdk::DateTimeOffset serverTime) {
  if (!service.RealName) co_return std::nullopt;
  const sdk::realname::CheckRealNameStatus status = co_await service.RealName->CheckStatus(serverTime);
  if (status.IsOk()) co_return std::nullopt;
  // The localized text is preferred and the raw one is the fallback. A refusal shows in the
  // optional holding a value, so callers should test that and not the text.
  co_return status.Error.LocalizationMessage.empty() ? status.Error.RawMessage
                                                     : status.Error.LocalizationMessage;
}

Task<std::optional<std::string>> CheckAntiAddiction(sdk::VelkaroService& service,
                                                    sdk::DateTimeOffset serverTime) {
  // As with the real-name check, a build without this client passes everyone.
  if (!service.AntiAddiction) co_return std::nullopt;
  const sdk::realname::CheckAntiAddictionStatus status =
      co_await service.AntiAddiction->CheckStatus(serverTime);
  if (status.IsOk()) co_return std::nullopt;
  co_return status.Error.LocalizationMessage.empty() ? status.Error.RawMessage
                                                     : status.Error.LocalizationMessage;
}

void StartTimePoller(sdk::DateTimeOffset serverTime, double recalculateSeconds, double resyncSeconds) {
  // The intervals are narrowed to float, which holds whole seconds exactly up to 16,777,216;
  // fractions may be rounded.
  sdk::realname::ServerTimePoller::Instance().Initialize(
      false, serverTime, static_cast<float>(recalculateSeconds), static_cast<float>(resyncSeconds));
}

std::optional<sdk::DateTimeOffset> PolledTime() {
  // Asked first so that a mere query doesn't touch the poller before it exists; callers need their
  // own answer for having no polled time.
  if (!sdk::realname::ServerTimePoller::HasInstance()) return std::nullopt;
  return sdk::realname::ServerTimePoller::Instance().GetCurrentTime();
}

}  // namespace game::links
