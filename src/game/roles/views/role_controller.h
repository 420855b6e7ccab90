#pragma once

#include "game/foundation/types/role_properties.h"
#include "game/world/battle/battle_object.h"

namespace game {

// The view of any role. When it is created it turns its rows into the tables that the role reads.
class RoleController : public BattleObject {
  ENGINE_CLASS(RoleController)

  template <class Value>
  using Table = OrderedMap<ObjectPropertyKey, Value>;

  virtual void InitProperties();

  std::unique_ptr<RenderEntity> CreateEntity() override;
  std::vector<AssetRef<Template>> GetAssetReferences() const override;
  void OnCreate() override;

  std::vector<Ref<ObjectSprite>> subSprites;
  std::vector<RoleNumberProperty> numberProperties;
  std::vector<RoleSceneObjectProperty> gameobjectProperties;
  std::vector<RoleAssetRefProperty> assetRefProperties;

  Table<int> propertyInt;
  Table<float> propertyFloat;  // the same rows, as hundredths
  Table<std::vector<Ref<SceneObject>>> propertyGameObject;
  Table<std::vector<AssetRef<Template>>> propertyAssetReference;
  // Whether the tables hold AlwaysMove, which every monster asks about at every step: noted once they are
  // filled, since nothing adds that row later.
  bool alwaysMove = false;

 protected:
  // A number replaces an earlier one of its key; an object joins the earlier ones.
  void AddRows(std::span<const RoleNumberProperty> numbers, std::span<const RoleSceneObjectProperty> objects);
};

}  // namespace game
