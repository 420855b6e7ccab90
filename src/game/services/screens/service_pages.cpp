// The service pages (announcements and mails under one tab bar) and the gift-code panel, as the menu's
// entries open them.
#include "game/services/bridge/qvsdk_platform.h"
#include "game/ui/panels/tab_and_page.h"
#include "game/ui/panels/ui_controller.h"

namespace game {
namespace {

constexpr std::string_view kAnnouncementsPage = "announcements";
constexpr std::string_view kMailsPage = "mails";

UIPanel* OpenServicePages(std::string_view page, bool showMails) {
  UIController* ui = UIController::Instance();
  if (!ui) return nullptr;
  auto* pages = ui->GetPanel<PanelTabPages>(PanelType::ServicePages, UILayer::Normal);
  if (!pages) {
    engine::LogError("The service pages have no template");
    return nullptr;
  }
  pages->SetPageVisible(kMailsPage, showMails);
  pages->SetToOpenPage(std::string(page));
  pages->Push();
  return pages;
}

}  // namespace

UIPanel* QVSDKPlatform::OpenAnnouncements() { return OpenServicePages(kAnnouncementsPage, HaveLogin); }

UIPanel* QVSDKPlatform::OpenMails() { return OpenServicePages(kMailsPage, /*showMails=*/true); }

void QVSDKPlatform::OpenExchangeCode() {
  if (UIController* ui = UIController::Instance()) ui->OpenPanel(PanelType::ExchangeCode, UILayer::Normal);
}

}  // namespace game
