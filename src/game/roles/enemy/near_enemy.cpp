// Keeping hold of one enemy near a point, for whatever aims at one.
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game::GameFunctions {

bool TrySelectOneNearEnemy(Ref<EnemyEntity>& enemy, Vec3 position, float radius, float escapeRadiusRatio,
                           Team fromTeam) {
  if (const EnemyEntity* kept = enemy.Get();
      kept && !kept->IsDead() && glm::distance(kept->Position(), position) < radius * escapeRadiusRatio)
    return true;
  const auto near = GetObjectsNearExactly<EnemyEntity>(RenderObjectType::Enemy, position, radius, fromTeam);
  enemy = CommonFunctions::RandomElement(near);
  return enemy.Get() != nullptr;
}

}  // namespace game::GameFunctions
