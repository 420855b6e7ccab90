// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/ai/core/global_enemy_controller.h"
#include "game/ai/core/system_commander.h"

namespace game {

using engine::Unwritten;

// Does nothing to the enemy: the call leaves by an exception, so a caller's following statements
// do not run.
auto GlobalEnemyController::EndAttack(game::EnemyEntity*) -> void {
  Unwritten("GlobalEnemyController::EndAttack");
}
// Like EndAttack, it never returns normally, whatever enemy is passed, null included.
auto GlobalEnemyController::EndWalkingTo(game::EnemyEntity*) -> void {
  Unwritten("GlobalEnemyController::EndWalkingTo");
}
auto SystemCommander::WalkPath(std::vector<engine::Ref<engine::Transform>> const&, float,
                               std::function<void(game::PlayerEntity*)>,
                               std::function<void(game::PlayerEntity*)>) -> void {
  Unwritten("SystemCommander::WalkPath");
}

}  // namespace game
