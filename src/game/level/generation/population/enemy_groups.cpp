// Plans a level's enemies: where their groups stand, how large they are, and which monsters they hold.

#include <deque>
#include <ranges>

#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/session_player_info.h"
#include "game/data/rows/level_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/run_session.h"
#include "game/level/generation/pipeline/level_generator_new.h"

namespace game {
namespace {

using Id = LevelSettingID;
using Monsters = std::vector<WeightMonster>;

// Applies to the groups that BudgetGroups() does not size by the setting per tile, trigger rooms
// among them.
constexpr int kDefaultCoreTypes = 2;
// What an elite adds to a group's strength in GenEnemyGroupDatas(), whatever the strength of the
// monster itself.
constexpr int kEliteStrength = 10;

const MonsterData& RowOf(const WeightMonster& monster) {
  return Deref(DataManager::Instance().GetMonsterData(monster));
}

// The fraction is cut off, not rounded: 7 scaled by 0.5 gives 3.
int Scaled(int value, float factor) { return TruncateToInt(static_cast<float>(value) * factor); }

int TotalWeight(const Monsters& monsters) {
  return std::accumulate(monsters.begin(), monsters.end(), 0,
                         [](int sum, const WeightMonster& each) { return sum + each.weight; });
}

// A rating given with the level's entry takes precedence over the monster's row. In the row, 0 is
// low, 2 is high and any other value counts as medium.
MonsterRating GetRating(const WeightMonster& monster, const MonsterData& row) {
  if (monster.rating != MonsterRating::None) return monster.rating;
  return row.rating == 0 ? MonsterRating::Low : row.rating == 2 ? MonsterRating::High : MonsterRating::Medium;
}

// With `checkMax`, no more than the group has room for.
int RandomMonsterCountForGroup(const WeightMonster& monster, const EnemyGroup& group, bool checkMax) {
  // The count comes from the monster's own weighted numbers if it has some, else from the range in
  // its row, else it is all the room left. With a maximum of 6 and 4 already planned, the room is
  // 2: a pick of 5 is cut to 2 with `checkMax` and stays 5 without it.
  const int room = group.maxCount - group.totalCount;
  int count = room;
  if (const WeightInt* picked = CommonFunctions::RandomWeightElement(monster.weightNums)) {
    count = picked->value;
  } else if (const MonsterData& row = RowOf(monster); row.groupMin >= 1) {
    count = Random::Range(row.groupMin, row.groupMax);
  }
  return checkMax ? Clamp(count, 0, room) : count;
}

// Keeps the three fields in step: counts[i] belongs to monsterTypes[i], and totalCount is what
// RandomMonsterCountForGroup() subtracts to find the room left.
void AddMonsters(EnemyGroup& group, const WeightMonster& monster, int count) {
  group.monsterTypes.push_back(monster);
  group.counts.push_back(count);
  group.totalCount += count;
}

// Each pass adds its neighbours' openness to a cell's, so the middle of a wide room ends up with the most.
void SmoothLinkValue(const MapData& map, const CellList& cells, int passes, Grid<int64_t>& linkValue) {
  linkValue = map.NewGrid<int64_t>();
  Grid<int64_t> next = linkValue;
  for (IntVector2 cell : cells) {
    // A cell starts at 1 when at least one of its four neighbours is open, and at 0 otherwise.
    // Cells outside the list stay at 0 through all the passes.
    linkValue[cell] = std::ranges::any_of(
        Near4PointAdd, [&](IntVector2 step) { return !map.HasFlagWallOrBlock(cell + step); });
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (IntVector2 cell : cells) {
      // Sums go into a second grid, so that a pass reads only the values of the pass before and
      // the order of the cells does not matter. In the middle of an open room a value grows from 1
      // to 5 to 25.
      next[cell] = linkValue[cell];
      for (IntVector2 step : Near4PointAdd) next[cell] += linkValue[cell + step];
    }
    std::swap(linkValue, next);
  }
}

}  // namespace

// Joins the fixed monsters with a random choice of the others and sorts them into pools. The wall
// pool and the select pool divide them by where they live; the three rating pools are a second
// sorting that the sharing out of groups draws on.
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
    // A monster without a row still goes into the select pool, but it counts neither toward the
    // total weight nor toward a rating pool.
    if (row) totalWeight += monster.weight;
    if (!row || row->onWall != 0) continue;
    const MonsterRating rating = GetRating(monster, *row);
    Monsters& pool = rating == MonsterRating::Low    ? enemiesLowRatingPool
                     : rating == MonsterRating::High ? enemiesHighRatingPool
                                                     : enemiesMidRatingPool;
    pool.push_back(monster);
  }
  // The part of the enemies that belongs on walls. With weights of 30 for floor monsters and 10
  // for wall monsters it is 0.25. When the wall pool is empty the division is skipped.
  wallEnemyRatio = enemiesOnWallPool.empty()
                       ? 0
                       : static_cast<float>(TotalWeight(enemiesOnWallPool)) / static_cast<float>(totalWeight);
}

