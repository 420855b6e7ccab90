/*
 * Answers questions about the run, its objects and the kind of an entity, and keeps no state of
 * its own. Clock and map lookups go through RunContext::Current() on each call, so a caller can't
 * hold on to an ended run; without a run, both clocks fall back to Clock::Time() and the map is
 * null.
 */
#include "game/effects/rules/surroundings.h"

#include "game/ai/boss/boss_entity.h"
#include "game/data/data_manager.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/run_context.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game::effects {

const EffectDataNew* Definition(int id) { return DataManager::Instance().GetEffectNew(id); }

float SessionTime() {
  const RunContext* run = RunContext::Current();
  return run ? static_cast<float>(run->RunClock()) : Clock::Time();
}

float LevelTime() {
  const RunContext* run = RunContext::Current();
  return run ? run->LevelClock() : Clock::Time();
}

const MapData* Map() {
  const RunContext* run = RunContext::Current();
  return run ? run->Map() : nullptr;
}

RenderEntity* FindObject(int id) {
  return ObjectsManager::Instance() ? ObjectsManager::Instance()->GetActiveObject(id) : nullptr;
}

// Ids below 1 give null without a search.
RoleEntity* FindActiveRole(int id) { return id >= 1 ? FindObject<RoleEntity>(id) : nullptr; }

std::vector<BattleEntity*> EnemiesNear(const BattleEntity& owner, Vec3 position, float radius) {
  return GameFunctions::GetBattleObjectsNearExactly(RenderObjectType::Enemy, position, radius, owner.team);
}

bool IsEnemy(const BattleEntity* entity) { return dynamic_cast<const EnemyEntity*>(entity) != nullptr; }

bool IsBoss(const BattleEntity* entity) { return dynamic_cast<const BossEntity*>(entity) != nullptr; }

// The cast in IsEnemy also turns null away, so the flag is read only on a real enemy.
bool IsElite(const BattleEntity* entity) {
  return IsEnemy(entity) && entity->HaveDynamicFlag(ObjectDynamicFlag::Elite);
}

// An unset prefab returns before the manager is touched.
RenderEntity* Spawn(const PrefabInfo& prefab, Vec3 position) {
  return prefab.IsSet() ? GetEntity(ObjectsManager::Instance()->CreateObject(prefab, position)) : nullptr;
}

}  // namespace game::effects
