// Bodies still to be written: each throws when called.
// Until the panels have their bodies, some private fields have no user.
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/ui/run/panels/panel_item_desc.h"
#include "game/ui/run/panels/panel_pick_power_up.h"
#include "game/ui/run/panels/panel_portal_map.h"
#include "game/ui/run/panels/panel_reset_abilities.h"

namespace game {

using engine::Unwritten;

auto PanelItemDesc::Hide() -> void { Unwritten("PanelItemDesc::Hide"); }
// The parameters are unnamed because the body uses none of them; their types and order must still
// match the declaration in the header.
auto PanelItemDesc::Init(std::shared_ptr<game::ItemData>, std::shared_ptr<game::ItemData>,
                         game::PlayerEntity*, game::PanelItemDesc::InteractType, int, int, bool, bool)
    -> void {
  Unwritten("PanelItemDesc::Init");
}
auto PanelItemDesc::SetPosAuto(game::PlayerEntity*, glm::vec3) -> void {
  Unwritten("PanelItemDesc::SetPosAuto");
}
auto PanelItemDesc::Show() -> void { Unwritten("PanelItemDesc::Show"); }
// The descriptions name only the base class and list no fields. Both variants name PanelItemDesc,
// so reflection reaches Component through it.
ENGINE_DESCRIBE(PanelItemDescPassing) { type.Base<PanelItemDesc>(); }
ENGINE_DESCRIBE(PanelItemDescShort) { type.Base<PanelItemDesc>(); }
// The item description is a plain Component, not a UIPanel, unlike PanelPickItem below, which
// takes the same arguments in its Init.
ENGINE_DESCRIBE(PanelItemDesc) { type.Base<Component>(); }
ENGINE_DESCRIBE(PanelPickItem) { type.Base<UIPanel>(); }
ENGINE_DESCRIBE(PanelPickPowerUp) { type.Base<UIPanel>(); }
// The portal map is described as a tab page, where its neighbours here are panels; the base named
// must agree with the class declaration.
ENGINE_DESCRIBE(PanelPortalMap) { type.Base<UITabPage>(); }
ENGINE_DESCRIBE(PanelResetAbilities) { type.Base<UIPanel>(); }
// The interact type is the one nested in PanelItemDesc, so both Init methods share a single enum,
// and a change to it touches both signatures.
auto PanelPickItem::Init(std::shared_ptr<game::ItemData>, std::shared_ptr<game::ItemData>,
                         game::PlayerEntity*, game::PanelItemDesc::InteractType, int, int, bool, bool)
    -> void {
  Unwritten("PanelPickItem::Init");
}
// The two overloads of Init are told apart by the element type of the list and by the callback:
// this one reports a power-up and a flag, the next a theme alone.
auto PanelPickPowerUp::Init(std::vector<game::WeightPowerUp, std::allocator<game::WeightPowerUp>>,
                            std::function<void(game::WeightPowerUp const&, bool)>,
                            game::PanelPickPowerUp::Options) -> void {
  Unwritten("PanelPickPowerUp::Init");
}
auto PanelPickPowerUp::Init(std::vector<game::WeightTheme, std::allocator<game::WeightTheme>>,
                            std::function<void(game::EffectTheme)>, game::PanelPickPowerUp::Options) -> void {
  Unwritten("PanelPickPowerUp::Init");
}
auto PanelPortalMap::SetAsPortalPanel(game::PortalEntity*) -> void {
  Unwritten("PanelPortalMap::SetAsPortalPanel");
}
auto PanelItemDesc::OnLateFrame() -> void { Unwritten("PanelItemDesc::OnLateFrame"); }
auto PanelPickItem::OnInit() -> void { Unwritten("PanelPickItem::OnInit"); }
auto PanelPickPowerUp::OnClose() -> void { Unwritten("PanelPickPowerUp::OnClose"); }
auto PanelPickPowerUp::OnInit() -> void { Unwritten("PanelPickPowerUp::OnInit"); }
// These overrides do not call the UITabPage versions, so nothing of the base's handling runs
// through them.
auto PanelPortalMap::OnOpen() -> void { Unwritten("PanelPortalMap::OnOpen"); }
auto PanelPortalMap::OnClose() -> void { Unwritten("PanelPortalMap::OnClose"); }
auto PanelPortalMap::OnInit() -> void { Unwritten("PanelPortalMap::OnInit"); }
auto PanelResetAbilities::OnOpen() -> void { Unwritten("PanelResetAbilities::OnOpen"); }
auto PanelResetAbilities::OnInit() -> void { Unwritten("PanelResetAbilities::OnInit"); }

}  // namespace game