// Looks for group centres from the most open cell down. Each flood claims the cells of its group
// and marks a wider zone around them, which keeps later groups at a distance.
void LevelGeneratorNew::GetFloorGroupsForEnemy(const CellList& listOrigin) {
  const LevelSettingElement& cellRadius = Setting(Id::EnemyCellRadius);
  const LevelSettingElement& cellSpacing = Setting(Id::EnemyCellSpacing);
  SmoothLinkValue(*map, listOrigin, cellRadius.intMax, linkValue);
  sortedLinkValue.clear();
  for (IntVector2 cell : listOrigin) sortedLinkValue.emplace_back(cell, static_cast<int>(linkValue[cell]));
  // Sorted from the least to the most open, with ties in their original order; the loop below
  // walks it backwards.
  std::ranges::stable_sort(sortedLinkValue, {}, &WeightT<IntVector2>::weight);
  if (const size_t n = sortedLinkValue.size(); n > 0) {
    // Notes the openness at 60, 80, 90 and 95 percent of the sorted list: for 200 cells these are
    // entries 120, 160, 180 and 190. The indices stay below n, even for a single cell.
    for (size_t i = 0; const size_t at : {6 * n / 10, 8 * n / 10, 9 * n / 10, 19 * n / 20})
      topRankValue[i++] = sortedLinkValue[at].weight;
  }

  CellLookup used1, used2, used3;
  for (const auto& entry : std::views::reverse(sortedLinkValue)) {
    if (used3.contains(entry.value)) continue;
    // Radius and spacing are read anew for each centre. With a radius of 5, spacings of 3 and 4
    // and a cellRadius.intValue of 4, the three limits are 5, 8 and 13 steps.
    const int distance1 = cellRadius.GetInt();
    const int spacing1 = cellSpacing.GetInt();
    const int spacing2 = cellSpacing.GetInt();
    CellList edgePoints;
    CellList cells =
        FloodThreeLevel(entry.value, distance1, distance1 + spacing1,
                        distance1 + spacing2 + cellRadius.intValue, used1, used2, used3, &edgePoints);
    // A pocket with fewer cells than its radius gets no group. Its cells stay marked all the same,
    // so it is not tried again from another cell.
    if (std::ssize(cells) < distance1) continue;
    enemyGroups.push_back(
        std::make_shared<EnemyGroup>(EnemyGroup{.center = entry.value, .points = std::move(cells)}));
  }
}

CellList LevelGeneratorNew::FloodThreeLevel(IntVector2 point, int distance1, int distance2, int distance3,
                                            CellLookup& usedPoints1, CellLookup& usedPoints2,
                                            CellLookup& usedPoints3, CellList* edgePoints) {
  std::unordered_map<IntVector2, int> steps{{point, 0}};
  std::deque<IntVector2> queue{point};
  CellList result{point};
  CellLookup visited{point};
  // The first set belongs to this flood alone and is cleared. The other two carry over from
  // earlier floods: the second holds the cells no other group may claim, the third those where no
  // other centre may lie.
  usedPoints1.clear();
  usedPoints1.insert(point);
  usedPoints2.insert(point);
  usedPoints3.insert(point);
  while (!queue.empty()) {
    const IntVector2 cell = queue.front();
    queue.pop_front();
    const bool isInner = usedPoints1.contains(cell);
    for (IntVector2 offset : Near4PointAdd) {
      const IntVector2 next = cell + offset;
      if (!map->IsValidPoint(next)) continue;
      if (map->HasFlagWall(next) || visited.contains(next)) {
        if (edgePoints && isInner) edgePoints->push_back(next);
        continue;
      }
      const int distance = steps[next] = steps[cell] + 1;
      visited.insert(next);
      // Marked before the cutoff, so a cell at exactly distance3 is still barred as a centre,
      // although the flood does not go on from it.
      usedPoints3.insert(next);
      if (distance >= distance3) continue;
      // A cell reserved by an earlier group is not claimed, yet the flood continues through it and
      // may find free cells behind it.
      if (distance <= distance1 && !usedPoints2.contains(next)) {
        usedPoints1.insert(next);
        result.push_back(next);
      } else if (edgePoints && isInner) {
        edgePoints->push_back(next);
      }
      // Has to follow the test above, which would otherwise find the cell already reserved by this
      // very flood and refuse it.
      if (distance <= distance2) usedPoints2.insert(next);
      queue.push_back(next);
    }
  }
  return result;
}

