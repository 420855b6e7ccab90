// What a collider belongs to, by its tag or layer, and the fighters near a point.
#include "engine/scene/layers.h"
#include "game/foundation/game_functions.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game::GameFunctions {

namespace {

// One row serves two lookups: the name is compared with an object's tag, and it is also looked up
// as the name of a layer.
constexpr std::pair<std::string_view, SceneObjectType> tagNameToTypeArray[] = {
    {"Player", SceneObjectType::Player},
    {"PlayerAttack", SceneObjectType::PlayerAttack},
    {"PlayerBullet", SceneObjectType::PlayerBullet},
    {"Enemy", SceneObjectType::Enemy},
    {"EnemyAttack", SceneObjectType::EnemyAttack},
    {"EnemyBullet", SceneObjectType::EnemyBullet},
    {"Object", SceneObjectType::Object},
    {"Wall", SceneObjectType::Wall},
    {"Item", SceneObjectType::Item}};

// Built at the first call and kept, indexed by layer number. A name without a layer gives a
// negative index and is skipped; a layer that no name claims keeps the value-initialised type.
const std::array<SceneObjectType, Layers::kCount>& layerToTypeTagArray() {
  static const auto table = [] {
    std::array<SceneObjectType, Layers::kCount> types{};
    for (const auto& [name, type] : tagNameToTypeArray) {
      const int layer = Layers::IndexOf(name);
      if (layer >= 0) types[layer] = type;
    }
    return types;
  }();
  return table;
}

}  // namespace

// The tag wins over the layer: an object tagged "Enemy" on the "Wall" layer is an Enemy. The layer
// counts only when no tag in the table matches, and a layer number outside the table gives Unknown
// instead of reading past its end.
SceneObjectType GetSceneObjectType(const SceneObject* object) {
  if (!object) return SceneObjectType::Unknown;
  for (const auto& [tag, type] : tagNameToTypeArray) {
    if (object->tag == tag) return type;
  }
  const int layer = object->Layer();
  return layer >= 0 && layer < Layers::kCount ? layerToTypeTagArray()[layer] : SceneObjectType::Unknown;
}

SceneObjectType GetSceneObjectType(const Component* component) {
  return component ? GetSceneObjectType(&component->Object()) : SceneObjectType::Unknown;
}

// Goes by the entity's own view, so an entity without one is Unknown whatever its object type. The
// cast names the Component overload, which asks the object that the view sits on.
SceneObjectType GetSceneObjectType(const RenderEntity* entity) {
  const RenderObject* view = entity ? entity->OwnView() : nullptr;
  return view ? GetSceneObjectType(static_cast<const Component*>(view)) : SceneObjectType::Unknown;
}

RenderEntity* FindEntity(SceneObject* object) { return FindEntityInParent<RenderEntity>(object); }

std::vector<BattleEntity*> GetBattleObjectsNearExactly(RenderObjectType type, Vec3 pos, float range,
                                                       Team fromTeam, const NearFilter& filter) {
  return GetObjectsNearExactly<BattleEntity>(type, pos, range, fromTeam, filter);
}

void ForEachBattleObjectNearExactly(RenderObjectType type, Vec3 pos, float range, Team fromTeam,
                                    const NearFilter& filter, FunctionRef<void(BattleEntity&)> visit) {
  const ObjectsManager* manager = ObjectsManager::Instance();
  // Without a manager there is nothing to walk, and visit is not called.
  if (!manager) return;
  const BattleObjectsSelector selector{
      .fromTeam = fromTeam, .includeDead = filter.includeDead, .getTeammates = filter.getTeammates};
  for (RenderEntity* entity :
       manager->GetObjectsNearExactly(type, pos, range, filter.varient, filter.includeHide)) {
    // Tested one by one inside the walk, so no list is built and each visit runs while the walk is
    // still under way.
    if (!selector.WhetherSelect(entity)) continue;
    // An entity that is not a battle entity gives null here and is passed over, where CastEntity
    // would throw.
    if (BattleEntity* battle = AsFighter(entity)) visit(*battle);
  }
}

std::vector<DestroyableEntity*> GetDestroyableNearExactly(Vec3 pos, float range) {
  return GetObjectsNearExactly<DestroyableEntity>(RenderObjectType::DestroyableObject, pos, range,
                                                  Team::Undefined);
}

}  // namespace game::GameFunctions
