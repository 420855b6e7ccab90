// The "announcements" page of the service pages: what the game's publisher announces, newest first, with a
// dot on each that the player has not opened. Opening one marks it read in the player's save.
#pragma once

#include "game/services/rewards/service_items.h"
#include "game/services/screens/panel_readable_items.h"
#include "game/ui/widgets/menu_tab.h"

namespace game {

class PanelAnnouncements final : public PanelReadableItems<AnnouncementInfo, NoticeTab> {
  ENGINE_CLASS(PanelAnnouncements)

  void OnOpen() override;
  // Fetches again when the bridge's list is due, then shows it.
  static Task<> TryUpdateAnnouncements(Ref<PanelAnnouncements> self);

 protected:
  void InitTab(NoticeTab& tab, const AnnouncementInfo& item) override;
  void SetItemRead(AnnouncementInfo& item) override;
  void Present(AnnouncementInfo& item) override;

 private:
  AnnouncementInfo* presetting = nullptr;
};

}  // namespace game
