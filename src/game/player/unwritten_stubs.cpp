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
auto PlayerEntity::BeHurt(int, game::DamageInfo const&) -> void { Unwritten("PlayerEntity::BeHurt"); }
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
auto PlayerEntity::CheckDead() -> void { Unwritten("PlayerEntity::CheckDead"); }
auto PlayerEntity::CheckFrozen() -> bool { Unwritten("PlayerEntity::CheckFrozen"); }
auto PlayerEntity::CheckInteractWithObject() -> void { Unwritten("PlayerEntity::CheckInteractWithObject"); }
auto PlayerEntity::CheckLocking(game::PlayerEntity::LockSearch const&) -> BattleEntity* {
  Unwritten("PlayerEntity::CheckLocking");
}
auto PlayerEntity::CheckMobileLockMode() -> void { Unwritten("PlayerEntity::CheckMobileLockMode"); }
auto PlayerEntity::CheckPetSkillAttack() -> void { Unwritten("PlayerEntity::CheckPetSkillAttack"); }
auto PlayerEntity::CheckSkillCD(float) -> void { Unwritten("PlayerEntity::CheckSkillCD"); }
auto PlayerEntity::CheckSkillNext() -> void { Unwritten("PlayerEntity::CheckSkillNext"); }
auto PlayerEntity::CheckSkillSelectingTarget() -> void {
  Unwritten("PlayerEntity::CheckSkillSelectingTarget");
}
auto PlayerEntity::CheckSpecialEnergy(float) -> void { Unwritten("PlayerEntity::CheckSpecialEnergy"); }
auto PlayerEntity::CheckSpecialSkillCdEnd() -> void { Unwritten("PlayerEntity::CheckSpecialSkillCdEnd"); }
auto PlayerEntity::CheckStunRecover() -> void { Unwritten("PlayerEntity::CheckStunRecover"); }
auto PlayerEntity::CheckSummons() -> void { Unwritten("PlayerEntity::CheckSummons"); }
auto PlayerEntity::CheckUsingSkill(std::shared_ptr<game::SkillState>) -> void {
  Unwritten("PlayerEntity::CheckUsingSkill");
}
auto PlayerEntity::CreateBulletReady(int) -> void { Unwritten("PlayerEntity::CreateBulletReady"); }
auto PlayerEntity::EndAllSkillTimeSlows() -> void { Unwritten("PlayerEntity::EndAllSkillTimeSlows"); }
auto PlayerEntity::EndLaser() -> void { Unwritten("PlayerEntity::EndLaser"); }
auto PlayerEntity::EndSelectSkillTarget() -> void { Unwritten("PlayerEntity::EndSelectSkillTarget"); }
auto PlayerEntity::EndSkillState(std::shared_ptr<game::SkillState> const&) -> void {
  Unwritten("PlayerEntity::EndSkillState");
}
auto PlayerEntity::FindBulletInfo(game::BulletEntity*) const -> const BulletInfo* {
  Unwritten("PlayerEntity::FindBulletInfo");
}
auto PlayerEntity::GetAttackBulletPrefabInfo(bool, bool) -> PrefabInfo {
  Unwritten("PlayerEntity::GetAttackBulletPrefabInfo");
}
auto PlayerEntity::GetSkillState(game::SkillDataNew const*, int, float, game::AttackActionType) -> SkillPtr {
  Unwritten("PlayerEntity::GetSkillState");
}
auto PlayerEntity::IsSkill(game::RoleState) -> bool { Unwritten("PlayerEntity::IsSkill"); }
auto PlayerEntity::NetworkTriggerPassive(int) -> void { Unwritten("PlayerEntity::NetworkTriggerPassive"); }
auto PlayerEntity::OnAttackAreaHitCollider(game::AttackArea&, engine::Collider&) -> DamageResult {
  Unwritten("PlayerEntity::OnAttackAreaHitCollider");
}
auto PlayerEntity::OnEquipAfterChanged() -> void { Unwritten("PlayerEntity::OnEquipAfterChanged"); }
auto PlayerEntity::OnEquipBeforeChanged() -> void { Unwritten("PlayerEntity::OnEquipBeforeChanged"); }
auto PlayerEntity::OnGetWeaponDamageType(game::AttackArea&) const -> DamageType {
  Unwritten("PlayerEntity::OnGetWeaponDamageType");
}
auto PlayerEntity::OnMageShieldHitCollider(game::AttackArea*, game::BulletEntity&, engine::Collider&)
    -> DamageResult {
  Unwritten("PlayerEntity::OnMageShieldHitCollider");
}
auto PlayerEntity::OnPowerUpsChanged(game::PowerUpStatus*, game::PowerUpStatus*, game::PowerUpSource)
    -> void {
  Unwritten("PlayerEntity::OnPowerUpsChanged");
}
auto PlayerEntity::OnSubAreaCollideWithWall(game::CollideWallArea&) -> void {
  Unwritten("PlayerEntity::OnSubAreaCollideWithWall");
}
auto PlayerEntity::OnSummonDie(game::EnemyEntity&) -> void { Unwritten("PlayerEntity::OnSummonDie"); }
auto PlayerEntity::Partner() const -> PlayerEntity* { Unwritten("PlayerEntity::Partner"); }
auto PlayerEntity::ProcessSkillAttract(std::shared_ptr<game::SkillState> const&) -> void {
  Unwritten("PlayerEntity::ProcessSkillAttract");
}
auto PlayerEntity::ProcessSkillBuff(std::shared_ptr<game::SkillState> const&, bool, bool) -> void {
  Unwritten("PlayerEntity::ProcessSkillBuff");
}
auto PlayerEntity::ProcessSkillPetAttack(std::shared_ptr<game::SkillState> const&) -> void {
  Unwritten("PlayerEntity::ProcessSkillPetAttack");
}
auto PlayerEntity::RealParryEnemy(game::EnemyEntity*, bool) -> void {
  Unwritten("PlayerEntity::RealParryEnemy");
}
auto PlayerEntity::RefreshLock() -> void { Unwritten("PlayerEntity::RefreshLock"); }
auto PlayerEntity::ReleaseCatching(game::SkillDataNew const*, bool) -> void {
  Unwritten("PlayerEntity::ReleaseCatching");
}
auto PlayerEntity::SetBulletAmount(int) -> void { Unwritten("PlayerEntity::SetBulletAmount"); }
auto PlayerEntity::SetBulletCallbacks(game::BulletEntity&) -> void {
  Unwritten("PlayerEntity::SetBulletCallbacks");
}
auto PlayerEntity::ShiftInFromAttack() -> void { Unwritten("PlayerEntity::ShiftInFromAttack"); }
auto PlayerEntity::ShootThrowedWeaponCoroutine(engine::Ref<game::BulletEntity>, int, float) -> Routine {
  Unwritten("PlayerEntity::ShootThrowedWeaponCoroutine");
}
auto PlayerEntity::ShowDefendEffect(bool) -> void { Unwritten("PlayerEntity::ShowDefendEffect"); }
auto PlayerEntity::ShowDefendReadyEffect() -> void { Unwritten("PlayerEntity::ShowDefendReadyEffect"); }
auto PlayerEntity::ShowUltraSkillFlashAndPauseForSelect() -> void {
  Unwritten("PlayerEntity::ShowUltraSkillFlashAndPauseForSelect");
}
auto PlayerEntity::SkillCastAttackPrefab(std::shared_ptr<game::SkillState> const&) -> void {
  Unwritten("PlayerEntity::SkillCastAttackPrefab");
}
auto PlayerEntity::SkillCastBullet(std::shared_ptr<game::SkillState>, int, bool, bool, int) -> bool {
  Unwritten("PlayerEntity::SkillCastBullet");
}
auto PlayerEntity::SkillCreateBullet(std::shared_ptr<game::SkillState> const&, float) -> void {
  Unwritten("PlayerEntity::SkillCreateBullet");
}
auto PlayerEntity::SkillFocusEnd() -> void { Unwritten("PlayerEntity::SkillFocusEnd"); }
auto PlayerEntity::SkillRepeatCastCoroutine(int) -> Routine {
  Unwritten("PlayerEntity::SkillRepeatCastCoroutine");
}
auto PlayerEntity::SpecialAttack() -> void { Unwritten("PlayerEntity::SpecialAttack"); }
auto PlayerEntity::SummonFromPrefab(game::PrefabInfo const&, game::EffectStatus*,
                                    std::shared_ptr<game::SkillState> const&, float, std::optional<glm::vec3>)
    -> EnemyEntity* {
  Unwritten("PlayerEntity::SummonFromPrefab");
}
auto PlayerEntity::SwitchWeaponByNet(int) -> void { Unwritten("PlayerEntity::SwitchWeaponByNet"); }
auto PlayerEntity::SyncShiftOutPosition(bool) -> void { Unwritten("PlayerEntity::SyncShiftOutPosition"); }
auto PlayerEntity::TestWeapon() -> void { Unwritten("PlayerEntity::TestWeapon"); }
auto PlayerEntity::TryBeginSpecialChangeAttack(int) -> void {
  Unwritten("PlayerEntity::TryBeginSpecialChangeAttack");
}
auto PlayerEntity::TryCreateBulletReadyOnCharged() -> void {
  Unwritten("PlayerEntity::TryCreateBulletReadyOnCharged");
}
auto PlayerEntity::TryCreateSkillEffect(std::shared_ptr<game::SkillState> const&, glm::vec3, bool, bool)
    -> RenderEntity* {
  Unwritten("PlayerEntity::TryCreateSkillEffect");
}
auto PlayerEntity::TryDestroySkillControllingBullets(std::shared_ptr<game::SkillState>, bool) -> void {
  Unwritten("PlayerEntity::TryDestroySkillControllingBullets");
}
auto PlayerEntity::TryDestroySkillThrowedWeapon() -> void {
  Unwritten("PlayerEntity::TryDestroySkillThrowedWeapon");
}
auto PlayerEntity::TryEndBulletReady(int) -> void { Unwritten("PlayerEntity::TryEndBulletReady"); }
auto PlayerEntity::TryEndSpecialChangeAttack(int) -> void {
  Unwritten("PlayerEntity::TryEndSpecialChangeAttack");
}
auto PlayerEntity::TryFaceToControlOrLockingTarget(bool) -> bool {
  Unwritten("PlayerEntity::TryFaceToControlOrLockingTarget");
}
auto PlayerEntity::TryFaceToLockingTarget(bool, bool) -> bool {
  Unwritten("PlayerEntity::TryFaceToLockingTarget");
}
auto PlayerEntity::TryHitDestroyable(engine::Collider&, int) -> void {
  Unwritten("PlayerEntity::TryHitDestroyable");
}
auto PlayerEntity::TrySetLastAttackEndTimeOnShiftingOut() -> void {
  Unwritten("PlayerEntity::TrySetLastAttackEndTimeOnShiftingOut");
}
auto PlayerEntity::TrySkillNextStep() -> bool { Unwritten("PlayerEntity::TrySkillNextStep"); }
auto PlayerEntity::TryTransformToDefaultForm() -> void {
  Unwritten("PlayerEntity::TryTransformToDefaultForm");
}
auto PlayerEntity::TryTransformToSecondForm() -> void { Unwritten("PlayerEntity::TryTransformToSecondForm"); }
auto PlayerEntity::UpdateHurtProtect() -> void { Unwritten("PlayerEntity::UpdateHurtProtect"); }
auto PlayerEntity::WeaponBack() -> void { Unwritten("PlayerEntity::WeaponBack"); }
auto PlayerEntity::AttackHitBullet(game::PlayerEntity::Blow, engine::Collider&, bool) -> bool {
  Unwritten("PlayerEntity::AttackHitBullet");
}
auto PlayerEntity::BackupSkillRealEnd() -> void { Unwritten("PlayerEntity::BackupSkillRealEnd"); }
auto PlayerEntity::BackupSkillWaitForWeaponBack() -> void {
  Unwritten("PlayerEntity::BackupSkillWaitForWeaponBack");
}
auto PlayerEntity::CanWeaponAutoAttack() const -> bool { Unwritten("PlayerEntity::CanWeaponAutoAttack"); }
auto PlayerEntity::CheckBackupAttackCombo() -> void { Unwritten("PlayerEntity::CheckBackupAttackCombo"); }
auto PlayerEntity::CheckDirectionBeforeAttack(game::SkillDataNew const*) -> void {
  Unwritten("PlayerEntity::CheckDirectionBeforeAttack");
}
auto PlayerEntity::CheckFirstAttackIdEnd(bool) -> void { Unwritten("PlayerEntity::CheckFirstAttackIdEnd"); }
auto PlayerEntity::CheckHelp(game::EffectStatus&) -> void { Unwritten("PlayerEntity::CheckHelp"); }
auto PlayerEntity::CheckSummonSecondSkillReplace() -> void {
  Unwritten("PlayerEntity::CheckSummonSecondSkillReplace");
}
auto PlayerEntity::ClearRollInvincible() -> void { Unwritten("PlayerEntity::ClearRollInvincible"); }
auto PlayerEntity::EndChargeEffect(bool) -> void { Unwritten("PlayerEntity::EndChargeEffect"); }
auto PlayerEntity::FindEffectsForBulletOrCurrent(game::EffectTypeNew, game::BulletEntity*) const
    -> std::vector<Ref<EffectStatus>> {
  Unwritten("PlayerEntity::FindEffectsForBulletOrCurrent");
}
auto PlayerEntity::ForceEndHidingAsBullet() -> void { Unwritten("PlayerEntity::ForceEndHidingAsBullet"); }
auto PlayerEntity::GenLightningTrailEffect(glm::vec<2, float, (glm::qualifier)0>,
                                           glm::vec<2, float, (glm::qualifier)0>, std::function<void()>)
    -> void {
  Unwritten("PlayerEntity::GenLightningTrailEffect");
}
auto PlayerEntity::GetAttackAnimationSpeed() -> float { Unwritten("PlayerEntity::GetAttackAnimationSpeed"); }
auto PlayerEntity::GetAttackId(game::BulletEntity*) const -> int { Unwritten("PlayerEntity::GetAttackId"); }
auto PlayerEntity::GetAxisLRemoveDeadZone(float) const -> Vec2 {
  Unwritten("PlayerEntity::GetAxisLRemoveDeadZone");
}
auto PlayerEntity::GetShiftInSkill() -> SkillPtr { Unwritten("PlayerEntity::GetShiftInSkill"); }
auto PlayerEntity::GotoState(game::RoleState, bool, float) -> void { Unwritten("PlayerEntity::GotoState"); }
auto PlayerEntity::InitCastingBullet(game::BulletEntity&, glm::vec<3, float, (glm::qualifier)0>,
                                     glm::vec<3, float, (glm::qualifier)0>, game::BattleEntity*,
                                     game::BulletOrigin const&, bool, glm::vec<2, float, (glm::qualifier)0>)
    -> void {
  Unwritten("PlayerEntity::InitCastingBullet");
}
auto PlayerEntity::InitCharacter(int, bool) -> void { Unwritten("PlayerEntity::InitCharacter"); }
auto PlayerEntity::PlayAnimation(game::ObjectAnimation, game::PlayOptions const&) -> int {
  Unwritten("PlayerEntity::PlayAnimation");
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
auto PlayerEntity::RemoveZombie() -> void { Unwritten("PlayerEntity::RemoveZombie"); }
auto PlayerEntity::ResetWeaponComboSetting() -> void { Unwritten("PlayerEntity::ResetWeaponComboSetting"); }
auto PlayerEntity::Roll(bool) -> void { Unwritten("PlayerEntity::Roll"); }
auto PlayerEntity::SetPositionSmoothCamera(glm::vec<2, float, (glm::qualifier)0>) -> void {
  Unwritten("PlayerEntity::SetPositionSmoothCamera");
}
auto PlayerEntity::SetToNextCombo(game::WeaponComboType) -> void {
  Unwritten("PlayerEntity::SetToNextCombo");
}
auto PlayerEntity::ShowChargeEffect(int, game::WeaponComboSetting const*, int, bool) -> void {
  Unwritten("PlayerEntity::ShowChargeEffect");
}
auto PlayerEntity::ShowChargeFlash(int, glm::vec<3, float, (glm::qualifier)0>, int) -> void {
  Unwritten("PlayerEntity::ShowChargeFlash");
}
auto PlayerEntity::ShowFailMessageML(game::MLKey) -> void { Unwritten("PlayerEntity::ShowFailMessageML"); }
auto PlayerEntity::SkillRepeatCastBullet() -> void { Unwritten("PlayerEntity::SkillRepeatCastBullet"); }
auto PlayerEntity::StartNewAttackId(game::AttackActionType, int, game::WeaponComboSetting const*,
                                    game::AttackActionStatus const*) -> AttackRecord {
  Unwritten("PlayerEntity::StartNewAttackId");
}
auto PlayerEntity::StatisticsRecordComboUsing(game::WeaponComboSetting const*) const -> void {
  Unwritten("PlayerEntity::StatisticsRecordComboUsing");
}
auto PlayerEntity::SwitchWeapon(int) -> bool { Unwritten("PlayerEntity::SwitchWeapon"); }
auto PlayerEntity::TryFaceToControlDirection(bool) -> bool {
  Unwritten("PlayerEntity::TryFaceToControlDirection");
}
auto PlayerEntity::TryFaceToControlFaceDirection() -> bool {
  Unwritten("PlayerEntity::TryFaceToControlFaceDirection");
}
auto PlayerEntity::TryFaceToForwardTarget(bool, bool) -> bool {
  Unwritten("PlayerEntity::TryFaceToForwardTarget");
}
auto PlayerEntity::TryResetComboDataFrom(game::WeaponComboSetting const*) const -> Combo {
  Unwritten("PlayerEntity::TryResetComboDataFrom");
}
auto PlayerEntity::TrySetToSpecificCombo(int) -> void { Unwritten("PlayerEntity::TrySetToSpecificCombo"); }
auto PlayerEntity::UpdateWalkAnimation(game::RoleState, bool, bool, glm::vec<2, float, (glm::qualifier)0>)
    -> void {
  Unwritten("PlayerEntity::UpdateWalkAnimation");
}
auto PlayerEntity::DestroyEffect(game::RenderEntity*) -> void { Unwritten("PlayerEntity::DestroyEffect"); }

}  // namespace game
