/*
 * Binds the four buttons of the cheat page to actions on the running game when the page is
 * initialised. Each action looks up the player or the level at the moment it is used and does
 * nothing when there is none, so the page holds no pointer that could go stale between levels.
 */
#include "game/devtools/panel_pause_cheat.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/player/player_entity.h"
#include "game/ui/navigation/ui_navigation_layer.h"

namespace game {

ENGINE_DESCRIBE(PanelPauseCheat) {
  type.Base<UITabPage>();
  ENGINE_FIELDS(toggleDebugObject, weaponButtonRoot, weaponButtonPrefab, buttonLv3Weapon, buttonNextLevel,
                buttonNextChapter, buttonBoss);
}

// Static, so it needs no page instance; without a player the click has no effect.
void PanelPauseCheat::OnClickCheat(WeaponType weaponType) {
  if (PlayerEntity* player = GameController::MyPlayer()) player->CheatGetWeaponNextPassive(weaponType);
}

// These jumps are not marked as cheats, so they credit no skipped enemies.
void PanelPauseCheat::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("cheat page");
  layer.InheritLowerLayerCmd = true;
  // The actions capture nothing. Keep it so: a player or level captured here would be the one
  // present at initialisation, not the one present at the click.
  layer.BindElement(buttonLv3Weapon.Get(), UIAction([] {
                                             if (PlayerEntity* player = GameController::MyPlayer())
                                               player->CheatGetWeapon();
                                           }).LConfirm());
  layer.BindElement(buttonNextLevel.Get(), UIAction([] {
                                             if (GameController* level = GameController::Instance())
                                               level->NextLevel(ExtraRoomSpecialType::Exit,
                                                                /*isCheat=*/false);
                                           }).LConfirm());
  layer.BindElement(buttonNextChapter.Get(), UIAction([] {
                                               if (GameController* level = GameController::Instance())
                                                 level->NextChapter(/*isCheat=*/false);
                                             }).LConfirm());
  // Unlike the two jumps above, this call takes no cheat flag.
  layer.BindElement(buttonBoss.Get(), UIAction([] {
                                        if (GameController* level = GameController::Instance())
                                          level->GoCurrentBossLevel();
                                      }).LConfirm());
}

}  // namespace game
