// Plans a level's enemies: where their groups stand, how large they are, and which monsters they hold.

#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/session_player_info.h"
#include "game/data/rows/level_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/flow/game_session.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/level/generation/pipeline/level_generator_new.h"

namespace game {
namespace {

using Id = LevelSettingID;
using Monsters = std::vector<WeightMonster>;

constexpr int kDefaultCoreTypes = 2;
constexpr int kEliteStrength = 10;

const MonsterData& RowOf(const WeightMonster& monster) {
  return Deref(DataManager::Instance().GetMonsterData(monster));
}

int Scaled(int value, float factor) { return TruncateToInt(static_cast<float>(value) * factor); }

int TotalWeight(const Monsters& monsters) {
  return std::accumulate(monsters.begin(), monsters.end(), 0,
                         [](int sum, const WeightMonster& each) { return sum + each.weight; });
}

MonsterRating GetRating(const WeightMonster& monster, const MonsterData& row) {
  if (monster.rating != MonsterRating::None) return monster.rating;
  return row.rating == 0 ? MonsterRating::Low : row.rating == 2 ? MonsterRating::High : MonsterRating::Medium;
}

// With `checkMax`, no more than the group has room for.
int RandomMonsterCountForGroup(const WeightMonster& monster, const EnemyGroup& group, bool checkMax) {
  const int room = group.maxCount - group.totalCount;
  int count = room;
  if (const WeightInt* picked = CommonFunctions::RandomWeightElement(monster.weightNums)) {
    count = picked->value;
  } else if (const MonsterData& row = RowOf(monster); row.groupMin >= 1) {
    count = Random::Range(row.groupMin, row.groupMax);
  }
  return checkMax ? Clamp(count, 0, room) : count;
}

void AddMonsters(EnemyGroup& group, const WeightMonster& monster, int count) {
  group.monsterTypes.push_back(monster);
  group.counts.push_back(count);
  group.totalCount += count;
}

// Each pass adds its neighbours' openness to a cell's, so the middle of a wide room ends up with the most.
CellList MostOpenFirst(const MapData& map, CellList cells, int passes, Grid<int64_t>& linkValue) {
  linkValue = map.NewGrid<int64_t>();
  Grid<int64_t> next = linkValue;
  for (IntVector2 cell : cells) {
    linkValue[cell] = std::ranges::any_of(
        Near4PointAdd, [&](IntVector2 step) { return !map.HasFlagWallOrBlock(cell + step); });
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (IntVector2 cell : cells) {
      next[cell] = linkValue[cell];
      for (IntVector2 step : Near4PointAdd) next[cell] += linkValue[cell + step];
    }
    std::swap(linkValue, next);
  }
  std::ranges::stable_sort(cells, {}, [&](IntVector2 cell) { return linkValue[cell]; });
  std::ranges::reverse(cells);
  return cells;
}

// Marks out the groups of the open floor, keeping them apart.
struct GroupSpacing {
  // The unclaimed cells within `radius` steps. Those within `claimed` can join no later group, and those
  // within `reach` can start none.
  CellList FloodThreeLevel(const MapData& map, IntVector2 center, int radius, int claimed, int reach) {
    CellList cells;
    for (const Graph2dNode& node : map.SearchFloor({center}, std::max(reach, 1))) {
      isReached[node.point] = true;
      if (node.depth > 0 && node.depth >= reach) continue;
      if (node.depth == 0 || (node.depth <= radius && !isClaimed[node.point])) cells.push_back(node.point);
      if (node.depth <= claimed) isClaimed[node.point] = true;
    }
    return cells;
  }

