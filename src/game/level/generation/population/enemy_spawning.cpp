// Brings monsters into the level, while it is built and while it is played.

#include "game/ai/commander/ai_commander.h"
#include "game/data/data_manager.h"
#include "game/data/rows/level_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/elite_enhance_setting.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/generation/pipeline/item_group.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/role/role_status_data.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Random draws that SpawnFloorGroup allows per monster. If ten in a row land on occupied cells,
// that monster is left out.
constexpr int kSpawnCellTries = 10;
constexpr float kSealGuardPause = 0.1f;

// Copies the info out of the shared pointer, so that a spawn owns its own. A null pointer becomes
// an empty optional, and GenOneEnemy then looks the prefab up again by monster id if the spawn has
// monster data.
std::optional<PrefabInfo> CopyOf(const std::shared_ptr<PrefabInfo>& prefab) {
  return prefab ? std::optional(*prefab) : std::nullopt;
}

}  // namespace

// Fills in only place, prefab and data. A caller that wants an elite, ghost, trigger or effect
// sets those flags on the result before passing it to GenOneEnemy.
EnemySpawn LevelGeneratorNew::SpawnOf(const WeightMonster& monster, IntVector2 point) const {
  return {.position = ToVec3(map->PointToCenterPosition(point)),
          .prefabInfo = CopyOf(DataManager::Instance().GetMonsterPrefab(monster)),
          .monsterData = DataManager::Instance().GetMonsterData(monster)};
}

// Monsters that come later take their share of the level's items now.
void LevelGeneratorNew::PlanGroupDrops(EnemyGroup& group) {
  for (int count : group.counts) {
    for (int i = 0; i < count; ++i) {
      // Read before the insertion below makes the map grow, so the keys run on across the kinds:
      // counts of 2 and 3 give keys 0 to 4.
      const int number = static_cast<int>(group.monsterDrops.size());
      // In a group with an elite, only number 0, the first monster planned, gets the elite draw.
      group.monsterDrops[number] = DataManager::Instance().PreGenEnemyItemDropGroup(
          /*isTriggerEnemy=*/true, group.toGenElite && number == 0);
      // Both containers hold the same group object, so contents settled through one are seen
      // through the other.
      itemGroupGenningEnemies.push_back(group.monsterDrops[number]);
    }
  }
}

// Goes through monsterTypes and counts by the same index, so the two must match in order. A
// created monster is recorded twice, in the group's flat id list and under its data id; EnemyCount
// rises only for monsters that really came into being.
void LevelGeneratorNew::SpawnFloorGroup(EnemyGroup& group) {
  const auto takeFreeCell = [&]() -> std::optional<IntVector2> {
    for (int tries = 0; tries < kSpawnCellTries; ++tries) {
      const IntVector2 cell = CommonFunctions::RandomElement(group.points);
      if (map->HasFlagAnyObj(cell)) continue;
      // Claims the cell at once, so the next monster's draw sees it as occupied.
      map->AddFlagAnyObj(cell);
      return cell;
    }
    return std::nullopt;
  };

  for (size_t kind = 0; kind < group.monsterTypes.size(); ++kind) {
    const WeightMonster& monster = group.monsterTypes[kind];
    for (int i = 0; i < group.counts[kind]; ++i) {
      const std::optional<IntVector2> cell = takeFreeCell();
      // Skips this monster only; the next one gets ten draws of its own.
      if (!cell) continue;
      EnemySpawn spawn = SpawnOf(monster, *cell);
      // With a count of 3 for the elite's kind, the first is the elite and the other two are
      // ordinary.
      spawn.isElite = group.eliteId == monster.id && i == 0;
      const EnemyEntity* enemy = GetEntity<EnemyEntity>(GenOneEnemy(std::move(spawn)));
      if (!enemy) continue;
      group.ids.push_back(enemy->id);
      group.dataIdToObjId[monster.id].push_back(enemy->id);
      ++EnemyCount;
    }
  }
}

