#include "game/services/screens/panel_account.h"

#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/widgets/menu_tab.h"

namespace game {

ENGINE_DESCRIBE(PanelAccount) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(buttonLoginEmail, buttonLoginGuest, buttonLoginDefault, loginMultiButtonsRoot,
                loginOneButtonRoot, noticeButtons);
}

void PanelAccount::OnInit() { engine::Unwritten("the account panel"); }
void PanelAccount::OnOpen() { engine::Unwritten("the account panel"); }
void PanelAccount::OnClose() { UIPanel::OnClose(); }
void PanelAccount::OnFrame() {}
void PanelAccount::OnDestroy() {}
void PanelAccount::OnClickLoginEmail() { engine::Unwritten("the account panel"); }
void PanelAccount::OnClickLoginGuest() { engine::Unwritten("the account panel"); }
void PanelAccount::OnLoginDefaultButtonClick() { engine::Unwritten("the account panel"); }
void PanelAccount::SetLoginButtonVisible(bool) { engine::Unwritten("the account panel"); }

}  // namespace game
