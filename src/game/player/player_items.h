// What a hero keeps of the object that it can use where it stands (the bubble shown over it and the commands
// that it offers), and the steps of using items that only the hero takes, on the hero that it was made with.
#pragma once

#include "game/player/player_entity.h"

namespace game {

struct PlayerItems {
  explicit PlayerItems(PlayerEntity& hero) : hero(hero) {}

  void CheckInteractWithObject();
  // A potion is left lying where the hero is already full.
  bool RefuseFullPotion(Vec3 position, const ItemData& item, std::string_view key);

  Ref<BubbleEntity> lastBubbleObj;
  std::vector<InputCmdActionBinding> lastBubbleObjInteractActions;

  PlayerEntity& hero;
};

}  // namespace game
