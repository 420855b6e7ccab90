/*
 * Writes a smoothed frame rate to its object's label while the debug setting is on. shownFps holds
 * the number on show, or -1 for none.
 */
#include "game/ui/run/hud/show_fps.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game_controller.h"
#include "game/foundation/diagnostics/debug_settings.h"

namespace game {
namespace {

// Often enough to follow a fight, seldom enough to be read.
constexpr float kUpdateInterval = 0.5f;

}  // namespace

ENGINE_DESCRIBE(ShowFps) { type.Base<Component>(); }

bool ShowFps::IsShown() { return DebugSettings::Instance().forceShowFps; }

void ShowFps::OnFrame() {
  Label* label = GetComponent<Label>();
  if (!label) return;
  const GameController* controller = GameController::Instance();
  const bool shown = IsShown() && controller && controller->fpsTracer;
  if (!shown) {
    // Clears the label once; later hidden frames find -1 and leave it alone.
    if (std::exchange(shownFps, -1) != -1) label->SetText("");
    return;
  }
  untilUpdate -= Clock::UnscaledDeltaTime();
  // With nothing on show yet the wait is skipped, so the number appears as soon as it is turned
  // on.
  if (shownFps != -1 && untilUpdate > 0) return;
  untilUpdate = kUpdateInterval;
  const int fps = TruncateToInt(std::round(controller->fpsTracer->SmoothFPS()));
  if (std::exchange(shownFps, fps) != fps) label->SetText(fmt::format("{} FPS", fps));
}

}  // namespace game
