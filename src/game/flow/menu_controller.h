#pragma once

#include "game/prelude.h"

namespace game {

class PanelCharSelectPages;
class PanelStart;

// Runs the menu scene. The first arrival is the start-up of the application, behind the logos; later ones
// only uncover the title menu or the character selection.
class MenuController final : public Component {
  ENGINE_CLASS(MenuController)

  // Once: later calls find it made.
  static void CreateCanvas();

 private:
  void OnStart() override { StepAsync(); }

  Task<> StepAsync();
  Task<> StartApplication();
  Task<> ReturnToMenu();
  Task<> Step_Logo();
  Task<> Step_NoLogo();
  Task<> Step_CheckCloudSave();
  // The menu's assets, the glyphs of its texts and the sound options.
  Task<> PrepareMenu();
  // Stamps the user data with the running version and edition when they differ.
  static void TryUpdateSaveData();

  PanelStart* GetPanelMenuStart();
  PanelCharSelectPages* GetPanelSelectChar();
  void EnterMenuStart();
  void EnterSelectCharFromMenuStart();
  void EnterMenuStartFromGame();
  void EnterSelectCharFromGame();

  static constexpr std::string_view CanvasPrefabName = "Canvas_MenuScene";
};

}  // namespace game