// Makes one group per wave, counting from 0. Only the last wave can bring the elite, so in a room
// with 3 waves that is wave 2. The room and enemyGroups share the same object, which is how the
// monsters planned later reach the room. A room with waves must have at least one point.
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
  const auto last = lastSections.find(RunSession::Current().Chapter());
  // With exitEliteGen at 1 and a last section of 5, sections 4 and 5 count as near the boss.
  // Without difficulty settings no section does.
  const bool isNearBoss = difficultySettings && last != lastSections.end() &&
                          last->second - RunSession::Current().Section() <= difficultySettings->exitEliteGen;
  if (Setting(Id::ExitElite).GetInt() < 1 && !isNearBoss) return;

  const bool hasElite = !difficultySettings || !difficultySettings->disableExitElite;
  // Marked as a trigger room, so that GenEnemies() plans its drops instead of spawning it with the
  // groups of the open floor. Whether an elite leads it depends on the difficulty.
  enemyGroups.push_back(std::make_shared<EnemyGroup>(EnemyGroup{.toGenElite = hasElite,
                                                                .isTriggerRoom = true,
                                                                .triggerRoomWave = hasElite ? 1 : 2,
                                                                .center = room->center,
                                                                .points = room->points}));
  (room->setting.specialType == ExtraRoomSpecialType::Exit ? exitEnemyGroup : exitEnemyGroupSp) =
      enemyGroups.back();
}

// Compares identity, not content. An exit group that was never made is a null pointer and matches
// nothing.
bool LevelGeneratorNew::IsExitGroup(const EnemyGroup& group) const {
  return &group == exitEnemyGroup.get() || &group == exitEnemyGroupSp.get();
}

// Such a group consists of its elite alone: BudgetGroups() puts it in, and ShareOutMonsterTypes()
// adds no one to it.
bool LevelGeneratorNew::IsEliteGuard(const EnemyGroup& group) const {
  return group.toGenElite && IsExitGroup(group);
}

void LevelGeneratorNew::GenEnemiesAndObjects() {
  GenEnemies(innerArrayForGen, outterArrayForGen, CellList(outWallForFix.begin(), outWallForFix.end()));
}

void LevelGeneratorNew::GenEnemies(const CellList& points, const CellList& outterPoints,
                                   const CellList& wallPoints) {
  const int freeCells = static_cast<int>(points.size() + outterPoints.size());
  LogInfo("GenEnemies 1 {}", freeCells);
  GenPropsBeforeEnemies(freeCells, points, outterPoints);
  LogInfo("GenEnemies 2 ");

  const int enemyBudget = RollEnemyBudget(freeCells);
  // The wall enemies come out of the same budget: 40 enemies with a wall ratio of 0.25 make 10 for
  // the walls and 30 for the floor.
  const int onWalls = Scaled(enemyBudget, wallEnemyRatio);
  LogInfo("GenEnemies 3 {} {}", enemyBudget, onWalls);
  BudgetGroups(enemyBudget - onWalls);
  LogInfo("GenEnemies 4 {}", enemyGroups.size());
  // The pools go from strong to weak, because the weak ones fill the room that the others leave.
  // Elites follow after all three, as they need monsters already planned to stand in for.
  if (!enemiesHighRatingPool.empty()) ShareOutMonsterTypes(enemiesHighRatingPool, MonsterRating::High);
  LogInfo("GenEnemies 5 ");
  ShareOutMonsterTypes(enemiesMidRatingPool, MonsterRating::Medium);
  LogInfo("GenEnemies 6 ");
  ShareOutMonsterTypes(enemiesLowRatingPool, MonsterRating::Low);
  LogInfo("GenEnemies 7 ");
  ChooseElites(freeCells);
  LogInfo("GenEnemies 8 ");
  for (const auto& group : enemyGroups) {
    std::string planned;
    for (size_t i = 0; i < group->monsterTypes.size() && i < group->counts.size(); ++i)
      planned += fmt::format(" {}x{}", group->monsterTypes[i].id, group->counts[i]);
    LogInfo("GenEnemies 9 {}{}", group->points.size(), planned);
  }
  // Groups of the open floor are spawned now, while for trigger rooms and exits only the drops are
  // planned here.
  for (const auto& group : enemyGroups)
    group->isTriggerRoom ? PlanGroupDrops(*group) : SpawnFloorGroup(*group);
  LogInfo("GenEnemies 10 {}", EnemyCount);
  SpawnWallEnemies(onWalls, wallPoints);
  LogInfo("GenEnemies 11 ");

  GenPropsAfterEnemies(freeCells, points, outterPoints);
  LogInfo("GenEnemies 15 ");
}

