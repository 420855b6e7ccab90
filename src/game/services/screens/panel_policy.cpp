#include "game/services/screens/panel_policy.h"

#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "engine/ui/controls/scroll_view.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/widgets/menu_tab.h"
#include "game/ui/widgets/scene_object_cache_pool.h"

namespace game {

ENGINE_DESCRIBE(PanelPolicy) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(keys, tempTitles, tempContents, tabButtonObject, scrollRect, lineText, buttonLeft,
                buttonRight);
}

void PanelPolicy::OnInit() { engine::Unwritten("the policy panel"); }
void PanelPolicy::OnDestroy() {}
void PanelPolicy::OnOpen() { engine::Unwritten("the policy panel"); }
void PanelPolicy::OnClose() { UIPanel::OnClose(); }
void PanelPolicy::SetAsAgreement(std::function<void(bool)>) { engine::Unwritten("the policy panel"); }
void PanelPolicy::SetAsReview(std::function<void()>) { engine::Unwritten("the policy panel"); }
void PanelPolicy::SetAsConfirm() { engine::Unwritten("the policy panel"); }
void PanelPolicy::SwitchPage(int) { engine::Unwritten("the policy panel"); }
void PanelPolicy::OnClickTab(TabButton*) { engine::Unwritten("the policy panel"); }
std::vector<std::string> PanelPolicy::ShownBlocks() const { engine::Unwritten("the policy panel"); }
int PanelPolicy::SelectedIndex() const { engine::Unwritten("the policy panel"); }

}  // namespace game
