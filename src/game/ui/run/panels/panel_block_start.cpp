/*
 * Shows a prompt, waits for a confirm or a tap, counts down in real seconds and then closes and
 * runs the callback. Init sets the callback, the number of beats and the prompt, while OnInit
 * binds both inputs to the same action, which starts CountDown.
 */
#include "game/ui/run/panels/panel_block_start.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/settings/game_const.h"
#include "game/flow/game.h"
#include "game/foundation/common_functions.h"
#include "game/input/input_controller.h"
#include "game/ui/localisation/text_updaters.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(PanelBlockStart) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(number, caption, prompt, promptText, anywhere);
}

void PanelBlockStart::Init(std::function<void()> start, int countdown) {
  UIPanel::Init();
  onStart = std::move(start);
  const GameConst* constants = DataManager::Instance().gameConst;
  // Zero is a valid count: the loop in CountDown is skipped and the run starts as soon as the
  // player confirms. Only a negative one falls back to the setting, or to 3 without it.
  beats = countdown >= 0 ? countdown : constants ? constants->GameStartCountDownTimes : 3;
  isCounting = false;
  game::Show(prompt.Get(), true);
  game::Show(number.Get(), false);
  if (caption) caption->SetText(MLString(MLKey::ui_blockStart_ready).Value());
  // A phone has no button to name: the whole screen is the button.
  const bool byTouch = CommonFunctions::IsIOSorAndroid() && !Game::Input().ShouldShowJoystickHint();
  SetMLText(promptText.Get(), MLString(byTouch ? MLKey::ui_blockStart_tap : MLKey::ui_blockStart_start));
  if (Transform* key = prompt ? prompt->GetTransform().Find("Key") : nullptr)
    game::Show(&key->Object(), !byTouch);
}

void PanelBlockStart::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("block start");
  layer.ManualShowHint = true;
  const auto begin = [this] {
    // The inputs stay bound during the count, so a second press must not start another CountDown
    // beside the first.
    if (isCounting) return;
    isCounting = true;
    StartRoutine(CountDown());
  };
  // The prompt in the middle says what to press; the hint bar would only say it again.
  layer.BindCmd(InputCmd::Confirm, UIAction(begin));
  if (anywhere) layer.BindVirtualElement(anywhere.Get(), begin);
}

Routine PanelBlockStart::CountDown() {
  game::Show(prompt.Get(), false);
  const GameConst* constants = DataManager::Instance().gameConst;
  // The floor keeps each beat at 0.05 seconds or longer. With the fallbacks, 3 beats of 0.3
  // seconds take 0.9 seconds.
  const float interval = constants ? std::max(constants->GameStartCountDownInterval, 0.05f) : 0.3f;
  if (caption) caption->SetText(MLString(MLKey::ui_blockStart_counting).Value());
  for (int beat = beats; beat > 0; --beat) {
    if (number) {
      game::Show(number.Get(), true);
      number->SetText(std::to_string(beat));
    }
    co_await RealSeconds(interval);
  }
  // Taken out of the member before the panel closes, and called only after Pop.
  auto start = std::move(onStart);
  Pop();
  if (start) start();
}

}  // namespace game
