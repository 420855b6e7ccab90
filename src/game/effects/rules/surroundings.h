#pragma once

#include "game/prelude.h"
#include "game/world/entity/render_entity.h"

// What effects ask of the run around them. All of it also answers outside a run, as on the hero selection
// screen.

namespace game {

class BattleEntity;
class MapData;
class RoleEntity;
struct EffectDataNew;

namespace effects {

// Gives a variable a value until the end of the scope.
template <class T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T value) : variable(variable), before(std::exchange(variable, value)) {}
  ScopedValue(const ScopedValue&) = delete;
  ~ScopedValue() { variable = before; }

 private:
  T& variable;
  T before;
};

const EffectDataNew* Definition(int id);

float SessionTime();
float LevelTime();

// Null outside a generated level.
const MapData* Map();

RenderEntity* FindObject(int id);
template <class T>
T* FindObject(int id) {
  return dynamic_cast<T*>(FindObject(id));
}
// Null for 0, and for a role that is being destroyed.
RoleEntity* FindActiveRole(int id);

// Those that are alive, shown and hostile to `owner`. A radius of 0 reaches the whole level.
std::vector<BattleEntity*> EnemiesNear(const BattleEntity& owner, Vec3 position, float radius);

// A monster of any side.
bool IsEnemy(const BattleEntity* entity);
bool IsBoss(const BattleEntity* entity);
bool IsElite(const BattleEntity* entity);

// Null when the reference names no template.
RenderEntity* Spawn(const PrefabInfo& prefab, Vec3 position);

}  // namespace effects
}  // namespace game
