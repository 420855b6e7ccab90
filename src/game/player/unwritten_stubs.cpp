// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/effects/passive_controller.h"
#include "game/input/input_cmd.h"
#include "game/player/player_entity.h"

namespace game {

using engine::Unwritten;

auto PlayerEntity::AfterPickGold(int) -> void { Unwritten("PlayerEntity::AfterPickGold"); }
auto PlayerEntity::BecomeZombie() -> void { Unwritten("PlayerEntity::BecomeZombie"); }
auto PlayerEntity::CanHoldToStartNextCombo() const -> bool {
  Unwritten("PlayerEntity::CanHoldToStartNextCombo");
}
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
auto PlayerEntity::ChargeForNextAttack(int) -> void { Unwritten("PlayerEntity::ChargeForNextAttack"); }
auto PlayerEntity::CheckItemShouldTrigger(game::ItemData const&) -> bool {
  Unwritten("PlayerEntity::CheckItemShouldTrigger");
}
auto PlayerEntity::CheckPickEquipment(game::ItemEntity&, std::function<void(int, bool, bool)>,
                                      std::optional<game::PriceInfo>, bool) -> bool {
  Unwritten("PlayerEntity::CheckPickEquipment");
}
auto PlayerEntity::CheckPlayerLight() -> void { Unwritten("PlayerEntity::CheckPlayerLight"); }
auto PlayerEntity::ConsumeItem(glm::vec3, game::ItemData const&, bool) -> bool {
  Unwritten("PlayerEntity::ConsumeItem");
}
auto PlayerEntity::CopySelf(std::shared_ptr<game::SkillState> const&, game::EffectStatus*, float)
    -> PlayerEntity* {
  Unwritten("PlayerEntity::CopySelf");
}
auto PlayerEntity::CurrentWeaponSetting() const -> const OneWeaponTypeSetting* {
  Unwritten("PlayerEntity::CurrentWeaponSetting");
}
auto PlayerEntity::FixBackupPosition() -> void { Unwritten("PlayerEntity::FixBackupPosition"); }
auto PlayerEntity::GetAttackStatus(int, bool) -> AttackRecord { Unwritten("PlayerEntity::GetAttackStatus"); }
auto PlayerEntity::GetBackupAttackSkillState() -> SkillPtr {
  Unwritten("PlayerEntity::GetBackupAttackSkillState");
}
auto PlayerEntity::GetCurrentAttackDamageType() const -> DamageType {
  Unwritten("PlayerEntity::GetCurrentAttackDamageType");
}
auto PlayerEntity::GetCurrentAttackStatus() const -> AttackRecord {
  Unwritten("PlayerEntity::GetCurrentAttackStatus");
}
auto PlayerEntity::GetLuckyMoney(int, game::ItemSource) -> int { Unwritten("PlayerEntity::GetLuckyMoney"); }
auto PlayerEntity::GetOneTalentByMetaType(game::EffectSubType) const -> PowerUpStatus* {
  Unwritten("PlayerEntity::GetOneTalentByMetaType");
}
auto PlayerEntity::GetRecentUsedUniqueComboCount(float) const -> int {
  Unwritten("PlayerEntity::GetRecentUsedUniqueComboCount");
}
auto PlayerEntity::GetRollSkill() -> SkillPtr { Unwritten("PlayerEntity::GetRollSkill"); }
auto PlayerEntity::GetShopDiscount(float) const -> float { Unwritten("PlayerEntity::GetShopDiscount"); }
auto PlayerEntity::GetShopPotionDiscount(float) const -> float {
  Unwritten("PlayerEntity::GetShopPotionDiscount");
}
auto PlayerEntity::GetWeaponSkillStateAsBackup() -> SkillPtr {
  Unwritten("PlayerEntity::GetWeaponSkillStateAsBackup");
}
auto PlayerEntity::GotoIdle() -> void { Unwritten("PlayerEntity::GotoIdle"); }
auto PlayerEntity::HaveAnyNextComboCurrentTime(game::WeaponComboSetting const*) const -> bool {
  Unwritten("PlayerEntity::HaveAnyNextComboCurrentTime");
}
auto PlayerEntity::HaveNextComboCurrentTime(game::WeaponComboType, game::WeaponComboSetting const*) const
    -> bool {
  Unwritten("PlayerEntity::HaveNextComboCurrentTime");
}
auto PlayerEntity::IsAttacking() const -> bool { Unwritten("PlayerEntity::IsAttacking"); }
auto PlayerEntity::IsBackupAttackDual() -> bool { Unwritten("PlayerEntity::IsBackupAttackDual"); }
auto PlayerEntity::IsBattleActive() const -> bool { Unwritten("PlayerEntity::IsBattleActive"); }
auto PlayerEntity::IsControllingMove() const -> bool { Unwritten("PlayerEntity::IsControllingMove"); }
auto PlayerEntity::IsInBackupSkillNotEnding() const -> bool {
  Unwritten("PlayerEntity::IsInBackupSkillNotEnding");
}
auto PlayerEntity::OnSummonMakeDamage(game::EnemyEntity&, game::BattleEntity&, int) -> void {
  Unwritten("PlayerEntity::OnSummonMakeDamage");
}
auto PlayerEntity::PlayRandomHurtAnimation(float, std::string_view) -> void {
  Unwritten("PlayerEntity::PlayRandomHurtAnimation");
}
auto PlayerEntity::PlayReviveAnimation() -> void { Unwritten("PlayerEntity::PlayReviveAnimation"); }
PlayerEntity::PlayerEntity() { Unwritten("PlayerEntity::PlayerEntity"); }
auto PlayerEntity::RealPickEquipment(game::ItemEntity&, int) -> void {
  Unwritten("PlayerEntity::RealPickEquipment");
}
auto PlayerEntity::ReleaseAttack() -> bool { Unwritten("PlayerEntity::ReleaseAttack"); }
auto PlayerEntity::SetAsBackup(game::PlayerEntity*) -> void { Unwritten("PlayerEntity::SetAsBackup"); }
auto PlayerEntity::SetAsPlayerControl() -> void { Unwritten("PlayerEntity::SetAsPlayerControl"); }
auto PlayerEntity::SetAsSystemControl() -> void { Unwritten("PlayerEntity::SetAsSystemControl"); }
auto PlayerEntity::SetPosition(glm::vec2) -> void { Unwritten("PlayerEntity::SetPosition"); }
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
auto PlayerEntity::TryMoveToTargetToAttack(game::BattleEntity*, float) -> bool {
  Unwritten("PlayerEntity::TryMoveToTargetToAttack");
}
auto PlayerEntity::TryPay(game::ShopPriceType, int, bool) -> bool { Unwritten("PlayerEntity::TryPay"); }
auto PlayerEntity::TryReloadBullet(int) -> bool { Unwritten("PlayerEntity::TryReloadBullet"); }
auto PlayerEntity::TryRestRoomHeal(game::NPCEntity&) -> bool { Unwritten("PlayerEntity::TryRestRoomHeal"); }
auto PlayerEntity::UpdateCameraRealTarget(bool, bool) -> void {
  Unwritten("PlayerEntity::UpdateCameraRealTarget");
}
auto PlayerEntity::UseBackupAttack(game::PlayerEntity&, int, game::WeaponComboType, float, bool, bool, bool)
    -> bool {
  Unwritten("PlayerEntity::UseBackupAttack");
}
auto PlayerEntity::UseBackupSkill(game::PlayerEntity&, bool, bool) -> bool {
  Unwritten("PlayerEntity::UseBackupSkill");
}
PlayerEntity::~PlayerEntity() = default;
auto PlayerEntity::MountObj(RenderObject&, bool) -> void { Unwritten("PlayerEntity::MountObj"); }
auto PlayerEntity::InitStatusData() -> void { Unwritten("PlayerEntity::InitStatusData"); }
auto PlayerEntity::LoadStatusData(std::shared_ptr<BattleObjectStatusData>) -> void {
  Unwritten("PlayerEntity::LoadStatusData");
}
auto PlayerEntity::InitPassiveController(const IPassiveControllerData*) -> void {
  Unwritten("PlayerEntity::InitPassiveController");
}
auto PlayerEntity::InitAfterSkeleton() -> void { Unwritten("PlayerEntity::InitAfterSkeleton"); }
auto PlayerEntity::OnBeforeAcrossLevel() -> void { Unwritten("PlayerEntity::OnBeforeAcrossLevel"); }
auto PlayerEntity::DestroyThis(bool) -> void { Unwritten("PlayerEntity::DestroyThis"); }
auto PlayerEntity::OnBeforeDestroyed() -> void { Unwritten("PlayerEntity::OnBeforeDestroyed"); }
auto PlayerEntity::IsHide() const -> bool { Unwritten("PlayerEntity::IsHide"); }
auto PlayerEntity::Size() const -> float { Unwritten("PlayerEntity::Size"); }
auto PlayerEntity::ShowEffectIcon(EffectStatus&) -> BuffIcon* { Unwritten("PlayerEntity::ShowEffectIcon"); }
auto PlayerEntity::AddSummon(std::shared_ptr<SummonUnit>) -> void { Unwritten("PlayerEntity::AddSummon"); }
auto PlayerEntity::FrameUpdate() -> void { Unwritten("PlayerEntity::FrameUpdate"); }
auto PlayerEntity::LateFrameUpdate() -> void { Unwritten("PlayerEntity::LateFrameUpdate"); }
auto PlayerEntity::FixedStepUpdate() -> void { Unwritten("PlayerEntity::FixedStepUpdate"); }
auto PlayerEntity::SetTargetVelocity(Vec2, DragType, AccType, float) -> void {
  Unwritten("PlayerEntity::SetTargetVelocity");
}
auto PlayerEntity::MoveInstant(Vec2) -> void { Unwritten("PlayerEntity::MoveInstant"); }
auto PlayerEntity::AfterSetPosition() -> void { Unwritten("PlayerEntity::AfterSetPosition"); }
auto PlayerEntity::FaceToAttackTarget(BattleEntity*, bool, int) -> void {
  Unwritten("PlayerEntity::FaceToAttackTarget");
}
auto PlayerEntity::RequestAvoidStuckingInWall() -> void {
  Unwritten("PlayerEntity::RequestAvoidStuckingInWall");
}
auto PlayerEntity::AvoidStuckingInWall(CheckLevel) -> void { Unwritten("PlayerEntity::AvoidStuckingInWall"); }
auto PlayerEntity::IsCollideWithOtherRole() const -> bool {
  Unwritten("PlayerEntity::IsCollideWithOtherRole");
}
auto PlayerEntity::ShakeRoutine(Vec2, float, int, bool) -> Routine {
  Unwritten("PlayerEntity::ShakeRoutine");
}
auto PlayerEntity::OnAnimationEvent(const AnimationEventInfo&) -> void {
  Unwritten("PlayerEntity::OnAnimationEvent");
}
auto PlayerEntity::OnAnimationComplete(ObjectAnimation, std::string_view, int) -> void {
  Unwritten("PlayerEntity::OnAnimationComplete");
}
auto PlayerEntity::OnAnimationPlay(const AnimationChange&) -> void {
  Unwritten("PlayerEntity::OnAnimationPlay");
}
auto PlayerEntity::StartTrail(const TrailStart&) -> SwordTrailAutoEntity* {
  Unwritten("PlayerEntity::StartTrail");
}
auto PlayerEntity::PrepareTrail(int, SwordTrailRenderType, const std::optional<std::string>&)
    -> SwordTrailAutoEntity* {
  Unwritten("PlayerEntity::PrepareTrail");
}
auto PlayerEntity::EndTrail(int, SwordTrailRenderType) -> SwordTrailAutoEntity* {
  Unwritten("PlayerEntity::EndTrail");
}
auto PlayerEntity::CheckAttackTrailScale(SwordTrailAutoEntity&) -> TrailBoost {
  Unwritten("PlayerEntity::CheckAttackTrailScale");
}
auto PlayerEntity::OnStartingTrailOnAnimation(SwordTrailAutoEntity&, ObjectAnimation) -> void {
  Unwritten("PlayerEntity::OnStartingTrailOnAnimation");
}
auto PlayerEntity::AttackTrailEventStr2ToShape(std::string_view) const -> SwordTrailShape {
  Unwritten("PlayerEntity::AttackTrailEventStr2ToShape");
}
auto PlayerEntity::GetCurrentAniTrailData(int) const -> const SkeletonAttackTrailFrames* {
  Unwritten("PlayerEntity::GetCurrentAniTrailData");
}
auto PlayerEntity::TryOverrideTrailAndBulletSuffix(bool, bool, SwordTrailRenderType)
    -> std::optional<std::string> {
  Unwritten("PlayerEntity::TryOverrideTrailAndBulletSuffix");
}

ENGINE_DESCRIBE(PlayerEntity) { type.Base<RoleEntity>(); }
auto PlayerEntity::GetSaveStatus(std::shared_ptr<RenderObjectStatus>) -> std::shared_ptr<RenderObjectStatus> {
  Unwritten("PlayerEntity::GetSaveStatus");
}

auto PlayerEntity::GetPassivePowerUpsToShowInUI() const -> std::vector<std::shared_ptr<PowerUpStatus>> {
  Unwritten("PlayerEntity::GetPassivePowerUpsToShowInUI");
}
auto PlayerEntity::GetWeapon(int) const -> ItemPtr { Unwritten("PlayerEntity::GetWeapon"); }
auto PlayerEntity::OnEquipChanged() -> void { Unwritten("PlayerEntity::OnEquipChanged"); }
auto PlayerEntity::characterData() const -> const CharacterData* { Unwritten("PlayerEntity::characterData"); }

auto PlayerEntity::GetSummonRandomFollowPoint() -> IntVector2 {
  Unwritten("PlayerEntity::GetSummonRandomFollowPoint");
}
auto PlayerEntity::IsNearEnemy(const EnemyEntity*) const -> bool { Unwritten("PlayerEntity::IsNearEnemy"); }
auto PlayerEntity::PlayAttack(int) -> void { Unwritten("PlayerEntity::PlayAttack"); }
auto PlayerEntity::CheckCanTriggerRoom() const -> bool { Unwritten("PlayerEntity::CheckCanTriggerRoom"); }
auto PlayerEntity::DropCurrentWeapon() -> void { Unwritten("PlayerEntity::DropCurrentWeapon"); }
auto PlayerEntity::EndListenToInteractCmd() -> void { Unwritten("PlayerEntity::EndListenToInteractCmd"); }
auto PlayerEntity::GetAcrossLevelStatus() -> std::shared_ptr<BattleObjectStatus> {
  Unwritten("PlayerEntity::GetAcrossLevelStatus");
}
auto PlayerEntity::GetCharacterId() const -> int { Unwritten("PlayerEntity::GetCharacterId"); }
auto PlayerEntity::Init(int, PlayerEntity::ControlType, std::shared_ptr<PlayerRoleData>, SessionPlayerInfo*,
                        const BattleObjectStatus*) -> void {
  Unwritten("PlayerEntity::Init");
}
auto PlayerEntity::ManualLateInit(const RenderObjectStatus*) -> void {
  Unwritten("PlayerEntity::ManualLateInit");
}
auto PlayerEntity::OnRoomTriggered(IntVector2) -> void { Unwritten("PlayerEntity::OnRoomTriggered"); }
auto PlayerEntity::PickEquipToSlot(ItemEntity&, int, bool) -> void {
  Unwritten("PlayerEntity::PickEquipToSlot");
}
auto PlayerEntity::RealStartLevel() -> void { Unwritten("PlayerEntity::RealStartLevel"); }
auto PlayerEntity::SceneInit() -> void { Unwritten("PlayerEntity::SceneInit"); }
auto PlayerEntity::SetRest() -> void { Unwritten("PlayerEntity::SetRest"); }
auto PlayerEntity::IsAttackingOrSkill() const -> bool { Unwritten("PlayerEntity::IsAttackingOrSkill"); }

auto PlayerEntity::Effects() const -> PlayerPassiveController& { Unwritten("PlayerEntity::Effects"); }
auto PlayerEntity::GetLuckyDropUp(float) const -> float { Unwritten("PlayerEntity::GetLuckyDropUp"); }
auto PlayerEntity::AttackHitBullet(game::PlayerEntity::Blow, engine::Collider&, bool) -> bool {
  Unwritten("PlayerEntity::AttackHitBullet");
}
auto PlayerEntity::BackupSkillRealEnd() -> void { Unwritten("PlayerEntity::BackupSkillRealEnd"); }
auto PlayerEntity::BackupSkillWaitForWeaponBack() -> void {
  Unwritten("PlayerEntity::BackupSkillWaitForWeaponBack");
}
auto PlayerEntity::BulletCapacity() const -> int { Unwritten("PlayerEntity::BulletCapacity"); }
auto PlayerEntity::CanWeaponAutoAttack() const -> bool { Unwritten("PlayerEntity::CanWeaponAutoAttack"); }
auto PlayerEntity::CastChargeBullet() -> void { Unwritten("PlayerEntity::CastChargeBullet"); }
auto PlayerEntity::CastSkillBullet(std::shared_ptr<game::SkillState> const&, int, bool, int)
    -> std::vector<BulletEntity*> {
  Unwritten("PlayerEntity::CastSkillBullet");
}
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
auto PlayerEntity::EndLaser() -> void { Unwritten("PlayerEntity::EndLaser"); }
auto PlayerEntity::FindBulletInfo(game::BulletEntity*) const -> const BulletInfo* {
  Unwritten("PlayerEntity::FindBulletInfo");
}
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
auto PlayerEntity::Partner() const -> PlayerEntity* { Unwritten("PlayerEntity::Partner"); }
auto PlayerEntity::PlayAnimation(game::ObjectAnimation, game::PlayOptions const&) -> int {
  Unwritten("PlayerEntity::PlayAnimation");
}
auto PlayerEntity::ProcessSkillCopy(std::shared_ptr<game::SkillState> const&) -> void {
  Unwritten("PlayerEntity::ProcessSkillCopy");
}
auto PlayerEntity::ProcessSkillCopyAttack(std::shared_ptr<game::SkillState> const&) -> void {
  Unwritten("PlayerEntity::ProcessSkillCopyAttack");
}
auto PlayerEntity::ProcessSkillPetAttack(std::shared_ptr<game::SkillState> const&) -> void {
  Unwritten("PlayerEntity::ProcessSkillPetAttack");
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
auto PlayerEntity::TryDestroySkillControllingBullets(std::shared_ptr<game::SkillState>, bool) -> void {
  Unwritten("PlayerEntity::TryDestroySkillControllingBullets");
}
auto PlayerEntity::TryDestroySkillThrowedWeapon() -> void {
  Unwritten("PlayerEntity::TryDestroySkillThrowedWeapon");
}
auto PlayerEntity::TryEndBulletReady(int) -> void { Unwritten("PlayerEntity::TryEndBulletReady"); }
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
auto PlayerEntity::TrySetLastAttackEndTimeOnShiftingOut() -> void {
  Unwritten("PlayerEntity::TrySetLastAttackEndTimeOnShiftingOut");
}
auto PlayerEntity::TrySetToSpecificCombo(int) -> void { Unwritten("PlayerEntity::TrySetToSpecificCombo"); }
auto PlayerEntity::UpdateWalkAnimation(game::RoleState, bool, bool, glm::vec<2, float, (glm::qualifier)0>)
    -> void {
  Unwritten("PlayerEntity::UpdateWalkAnimation");
}

auto PlayerEntity::DestroyEffect(game::RenderEntity*) -> void { Unwritten("PlayerEntity::DestroyEffect"); }

}  // namespace game
