#pragma once

#include "game/world/entity/render_entity.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ItemEntity;
class PlayerEntity;
struct ItemData;
struct ItemGroup;

class SelectFromTwo final : public RenderObject {
  ENGINE_CLASS(SelectFromTwo)

  std::unique_ptr<RenderEntity> CreateEntity() override;

  Ref<SpriteRenderer> spriteRenderer;
  AssetRef<Sprite> onSprite, offSprite;  // before and after the choice
  std::vector<Ref<Transform>> posSelect;
};

// A stand with several items, of which the player may take one. It owns them as sub-entities.
class SelectFromTwoEntity final : public RenderEntity {
  ENGINE_CLASS(SelectFromTwoEntity)

  // Only the first of these calls lays items out.
  void InitFromItems(const std::vector<std::shared_ptr<ItemData>>& items);
  void InitAsRandom();
  void SetSelected(bool selected);
  void SetChildItem(int index, ItemEntity& item);
  // The others vanish.
  void OnPickChildItem(ItemEntity& item);
  void AskConfirmSelect(PlayerEntity& player, ItemEntity& item, std::function<void(bool)> onConfirm);

  void MountObj(RenderObject& view, bool applyStatus) override;

  std::shared_ptr<ItemGroup> itemGroupGenning;
  std::vector<Ref<ItemEntity>> itemSelect;  // one slot for each place, once items were laid out
  bool isSelected = false;

 private:
  void LoadSubRenderObjects(const std::vector<Ref<RenderEntity>>& subs) override;

  SelectFromTwo& View() const { return Deref(obj.As<SelectFromTwo>()); }
};

}  // namespace game
