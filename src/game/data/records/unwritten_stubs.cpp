// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/role_data.h"
#include "game/data/records/rune_data.h"
#include "game/data/records/skill_state.h"

namespace game {

using engine::Unwritten;

auto BackpackData::AddItem(std::shared_ptr<game::ItemData> const&) -> bool {
  Unwritten("BackpackData::AddItem");
}
auto BackpackData::Balance(game::Usage) const -> int { Unwritten("BackpackData::Balance"); }
auto BackpackData::TryConsumeGold(int) -> bool { Unwritten("BackpackData::TryConsumeGold"); }
auto ItemData::GetDesc(game::ItemData const*) const -> std::string { Unwritten("ItemData::GetDesc"); }
auto ItemData::GetDropSprite() const -> const Sprite* { Unwritten("ItemData::GetDropSprite"); }
auto ItemData::GetName() const -> std::string { Unwritten("ItemData::GetName"); }
auto ItemData::RandomPrice() -> int { Unwritten("ItemData::RandomPrice"); }
auto ItemData::SolidScrollSpecific() -> void { Unwritten("ItemData::SolidScrollSpecific"); }
ENGINE_DESCRIBE(ItemData) {}
auto ItemData::UniqueID() const -> int { Unwritten("ItemData::UniqueID"); }
ENGINE_DESCRIBE(ItemDataSavedData) {}
auto ItemDataSavedData::ToItemData(std::optional<game::ItemDataSavedData> const&)
    -> std::shared_ptr<ItemData> {
  Unwritten("ItemDataSavedData::ToItemData");
}
auto PowerUpStatus::GetFloat(game::EffectParameter) const -> float { Unwritten("PowerUpStatus::GetFloat"); }
auto PowerUpStatus::GetInt(game::EffectParameter) const -> int { Unwritten("PowerUpStatus::GetInt"); }
auto PowerUpStatus::SetCurrentEffectStatus(game::EffectStatus*) -> void {
  Unwritten("PowerUpStatus::SetCurrentEffectStatus");
}
auto TalentStatus::EffectData() const -> const EffectDataNew* { Unwritten("TalentStatus::EffectData"); }
ENGINE_DESCRIBE(TalentStatus) {}
auto RoleData::GetAttributeFloat(game::AttributeType) -> float { Unwritten("RoleData::GetAttributeFloat"); }
auto RoleData::GetAttributeInt(game::AttributeType) -> int { Unwritten("RoleData::GetAttributeInt"); }
auto RoleData::Init(int, int, float, int, float, game::FreezeData const*, float) -> void {
  Unwritten("RoleData::Init");
}
RoleData::RoleData() { Unwritten("RoleData::RoleData"); }
auto RoleData::Scale(float, float, bool) -> void { Unwritten("RoleData::Scale"); }
ENGINE_DESCRIBE(RoleData) {}
auto RuneData::GetDetailDescription(std::string_view, bool, bool, bool) const -> std::string {
  Unwritten("RuneData::GetDetailDescription");
}
auto RuneData::GetHideIconUpSpriteName() const -> std::string {
  Unwritten("RuneData::GetHideIconUpSpriteName");
}
auto RuneData::GetIconBgSpriteName() const -> std::string { Unwritten("RuneData::GetIconBgSpriteName"); }
auto RuneData::GetIconUpSpriteName() const -> std::string { Unwritten("RuneData::GetIconUpSpriteName"); }
auto RuneData::GetName() const -> std::string { Unwritten("RuneData::GetName"); }
auto RuneData::GetSellPrice() const -> int { Unwritten("RuneData::GetSellPrice"); }
auto RuneData::GetShopPrice() -> int { Unwritten("RuneData::GetShopPrice"); }
RuneData::RuneData(game::MetaRuneData const&, int) { Unwritten("RuneData::RuneData"); }
ENGINE_DESCRIBE(RuneData) {}
auto RuneData::ToString() const -> std::string { Unwritten("RuneData::ToString"); }
auto SkillState::IconOf(game::SkillDataNew const*) const -> const Sprite* { Unwritten("SkillState::IconOf"); }
auto SkillState::Init(game::SkillDataNew const*, int, game::AttackActionType) -> void {
  Unwritten("SkillState::Init");
}
auto SkillState::IsLinkActive() const -> bool { Unwritten("SkillState::IsLinkActive"); }
auto SkillState::Update() -> void { Unwritten("SkillState::Update"); }
auto SkillSubState::CDNormalized() const -> float { Unwritten("SkillSubState::CDNormalized"); }
auto SkillSubState::CdOrStoreCdNormalized() const -> float {
  Unwritten("SkillSubState::CdOrStoreCdNormalized");
}
auto SkillSubState::ClearCD() -> void { Unwritten("SkillSubState::ClearCD"); }
auto SkillSubState::CurrentCDMax() const -> float { Unwritten("SkillSubState::CurrentCDMax"); }
auto SkillSubState::Data() const -> const SkillDataNew* { Unwritten("SkillSubState::Data"); }
auto SkillSubState::MP() const -> int { Unwritten("SkillSubState::MP"); }
auto SkillSubState::SetNextFreeMp(float) -> void { Unwritten("SkillSubState::SetNextFreeMp"); }
SkillSubState::SkillSubState(game::SkillDataNew const*, int, float, int) {
  Unwritten("SkillSubState::SkillSubState");
}
auto SkillSubState::StoreCount() const -> int { Unwritten("SkillSubState::StoreCount"); }
auto SkillSubState::Use(float, float) -> void { Unwritten("SkillSubState::Use"); }
auto RoleData::InitProperties() -> void { Unwritten("RoleData::InitProperties"); }
auto RoleData::SetHp(int, int) -> void { Unwritten("RoleData::SetHp"); }
auto RoleData::GetAttributeAddAndMult(AttributeType, float&, float&, float&) -> void {
  Unwritten("RoleData::GetAttributeAddAndMult");
}
auto EquipData::GetDamageTypeDesc() const -> std::string { Unwritten("EquipData::GetDamageTypeDesc"); }
auto EquipData::GetPassivesDesc() const -> std::vector<std::string> {
  Unwritten("EquipData::GetPassivesDesc");
}
auto ItemData::GetUISprite() const -> const Sprite* { Unwritten("ItemData::GetUISprite"); }
auto PowerUpStatus::GetDesc(int, int, bool) const -> std::string { Unwritten("PowerUpStatus::GetDesc"); }
BackpackData::BackpackData() { Unwritten("BackpackData::BackpackData"); }
BackpackData::~BackpackData() {}
ENGINE_DESCRIBE(BackpackData) {}
auto EquippingData::CurrentWeapon() const -> std::shared_ptr<ItemData> {
  Unwritten("EquippingData::CurrentWeapon");
}
auto EquippingData::EquipItem(std::shared_ptr<game::ItemData>, int) -> std::shared_ptr<ItemData> {
  Unwritten("EquippingData::EquipItem");
}
EquippingData::EquippingData() { Unwritten("EquippingData::EquippingData"); }
auto ItemData::GetShortDesc() const -> std::string { Unwritten("ItemData::GetShortDesc"); }
auto PlayerRoleData::AddPowerUp(game::PowerUpData const*, int, game::PowerUpData const*, game::PowerUpSource,
                                int) -> std::shared_ptr<PowerUpStatus> {
  Unwritten("PlayerRoleData::AddPowerUp");
}
auto PlayerRoleData::AddPowerUp(game::PowerUpData const*, int, game::PowerUpSource, int)
    -> std::shared_ptr<PowerUpStatus> {
  Unwritten("PlayerRoleData::AddPowerUp");
}
auto PlayerRoleData::AddPowerUp(game::PowerUpData const*, int, std::shared_ptr<game::PowerUpStatus>,
                                game::PowerUpSource, int) -> std::shared_ptr<PowerUpStatus> {
  Unwritten("PlayerRoleData::AddPowerUp");
}
auto PlayerRoleData::FindPowerUp(game::PowerUpType) const -> std::shared_ptr<PowerUpStatus> {
  Unwritten("PlayerRoleData::FindPowerUp");
}
auto PlayerRoleData::Init(int, int, int, float, int, float, float, float, int, game::FreezeData const*)
    -> void {
  Unwritten("PlayerRoleData::Init");
}
auto PlayerRoleData::RemovePowerUp(game::PowerUpData const*, game::PowerUpSource, int) -> void {
  Unwritten("PlayerRoleData::RemovePowerUp");
}
auto PlayerRoleData::SetCharacterId(int) -> void { Unwritten("PlayerRoleData::SetCharacterId"); }
auto PlayerRoleData::SetEquipping(std::shared_ptr<game::EquippingData>) -> void {
  Unwritten("PlayerRoleData::SetEquipping");
}
auto PlayerRoleData::InitProperties() -> void { Unwritten("PlayerRoleData::InitProperties"); }
PowerUpStatus::PowerUpStatus(game::PowerUpData const*, int, game::PowerUpSource, int) {
  Unwritten("PowerUpStatus::PowerUpStatus");
}
ENGINE_DESCRIBE(PowerUpStatus) {}
auto RoleData::SetMp(int) -> void { Unwritten("RoleData::SetMp"); }
auto TalentStatus::Data() const -> const MetaTalentData* { Unwritten("TalentStatus::Data"); }
auto PlayerRoleData::GetAttributeAddAndMult(game::AttributeType, float&, float&, float&) -> void {
  Unwritten("PlayerRoleData::GetAttributeAddAndMult");
}
auto PlayerRoleData::SetHp(int, int) -> void { Unwritten("PlayerRoleData::SetHp"); }
ENGINE_DESCRIBE(PlayerRoleData) {}
auto PlayerRoleData::Update(float) -> void { Unwritten("PlayerRoleData::Update"); }
auto RuneData::GetDescription(int) const -> std::string { Unwritten("RuneData::GetDescription"); }

}  // namespace game
