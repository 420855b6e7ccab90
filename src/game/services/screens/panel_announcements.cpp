/*
 * Fills the announcements page: each opening fetches a list when the bridge says one is due,
 * otherwise takes the one held, and rebuilds the tabs from it. The read marks sit behind the
 * bridge; IsUnread consults them both for the dot on a tab and to decide whether presenting an
 * item must mark it.
 */
#include "game/services/screens/panel_announcements.h"

#include "engine/core/strings.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/foundation/localisation/dates.h"
#include "game/foundation/ml_key_extension.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/screens/readable_items_fields.h"
#include "game/storage/user_data_manager.h"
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
  // Not awaited: opening goes on while a fetch runs, and the tabs are rebuilt when it ends.
  [[maybe_unused]] Task<> updating = TryUpdateAnnouncements(this);
}

// Static and holding a Ref rather than `this`, because the panel can go during the fetch; `self`
// must be tested again after the await.
Task<> PanelAnnouncements::TryUpdateAnnouncements(Ref<PanelAnnouncements> self) {
  QVSDKPlatform* bridge = Game::QVPlatform();
  if (!bridge) co_return;
  std::shared_ptr<std::vector<AnnouncementInfo>> list;
  if (bridge->ShouldUpdateAnnouncements()) {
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

void PanelAnnouncements::InitTab(NoticeTab& tab, const AnnouncementInfo& item) {
  tab.Init(item.id);
  tab.SetText(item.title);
  tab.SetNotice(IsUnread(item));
}

void PanelAnnouncements::Present(AnnouncementInfo& item) {
  PanelReadableItems::Present(item);
  if (titleText) titleText->SetText(RichTextConverter::Convert(item.title));
  if (dateText)
    dateText->SetText(FormatText(MLKeyExtension::GetValue(MLKey::ui_announcements_timeStart),
                                 GeneralDateTimeText(engine::Clock::ToLocal(item.timeStart))));
  Show(dateEndText.Get(), false);
  if (contentText) contentText->SetText(RichTextConverter::Convert(item.content));
  // Reopening an item that is already read does not mark it again.
  if (IsUnread(item)) SetItemRead(item);
  presetting = &item;
}

void PanelAnnouncements::SetItemRead(AnnouncementInfo& item) {
  if (QVSDKPlatform* bridge = Game::QVPlatform()) bridge->SetAnnouncementRead(item.id);
  // The dot was set when the tab was made, so it has to be turned off here along with the stored
  // mark.
  if (NoticeTab* tab = GetTabByItem(item)) tab->SetNotice(false);
}

}  // namespace game
