#include "game/services/screens/panel_exchange_code.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/text_field.h"
#include "game/flow/game.h"
#include "game/foundation/async_helper.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(PanelExchangeCode) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(inputField, confirmButton);
}

void PanelExchangeCode::OnInit() {
  UIPanel::OnInit();
  isFullCoverPanel = false;
  UINavigationLayer& layer = CreateBaseLayer("exchange code");
  layer.AddElement(inputField.Get());
  layer.SetDefaultSelection(inputField.Get());
  layer.BindCmd(InputCmd::Confirm, UIAction([this] { OnConfirm(); }).Desc(MLKey::ui_exchangeCode_confirm),
                confirmButton.Get());
  layer.BindVirtualElement(exitButton.Get(), [this] { Pop(); });
  // No bar of hints: Redeem names its key on its button, and Back is on the panel.
  layer.BindExitLayerCmd(InputCmd::Cancel);
  // The one field holds the cursor.
  layer.onMoveCursor = [](MoveDirection) {};
  // Enter in the field redeems at once. That press is the field's, so the menu does not also take it as
  // Confirm: one redemption for each press.
  if (inputField) inputField->onSubmit.Subscribe(this, [this](const std::string&) { OnConfirm(); });
  // The keyboard types at once.
  layer.onEntered = [this] {
    BaseLayer().DefaultEnteredAction();
    if (inputField) inputField->BeginTyping();
  };
  // A message or an award that came over the panel (a code from before that went through, say) hands the keys
  // back to the field once it closes: the keyboard types again, and Backspace deletes rather than closing.
  layer.onReturn = [this] {
    BaseLayer().DefaultBackAction();
    [[maybe_unused]] Task<> typing = TypeAgainNextFrame(this);
  };
}

Task<> PanelExchangeCode::TypeAgainNextFrame(Ref<PanelExchangeCode> self) {
  co_await AsyncHelper::DelayFrameAsync();
  if (self && !self->redeeming && self->inputField && self->IsVisible() && self->BaseLayer().IsTopLayer())
    self->inputField->BeginTyping();
}

// Each opening starts with an empty field, whatever was typed the last time.
void PanelExchangeCode::OnOpen() {
  UIPanel::OnOpen();
  if (inputField) inputField->SetTextWithoutNotify("");
}

void PanelExchangeCode::OnConfirm() {
  if (redeeming) return;
  [[maybe_unused]] Task<> redeeming = Redeem(this, inputField ? inputField->Text() : std::string());
}

Task<> PanelExchangeCode::Redeem(Ref<PanelExchangeCode> self, std::string code) {
  QVSDKPlatform* bridge = Game::QVPlatform();
  if (!bridge) co_return;
  self->redeeming = true;
  RequestMask mask(0.5f);
  if (self->exitButton) self->exitButton->interactable = false;
  try {
    co_await bridge->TryUseExchangeCode(std::move(code));
  } catch (const std::exception& error) {
    engine::LogError("Redeeming a gift code ended in an error: {}", engine::LogText(error));
  }
  mask.Pop();
  if (!self) co_return;
  if (self->exitButton) self->exitButton->interactable = true;
  self->redeeming = false;
  // The field keeps its text, whatever the answer. Typing starts again from the next frame, so that the key
  // that closed the last award does not end the typing at once; and only with nothing over the panel, whose
  // message would lose its keys to the field (the panel's layer starts the typing again once that message
  // has gone).
  co_await TypeAgainNextFrame(self);
}

}  // namespace game
