#pragma once

#include "game/foundation/types/item_types.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class Button;
class Selectable;
}  // namespace engine

namespace game {

// The pause screen's page of cheats: a weapon, the next level, the next chapter, the boss. The pause screen
// shows it only while the developer tools are switched on.
class PanelPauseCheat final : public UITabPage {
  ENGINE_CLASS(PanelPauseCheat)

  // The next test weapon of that type, each with the next of its passives. For the template's controls.
  static void OnClickCheat(WeaponType weaponType);

  Ref<Selectable> toggleDebugObject;
  Ref<Transform> weaponButtonRoot;
  AssetRef<Template> weaponButtonPrefab;
  Ref<Button> buttonLv3Weapon, buttonNextLevel, buttonNextChapter, buttonBoss;

 private:
  void OnInit() override;
};

}  // namespace game