void LevelGeneratorNew::SpawnWallEnemies(int count, const CellList& wallPoints) {
  CellList candidates = wallPoints;
  // Keeps free wall cells that have floor in at least one of the eight neighbouring cells, so a
  // wall monster borders on open ground.
  std::erase_if(candidates, [this](IntVector2 wall) {
    return map->HasFlagAnyObj(wall) ||
           std::ranges::none_of(Near8PointAdd, [&](IntVector2 step) { return map->IsFloor(wall + step); });
  });
  for (int i = 0; i < count && !candidates.empty(); ++i) {
    const IntVector2 cell = CommonFunctions::RandomElement(candidates);
    // Candidates are not removed once used, so a cell can be drawn again. Such a draw is spent
    // without a monster, which makes count an upper limit: 5 draws over 2 candidates place at most
    // 2.
    if (map->HasFlagAnyObj(cell)) continue;
    map->AddFlagAnyObj(cell);
    GenOneEnemy(SpawnOf(*CommonFunctions::RandomWeightElement(enemiesOnWallPool), cell));
  }
}

// The other spawning methods end up here. Returns null if no prefab can be found or the object is
// not created; otherwise the monster comes back with its stats, drops and flags already applied.
Enemy* LevelGeneratorNew::GenOneEnemy(EnemySpawn spawn) {
  if (!spawn.prefabInfo && spawn.monsterData)
    spawn.prefabInfo = CopyOf(DataManager::Instance().GetMonsterPrefab(spawn.monsterData->id));
  ObjectsManager& objects = *ObjectsManager::Instance();
  Enemy* view = spawn.prefabInfo ? objects.CreateObject<Enemy>(*spawn.prefabInfo, spawn.position) : nullptr;
  // Counts attempts, not successes, since it rises before the null check. The numbers in object
  // names can therefore have gaps.
  ++enemyNum;
  if (!view) return nullptr;

  const PrefabInfo& prefab = *spawn.prefabInfo;
  const std::string name = prefab.prefab ? ResourceManager::GetPrefabName(prefab.prefab) : prefab.resName;
  if (!name.empty()) view->Object().name = fmt::format("{}_{}", name, enemyNum);
  EnemyEntity& enemy = Deref(view->Entity());
  enemy.SetAngle(enemy.Angle() + Random::Range(0.0f, 360.0f));
  InitEnemyStats(enemy, spawn.monsterData);
  // Comes before Enhance, so the drop choice goes by the spawn's elite flag and not by the
  // enhanced entity.
  InitEnemyDrops(enemy, spawn);

  if (spawn.isGhost) enemy.SetAsGhost();
  if (spawn.isTrigger) enemy.SetAsTrigger();
  if (spawn.isElite) Deref(DataManager::Instance().eliteSetting).Enhance(enemy, {});
  if (spawn.showGenningFX) {
    objects.CreateObject(ResType::PrefabOtherEffect, "TriggerEnemyGen", spawn.position);
    AudioManager::PlayRandomSfx(AudioUseType::DungeonSummon, spawn.position);
  }
  // Sent after Enhance, so IsElite is read from the finished monster. One without monster data is
  // reported under id 0.
  OnStatisticsNotice(CountNotice(RecordItem::EnemyGenCount, int{enemy.IsElite()},
                                 enemy.monsterData ? enemy.monsterData->id : 0));
  enemy.LateInitMonster();
  if (!spawn.dontTryDeactive) objects.CheckObjectShouldChangeActiving(enemy);
  return view;
}

void LevelGeneratorNew::InitEnemyStats(EnemyEntity& enemy, const MonsterData* monsterData) {
  const bool isBoss = monsterData && monsterData->isBoss != 0;
  using Scale = float DifficultySettings::*;
  // Multiplies the level's factor by the difficulty's. A missing level setting counts as 1, and so
  // does a difficulty value of 0 or less: 1.5 with difficulty 2 gives 3, while 1.5 with difficulty
  // 0 stays 1.5.
  const auto scaleOf = [this](LevelSettingID byLevel, Scale byDifficulty) {
    const LevelSettingElement* setting = FindSetting(byLevel);
    const float difficulty = difficultySettings ? difficultySettings->*byDifficulty : 0;
    return (setting ? setting->GetFloat() : 1) * (difficulty > 0 ? difficulty : 1);
  };
  const float hpScale = scaleOf(LevelSettingID::EnemyHpMult, isBoss ? &DifficultySettings::bossHpScale
                                                                    : &DifficultySettings::enemiesHpScale);
  const float atkScale = scaleOf(LevelSettingID::EnemyAtkMult, isBoss ? &DifficultySettings::bossAtkScale
                                                                      : &DifficultySettings::enemiesAtkScale);
  enemy.InitMonster(monsterData, hpScale, atkScale);
}

