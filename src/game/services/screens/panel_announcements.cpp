#include "game/services/screens/panel_announcements.h"

#include "engine/core/strings.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/foundation/ml_key_extension.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/screens/readable_items_fields.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/dates.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(PanelAnnouncements) { DescribeReadableItems(type); }

namespace {

// Without a loaded save there are no read marks to go by: no dot shows and nothing is marked.
bool IsUnread(const AnnouncementInfo& item) {
  const QVSDKPlatform* bridge = Game::QVPlatform();
  return bridge && UserDataManager::IsAccountLoaded() && !bridge->IsAnnouncementRead(item.id);
}

}  // namespace

void PanelAnnouncements::OnOpen() {
  PanelReadableItems::OnOpen();
  [[maybe_unused]] Task<> updating = TryUpdateAnnouncements(this);
}

Task<> PanelAnnouncements::TryUpdateAnnouncements(Ref<PanelAnnouncements> self) {
  QVSDKPlatform* bridge = Game::QVPlatform();
  if (!bridge) co_return;
  std::shared_ptr<std::vector<AnnouncementInfo>> list;
  if (bridge->ShouldUpdateAnnouncements()) {
    self->InitLoading();
    const auto loaded = co_await bridge->LoadAnnouncements();
    if (!self) co_return;  // The page went with its scene.
    // A failed fetch shows nothing for this opening, even when an older list is held.
    list = loaded.IsOk() ? bridge->GetAnnouncements() : std::make_shared<std::vector<AnnouncementInfo>>();
  } else {
    list = bridge->GetAnnouncements();
  }
  self->items = std::move(list);
  self->ClearPresent();
  self->InitTabs();
}

namespace {

constexpr std::string_view kLinkColour = "#7fb2ff";

// A notice that is a web address alone (a link notice) shows it as a link, which a click opens in the
// browser. Only addresses the browser is given are made links: anything else stays plain text.
std::string LinkedContent(const std::string& content) {
  const std::string address(engine::Trim(content));
  const bool web = address.starts_with("https://") || address.starts_with("http://");
  if (!web || std::ranges::any_of(address, [](char c) {
        return std::isspace(static_cast<unsigned char>(c)) || c == '<' || c == '>' || c == '"';
      }))
    return content;
  return fmt::format("<a href=\"{0}\"><color={1}><u>{0}</u></color></a>", address, kLinkColour);
}

}  // namespace

void PanelAnnouncements::InitTab(NoticeTab& tab, const AnnouncementInfo& item) {
  tab.Init(item.id);
  tab.SetText(item.title);
  tab.SetNotice(IsUnread(item));
}

void PanelAnnouncements::Present(AnnouncementInfo& item) {
  PanelReadableItems::Present(item);
  if (titleText) titleText->SetText(RichTextConverter::Convert(item.title));
  // A notice that gives no start has no date to show, rather than the first day of the calendar.
  const bool dated = item.timeStart.ticks > 0;
  Show(dateText.Get(), dated);
  if (dateText && dated)
    dateText->SetText(FormatText(MLKeyExtension::GetValue(MLKey::ui_announcements_timeStart),
                                 GeneralDateTimeText(engine::Clock::ToLocal(item.timeStart))));
  Show(dateEndText.Get(), false);
  if (contentText) contentText->SetText(RichTextConverter::Convert(LinkedContent(item.content)));
  if (contentScrollRect) contentScrollRect->SetNormalizedPosition(1, 1);
  if (IsUnread(item)) SetItemRead(item);
  presetting = &item;
}

void PanelAnnouncements::SetItemRead(AnnouncementInfo& item) {
  if (QVSDKPlatform* bridge = Game::QVPlatform()) bridge->SetAnnouncementRead(item.id);
  if (NoticeTab* tab = GetTabByItem(item)) tab->SetNotice(false);
}

}  // namespace game
