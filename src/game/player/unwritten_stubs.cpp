// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/effects/passive_controller.h"
#include "game/input/input_cmd.h"
#include "game/player/player_entity.h"

namespace game {

using engine::Unwritten;
auto PlayerEntity::AfterPickGold(int) -> void { Unwritten("PlayerEntity::AfterPickGold"); }
auto PlayerEntity::CanPayCurrency(game::Usage, int) const -> bool {
  Unwritten("PlayerEntity::CanPayCurrency");
}
auto PlayerEntity::CanUseEquip(game::ItemData const&) const -> bool {
  Unwritten("PlayerEntity::CanUseEquip");
}
auto PlayerEntity::CastBullet(game::PrefabInfo const&, game::BattleEntity*, game::BulletOrigin const&, float)
    -> BulletEntity* {
  Unwritten("PlayerEntity::CastBullet");
}
auto PlayerEntity::CastBullet(game::PrefabInfo const&, glm::vec3, glm::vec3, game::BattleEntity*,
                              game::BulletOrigin const&, bool) -> BulletEntity* {
  Unwritten("PlayerEntity::CastBullet");
}
auto PlayerEntity::CheckItemShouldTrigger(game::ItemData const&) -> bool {
  Unwritten("PlayerEntity::CheckItemShouldTrigger");
}
auto PlayerEntity::CheckPickEquipment(game::ItemEntity&, std::function<void(int, bool, bool)>,
                                      std::optional<game::PriceInfo>, bool) -> bool {
  Unwritten("PlayerEntity::CheckPickEquipment");
}
auto PlayerEntity::ConsumeItem(glm::vec3, game::ItemData const&, bool) -> bool {
  Unwritten("PlayerEntity::ConsumeItem");
}
auto PlayerEntity::CopySelf(std::shared_ptr<game::SkillState> const&, game::EffectStatus*, float)
    -> PlayerEntity* {
  Unwritten("PlayerEntity::CopySelf");
}
auto PlayerEntity::FixBackupPosition() -> void { Unwritten("PlayerEntity::FixBackupPosition"); }
auto PlayerEntity::GetBackupAttackSkillState() -> SkillPtr {
  Unwritten("PlayerEntity::GetBackupAttackSkillState");
}
auto PlayerEntity::GetLuckyMoney(int, game::ItemSource) -> int { Unwritten("PlayerEntity::GetLuckyMoney"); }
auto PlayerEntity::GetShopDiscount(float) const -> float { Unwritten("PlayerEntity::GetShopDiscount"); }
auto PlayerEntity::GetShopPotionDiscount(float) const -> float {
  Unwritten("PlayerEntity::GetShopPotionDiscount");
}
auto PlayerEntity::GetWeaponSkillStateAsBackup() -> SkillPtr {
  Unwritten("PlayerEntity::GetWeaponSkillStateAsBackup");
}
auto PlayerEntity::IsBackupAttackDual() -> bool { Unwritten("PlayerEntity::IsBackupAttackDual"); }
auto PlayerEntity::IsInBackupSkillNotEnding() const -> bool {
  Unwritten("PlayerEntity::IsInBackupSkillNotEnding");
}
auto PlayerEntity::OnSummonMakeDamage(game::EnemyEntity&, game::BattleEntity&, int) -> void {
  Unwritten("PlayerEntity::OnSummonMakeDamage");
}
auto PlayerEntity::RealPickEquipment(game::ItemEntity&, int) -> void {
  Unwritten("PlayerEntity::RealPickEquipment");
}
auto PlayerEntity::SetAsBackup(game::PlayerEntity*) -> void { Unwritten("PlayerEntity::SetAsBackup"); }
auto PlayerEntity::ShiftIn(game::PlayerEntity&, bool, bool) -> void { Unwritten("PlayerEntity::ShiftIn"); }
auto PlayerEntity::ShiftOut() -> void { Unwritten("PlayerEntity::ShiftOut"); }
auto PlayerEntity::ShiftOutAttack() -> void { Unwritten("PlayerEntity::ShiftOutAttack"); }
auto PlayerEntity::StartChainBullet(game::BattleEntity*, std::shared_ptr<game::SkillState>,
                                    game::EffectStatus*) -> void {
  Unwritten("PlayerEntity::StartChainBullet");
}
auto PlayerEntity::StartEndingBackupSkill(bool) -> void { Unwritten("PlayerEntity::StartEndingBackupSkill"); }
auto PlayerEntity::TryFindDirectionToReflectBullet(game::BulletEntity&) -> Vec2 {
  Unwritten("PlayerEntity::TryFindDirectionToReflectBullet");
}
auto PlayerEntity::TryPay(game::ShopPriceType, int, bool) -> bool { Unwritten("PlayerEntity::TryPay"); }
auto PlayerEntity::TryReloadBullet(int) -> bool { Unwritten("PlayerEntity::TryReloadBullet"); }
auto PlayerEntity::TryRestRoomHeal(game::NPCEntity&) -> bool { Unwritten("PlayerEntity::TryRestRoomHeal"); }
auto PlayerEntity::UseBackupAttack(game::PlayerEntity&, int, game::WeaponComboType, float, bool, bool, bool)
    -> bool {
  Unwritten("PlayerEntity::UseBackupAttack");
}
auto PlayerEntity::UseBackupSkill(game::PlayerEntity&, bool, bool) -> bool {
  Unwritten("PlayerEntity::UseBackupSkill");
}
auto PlayerEntity::AddSummon(std::shared_ptr<SummonUnit>) -> void { Unwritten("PlayerEntity::AddSummon"); }
auto PlayerEntity::TryOverrideTrailAndBulletSuffix(bool, bool, SwordTrailRenderType)
    -> std::optional<std::string> {
  Unwritten("PlayerEntity::TryOverrideTrailAndBulletSuffix");
}
auto PlayerEntity::GetWeapon(int) const -> ItemPtr { Unwritten("PlayerEntity::GetWeapon"); }
auto PlayerEntity::OnEquipChanged() -> void { Unwritten("PlayerEntity::OnEquipChanged"); }
auto PlayerEntity::GetSummonRandomFollowPoint() -> IntVector2 {
  Unwritten("PlayerEntity::GetSummonRandomFollowPoint");
}
auto PlayerEntity::DropCurrentWeapon() -> void { Unwritten("PlayerEntity::DropCurrentWeapon"); }
auto PlayerEntity::EndListenToInteractCmd() -> void { Unwritten("PlayerEntity::EndListenToInteractCmd"); }
auto PlayerEntity::PickEquipToSlot(ItemEntity&, int, bool) -> void {
  Unwritten("PlayerEntity::PickEquipToSlot");
}
auto PlayerEntity::SetRest() -> void { Unwritten("PlayerEntity::SetRest"); }
auto PlayerEntity::GetLuckyDropUp(float) const -> float { Unwritten("PlayerEntity::GetLuckyDropUp"); }
auto PlayerEntity::AddItem(std::shared_ptr<game::ItemData> const&) -> void {
  Unwritten("PlayerEntity::AddItem");
}
auto PlayerEntity::BulletCapacity() const -> int { Unwritten("PlayerEntity::BulletCapacity"); }
auto PlayerEntity::BulletConsume() const -> int { Unwritten("PlayerEntity::BulletConsume"); }
auto PlayerEntity::CastChargeBullet() -> void { Unwritten("PlayerEntity::CastChargeBullet"); }
auto PlayerEntity::CastSkillBullet(std::shared_ptr<game::SkillState> const&, int, bool, int)
    -> std::vector<BulletEntity*> {
  Unwritten("PlayerEntity::CastSkillBullet");
}
auto PlayerEntity::CastSkillReadyBulletCoroutine(std::shared_ptr<game::SkillState>, float, bool, int)
    -> Routine {
  Unwritten("PlayerEntity::CastSkillReadyBulletCoroutine");
}
auto PlayerEntity::CheckBulletBarActive() -> void { Unwritten("PlayerEntity::CheckBulletBarActive"); }
auto PlayerEntity::CheckBulletRecover() -> void { Unwritten("PlayerEntity::CheckBulletRecover"); }
auto PlayerEntity::CheckBulletSpread() -> void { Unwritten("PlayerEntity::CheckBulletSpread"); }
auto PlayerEntity::CheckInteractWithObject() -> void { Unwritten("PlayerEntity::CheckInteractWithObject"); }
auto PlayerEntity::CheckPetSkillAttack() -> void { Unwritten("PlayerEntity::CheckPetSkillAttack"); }
auto PlayerEntity::CheckSummons() -> void { Unwritten("PlayerEntity::CheckSummons"); }
auto PlayerEntity::CreateBulletReady(int) -> void { Unwritten("PlayerEntity::CreateBulletReady"); }
auto PlayerEntity::EndLaser() -> void { Unwritten("PlayerEntity::EndLaser"); }
auto PlayerEntity::FindBulletInfo(game::BulletEntity*) const -> const BulletInfo* {
  Unwritten("PlayerEntity::FindBulletInfo");
}
auto PlayerEntity::GetAttackBulletPrefabInfo(bool, bool) -> PrefabInfo {
  Unwritten("PlayerEntity::GetAttackBulletPrefabInfo");
}
auto PlayerEntity::OnEquipAfterChanged() -> void { Unwritten("PlayerEntity::OnEquipAfterChanged"); }
auto PlayerEntity::OnEquipBeforeChanged() -> void { Unwritten("PlayerEntity::OnEquipBeforeChanged"); }
auto PlayerEntity::OnSummonDie(game::EnemyEntity&) -> void { Unwritten("PlayerEntity::OnSummonDie"); }
auto PlayerEntity::Partner() const -> PlayerEntity* { Unwritten("PlayerEntity::Partner"); }
auto PlayerEntity::ProcessSkillPetAttack(std::shared_ptr<game::SkillState> const&) -> void {
  Unwritten("PlayerEntity::ProcessSkillPetAttack");
}
auto PlayerEntity::SetBulletAmount(int) -> void { Unwritten("PlayerEntity::SetBulletAmount"); }
auto PlayerEntity::SetBulletCallbacks(game::BulletEntity&) -> void {
  Unwritten("PlayerEntity::SetBulletCallbacks");
}
auto PlayerEntity::ShiftInFromAttack() -> void { Unwritten("PlayerEntity::ShiftInFromAttack"); }
auto PlayerEntity::ShootThrowedWeaponCoroutine(engine::Ref<game::BulletEntity>, int, float) -> Routine {
  Unwritten("PlayerEntity::ShootThrowedWeaponCoroutine");
}
auto PlayerEntity::SkillCastBullet(std::shared_ptr<game::SkillState>, int, bool, bool, int) -> bool {
  Unwritten("PlayerEntity::SkillCastBullet");
}
auto PlayerEntity::SkillCreateBullet(std::shared_ptr<game::SkillState> const&, float) -> void {
  Unwritten("PlayerEntity::SkillCreateBullet");
}
auto PlayerEntity::SkillRepeatCastCoroutine(int) -> Routine {
  Unwritten("PlayerEntity::SkillRepeatCastCoroutine");
}
auto PlayerEntity::SummonFromPrefab(game::PrefabInfo const&, game::EffectStatus*,
                                    std::shared_ptr<game::SkillState> const&, float, std::optional<glm::vec3>)
    -> EnemyEntity* {
  Unwritten("PlayerEntity::SummonFromPrefab");
}
auto PlayerEntity::SwitchWeaponByNet(int) -> void { Unwritten("PlayerEntity::SwitchWeaponByNet"); }
auto PlayerEntity::SyncShiftOutPosition(bool) -> void { Unwritten("PlayerEntity::SyncShiftOutPosition"); }
auto PlayerEntity::TestWeapon() -> void { Unwritten("PlayerEntity::TestWeapon"); }
auto PlayerEntity::TryCreateBulletReadyOnCharged() -> void {
  Unwritten("PlayerEntity::TryCreateBulletReadyOnCharged");
}
auto PlayerEntity::TryDestroySkillControllingBullets(std::shared_ptr<game::SkillState>, bool) -> void {
  Unwritten("PlayerEntity::TryDestroySkillControllingBullets");
}
auto PlayerEntity::TryDestroySkillThrowedWeapon() -> void {
  Unwritten("PlayerEntity::TryDestroySkillThrowedWeapon");
}
auto PlayerEntity::TryEndBulletReady(int) -> void { Unwritten("PlayerEntity::TryEndBulletReady"); }
auto PlayerEntity::TrySetLastAttackEndTimeOnShiftingOut() -> void {
  Unwritten("PlayerEntity::TrySetLastAttackEndTimeOnShiftingOut");
}
auto PlayerEntity::WeaponBack() -> void { Unwritten("PlayerEntity::WeaponBack"); }
auto PlayerEntity::AttackHitBullet(game::PlayerEntity::Blow, engine::Collider&, bool) -> bool {
  Unwritten("PlayerEntity::AttackHitBullet");
}
auto PlayerEntity::BackupSkillRealEnd() -> void { Unwritten("PlayerEntity::BackupSkillRealEnd"); }
auto PlayerEntity::BackupSkillWaitForWeaponBack() -> void {
  Unwritten("PlayerEntity::BackupSkillWaitForWeaponBack");
}
auto PlayerEntity::CheckBackupAttackCombo() -> void { Unwritten("PlayerEntity::CheckBackupAttackCombo"); }
auto PlayerEntity::CheckHelp(game::EffectStatus&) -> void { Unwritten("PlayerEntity::CheckHelp"); }
auto PlayerEntity::CheckSummonSecondSkillReplace() -> void {
  Unwritten("PlayerEntity::CheckSummonSecondSkillReplace");
}
auto PlayerEntity::FindEffectsForBulletOrCurrent(game::EffectTypeNew, game::BulletEntity*) const
    -> std::vector<Ref<EffectStatus>> {
  Unwritten("PlayerEntity::FindEffectsForBulletOrCurrent");
}
auto PlayerEntity::ForceEndHidingAsBullet() -> void { Unwritten("PlayerEntity::ForceEndHidingAsBullet"); }
auto PlayerEntity::GetShiftInSkill() -> SkillPtr { Unwritten("PlayerEntity::GetShiftInSkill"); }
auto PlayerEntity::InitCastingBullet(game::BulletEntity&, glm::vec<3, float, (glm::qualifier)0>,
                                     glm::vec<3, float, (glm::qualifier)0>, game::BattleEntity*,
                                     game::BulletOrigin const&, bool, glm::vec<2, float, (glm::qualifier)0>)
    -> void {
  Unwritten("PlayerEntity::InitCastingBullet");
}
auto PlayerEntity::ProcessSkillCopy(std::shared_ptr<game::SkillState> const&) -> void {
  Unwritten("PlayerEntity::ProcessSkillCopy");
}
auto PlayerEntity::ProcessSkillCopyAttack(std::shared_ptr<game::SkillState> const&) -> void {
  Unwritten("PlayerEntity::ProcessSkillCopyAttack");
}
auto PlayerEntity::ProcessSkillPetSacrifice(std::shared_ptr<game::SkillState> const&) -> void {
  Unwritten("PlayerEntity::ProcessSkillPetSacrifice");
}
auto PlayerEntity::ProcessSkillSummonBackup(std::shared_ptr<game::SkillState> const&) -> void {
  Unwritten("PlayerEntity::ProcessSkillSummonBackup");
}
auto PlayerEntity::SkillRepeatCastBullet() -> void { Unwritten("PlayerEntity::SkillRepeatCastBullet"); }
auto PlayerEntity::SwitchWeapon(int) -> bool { Unwritten("PlayerEntity::SwitchWeapon"); }

}  // namespace game
