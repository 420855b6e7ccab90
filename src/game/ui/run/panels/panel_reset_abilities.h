#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
}  // namespace engine

namespace game {

class CardList;
class InfoCard;
class NPCEntity;
struct PowerUpStatus;

// The seer's table, where gold trades one of the hero's powers for as many levels of others, once.
class PanelResetAbilities final : public UIPanel {
  ENGINE_CLASS(PanelResetAbilities)

  void OnOpen() override;

  Ref<NPCEntity> npc;
  Ref<CardList> powerList, resultList;
  Ref<InfoCard> preview;
  Ref<SceneObject> choicePage;
  Ref<Label> subheading;
  int price = 0;  // In gold.

 private:
  void OnInit() override;
  void Trade(int index);

  std::vector<std::shared_ptr<PowerUpStatus>> powers;
};

}  // namespace game
