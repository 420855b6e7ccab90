// What the level's battle rooms keep between calls: the cells near the player in view, worked out once per
// change of view, and the record of one group of enemies being spawned.
#pragma once

#include "game/foundation/graph_searcher.h"
#include "game/foundation/int_vector2.h"

namespace game {

class EnemyEntity;
struct EnemyGroup;

struct BattleRoomsState {
  std::vector<GraphSearcher_BFS2D::VisitedPoint> nearPlayerPoints;
  std::vector<int> nearPlayerPointsDisCount;  // Entry d: how many of them lie within d steps.
  int lastUpdateNearPointsSeq = -1;
};

// One group of enemies to spawn at the given cells, and where to list them.
struct GroupSpawn {
  std::shared_ptr<EnemyGroup> group;
  std::vector<IntVector2> points;
  std::vector<Ref<EnemyEntity>>* spawned;
  int eliteId = 0;
  bool isSealStone = false;
  bool dontSave = false;
};

}  // namespace game
