#include "game/services/screens/panel_change_log.h"

#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/label.h"
#include "game/ui/widgets/menu_tab.h"

namespace game {

ENGINE_DESCRIBE(PanelChangeLog) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(scrollRect, text, minScrollSpeed, maxScrollSpeed, scrollSpeedRatio);
}

ENGINE_DESCRIBE(PanelCredits) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(scrollRect);
}

ENGINE_DESCRIBE(PanelMenuOthers) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(buttonRoot);
}

void PanelChangeLog::Show() { Unwritten("PanelChangeLog::Show"); }
void PanelChangeLog::OnInit() {}
void PanelChangeLog::OnOpen() { Unwritten("PanelChangeLog::OnOpen"); }
void PanelChangeLog::OnClose() { UIPanel::OnClose(); }
void PanelChangeLog::Present() { Unwritten("PanelChangeLog::Present"); }
void PanelChangeLog::ChangeLayoutMode() { Unwritten("PanelChangeLog::ChangeLayoutMode"); }
void PanelCredits::OnInit() {}
void PanelMenuOthers::OnInit() {}
void PanelMenuOthers::RefreshNotice() { Unwritten("PanelMenuOthers::RefreshNotice"); }

}  // namespace game