  Grid<bool> isClaimed;
  Grid<bool> isReached;
};

}  // namespace

void LevelGeneratorNew::InitEnemyPools() {
  const LevelSetting& level = *currentLevelSetting;
  Monsters chosen = level.fixedEnemy;
  const int randomTypes = Random::Range(level.randomEnemyTypeMin, level.randomEnemyTypeMax + 1);
  for (WeightMonster& monster : CommonFunctions::RandomElements(level.randomEnemy, randomTypes))
    chosen.push_back(std::move(monster));
  enemiesElitePool = level.elite;

  int totalWeight = 0;
  for (const WeightMonster& monster : chosen) {
    if (monster.weight == 0) continue;
    const MonsterData* row = DataManager::Instance().GetMonsterData(monster);
    (row && row->onWall >= 1 ? enemiesOnWallPool : enemiesSelectPool).push_back(monster);
    if (row) totalWeight += monster.weight;
    if (!row || row->onWall != 0) continue;
    const MonsterRating rating = GetRating(monster, *row);
    Monsters& pool = rating == MonsterRating::Low    ? enemiesLowRatingPool
                     : rating == MonsterRating::High ? enemiesHighRatingPool
                                                     : enemiesMidRatingPool;
    pool.push_back(monster);
  }
  wallEnemyRatio = enemiesOnWallPool.empty()
                       ? 0
                       : static_cast<float>(TotalWeight(enemiesOnWallPool)) / static_cast<float>(totalWeight);
}

void LevelGeneratorNew::GetFloorGroupsForEnemy(const CellList& listOrigin) {
  const LevelSettingElement& cellRadius = Setting(Id::EnemyCellRadius);
  const LevelSettingElement& cellSpacing = Setting(Id::EnemyCellSpacing);
  GroupSpacing spacing{map->NewGrid<bool>(), map->NewGrid<bool>()};
  for (IntVector2 center : MostOpenFirst(*map, listOrigin, cellRadius.intMax, linkValue)) {
    if (spacing.isReached[center]) continue;
    const int radius = cellRadius.GetInt();
    const int claimed = radius + cellSpacing.GetInt();
    const int reach = radius + cellSpacing.GetInt() + cellRadius.intValue;
    CellList cells = spacing.FloodThreeLevel(*map, center, radius, claimed, reach);
    if (std::ssize(cells) < radius) continue;
    enemyGroups.push_back(
        std::make_shared<EnemyGroup>(EnemyGroup{.center = center, .points = std::move(cells)}));
  }
}

void LevelGeneratorNew::InitTriggerRoomEnemyGroupsData() {
  for (const auto& room : triggerRooms) {
    for (int wave = 0; wave < room->waveMax; ++wave) {
      enemyGroups.push_back(
          std::make_shared<EnemyGroup>(EnemyGroup{.toGenElite = room->elite >= 1 && wave + 1 == room->waveMax,
                                                  .isTriggerRoom = true,
                                                  .triggerRoomWave = wave,
                                                  .center = room->listPoints.at(0),
                                                  .points = room->listPoints}));
      room->waveEnemyGroups.push_back(enemyGroups.back());
    }
  }
}

void LevelGeneratorNew::InitExitEnemieGroupData(const ExtraRoomData* room) {
  if (!room) return;
  const auto& lastSections = DataManager::Instance().MaxSection;
  const auto last = lastSections.find(GameSession::Instance().Chapter());
  const bool isNearBoss =
      difficultySettings && last != lastSections.end() &&
      last->second - GameSession::Instance().Section() <= difficultySettings->exitEliteGen;
  if (Setting(Id::ExitElite).GetInt() < 1 && !isNearBoss) return;

  const bool hasElite = !difficultySettings || !difficultySettings->disableExitElite;
  enemyGroups.push_back(std::make_shared<EnemyGroup>(EnemyGroup{.toGenElite = hasElite,
                                                                .isTriggerRoom = true,
                                                                .triggerRoomWave = hasElite ? 1 : 2,
                                                                .center = room->center,
                                                                .points = room->points}));
  (room->setting.specialType == ExtraRoomSpecialType::Exit ? exitEnemyGroup : exitEnemyGroupSp) =
      enemyGroups.back();
}

bool LevelGeneratorNew::IsExitGroup(const EnemyGroup& group) const {
  return &group == exitEnemyGroup.get() || &group == exitEnemyGroupSp.get();
}

bool LevelGeneratorNew::IsEliteGuard(const EnemyGroup& group) const {
  return group.toGenElite && IsExitGroup(group);
}

void LevelGeneratorNew::GenEnemiesAndObjects() {
  GenEnemies(innerArrayForGen, outterArrayForGen, CellList(outWallForFix.begin(), outWallForFix.end()));
}

void LevelGeneratorNew::GenEnemies(const CellList& points, const CellList& outterPoints,
                                   const CellList& wallPoints) {
  const int freeCells = static_cast<int>(points.size() + outterPoints.size());
  GenPropsBeforeEnemies(freeCells, points, outterPoints);

  const int enemyBudget = RollEnemyBudget(freeCells);
  const int onWalls = Scaled(enemyBudget, wallEnemyRatio);
  BudgetGroups(enemyBudget - onWalls);
  if (!enemiesHighRatingPool.empty()) ShareOutMonsterTypes(enemiesHighRatingPool, MonsterRating::High);
  ShareOutMonsterTypes(enemiesMidRatingPool, MonsterRating::Medium);
  ShareOutMonsterTypes(enemiesLowRatingPool, MonsterRating::Low);
  ChooseElites(freeCells);
  for (const auto& group : enemyGroups)
    group->isTriggerRoom ? PlanGroupDrops(*group) : SpawnFloorGroup(*group);
  SpawnWallEnemies(onWalls, wallPoints);

  GenPropsAfterEnemies(freeCells, points, outterPoints);
}

int LevelGeneratorNew::RollEnemyBudget(int freeCells) {
  int budget = Setting(Id::Enemy).GetRateResult(freeCells);
  if (difficultySettings && difficultySettings->enemiesAmountScale > 0)
    budget = Scaled(budget, difficultySettings->enemiesAmountScale);
  for (const auto& powerUp : GameSession::Instance().playerInfos.at(0)->powerUpStatuses) {
    if (powerUp->effect && powerUp->effect->type == EffectTypeNew::LessEnemy) {
      return Scaled(budget, powerUp->effect->GetFloat(EffectParameter::EffectRatio));
    }
  }
  return budget;
}

void LevelGeneratorNew::BudgetGroups(int enemyBudget) {
  float allCells = 0;
  for (const auto& group : enemyGroups) allCells += static_cast<float>(group->points.size());
  const LevelSettingElement* perTile = FindSetting(Id::GroupEnemiesCountPerTile);
  const LevelSettingElement* limit = FindSetting(Id::GroupEnemiesCountLimit);

  for (const auto& group : enemyGroups) {
    const int cells = static_cast<int>(group->points.size());
    if (IsEliteGuard(*group)) {
      if (const WeightMonster* guard = CommonFunctions::RandomWeightElement(enemiesElitePool)) {
        AddMonsters(*group, *guard, 1);
        group->eliteId = guard->id;
      }
    } else if (perTile && !group->isTriggerRoom) {
      group->maxCount = Scaled(cells, perTile->GetFloat());
      if (limit) group->maxCount = Clamp(group->maxCount, limit->intValue, limit->intMax);
      group->maxStrength = Scaled(group->maxCount, Setting(Id::GroupEnemiesAvgStrength).GetFloat());
      group->cores = Setting(Id::GroupEnemiesCoreTypes).GetInt();
    } else {
      group->maxCount = group->isTriggerRoom ? Setting(Id::TriggerRoomEnemies).GetInt()
                                             : Scaled(enemyBudget, static_cast<float>(cells) / allCells);
      group->maxStrength = Setting(Id::TriggerRoomStrength).GetInt();
      group->cores = kDefaultCoreTypes;
    }
  }
}

// Deals the groups out among the pool's monsters in proportion to their weights. The strongest pool that the
// level has may add a second kind to a group; the weakest only fills what room is left.
void LevelGeneratorNew::ShareOutMonsterTypes(const Monsters& pool, MonsterRating rating) {
  const auto getsSecondType = [&] {
    const float rate = currentLevelSetting->highGroupRate;
    if (rating == MonsterRating::High) return rate > 0 && Random::Value() <= rate;
    return rating == MonsterRating::Medium && enemiesHighRatingPool.empty();
  };
  CommonFunctions::Shuffle(enemyGroups);
  const int groupCount = static_cast<int>(enemyGroups.size());
  const auto totalWeight = static_cast<float>(TotalWeight(pool));

  int next = 0;
  for (size_t i = 0; i < pool.size(); ++i) {
    Monsters others = pool;
    others.erase(others.begin() + static_cast<int>(i));
    const int share =
        RoundToInt(static_cast<float>(pool[i].weight) / totalWeight * static_cast<float>(groupCount));
    for (const int end = i + 1 == pool.size() ? groupCount : std::min(next + share, groupCount); next < end;
         ++next) {
      EnemyGroup& group = *enemyGroups[next];
      const int count =
          IsEliteGuard(group) ? 0 : RandomMonsterCountForGroup(pool[i], group, rating == MonsterRating::Low);
      if (count < 1) continue;
      AddMonsters(group, pool[i], count);
      if (!getsSecondType() || others.empty()) continue;
      const WeightMonster& second = *CommonFunctions::RandomWeightElement(others);
      AddMonsters(group, second, RandomMonsterCountForGroup(second, group, false));
    }
  }
}

// An elite takes the place of a monster of its kind, and is dropped when no group of the open floor has one.
void LevelGeneratorNew::ChooseElites(int freeCells) {
  int count = Setting(Id::Elite).GetRateResult(freeCells);
  if (difficultySettings) {
    const float scale = difficultySettings->eliteAmountScale >= 0 ? difficultySettings->eliteAmountScale : 1;
    count = CeilToInt(scale * static_cast<float>(count) + difficultySettings->eliteAmountAdd);
  }
  std::vector<int> eliteIds;
  for (int i = triggerRoomEliteCount; i < count && !enemiesElitePool.empty(); ++i) {
    eliteIds.push_back(CommonFunctions::RandomWeightElement(enemiesElitePool)->id);
  }

  auto candidates = enemyGroups;
  std::erase_if(candidates, [](const auto& group) { return group->isTriggerRoom; });
  CommonFunctions::Shuffle(candidates);
  for (int id : eliteIds) {
    const auto host = std::ranges::find_if(candidates, [id](const auto& group) {
      return group->eliteId <= 0 && std::ranges::count(group->monsterTypes, id, &WeightMonster::id) > 0;
    });
    if (host != candidates.end()) (*host)->eliteId = id;
  }
}

void LevelGeneratorNew::GenEnemyGroupDatas(EnemyGroup& group, int coreTypeCount, bool withElite) const {
  const auto strengthOf = [](const WeightMonster& monster) {
    return DataManager::Instance().GetMonsterStrength(monster);
  };
  Monsters cores;
  Monsters fillers;
  for (const WeightMonster& monster : enemiesSelectPool)
    (RowOf(monster).groupMax > 0 ? cores : fillers).push_back(monster);
  cores = CommonFunctions::RandomWeightElements(cores, coreTypeCount);
  std::ranges::stable_sort(cores, {}, strengthOf);

  int strength = 0;
  if (const WeightMonster* elite =
          withElite ? CommonFunctions::RandomWeightElement(enemiesElitePool) : nullptr) {
    AddMonsters(group, *elite, 1);
    strength += kEliteStrength;
  }
  for (const WeightMonster& core : cores) {
    const float share = static_cast<float>(group.maxStrength) / static_cast<float>(cores.size());
    AddMonsters(group, core,
                std::min(RoundToInt(share / static_cast<float>(strengthOf(core))), RowOf(core).groupMax));
    strength += group.counts.back() * strengthOf(core);
  }

  if (group.maxCount >= 1) {
    OrderedMap<const WeightMonster*, int> picks;
    for (int i = group.totalCount; i < group.maxCount && !fillers.empty(); ++i)
      ++picks[CommonFunctions::RandomWeightElement(fillers)];
    for (const auto& [filler, count] : picks) AddMonsters(group, *filler, count);
  } else if (strength > group.maxStrength) {
    for (int& count : group.counts)
      count = RoundToInt(static_cast<float>(count * group.maxStrength) / static_cast<float>(strength));
    group.totalCount = std::accumulate(group.counts.begin(), group.counts.end(), 0);
    strength = 0;
    for (size_t i = 0; i < group.counts.size() && i < group.monsterTypes.size(); ++i)
      strength += group.counts[i] * strengthOf(group.monsterTypes[i]);
  } else if (const WeightMonster* filler = CommonFunctions::RandomWeightElement(fillers)) {
    const int count = strengthOf(*filler) > 0 ? (group.maxStrength - strength) / strengthOf(*filler) : 0;
    AddMonsters(group, *filler, count);
    strength += count * strengthOf(*filler);
  }
  LogInfo("Group Enemy Strength {0} Count {1}", strength, group.totalCount);
}

}  // namespace game
