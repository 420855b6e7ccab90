// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/ai/commander/ai_commander.h"
#include "game/level/generation/path/path_finder.h"

namespace game {

using engine::Unwritten;

auto AiCommander::CanTurnAngle() const -> bool { Unwritten("AiCommander::CanTurnAngle"); }
auto AiCommander::ClearAllBullets() -> void { Unwritten("AiCommander::ClearAllBullets"); }
auto AiCommander::Clone() const -> std::shared_ptr<AiCommander> { Unwritten("AiCommander::Clone"); }
auto AiCommander::ForceTarget(game::RoleEntity*, float) -> void { Unwritten("AiCommander::ForceTarget"); }
auto AiCommander::GetAttackSetting(game::BulletEntity*) const -> AttackSettingPtr {
  Unwritten("AiCommander::GetAttackSetting");
}
auto AiCommander::GetCurentDamage(int&, game::AttackArea*, game::BulletEntity*, game::BattleEntity*) const
    -> void {
  Unwritten("AiCommander::GetCurentDamage");
}
auto AiCommander::GetUnInteruptableLevel() const -> EffectSubType {
  Unwritten("AiCommander::GetUnInteruptableLevel");
}
auto AiCommander::IsDefending() const -> bool { Unwritten("AiCommander::IsDefending"); }
auto AiCommander::IsNetworkSlave() const -> bool { Unwritten("AiCommander::IsNetworkSlave"); }
auto AiCommander::ManualAttack(game::AttackRequest) -> void { Unwritten("AiCommander::ManualAttack"); }
auto AiCommander::OnAttackAnimationEnd() -> void { Unwritten("AiCommander::OnAttackAnimationEnd"); }
auto AiCommander::OnAttackHitSomeone(game::AttackSetting const*, game::BattleEntity*, game::AttackArea*,
                                     game::BulletEntity*) -> void {
  Unwritten("AiCommander::OnAttackHitSomeone");
}
auto AiCommander::OnCollisionEnterOrStay(engine::Contact const&) -> void {
  Unwritten("AiCommander::OnCollisionEnterOrStay");
}
auto AiCommander::OnDisable() -> void { Unwritten("AiCommander::OnDisable"); }
auto AiCommander::OnFixedUpdate() -> void { Unwritten("AiCommander::OnFixedUpdate"); }
auto AiCommander::OnParrySuccessed(engine::SceneObject*, game::AttackArea*) -> DamageResult {
  Unwritten("AiCommander::OnParrySuccessed");
}
auto AiCommander::OnSavingData() -> void { Unwritten("AiCommander::OnSavingData"); }
auto AiCommander::OnTakeDamage(game::BattleEntity*, bool) -> void { Unwritten("AiCommander::OnTakeDamage"); }
auto AiCommander::OnWakeAnimationEnd() -> void { Unwritten("AiCommander::OnWakeAnimationEnd"); }
auto AiCommander::OnWeaponBackAnimationEnd() -> void { Unwritten("AiCommander::OnWeaponBackAnimationEnd"); }
auto AiCommander::SetAsElite() -> void { Unwritten("AiCommander::SetAsElite"); }
auto AiCommander::SetAttackSettingToGenningBullet(game::BulletEntity*, game::BulletEntity*) -> void {
  Unwritten("AiCommander::SetAttackSettingToGenningBullet");
}
auto AiCommander::SetTeam(game::Team) -> void { Unwritten("AiCommander::SetTeam"); }
ENGINE_DESCRIBE(AiCommander) {}
AiCommander::AiCommander() = default;
AiCommander::~AiCommander() = default;
auto AiCommander::SetCallbacks(RoleCallbacks) -> void { Unwritten("AiCommander::SetCallbacks"); }
auto AiCommander::ResetSprite(ObjectSprite*) -> void { Unwritten("AiCommander::ResetSprite"); }
auto AiCommander::Init(SceneObject*, Team) -> void { Unwritten("AiCommander::Init"); }
auto AiCommander::InitStatuses(std::shared_ptr<AiStatusData>) -> void {
  Unwritten("AiCommander::InitStatuses");
}
auto AiCommander::Update() -> bool { Unwritten("AiCommander::Update"); }
auto AiCommander::GetStatus() const -> AIState { Unwritten("AiCommander::GetStatus"); }
auto AiCommander::GotoAiState(AIState, float) -> void { Unwritten("AiCommander::GotoAiState"); }
auto AiCommander::IsAiAvailable(AIState) -> bool { Unwritten("AiCommander::IsAiAvailable"); }
auto AiCommander::IsAiInCd(AIState) -> bool { Unwritten("AiCommander::IsAiInCd"); }
auto AiCommander::IsAiInCd(const AiSettingPtr&) -> bool { Unwritten("AiCommander::IsAiInCd"); }
auto AiCommander::GetDistanceToTarget() const -> float { Unwritten("AiCommander::GetDistanceToTarget"); }
auto AiCommander::GetAvailableAttacks(BattleEntity*, bool) -> const std::vector<int>& {
  Unwritten("AiCommander::GetAvailableAttacks");
}
auto AiCommander::CheckAttackAvailable(int, BattleEntity*, bool, bool, bool) -> bool {
  Unwritten("AiCommander::CheckAttackAvailable");
}
auto AiCommander::IsInAttackRange() -> bool { Unwritten("AiCommander::IsInAttackRange"); }
auto AiCommander::IsInAttackRange(BattleEntity*) -> bool { Unwritten("AiCommander::IsInAttackRange"); }
auto AiCommander::OnProcessTriggerObject(AttackArea*, BulletEntity*, BattleEntity*) -> bool {
  Unwritten("AiCommander::OnProcessTriggerObject");
}
auto AiCommander::PlayAttackSfx(AnimationEvent, Transform*, const AttackSetting*) -> void {
  Unwritten("AiCommander::PlayAttackSfx");
}
auto AiCommander::OnAnimationEvent(const AnimationEventInfo&) -> void {
  Unwritten("AiCommander::OnAnimationEvent");
}
auto AiCommander::OnAnimationEnd(ObjectAnimation) -> void { Unwritten("AiCommander::OnAnimationEnd"); }
auto AiCommander::OnCalcTakingDamage(BattleEntity*, int&) -> DamageResult {
  Unwritten("AiCommander::OnCalcTakingDamage");
}
auto AiCommander::OnCheckAddingEffect(const EffectDataNew*) -> bool {
  Unwritten("AiCommander::OnCheckAddingEffect");
}
auto AiCommander::OnEffectRemoving(EffectStatus*) -> void { Unwritten("AiCommander::OnEffectRemoving"); }
auto AiCommander::OnDie() -> void { Unwritten("AiCommander::OnDie"); }
auto AiCommander::OnInterruptToIdle() -> void { Unwritten("AiCommander::OnInterruptToIdle"); }
auto AiCommander::UpdateAI() -> bool { Unwritten("AiCommander::UpdateAI"); }
auto AiCommander::OnAiTransationing(AIState, AIState) -> bool { Unwritten("AiCommander::OnAiTransationing"); }
auto AiCommander::CheckSpecialAiInCd(const AiSetting&) const -> bool {
  Unwritten("AiCommander::CheckSpecialAiInCd");
}
auto AiCommander::IsOutsideScreen() const -> bool { Unwritten("AiCommander::IsOutsideScreen"); }
auto AiCommander::ProcessCurrentAI(Steering&) -> bool { Unwritten("AiCommander::ProcessCurrentAI"); }
auto AiCommander::ProcessAiWaitAttack() -> void { Unwritten("AiCommander::ProcessAiWaitAttack"); }
auto AiCommander::OnCollideWithWall(const Contact&) -> void { Unwritten("AiCommander::OnCollideWithWall"); }
auto AiCommander::Attack(BattleEntity*) -> bool { Unwritten("AiCommander::Attack"); }
auto AiCommander::CheckInRangeAndCanAttack() -> bool { Unwritten("AiCommander::CheckInRangeAndCanAttack"); }
auto AiCommander::CheckCanAttack() -> bool { Unwritten("AiCommander::CheckCanAttack"); }
auto AiCommander::CanAttackRotate() const -> bool { Unwritten("AiCommander::CanAttackRotate"); }
auto AiCommander::CanAttackFace() const -> bool { Unwritten("AiCommander::CanAttackFace"); }
auto AiCommander::GetAttackAnimationBasicSpeed() const -> float {
  Unwritten("AiCommander::GetAttackAnimationBasicSpeed");
}
auto AiCommander::GetAttackAnimationStartSpeed() const -> float {
  Unwritten("AiCommander::GetAttackAnimationStartSpeed");
}
auto AiCommander::CreateBullet(const BulletPlacement&, const AttackSettingPtr&) -> BulletEntity* {
  Unwritten("AiCommander::CreateBullet");
}

auto AiCommander::ShootBullet(BulletEntity*, const AttackSetting*, Vec2) -> void {
  Unwritten("AiCommander::ShootBullet");
}

}  // namespace game
