#pragma once

#include "game/level/objects/interactables/bubble_entity.h"

namespace game {

struct RuneData;

// TalentSelet resets abilities; Rune keeps the rune shop.
ENGINE_ENUM(NpcType, None, TalentSelet, Enhance, Heal, Rune);

struct RuneGoodInfo {
  ENGINE_RECORD(RuneGoodInfo)

  std::shared_ptr<RuneData> runeData;
  int price = 0;         // in diamonds
  bool unknown = false;  // shown hidden until it is bought
  bool purchased = false;
};

class NPCStatus final : public BubbleObjectStatus {
  ENGINE_CLASS(NPCStatus)

  bool used = false;
  std::optional<std::vector<RuneGoodInfo>> runeShopGoods;
};

class NPC final : public BubbleObject {
  ENGINE_CLASS(NPC)

  std::unique_ptr<RenderEntity> CreateEntity() override;

  NpcType type = NpcType::None;    // A template writes it "npcType": its "type" names the class.
  AssetRef<Sprite> disableSprite;  // its look once used
  bool once = true;
  float size = 1;  // of its light
};

// A keeper of one service, who may serve only once. Whoever places one saves it.
class NPCEntity final : public BubbleEntity {
  ENGINE_CLASS(NPCEntity)

  static constexpr int SellRuneAmount = 5;

  NPCEntity() { SetAsSpecialObject(); }
  static NPCEntity* Current() { return CurrentAs<NPCEntity>(); }

  // Does nothing to one that serves again and again.
  void Used();
  bool IsUsed() const { return used; }
  // Drawn on the first call.
  const std::vector<RuneGoodInfo>& RuneShop_GetRuneGoods();
  void RuneShop_SetRunePurchased(const RuneData* rune);
  static std::vector<RuneGoodInfo> RuneShop_GenerateRuneGoods();
  // Its used look once used, when it has one, else its own.
  const Sprite* GetSprite(bool isUsed) const;
  const Sprite* GetCurrentSprite() const;

  bool IsFakeInteract() const override;
  bool TryInteract(PlayerEntity& player) override;
  void Init(const RenderObjectStatus* loadingStatus) override;
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void OnStart() override;

  int MetaLevel = 1;  // 0 while the talent for its full service is missing

 private:
  void OnVisibleInMiniMap(bool isFirst) override;
  bool CanResumeBubble() const override { return !used; }

  // The view, or the template's while it is stored.
  const NPC& EnsuredObject() const { return Deref(GetObjOrPrefabInstance<NPC>()); }
  void UpdateSprite();
  void OpenRuneShop();

  bool used = false;
  std::optional<std::vector<RuneGoodInfo>> runeShopGoods;
};

}  // namespace game
