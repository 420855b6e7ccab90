// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/effects/passive_controller.h"
#include "game/input/input_cmd.h"
#include "game/player/player_entity.h"

namespace game {

using engine::Unwritten;

auto PlayerEntity::AfterPickGold(int) -> void { Unwritten("PlayerEntity::AfterPickGold"); }
auto PlayerEntity::CanBeHurtStatus() const -> bool { Unwritten("PlayerEntity::CanBeHurtStatus"); }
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
auto PlayerEntity::CheckCharacterSpecialAction(float) -> bool {
  Unwritten("PlayerEntity::CheckCharacterSpecialAction");
}
auto PlayerEntity::CheckItemShouldTrigger(game::ItemData const&) -> bool {
  Unwritten("PlayerEntity::CheckItemShouldTrigger");
}
auto PlayerEntity::CheckPickEquipment(game::ItemEntity&, std::function<void(int, bool, bool)>,
                                      std::optional<game::PriceInfo>, bool) -> bool {
  Unwritten("PlayerEntity::CheckPickEquipment");
}
auto PlayerEntity::CheckSkillCanUse(std::shared_ptr<game::SkillState> const&) -> bool {
  Unwritten("PlayerEntity::CheckSkillCanUse");
}
auto PlayerEntity::CheckSkillMpAndCd(std::shared_ptr<game::SkillState> const&, bool, bool) -> bool {
  Unwritten("PlayerEntity::CheckSkillMpAndCd");
}
auto PlayerEntity::CheckSpecialAction(float) -> bool { Unwritten("PlayerEntity::CheckSpecialAction"); }
auto PlayerEntity::ConsumeItem(glm::vec3, game::ItemData const&, bool) -> bool {
  Unwritten("PlayerEntity::ConsumeItem");
}
auto PlayerEntity::CopySelf(std::shared_ptr<game::SkillState> const&, game::EffectStatus*, float)
    -> PlayerEntity* {
  Unwritten("PlayerEntity::CopySelf");
}
auto PlayerEntity::FindSkillFromSkillId(int) const -> SkillPtr {
  Unwritten("PlayerEntity::FindSkillFromSkillId");
}
auto PlayerEntity::FixBackupPosition() -> void { Unwritten("PlayerEntity::FixBackupPosition"); }
auto PlayerEntity::GetBackupAttackSkillState() -> SkillPtr {
  Unwritten("PlayerEntity::GetBackupAttackSkillState");
}
auto PlayerEntity::GetCharacterSpecialSkill() -> SkillPtr {
  Unwritten("PlayerEntity::GetCharacterSpecialSkill");
}
auto PlayerEntity::GetLuckyMoney(int, game::ItemSource) -> int { Unwritten("PlayerEntity::GetLuckyMoney"); }
auto PlayerEntity::GetSecondSkill() -> SkillPtr { Unwritten("PlayerEntity::GetSecondSkill"); }
auto PlayerEntity::GetShopDiscount(float) const -> float { Unwritten("PlayerEntity::GetShopDiscount"); }
auto PlayerEntity::GetShopPotionDiscount(float) const -> float {
  Unwritten("PlayerEntity::GetShopPotionDiscount");
}
auto PlayerEntity::GetSkillFromWeapon(int) -> SkillPtr { Unwritten("PlayerEntity::GetSkillFromWeapon"); }
auto PlayerEntity::GetSpecialEnergy() const -> float { Unwritten("PlayerEntity::GetSpecialEnergy"); }
auto PlayerEntity::GetUltraSkill(bool) -> SkillPtr { Unwritten("PlayerEntity::GetUltraSkill"); }
auto PlayerEntity::GetWeaponSkillStateAsBackup() -> SkillPtr {
  Unwritten("PlayerEntity::GetWeaponSkillStateAsBackup");
}
auto PlayerEntity::HitEffectHue() const -> Color { Unwritten("PlayerEntity::HitEffectHue"); }
auto PlayerEntity::InitTransform(int) -> void { Unwritten("PlayerEntity::InitTransform"); }
auto PlayerEntity::IsBackupAttackDual() -> bool { Unwritten("PlayerEntity::IsBackupAttackDual"); }
auto PlayerEntity::IsBowArrowDamage(game::AttackArea*) const -> bool {
  Unwritten("PlayerEntity::IsBowArrowDamage");
}
auto PlayerEntity::IsBowSpecialDamage(game::AttackArea*) const -> bool {
  Unwritten("PlayerEntity::IsBowSpecialDamage");
}
auto PlayerEntity::IsInBackupSkillNotEnding() const -> bool {
  Unwritten("PlayerEntity::IsInBackupSkillNotEnding");
}
auto PlayerEntity::Mp() const -> int { Unwritten("PlayerEntity::Mp"); }
auto PlayerEntity::MpMax() const -> int { Unwritten("PlayerEntity::MpMax"); }
auto PlayerEntity::OnSummonMakeDamage(game::EnemyEntity&, game::BattleEntity&, int) -> void {
  Unwritten("PlayerEntity::OnSummonMakeDamage");
}
auto PlayerEntity::RealPickEquipment(game::ItemEntity&, int) -> void {
  Unwritten("PlayerEntity::RealPickEquipment");
}
auto PlayerEntity::RecoverHp(int, bool) -> void { Unwritten("PlayerEntity::RecoverHp"); }
auto PlayerEntity::RecoverHpRatio(float, bool) -> int { Unwritten("PlayerEntity::RecoverHpRatio"); }
auto PlayerEntity::RecoverMp(float, bool, bool) -> void { Unwritten("PlayerEntity::RecoverMp"); }
auto PlayerEntity::Revive() -> void { Unwritten("PlayerEntity::Revive"); }
auto PlayerEntity::SetAsBackup(game::PlayerEntity*) -> void { Unwritten("PlayerEntity::SetAsBackup"); }
auto PlayerEntity::ShiftIn(game::PlayerEntity&, bool, bool) -> void { Unwritten("PlayerEntity::ShiftIn"); }
auto PlayerEntity::ShiftOut() -> void { Unwritten("PlayerEntity::ShiftOut"); }
auto PlayerEntity::ShiftOutAttack() -> void { Unwritten("PlayerEntity::ShiftOutAttack"); }
auto PlayerEntity::ShowVfxSfxOnHitEnemy(game::EnemyEntity*, glm::vec3, game::PlayerEntity::DamageDealt const&,
                                        game::PlayerEntity::Blow) -> void {
  Unwritten("PlayerEntity::ShowVfxSfxOnHitEnemy");
}
auto PlayerEntity::StartChainBullet(game::BattleEntity*, std::shared_ptr<game::SkillState>,
                                    game::EffectStatus*) -> void {
  Unwritten("PlayerEntity::StartChainBullet");
}
auto PlayerEntity::StartEndingBackupSkill(bool) -> void { Unwritten("PlayerEntity::StartEndingBackupSkill"); }
auto PlayerEntity::TryConsumeMp(int, bool, game::AttackActionType, bool) -> bool {
  Unwritten("PlayerEntity::TryConsumeMp");
}
auto PlayerEntity::TryConsumeSp(float, bool) -> bool { Unwritten("PlayerEntity::TryConsumeSp"); }
auto PlayerEntity::TryDefendOrParry(engine::SceneObject*, game::AttackArea*, int&) -> DamageResult {
  Unwritten("PlayerEntity::TryDefendOrParry");
}
auto PlayerEntity::TryFindDirectionToReflectBullet(game::BulletEntity&) -> Vec2 {
  Unwritten("PlayerEntity::TryFindDirectionToReflectBullet");
}
auto PlayerEntity::TryPay(game::ShopPriceType, int, bool) -> bool { Unwritten("PlayerEntity::TryPay"); }
auto PlayerEntity::TryRecoverHpToLastHurt(float, float) -> int {
  Unwritten("PlayerEntity::TryRecoverHpToLastHurt");
}
auto PlayerEntity::TryReloadBullet(int) -> bool { Unwritten("PlayerEntity::TryReloadBullet"); }
auto PlayerEntity::TryRestRoomHeal(game::NPCEntity&) -> bool { Unwritten("PlayerEntity::TryRestRoomHeal"); }
auto PlayerEntity::UseBackupAttack(game::PlayerEntity&, int, game::WeaponComboType, float, bool, bool, bool)
    -> bool {
  Unwritten("PlayerEntity::UseBackupAttack");
}
auto PlayerEntity::UseBackupSkill(game::PlayerEntity&, bool, bool) -> bool {
  Unwritten("PlayerEntity::UseBackupSkill");
}
auto PlayerEntity::UseFirstSkill() -> bool { Unwritten("PlayerEntity::UseFirstSkill"); }
auto PlayerEntity::UseSecondSkill() -> bool { Unwritten("PlayerEntity::UseSecondSkill"); }
auto PlayerEntity::UseSkill(int, game::PlayerEntity::SkillUse const&) -> bool {
  Unwritten("PlayerEntity::UseSkill");
}
auto PlayerEntity::SetMp(int) -> void { Unwritten("PlayerEntity::SetMp"); }
auto PlayerEntity::AddSummon(std::shared_ptr<SummonUnit>) -> void { Unwritten("PlayerEntity::AddSummon"); }
auto PlayerEntity::OnEffectAdding(EffectStatus&) -> void { Unwritten("PlayerEntity::OnEffectAdding"); }
auto PlayerEntity::OnEffectRemoving(EffectStatus&) -> void { Unwritten("PlayerEntity::OnEffectRemoving"); }
auto PlayerEntity::OnCastedEffectProcessed(EffectStatus&, BattleEntity*, const EffectPower&) -> void {
  Unwritten("PlayerEntity::OnCastedEffectProcessed");
}
auto PlayerEntity::GotoStun() -> void { Unwritten("PlayerEntity::GotoStun"); }
auto PlayerEntity::TriggerEnter(Collider&) -> void { Unwritten("PlayerEntity::TriggerEnter"); }
auto PlayerEntity::ContactEnter(const Contact&) -> void { Unwritten("PlayerEntity::ContactEnter"); }
auto PlayerEntity::OnKnockBackOtherToWall(RoleEntity&, const Contact&) -> void {
  Unwritten("PlayerEntity::OnKnockBackOtherToWall");
}
auto PlayerEntity::TryTriggerDamageType() -> DamageType { Unwritten("PlayerEntity::TryTriggerDamageType"); }
auto PlayerEntity::TryOverrideTrailAndBulletSuffix(bool, bool, SwordTrailRenderType)
    -> std::optional<std::string> {
  Unwritten("PlayerEntity::TryOverrideTrailAndBulletSuffix");
}
auto PlayerEntity::TakeDamage(int&, const DamageInfo&) -> DamageResult {
  Unwritten("PlayerEntity::TakeDamage");
}
auto PlayerEntity::ShowHurtFlash(int, const DamageInfo&) -> void { Unwritten("PlayerEntity::ShowHurtFlash"); }
auto PlayerEntity::CheckHurtFreeze(int, const DamageInfo&) -> int {
  Unwritten("PlayerEntity::CheckHurtFreeze");
}
auto PlayerEntity::AddHurtEffect(const HurtRequest&) -> void { Unwritten("PlayerEntity::AddHurtEffect"); }
auto PlayerEntity::GetHurtId(int) const -> EffectId { Unwritten("PlayerEntity::GetHurtId"); }
auto PlayerEntity::HurtProtect() -> void { Unwritten("PlayerEntity::HurtProtect"); }
auto PlayerEntity::FreezeDefence() const -> int { Unwritten("PlayerEntity::FreezeDefence"); }
auto PlayerEntity::FreezeDefendLevel() const -> int { Unwritten("PlayerEntity::FreezeDefendLevel"); }
auto PlayerEntity::ResistPullOrPush() const -> bool { Unwritten("PlayerEntity::ResistPullOrPush"); }
auto PlayerEntity::IsCounteringAttack() const -> bool { Unwritten("PlayerEntity::IsCounteringAttack"); }
auto PlayerEntity::Die(SceneObject*, DeadEffectType) -> void { Unwritten("PlayerEntity::Die"); }
auto PlayerEntity::SpriteDie(bool) -> void { Unwritten("PlayerEntity::SpriteDie"); }

auto PlayerEntity::GetWeapon(int) const -> ItemPtr { Unwritten("PlayerEntity::GetWeapon"); }
auto PlayerEntity::OnEquipChanged() -> void { Unwritten("PlayerEntity::OnEquipChanged"); }

auto PlayerEntity::GetSummonRandomFollowPoint() -> IntVector2 {
  Unwritten("PlayerEntity::GetSummonRandomFollowPoint");
}
auto PlayerEntity::DropCurrentWeapon() -> void { Unwritten("PlayerEntity::DropCurrentWeapon"); }
auto PlayerEntity::EndListenToInteractCmd() -> void { Unwritten("PlayerEntity::EndListenToInteractCmd"); }
auto PlayerEntity::GetAttackSkill() -> SkillPtr { Unwritten("PlayerEntity::GetAttackSkill"); }
auto PlayerEntity::PickEquipToSlot(ItemEntity&, int, bool) -> void {
  Unwritten("PlayerEntity::PickEquipToSlot");
}
auto PlayerEntity::SetRest() -> void { Unwritten("PlayerEntity::SetRest"); }
auto PlayerEntity::TryPassOrDefendOrParry(SceneObject*, AttackArea*, int&) -> DamageResult {
  Unwritten("PlayerEntity::TryPassOrDefendOrParry");
}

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
}  // namespace game