// The rate for the free cells is scaled by the difficulty first and by the power-up after it: 50
// at a scale of 1.5 is 75, and a ratio of 0.5 leaves 37. Only the first LessEnemy effect of the
// first player counts, so several do not add up.
int LevelGeneratorNew::RollEnemyBudget(int freeCells) {
  int budget = Setting(Id::Enemy).GetRateResult(freeCells);
  if (difficultySettings && difficultySettings->enemiesAmountScale > 0)
    budget = Scaled(budget, difficultySettings->enemiesAmountScale);
  for (const auto& powerUp : RunSession::Current().PlayerInfos().at(0)->powerUpStatuses) {
    if (powerUp->effect && powerUp->effect->type == EffectTypeNew::LessEnemy) {
      return Scaled(budget, powerUp->effect->GetFloat(EffectParameter::EffectRatio));
    }
  }
  return budget;
}

// Sets how many monsters each group may hold before any pool is dealt out, since
// RandomMonsterCountForGroup() measures the room left against maxCount.
void LevelGeneratorNew::BudgetGroups(int enemyBudget) {
  float allCells = 0;
  for (const auto& group : enemyGroups) allCells += static_cast<float>(group->points.size());
  const LevelSettingElement* perTile = FindSetting(Id::GroupEnemiesCountPerTile);
  const LevelSettingElement* limit = FindSetting(Id::GroupEnemiesCountLimit);

  for (const auto& group : enemyGroups) {
    const int cells = static_cast<int>(group->points.size());
    if (IsEliteGuard(*group)) {
      // With an empty elite pool nothing is picked, and the guard's group stays without monsters.
      if (const WeightMonster* guard = CommonFunctions::RandomWeightElement(enemiesElitePool)) {
        AddMonsters(*group, *guard, 1);
        group->eliteId = guard->id;
      }
    } else if (perTile && !group->isTriggerRoom) {
      // At 0.1 per tile, 45 cells give 4; a limit of 6 to 10 then raises that to 6.
      group->maxCount = Scaled(cells, perTile->GetFloat());
      if (limit) group->maxCount = Clamp(group->maxCount, limit->intValue, limit->intMax);
      group->maxStrength = Scaled(group->maxCount, Setting(Id::GroupEnemiesAvgStrength).GetFloat());
      group->cores = Setting(Id::GroupEnemiesCoreTypes).GetInt();
    } else {
      // A trigger room takes its number from the settings. A floor group gets a share of the
      // budget by its size: 50 of 200 cells with a budget of 30 give 7. The cells of all groups
      // are in that total, trigger rooms included.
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
  // The weights decide how many groups a monster gets, and the shuffle decides which ones.
  CommonFunctions::Shuffle(enemyGroups);
  const int groupCount = static_cast<int>(enemyGroups.size());
  const auto totalWeight = static_cast<float>(TotalWeight(pool));

  int next = 0;
  for (size_t i = 0; i < pool.size(); ++i) {
    Monsters others = pool;
    others.erase(others.begin() + static_cast<int>(i));
    // Weights of 1 and 2 over five groups give the first monster 1.67, rounded to 2, and the
    // second the other three.
    const int share =
        RoundToInt(static_cast<float>(pool[i].weight) / totalWeight * static_cast<float>(groupCount));
    // The last monster takes all the groups that are left, so rounding leaves none out; the
    // minimum keeps the others from running past the end.
    for (const int end = i + 1 == pool.size() ? groupCount : std::min(next + share, groupCount); next < end;
         ++next) {
      EnemyGroup& group = *enemyGroups[next];
      // An elite guard uses up its turn in the sharing out but gets no monsters.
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
    // A negative scale stands for no scaling and becomes 1. Three elites at a scale of 1.5 plus 1
    // make 5.5, rounded up to 6.
    count = CeilToInt(scale * static_cast<float>(count) + difficultySettings->eliteAmountAdd);
  }
  LogInfo("elite {} {}", count, triggerRoomEliteCount);
  std::vector<int> eliteIds;
  // Elites already counted for trigger rooms are part of the total: of 6 with 2 in trigger rooms,
  // 4 are left for the open floor.
  for (int i = triggerRoomEliteCount; i < count && !enemiesElitePool.empty(); ++i) {
    eliteIds.push_back(CommonFunctions::RandomWeightElement(enemiesElitePool)->id);
  }

  auto candidates = enemyGroups;
  std::erase_if(candidates, [](const auto& group) { return group->isTriggerRoom; });
  CommonFunctions::Shuffle(candidates);
  for (int id : eliteIds) {
    // A group takes one elite at most, and only of a kind it already has. Just the id is noted
    // here; the group's monsters and counts stay as they are.
    const auto host = std::ranges::find_if(candidates, [id](const auto& group) {
      return group->eliteId <= 0 && std::ranges::count(group->monsterTypes, id, &WeightMonster::id) > 0;
    });
    if (host != candidates.end()) (*host)->eliteId = id;
  }
}

// Replaces the contents of both lists, whose entries belong together by index. Core monsters come
// first, sized by strength; then weak ones fill up to maxCount if it is given, or else the group
// is fitted to maxStrength.
void LevelGeneratorNew::GenEnemyGroupDatas(int coreTypeCount, int maxStrength, Monsters& monsterTypes,
                                           std::vector<int>& counts, int maxCount, int elite) {
  const auto strengthOf = [](const WeightMonster& monster) {
    return DataManager::Instance().GetMonsterStrength(monster);
  };
  // The select pool is split once and the two halves are kept for later calls. Monsters with a
  // groupMax above 0 are core monsters, the rest serve as fillers.
  if (!_coreMonsterPool) {
    _coreMonsterPool.emplace();
    for (const WeightMonster& monster : enemiesSelectPool)
      (RowOf(monster).groupMax > 0 ? *_coreMonsterPool : _lowMonsterPool).push_back(monster);
  }
  monsterTypes = CommonFunctions::RandomWeightElements(*_coreMonsterPool, coreTypeCount);
  std::ranges::stable_sort(monsterTypes, {}, strengthOf);
  counts.clear();
  int sum = 0;
  int strength = 0;
  for (const WeightMonster& core : monsterTypes) {
    // The strength is divided evenly among the core kinds: 24 over two kinds gives each 12, which
    // is 4 monsters of strength 3 or 3 of strength 4, unless groupMax allows fewer.
    const float share = static_cast<float>(maxStrength) / static_cast<float>(monsterTypes.size()) /
                        static_cast<float>(strengthOf(core));
    counts.push_back(std::min(RoundToInt(share), RowOf(core).groupMax));
    sum += counts.back();
    strength += counts.back() * strengthOf(core);
  }
  if (elite >= 1) {
    if (const WeightMonster* picked = CommonFunctions::RandomWeightElement(enemiesElitePool)) {
      // Inserted at the front of both lists, so that the indices still match.
      monsterTypes.insert(monsterTypes.begin(), *picked);
      counts.insert(counts.begin(), 1);
      strength += kEliteStrength;
    }
  }
  const auto append = [&](const WeightMonster& monster, int count) {
    monsterTypes.push_back(monster);
    counts.push_back(count);
    sum += count;
    strength += count * strengthOf(monster);
  };

  if (maxCount >= 1) {
    // The picks are tallied first, so that a filler drawn three times becomes one entry with a
    // count of 3.
    OrderedMap<const WeightMonster*, int> picks;
    for (int i = sum; i < maxCount && !_lowMonsterPool.empty(); ++i)
      ++picks[CommonFunctions::RandomWeightElement(_lowMonsterPool)];
    for (const auto& [filler, count] : picks) append(*filler, count);
  } else if (const float ratio = static_cast<float>(maxStrength) / static_cast<float>(strength); ratio < 1) {
    // The group is too strong, so all counts shrink by the same ratio and the sums are taken
    // again. At a strength of 30 against a limit of 24 the ratio is 0.8, and 5 monsters become 4.
    sum = strength = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
      counts[i] = RoundToInt(static_cast<float>(counts[i]) * ratio);
      sum += counts[i];
      strength += counts[i] * strengthOf(monsterTypes[i]);
    }
  } else if (const WeightMonster* filler = CommonFunctions::RandomWeightElement(_lowMonsterPool)) {
    // One kind of filler uses up the strength left, rounded down: 5 left with a filler of strength
    // 2 gives 2 of them. A filler without strength gets a count of 0, which avoids dividing by
    // zero.
    append(*filler, strengthOf(*filler) > 0 ? (maxStrength - strength) / strengthOf(*filler) : 0);
  }
  LogInfo("Group Enemy Strength {0} Count {1}", strength, sum);
}

}  // namespace game
