// The menu's service entries and the windows they open. Offline none of them is offered.
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "game/flow/game.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/bridge/service_links.h"
#include "game/ui/localisation/ml_string.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"
#include "sdk/clients/agreement_client.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

constexpr int kAccountsCanvasOrder = 50;
constexpr int kPrivacyPageOrder = 32766;

// A guest is asked to bind an e-mail address first; false when the player is no guest.
Task<bool> TryAskBindAccount(sdk::VelkaroService* service) {
  const std::optional<links::SignedInUser> user = links::User(*service);
  if (user && !user->isRealGuest) co_return false;
  UIController* ui = UIController::Instance();
  if (!ui || !co_await ui->ShowConfirmDialogAsync(MLString(MLKey::ui_login_guestBindAsk))) co_return true;
  links::BindEmail(*service);
  if ((ui = UIController::Instance()))
    co_await ui->ShowConfirmDialogAsync(MLString(MLKey::ui_login_guestBindCalled));
  co_return true;
}

Task<> OpenAccountWindowAsync(sdk::VelkaroService* service) {
  co_await TryAskBindAccount(service);
  links::ShowUiView(*service, true);
  links::ShowCornerButtons(*service, false);
  if (SceneObject* canvas = Scenes::Find("AccountsCanvas")) {
    if (Canvas* layer = canvas->GetComponent<Canvas>()) layer->sortingOrder = kAccountsCanvasOrder;
  }
  links::ShowAccountData(*service);
}

}  // namespace

bool QVSDKPlatform::OffersPage(Page page) const {
  switch (page) {
    case Page::Account:
    case Page::Announcements:
    case Page::Mails:
    case Page::Privacy:
    case Page::LogOff: return QVSDK != nullptr;
    case Page::ExchangeCode: return QVSDK != nullptr && EnableExchangeCode;
    default: return IPlatformAPI::OffersPage(page);
  }
}

void QVSDKPlatform::OpenPage(Page page) {
  switch (page) {
    case Page::Account: return OpenAccountWindow();
    case Page::Announcements: OpenAnnouncements(); return;
    case Page::Mails: OpenMails(); return;
    case Page::ExchangeCode: return OpenExchangeCode();
    case Page::Privacy: return OpenPrivacyPage();
    case Page::LogOff:
      if (QVSDK) links::LogOff(*QVSDK);
      return;
    default: return IPlatformAPI::OpenPage(page);
  }
}

void QVSDKPlatform::OpenAccountWindow() {
  if (!QVSDK) return;
  Task<> opened = OpenAccountWindowAsync(QVSDK);
  (void)opened;
}

void QVSDKPlatform::OpenPrivacyPage() { sdk::AgreementClient::ShowPrivacyPage(kPrivacyPageOrder, {}); }

}  // namespace game
