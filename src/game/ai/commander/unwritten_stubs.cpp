// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/ai/commander/ai_commander.h"
#include "game/level/generation/path/path_finder.h"

namespace game {

using engine::Unwritten;

// The text passed to Unwritten is the qualified name typed out by hand. Nothing ties it to the
// method, so a rename has to change both places.
auto AiCommander::ClearAllBullets() -> void { Unwritten("AiCommander::ClearAllBullets"); }
// The parameters stay unnamed because the body reads none of them.
auto AiCommander::SetAttackSettingToGenningBullet(game::BulletEntity*, game::BulletEntity*) -> void {
  Unwritten("AiCommander::SetAttackSettingToGenningBullet");
}
// Unwritten throws, so control does not reach the closing brace and no pointer is made up for the
// caller. That matters here and in CreateOneBullet: running off the end of a function that returns
// a value would be undefined behaviour.
auto AiCommander::CreateBullet(const BulletPlacement&, const AttackSettingPtr&) -> BulletEntity* {
  Unwritten("AiCommander::CreateBullet");
}
auto AiCommander::ShootBullet(BulletEntity*, const AttackSetting*, Vec2) -> void {
  Unwritten("AiCommander::ShootBullet");
}
auto AiCommander::ChainBack(float, bool) -> void { Unwritten("AiCommander::ChainBack"); }
auto AiCommander::CheckBulletsRealEnd() -> void { Unwritten("AiCommander::CheckBulletsRealEnd"); }
auto AiCommander::CreateOneBullet(const AttackSettingPtr&) -> BulletEntity* {
  Unwritten("AiCommander::CreateOneBullet");
}
auto AiCommander::CreateReadyBullets(int) -> void { Unwritten("AiCommander::CreateReadyBullets"); }
auto AiCommander::DestroyHoldingBullets(bool) -> void { Unwritten("AiCommander::DestroyHoldingBullets"); }
auto AiCommander::OnAnimationEventCast() -> void { Unwritten("AiCommander::OnAnimationEventCast"); }
auto AiCommander::OnAnimationEventShoot(int) -> void { Unwritten("AiCommander::OnAnimationEventShoot"); }
auto AiCommander::OnBulletEnding(BulletEntity*) -> void { Unwritten("AiCommander::OnBulletEnding"); }
auto AiCommander::TryReleaseHookTarget() -> void { Unwritten("AiCommander::TryReleaseHookTarget"); }

}  // namespace game
