#pragma once

#include "game/level/objects/interactables/bubble_entity.h"

namespace game {

class Gamble final : public BubbleObject {
  ENGINE_CLASS(Gamble)

  std::unique_ptr<RenderEntity> CreateEntity() override;

  Ref<Transform> dropPos;
};

// Takes gold for a chance at items, and doubles its price with each try.
class GambleEntity final : public BubbleEntity {
  ENGINE_CLASS(GambleEntity)

  static constexpr int kFirstPrice = 5;

  static GambleEntity* Current() { return CurrentAs<GambleEntity>(); }

  // One try, without asking.
  void Interact(PlayerEntity& player);
  void Reset() { price = kFirstPrice; }

  bool TryInteract(PlayerEntity& player) override;

  int price = kFirstPrice;
};

}  // namespace game
