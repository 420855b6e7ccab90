#include "game/services/screens/panel_bind_device.h"

#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/label.h"
#include "game/ui/navigation/ui_statuses.h"
#include "game/ui/widgets/scene_object_cache_pool.h"

namespace game {

ENGINE_DESCRIBE(DeviceStatusElement) {
  type.Base<Component>();
  ENGINE_FIELDS(button, noteText, deviceNameText, deviceIdText, deviceIdTextLong, deviceIdTextLongRoot,
                timeCreatedText, timeUpdatedText, rootOfNotNull, uiStatuses);
}

ENGINE_DESCRIBE(PanelBindDevice) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(messageText, slotObj);
}

void DeviceStatusElement::Init(const std::string&, const sdk::duskmere::DeviceBinding*, bool) {
  engine::Unwritten("the binding panel");
}
void DeviceStatusElement::UpdateStatus() { engine::Unwritten("the binding panel"); }
void DeviceStatusElement::SetSelected(bool) { engine::Unwritten("the binding panel"); }

void PanelBindDevice::OnInit() { engine::Unwritten("the binding panel"); }
void PanelBindDevice::OnDestroy() {}
void PanelBindDevice::InitBindings(std::vector<sdk::duskmere::DeviceBinding>) {
  engine::Unwritten("the binding panel");
}
Task<int> PanelBindDevice::GetResultAsync() { engine::Unwritten("the binding panel"); }
void PanelBindDevice::OnClose() { UIPanel::OnClose(); }
void PanelBindDevice::Choose(int) { engine::Unwritten("the binding panel"); }

}  // namespace game
