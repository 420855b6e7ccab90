/*
 * Declares a panel that keeps a list of talents with one of them selected, and runs Rebuild at
 * each opening rather than just once in OnInit.
 */
#pragma once

#include "game/ui/panels/ui_panel.h"
#include "game/ui/widgets/scene_object_cache_pool.h"

namespace engine {
class Label;
}

namespace game {

struct MetaTalentData;

// Where talent points buy the account's lasting improvements.
class PanelUnlockTalents final : public UIPanel {
  ENGINE_CLASS(PanelUnlockTalents)
  ENGINE_NESTED_ENUM(SortMode, Default, ByUpgrade, ByTurnOn);

  static bool CanUpgradeAny();

  void OnOpen() override { Rebuild(); }

  Ref<SceneObject> talentCard;  // copied for each talent
  Ref<Image> icon;
  Ref<Label> nameText, descText, priceText, sortText;

 protected:
  void OnInit() override;

 private:
  void Rebuild();
  void Refresh();
  void ShowDetails();
  void Upgrade();
  void SwitchSelected();

  // Must be given a value before use.
  std::optional<SceneObjectCachePool> cards;
  std::vector<const MetaTalentData*> talents;  // as shown
  // Not owned here; null while nothing is selected.
  const MetaTalentData* selected = nullptr;
  SortMode sortMode = SortMode::Default;
};

}  // namespace game