// Items set by the spawn win. A spawn that asks for set items but brings none leaves an ordinary
// monster without drops, whereas an elite falls through to the normal draw. That draw may return
// null, for instance for a monster that splits, and then nothing is registered.
void LevelGeneratorNew::InitEnemyDrops(EnemyEntity& enemy, const EnemySpawn& spawn) {
  EnemyStatusData& status = enemy.StatusData();
  if (spawn.setDropItemGroup && spawn.settingItemGroup && !spawn.settingItemGroup->datas.empty()) {
    status.itemsToDrop = spawn.settingItemGroup->datas;
  } else if (spawn.setDropItemGroup && !spawn.isElite) {
    status.noDrop = true;
  } else if (const std::shared_ptr<ItemGroup> group =
                 DataManager::Instance().PreGenEnemyItemDropGroup(enemy)) {
    itemGroupGenningEnemies.push_back(group);
    if (spawn.isElite) status.itemsToDrop = DataManager::Instance().TryGetDropItems(group->dropId);
  }
}

Enemy* LevelGeneratorNew::GenOneEnemy(Vec3 position, const AssetRef<Template>& prefab, bool isGhost,
                                      bool isTrigger, bool showGenningFX) {
  EnemySpawn spawn;
  if (prefab) {
    spawn.prefabInfo = PrefabInfo(prefab);
  } else if (const WeightMonster* monster = CommonFunctions::RandomWeightElement(enemiesSelectPool)) {
    // The cell is only a placeholder, as the caller's position replaces it just below.
    spawn = SpawnOf(*monster, {});
  }
  spawn.position = position;
  spawn.isGhost = isGhost;
  spawn.isTrigger = isTrigger;
  spawn.showGenningFX = showGenningFX;
  // With neither a prefab nor a monster from the pool, the spawn is still empty here and the
  // result is null.
  return GenOneEnemy(std::move(spawn));
}

// Puts an elite in the middle of the room, with the summoning effect. Callers must expect null,
// both when the elite pool yields nothing and when creation fails.
EnemyEntity* LevelGeneratorNew::GenSealEnemy(const ExtraRoomData& room) {
  const WeightMonster* elite = CommonFunctions::RandomWeightElement(enemiesElitePool);
  if (!elite) return nullptr;
  EnemySpawn spawn = SpawnOf(*elite, room.center);
  spawn.isElite = spawn.showGenningFX = true;
  Enemy* view = GenOneEnemy(std::move(spawn));
  auto* guard = view ? ComponentExtensions::GetEntity<EnemyEntity>(*view) : nullptr;
  if (guard) guard->aiCommander->GotoAiState(AIState::Idle, kSealGuardPause);
  return guard;
}

// The data's draw of what a monster of the level drops, worked here since it reads the monster's own state.
std::shared_ptr<ItemGroup> DataManager::PreGenEnemyItemDropGroup(EnemyEntity& enemyEntity) const {
  const std::shared_ptr<EnemyStatusData> state = enemyEntity.GetEnemyStatusData();
  // Checked first, so noDrop beats items that were set earlier.
  if (state && state->noDrop) return nullptr;
  if (state && state->itemsToDrop && !state->itemsToDrop->empty()) {
    // Items already chosen are wrapped as they are, with drop id 0, instead of being drawn anew.
    auto group = std::make_shared<ItemGroup>(ItemGroupType::Enemy, state, 0, 0);
    group->datas = *state->itemsToDrop;
    return group;
  }
  // A monster that splits leaves the drop to its parts.
  if (enemyEntity.GetPropertyGameObject(ObjectPropertyKey::PrefabSplit) ||
      enemyEntity.GetPropertyAssetReference(ObjectPropertyKey::PrefabSplit))
    return nullptr;
  auto group = PreGenEnemyItemDropGroup(false, enemyEntity.IsElite());
  // The draw above knows only two flags, so the link to this monster's state has to be added here.
  group->source = state;
  return group;
}

}  // namespace game
