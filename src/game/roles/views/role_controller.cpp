/*
 * Turns the lists of rows set on a role's template into tables looked up by key, once the battle
 * object beneath it is created. InitProperties is virtual, so a derived view can put shared rows
 * in first and let the role's own follow.
 */
#include "game/roles/views/role_controller.h"

#include "engine/reflect/type.h"
#include "game/roles/role/role_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {

ENGINE_DESCRIBE(RoleNumberProperty) { ENGINE_FIELDS(key, value); }
ENGINE_DESCRIBE(RoleSceneObjectProperty) { ENGINE_FIELDS(key, go); }
ENGINE_DESCRIBE(RoleAssetRefProperty) { ENGINE_FIELDS(key, assetRef); }

ENGINE_DESCRIBE(RoleController) {
  type.Base<BattleObject>();
  ENGINE_FIELDS(subSprites, numberProperties, gameobjectProperties, assetRefProperties);
}

std::unique_ptr<RenderEntity> RoleController::CreateEntity() { return std::make_unique<RoleEntity>(); }

void RoleController::OnCreate() {
  BattleObject::OnCreate();
  InitProperties();
  // The key's presence in one of the tables is what counts: a number row with value 0 sets the
  // flag as well. The tables must be filled before this line.
  alwaysMove = propertyInt.contains(ObjectPropertyKey::AlwaysMove) ||
               propertyGameObject.contains(ObjectPropertyKey::AlwaysMove) ||
               propertyAssetReference.contains(ObjectPropertyKey::AlwaysMove);
  // The speed controller does all the braking.
  if (physicsBody) physicsBody->drag = 0;
}

void RoleController::InitProperties() {
  AddRows(numberProperties, gameobjectProperties);
  for (const RoleAssetRefProperty& row : assetRefProperties)
    propertyAssetReference[row.key].push_back(row.assetRef);
}

void RoleController::AddRows(std::span<const RoleNumberProperty> numbers,
                             std::span<const RoleSceneObjectProperty> objects) {
  for (const RoleNumberProperty& row : numbers) {
    // A row of 150 reads as 150 in one table and 1.5 in the other.
    propertyInt[row.key] = row.value;
    propertyFloat[row.key] = row.value / 100.f;
  }
  // Objects pile up under their key, so adding the same rows again doubles them.
  for (const RoleSceneObjectProperty& row : objects) propertyGameObject[row.key].push_back(row.go);
}

std::vector<AssetRef<Template>> RoleController::GetAssetReferences() const {
  std::vector<AssetRef<Template>> assets;
  for (const RoleAssetRefProperty& row : assetRefProperties) assets.push_back(row.assetRef);
  return assets;
}

}  // namespace game
