/*
 * Backs one menu entry whose target is set in the scene data: it decides whether the entry is
 * offered, drives its badge and opens the target on a click. One table leads from targets to pages
 * of the platform bridge, the other to the game's own panels, and the remaining targets are tested
 * one by one. The visibility check and the click read the same page table, so the bridge is asked
 * about the very page that a click would open.
 */
#include "engine/reflect/type.h"
#include "game/flow/game.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/services/notice_helper.h"
#include "game/services/platform_api.h"
#include "game/services/screens/panel_change_log.h"
#include "game/services/screens/panel_iap.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "game/ui/widgets/menu_tab.h"

namespace game {
namespace {

using Page = IPlatformAPI::Page;

// A row here does two things: the click opens the page, and the entry then shows only while the
// bridge offers that page.
const OrderedMap<MenuTarget, Page> kServicePages = {{MenuTarget::Announcements, Page::Announcements},
                                                    {MenuTarget::Mails, Page::Mails},
                                                    {MenuTarget::ExchangeCode, Page::ExchangeCode},
                                                    {MenuTarget::Agreement, Page::Privacy},
                                                    {MenuTarget::Accounts, Page::Account},
                                                    {MenuTarget::RealName, Page::RealName},
                                                    {MenuTarget::AgeTip, Page::AgeRating},
                                                    {MenuTarget::CustomerService, Page::CustomerService},
                                                    {MenuTarget::Logoff, Page::LogOff}};

// The visibility check does not read this table, so an entry for one of these panels is offered on
// every platform.
const OrderedMap<MenuTarget, PanelType> kPanels = {{MenuTarget::GuideBook, PanelType::GuideBook},
                                                   {MenuTarget::Gallery, PanelType::Gallery},
                                                   {MenuTarget::Credits, PanelType::Credits},
                                                   {MenuTarget::Options, PanelType::Options},
                                                   {MenuTarget::MenuOthers, PanelType::MenuOthers}};

}  // namespace

ENGINE_DESCRIBE(MenuNoticeElement) {
  type.Base<Component>();
  ENGINE_FIELDS(noticeObject, target, id);
}

void MenuNoticeElement::OnCreate() {
  // The badge stays hidden until something calls RefreshNotice; creation itself does not count the
  // notices.
  Show(noticeObject, false);
  if (target == Target::DebugTools) Object().SetActive(false);
  // The mail list that comes with the event is ignored, since RefreshNotice asks NoticeHelper for
  // the count again.
  if (target == Target::Mails)
    Game::Platform().onMailsUpdated.Subscribe(
        this, [this](const std::shared_ptr<std::vector<MailInfo>>&) { RefreshNotice(); });
}

// The identity check and the age rating have no entry of their own: the account window and the sign-in hold
// the check, whatever the bridge offers.
bool MenuNoticeElement::IsVisible() const {
  if (target == Target::DebugTools || target == Target::RealName || target == Target::AgeTip) return false;
  if (target == Target::Achievements) return GameFunctions::IsEnableSocialAchievements();
  if (target == Target::CommunityEn || target == Target::CommunityZh) {
    // Exactly one of the two entries passes. In the Zhong district CommunityZh compares true with
    // true and shows, while CommunityEn compares true with false and hides. The plain Community
    // target does not come here and ends at the page lookup.
    return MultiLanguage::Instance()->CurrentLanguage()->IsZhongDistrict() == (target == Target::CommunityZh);
  }
  // The shop sells for the currencies that the game service holds.
  if (target == Target::Shop) return Game::QVPlatform() != nullptr;
  const Page* page = kServicePages.Find(target);
  // A target without a page needs nothing from the bridge and counts as offered.
  return !page || Game::Platform().OffersPage(*page);
}

bool MenuNoticeElement::NeedShowNotice() const { return NoticeHelper::GetNotice(target, id) > 0; }

void MenuNoticeElement::RefreshNotice() { Show(noticeObject, NeedShowNotice()); }

void MenuNoticeElement::OnClick() {
  // These tests are not exclusive by structure. A click opens one thing because no target stands
  // in both tables or in a table and a test below, which a new row has to respect.
  if (const Page* page = kServicePages.Find(target)) Game::Platform().OpenPage(*page);
  if (const PanelType* panel = kPanels.Find(target)) UIController::Instance()->OpenPanel(*panel);
  if (target == Target::Community || target == Target::CommunityEn) GameFunctions::OpenDiscord();
  if (target == Target::CommunityZh) GameFunctions::OpenQqGroup();
  if (target == Target::ChangeLog) PanelChangeLog::Show();
  if (target == Target::Guidance) Game::PlayGuidance();
  if (target == Target::Shop) PanelIAPNew::Open(IapItemType::None);
}

}  // namespace game
