#pragma once

#include "game/foundation/types/item_types.h"
#include "game/level/objects/interactables/bubble_entity.h"

namespace engine {
class BoxCollider;
}

namespace game {

class ItemEntity;
struct GamePropertyItem;

class TreasureBoxStatus final : public BubbleObjectStatus {
  ENGINE_CLASS(TreasureBoxStatus)

  int level = 0;
  std::vector<std::shared_ptr<ItemData>> items;
  bool isOpen = false;
  bool isTriggerTreasure = false;
  bool isHide = false;
  bool haveShowOnMiniMap = false;  // keeps its place in saves; the base has the real flag
};

class TreasureBox final : public BubbleObject {
  ENGINE_CLASS(TreasureBox)

  std::unique_ptr<RenderEntity> CreateEntity() override;
  void OnCreate() override;

  std::vector<AssetRef<Sprite>> onSprites;   // shut, by level; the last serves all higher ones
  std::vector<AssetRef<Sprite>> offSprites;  // open
  int level = 0;
  float appearTime = 1;
  Color onColor{1, 1, 1, 1};  // added to the sprite
  Color offColor{0.5f, 0.5f, 0.5f, 1};
  bool cannotSell = false;
  Ref<BoxCollider> boxCollider2D;
};

// A chest that throws out its items when the player walks into it; it is never offered to the interact key.
// It may stay hidden until a battle is won, or start that battle when it is opened.
class TreasureBoxEntity final : public BubbleEntity {
  ENGINE_CLASS(TreasureBoxEntity)

  static constexpr int kBossLevel = 3;

  TreasureBoxEntity() { SetPoolLevel(PoolLevel::None); }

  void SetLevel(int value);
  void Hide();
  void Show();
  // Fades in, and can be opened afterwards.
  void Appear(bool dontPlayAudio = false);
  void SetAsTriggerTreasure() { isTriggerTreasure = true; }
  // Its battle is ending: the next touch opens it.
  void ReadyUnlock();
  void Open();

  // These draw its content.
  void Random();
  void RandomContains(Usage usage);
  void EnsureItems();
  // Its diamonds and runes, as the account would get them.
  std::vector<GamePropertyItem> GetPersistentAwards();
  // When the run ends with it open: it throws at once what it had still to throw, and the diamonds it threw
  // that have not reached the hero yet are hers now, each once, as they would have been a moment later.
  void GatherDiamonds(PlayerEntity& hero);
  const Sprite* GetCurrentSprite() const;

  bool IsHide() const override { return isHide; }
  void Init(const RenderObjectStatus* loadingStatus) override;
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void FrameUpdate() override;

  int level = 0;
  std::vector<std::shared_ptr<ItemData>> items;
  bool IsOpen = false;
  bool cannotSell = false;  // its items cannot be sold; the view's flag says the same
  std::function<void(TreasureBoxEntity&)> OnOpenCallback;
  std::function<void(ItemEntity&)> OnDropPerItem;
  Ref<SceneObject> lockEffect;  // shown while the battle its touch started runs

 private:
  bool CheckVisibleInMiniMap() const override { return !isHide && BubbleEntity::CheckVisibleInMiniMap(); }
  void OnVisibleInMiniMap(bool isFirst) override;
  void OnPlayerEnter(PlayerEntity& player) override;

  const TreasureBox& Settings() const { return Deref(GetObjOrPrefabInstance<TreasureBox>()); }
  void ApplyLook();
  void ApplyAddColor();
  void ApplyHide();
  void StopLockParticles();
  Routine Opening();
  // Throws what it has not thrown yet, one after another or all at once.
  void ThrowItems(bool atOnce);
  void OnThrown(ItemEntity& item);

  bool isHide = false;
  bool isAppearing = false;
  bool isTriggerTreasure = false;
  Color addColor{1, 1, 1, 1};  // the sprite's colour, faded in as the box appears
  RoutineHandle opening, throwing;
  std::vector<Ref<ItemEntity>> thrown;
  std::vector<const ItemData*> thrownItems;  // what each of them was thrown with
  bool hasStartedThrowing = false;
};

}  // namespace game
