#pragma once

#include "game/prelude.h"

namespace game {

class UIPanel;

// Runs the menu scene. The first arrival is the start-up of the application, behind the logos; later ones
// only uncover the title menu or the character selection.
class MenuController final : public Component {
  ENGINE_CLASS(MenuController)

 private:
  void OnStart() override { StepAsync(); }

  Task<> StepAsync();
  Task<> StartApplication();
  Task<> ReturnToMenu();
  Task<> Step_Logo();
  Task<> Step_NoLogo();
  Task<> Step_CheckCloudSave();
  Task<> PrepareMenu();
};

}  // namespace game
