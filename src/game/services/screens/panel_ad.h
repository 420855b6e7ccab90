// Plays one rewarded view of an ad place over the game, which stands paused: a loading sign until the ad
// agent has the ad, then the ad itself. It reports once whether the view was watched to its end.
#pragma once

#include "game/foundation/types/meta_types.h"
#include "game/ui/panels/ui_panel.h"

namespace game {

class PanelAd final : public UIPanel {
  ENGINE_CLASS(PanelAd)

  static constexpr float CheckLoadedInterval = 0.5f;  // seconds of real time between two looks

  // `callback` hears true for a view watched through, false for anything else, and only once. While
  // another view is on, its callback is kept and this one refused: false, and `callback` is not kept.
  [[nodiscard]] bool Init(AdScene scene, std::function<void(bool)> callback);

  Ref<SceneObject> loadingIndicator;

 protected:
  void OnInit() override;
  void OnClose() override;

 private:
  void StartShowing();
  Routine LoadAndShow();
  void ShowAd();
  void OnCompleted();
  void Report(bool watched);

  AdScene scene = AdScene::None;
  std::function<void(bool)> callback;
  bool completed = false;
  bool reportPending = false;
  RoutineHandle loading;
};

}  // namespace game
