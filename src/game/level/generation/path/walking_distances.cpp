// What the generator answers about walking distances while the level is played.

#include <chrono>
#include <deque>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/foundation/run_context.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_object.h"

namespace game {
namespace {

// Answers how far and which way an enemy has to walk, from distance fields rooted at the player's
// cell. The CalcDistance that takes a root asks distanceFields for such a field, stamped with the
// level clock, and the shortest-way methods read it cell by cell. GetShortestPath then uses
// physics casts to aim past cells that can be skipped. Separately, enemyAtPoint counts the
// occupants of each cell, and enemyLastPoint remembers which cell each enemy was counted in.
constexpr FloodLimits kUsualLimits{.max = 20, .checkEnemy = true};
constexpr float kWalkerRadius = 0.2f;

float Now() {
  const RunContext* run = RunContext::Current();
  return run ? run->LevelClock() : 0;
}

// Against something that it cannot break.
bool IsPressed(Vec2 position, LayerMask blocking, const SceneObject* walker) {
  // On the Object layer only an undestroyable prop counts; a touching collider on another blocking
  // layer counts whatever it is. The walker's own collider is left out.
  std::vector<Collider*> touching;
  Physics::OverlapCircleAll(position, kWalkerRadius, blocking, touching);
  return std::ranges::any_of(touching, [&](const Collider* collider) {
    if (&collider->Object() == walker) return false;
    const auto* prop = collider->GetComponentInParent<DestroyableObject>();
    return collider->Object().Layer() != Layers::IndexOf("Object") || (prop && prop->undestroyable);
  });
}

bool IsWayClear(Vec2 from, Vec2 to, LayerMask blocking, const SceneObject* walker) {
  std::vector<CastHit> hits;
  // Sweeps a circle rather than a ray, so a gap narrower than the walker's 0.4 width is not taken
  // for a clear way. Unlike in IsPressed, a breakable prop blocks here.
  Physics::CircleCastAll(from, kWalkerRadius, Normalized(to - from), Distance(from, to), blocking, hits);
  return std::ranges::all_of(hits, [&](const CastHit& hit) {
    const auto* enemy = GetEntity<EnemyEntity>(hit.collider);
    return &hit.collider->Object() == walker || (enemy && enemy->IsDead());
  });
}

}  // namespace

void LevelGeneratorNew::OnFrame() {
  if (distanceFields) distanceFields->CheckShortestInfo(Now());
  DrawDebugCells();
}

void LevelGeneratorNew::CalcDistance(const CellSet& all, const CellSet& inner) {
  const auto started = std::chrono::steady_clock::now();
  int64_t tests = 0;
  for (IntVector2 root : all) {
    distance[root].clear();
    CellLookup seen{root};
    std::deque<IntVector2> open{root};
    while (!open.empty()) {
      const IntVector2 cell = open.front();
      open.pop_front();
      for (IntVector2 step : Near4PointAdd) {
        ++tests;
        // Entered into seen when queued, not when taken out, so a cell that borders several open
        // cells is queued only once.
        if (inner.contains(cell + step) && seen.insert(cell + step).second) open.push_back(cell + step);
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Starts from a real cell, because a box begun at zero would always stretch to the grid's
  // origin.
  CellBox bounds{all.empty() ? IntVector2{} : *all.begin(), all.empty() ? IntVector2{} : *all.begin()};
  for (IntVector2 cell : all) bounds.Include(cell);
  const int gridCells = all.empty() ? 0 : bounds.Size().x * bounds.Size().y;
  LogWarning("CalcDistance {} {:.2f} {} {}", all.size(), seconds, tests, gridCells);
}

const ShortestInfo* LevelGeneratorNew::CalcDistance(IntVector2 root, const FloodLimits& limits) {
  return distanceFields ? distanceFields->CalcDistance(root, limits, Now()) : nullptr;
}

int LevelGeneratorNew::GetShortest(IntVector2 enemyPoint, IntVector2 playerPoint) {
  // Without fields the plain grid distance stands in, which takes no account of walls; -1 means
  // that no field was returned.
  if (!distanceFields) return IntVector2::GridDistance(enemyPoint, playerPoint);
  const ShortestInfo* field = CalcDistance(playerPoint, kUsualLimits);
  return field ? field->GetShortest(enemyPoint) : -1;
}

int LevelGeneratorNew::GetShortest(Vec2 enemyPos, Vec2 playerPos) {
  return GetShortest(map->PositionToPoint(enemyPos), map->PositionToPoint(playerPos));
}

Vec2 LevelGeneratorNew::GetShortestPath(Vec2 enemyPos, Vec2 playerPos, bool checkEnemy, SceneObject* fromGo) {
  const IntVector2 root = map->PositionToPoint(playerPos);
  const IntVector2 start = map->PositionToPoint(enemyPos);
  const ShortestInfo* field = CalcDistance(root, kUsualLimits);
  IntVector2 aim = field ? field->GetShortestPath(start).value_or(root) : root;
  // Also covers a missing field, since aim is then the root; past this line field is not null.
  if (aim == root) return playerPos;

  const LayerMask blocking =
      Layers::Mask({"Wall", "Object"}) | (checkEnemy ? Layers::Mask({"EnemyBlock"}) : 0);
  // A walker that is pressed against something or stands at a wall heads for the very next cell
  // and takes no shortcut.
  if (!IsPressed(enemyPos, blocking, fromGo) && !map->HasFlagWallOrNear(start)) {
    while (const std::optional<IntVector2> next = field->GetShortestPath(aim)) {
      // Cast from the walker, not from the previous aim, because the walker will go straight to
      // the chosen cell. The first blocked cell ends the shortcut.
      if (!IsWayClear(enemyPos, map->PointToCenterPosition(*next), blocking, fromGo)) break;
      aim = *next;
    }
  }
  // In the player's own cell the exact position is the better aim than the cell's center.
  return aim == root ? playerPos : map->PointToCenterPosition(aim);
}

bool LevelGeneratorNew::IsInShortestPath(Vec2 enemyPos, Vec2 playerPos, Vec2 checkPos, bool checkEnemy) {
  const ShortestInfo* field = CalcDistance(map->PositionToPoint(playerPos), kUsualLimits);
  const LayerMask blocking = Layers::Mask({"Wall"}) | (checkEnemy ? Layers::Mask({"Enemy"}) : 0);
  if (!field || Physics::CircleCast(enemyPos, kWalkerRadius, Normalized(checkPos - enemyPos),
                                    Distance(enemyPos, checkPos), blocking)) {
    return false;
  }
  // Begins with the cell after the enemy's own, so the cell it stands in is not tested.
  for (auto cell = field->GetShortestPath(map->PositionToPoint(enemyPos)); cell;
       cell = field->GetShortestPath(*cell)) {
    if (*cell == map->PositionToPoint(checkPos)) return true;
  }
  return false;
}

void LevelGeneratorNew::SetStaticObjectAtPoint(IntVector2 point) {
  if (enemyAtPoint.Contains(point.x, point.y)) ++enemyAtPoint[point];
}

void LevelGeneratorNew::UpdateEnemyAtPoint(EnemyEntity* enemy) {
  // The old cell is given back before the check for death, so a call for a dead enemy frees its
  // cell. An enemy moving from (3, 4) to (3, 5) lowers the first count and raises the second.
  if (const IntVector2* last = enemyLastPoint.Find(enemy)) --enemyAtPoint[*last];
  enemyLastPoint.erase(enemy);
  if (!enemy || enemy->IsDead()) return;
  const IntVector2 cell = map->PositionToPoint(enemy->Position2D());
  // An enemy off the map is not recorded, so the next call has nothing to give back for it.
  if (map->IsValidPoint(cell)) ++enemyAtPoint[enemyLastPoint[enemy] = cell];
}

}  // namespace game
