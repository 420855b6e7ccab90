#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
}  // namespace engine

namespace game {

class CardList;
class InfoCard;
class NPCEntity;
class PlayerEntity;
struct ItemData;

// The smith's counter, where gold raises a weapon's level or rerolls one of its lines.
class PanelEnhancePages final : public UIPanel {
  ENGINE_CLASS(PanelEnhancePages)

  void OnOpen() override;

  Ref<NPCEntity> npc;
  Ref<CardList> weaponList, workList;
  Ref<InfoCard> preview;
  Ref<Label> purse;

 private:
  struct Weapon {
    Ref<PlayerEntity> owner;
    std::shared_ptr<ItemData> item;
  };

  void OnInit() override;
  void ShowWeapons();
  void ShowWork();
  void Work(int index);
  int Price() const;

  std::vector<Weapon> weapons;
  int current = 0;
  Ref<UINavigationLayer> workLayer;
};

}  // namespace game
