// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/ai/commander/ai_commander.h"
#include "game/level/generation/path/path_finder.h"

namespace game {

using engine::Unwritten;

auto AiCommander::ClearAllBullets() -> void { Unwritten("AiCommander::ClearAllBullets"); }
auto AiCommander::IsDefending() const -> bool { Unwritten("AiCommander::IsDefending"); }
auto AiCommander::OnDisable() -> void { Unwritten("AiCommander::OnDisable"); }
auto AiCommander::OnParrySuccessed(engine::SceneObject*, game::AttackArea*) -> DamageResult {
  Unwritten("AiCommander::OnParrySuccessed");
}
auto AiCommander::OnTakeDamage(game::BattleEntity*, bool) -> void { Unwritten("AiCommander::OnTakeDamage"); }
auto AiCommander::SetAttackSettingToGenningBullet(game::BulletEntity*, game::BulletEntity*) -> void {
  Unwritten("AiCommander::SetAttackSettingToGenningBullet");
}
auto AiCommander::OnCalcTakingDamage(BattleEntity*, int&) -> DamageResult {
  Unwritten("AiCommander::OnCalcTakingDamage");
}
auto AiCommander::OnCheckAddingEffect(const EffectDataNew*) -> bool {
  Unwritten("AiCommander::OnCheckAddingEffect");
}
auto AiCommander::OnDie() -> void { Unwritten("AiCommander::OnDie"); }
auto AiCommander::OnInterruptToIdle() -> void { Unwritten("AiCommander::OnInterruptToIdle"); }
auto AiCommander::ProcessAiWaitAttack() -> void { Unwritten("AiCommander::ProcessAiWaitAttack"); }
auto AiCommander::CreateBullet(const BulletPlacement&, const AttackSettingPtr&) -> BulletEntity* {
  Unwritten("AiCommander::CreateBullet");
}
auto AiCommander::ShootBullet(BulletEntity*, const AttackSetting*, Vec2) -> void {
  Unwritten("AiCommander::ShootBullet");
}
auto AiCommander::ChainBack(float, bool) -> void { Unwritten("AiCommander::ChainBack"); }
auto AiCommander::CheckAttackMove(bool, float, DragType) -> bool {
  Unwritten("AiCommander::CheckAttackMove");
}
auto AiCommander::CheckBulletsRealEnd() -> void { Unwritten("AiCommander::CheckBulletsRealEnd"); }
auto AiCommander::CheckMultiplayerDisconnect() -> void {
  Unwritten("AiCommander::CheckMultiplayerDisconnect");
}
auto AiCommander::CheckSummons() -> void { Unwritten("AiCommander::CheckSummons"); }
auto AiCommander::CheckWeaponOut(bool) -> bool { Unwritten("AiCommander::CheckWeaponOut"); }
auto AiCommander::CreateOneBullet(const AttackSettingPtr&) -> BulletEntity* {
  Unwritten("AiCommander::CreateOneBullet");
}
auto AiCommander::CreateReadyBullets(int) -> void { Unwritten("AiCommander::CreateReadyBullets"); }
auto AiCommander::DestroyHoldingBullets(bool) -> void { Unwritten("AiCommander::DestroyHoldingBullets"); }
auto AiCommander::OnAnimationEventCast() -> void { Unwritten("AiCommander::OnAnimationEventCast"); }
auto AiCommander::OnAnimationEventShoot(int) -> void { Unwritten("AiCommander::OnAnimationEventShoot"); }
auto AiCommander::OnBulletEnding(BulletEntity*) -> void { Unwritten("AiCommander::OnBulletEnding"); }
auto AiCommander::TryDefend() -> void { Unwritten("AiCommander::TryDefend"); }
auto AiCommander::TryParryOrRoll() -> void { Unwritten("AiCommander::TryParryOrRoll"); }
auto AiCommander::TryReleaseHookTarget() -> void { Unwritten("AiCommander::TryReleaseHookTarget"); }

}  // namespace game
